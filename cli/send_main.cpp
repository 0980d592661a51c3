// mamedot-send: the serial side of mamedot-conv send and receive, kept out of mamedot-conv
// so that its other commands load no Qt. mamedot-conv has checked the text and the options
// and runs it as
//   mamedot-send send --port P --baud N --frame-us N --echo auto|on|off [--pace-ms N]
//                [--no-reset] [--no-verify] [--save N]        (the byte form on stdin)
//   mamedot-send receive --port P --baud N --frame-us N --echo M (the program on stdout)
// Its messages are mamedot-conv's, and say so.
#include <unistd.h>

#include <QCoreApplication>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "command.h"
#include "device/device_sender.h"

namespace {

using mamedot::device::EchoMode;
using mamedot::device::SendStatus;

int Usage(std::string_view problem) {
  std::cerr << "mamedot-conv: mamedot-send: " << problem
            << " (it is run by mamedot-conv send and receive)\n";
  return mamedot::cli::kExitUsage;
}

int Status(SendStatus status) {
  switch (status) {
    case SendStatus::Done: return mamedot::cli::kExitOk;
    case SendStatus::BadOptions: return mamedot::cli::kExitUsage;
    default: return mamedot::cli::kExitDevice;
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the serial port's events need one
  if (argc < 2) return Usage("no command given");
  const std::string_view command = argv[1];
  if (command != "send" && command != "receive") return Usage("unknown command");
  mamedot::device::SendOptions options;
  QString port;
  for (int i = 2; i < argc; ++i) {
    const std::string_view name = argv[i];
    if (name == "--no-reset") {
      options.reset = false;
      continue;
    }
    if (name == "--no-verify") {
      options.verify = false;
      continue;
    }
    if (i + 1 == argc) return Usage("no value for " + std::string(name));
    const std::string value = argv[++i];
    try {
      if (name == "--port")
        port = QString::fromStdString(value);
      else if (name == "--baud")
        options.baud = std::stoi(value);
      else if (name == "--frame-us")
        options.frameUs = std::stoi(value);
      else if (name == "--pace-ms")
        options.paceMs = std::stoi(value);
      else if (name == "--save")
        options.saveSlot = std::stoi(value);
      else if (name == "--echo")
        options.echo = value == "on"    ? EchoMode::On
                       : value == "off" ? EchoMode::Off
                                        : EchoMode::Auto;
      else
        return Usage("unknown option " + std::string(name));
    } catch (const std::exception&) {
      return Usage("bad value for " + std::string(name));
    }
  }
  if (port.isEmpty()) return Usage("no --port");

  mamedot::device::DeviceSender sender;
  QString message;
  SendStatus status;
  if (command == "send") {
    const std::string bytes(std::istreambuf_iterator<char>(std::cin), {});
    status = sender.Send(port, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                         options, &message);
  } else {
    QByteArray program;
    status = sender.Receive(port, options, &program, &message);
    std::cout.write(program.constData(), program.size());
    std::cout.flush();
  }
  std::cerr << "mamedot-conv: " << message.toStdString() << '\n';
  return Status(status);
}
