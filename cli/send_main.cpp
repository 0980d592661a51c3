// mamedot-send: the serial side of mamedot-conv send and receive, kept out of mamedot-conv
// so that its other commands load no Qt. mamedot-conv has checked the text and the options
// and runs it as
//   mamedot-send send --port P [--port P2 ...] --baud N --frame-us N --echo auto|on|off
//                [--pace-ms N] [--no-reset] [--no-verify] [--save N]  (the byte form on stdin)
//   mamedot-send receive --port P --baud N --frame-us N --echo M      (the program on stdout)
//   mamedot-send receive --port P [--port P2 ...] ... --into DIR [--readable]
// Several ports run together on this one thread (DeviceGroup); each device's line is
// printed as it ends, then a summary. With --into every program is written as soon as its
// device has given it, into DIR under the port's name, replacing what is there (mamedot-conv
// has asked about existing files). SIGINT, SIGTERM and SIGHUP stop every device cleanly.
// Its messages are mamedot-conv's, and say so.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "command.h"
#include "core/mdot_module.h"
#include "core/readable.h"
#include "device/device_group.h"
#include "device/port_names.h"
#include "files/file_io.h"
#include "files/load_forms.h"
#include "reasons/reason_words.h"

namespace {

using mamedot::device::DeviceGroup;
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

// A stop signal is written into a pipe that the event loop watches: the handler itself
// may do no more than that.
int gStopPipe[2] = {-1, -1};

void OnStopSignal(int) {
  const char c = 's';
  [[maybe_unused]] const ssize_t n = ::write(gStopPipe[1], &c, 1);
}

void StopOnSignals(DeviceGroup& group, QObject& owner) {
  if (::pipe2(gStopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(gStopPipe[0], QSocketNotifier::Read, &owner);
  QObject::connect(notifier, &QSocketNotifier::activated, &group, [&group] {
    char buf[16];
    while (::read(gStopPipe[0], buf, sizeof buf) > 0) {
    }
    group.Stop();
  });
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

// The program LIST showed, a byte form, as people type and share it (decode --readable).
std::string ReadableOf(const QByteArray& program) {
  return MDOTModule::U16toReadable(
             mamedot::files::DisplayFormOf(
                 std::string(program.constData(), static_cast<std::size_t>(program.size()))))
      .bytes();
}

// Writes a device's program into the folder as it comes; a file that cannot be written
// makes the device a failed one.
void WriteProgram(DeviceGroup& group, int device, const std::string& into, bool readable) {
  const QByteArray program = group.Sender(device).Program();
  const std::filesystem::path file =
      std::filesystem::path(into) /
      mamedot::device::ProgramFileName(group.Port(device).toStdString());
  const std::string bytes =
      readable ? ReadableOf(program)
               : std::string(program.constData(), static_cast<std::size_t>(program.size()));
  const mamedot::files::IoResult result = mamedot::files::WriteFileAtomically(file, bytes);
  const std::string port = group.Port(device).toStdString();
  if (result.ok()) {
    std::cerr << "mamedot-conv: " << port << ": " << group.Message(device).toStdString()
              << " Written to " << file.string() << ".\n";
    return;
  }
  std::cerr << "mamedot-conv: " << port << ": " << group.Message(device).toStdString() << " But "
            << file.string() << " could not be written: "
            << mamedot::reasons::EnglishOf(result.reason) << ".\n";
  group.FailAfterwards(
      device, QStringLiteral("%1 could not be written").arg(QString::fromStdString(file.string())));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the serial port's events need one
  if (argc < 2) return Usage("no command given");
  const std::string_view command = argv[1];
  if (command != "send" && command != "receive") return Usage("unknown command");
  mamedot::device::SendOptions options;
  QStringList ports;
  std::string into;
  bool readable = false;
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
    if (name == "--readable") {
      readable = true;
      continue;
    }
    if (i + 1 == argc) return Usage("no value for " + std::string(name));
    const std::string value = argv[++i];
    try {
      if (name == "--port")
        ports << QString::fromStdString(value);
      else if (name == "--into")
        into = value;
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
  if (ports.isEmpty()) return Usage("no --port");
  if (command == "receive" && ports.size() > 1 && into.empty())
    return Usage("several ports need --into DIR");
  MDOTModule::Init();

  QByteArray bytes;
  if (command == "send") {
    const std::string in(std::istreambuf_iterator<char>(std::cin), {});
    bytes = QByteArray(in.data(), static_cast<qsizetype>(in.size()));
  }
  DeviceGroup group;
  StopOnSignals(group, app);
  // One port alone speaks as a single send always has: its message, nothing more.
  const bool several = ports.size() > 1;
  QObject::connect(&group, &DeviceGroup::deviceFinished, &group,
                   [&](int device, SendStatus status, const QString& message) {
                     if (!into.empty() && command == "receive" && status == SendStatus::Done)
                       return WriteProgram(group, device, into, readable);
                     std::cerr << "mamedot-conv: "
                               << (several ? group.Port(device).toStdString() + ": " : "")
                               << message.toStdString() << '\n';
                   });
  if (command == "send")
    group.Send(ports, bytes, options);
  else
    group.Receive(ports, options);

  if (command == "receive" && into.empty() && group.Status(0) == SendStatus::Done) {
    const QByteArray program = group.Sender(0).Program();
    const std::string out =
        readable ? ReadableOf(program)
                 : std::string(program.constData(), static_cast<std::size_t>(program.size()));
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    std::cout.flush();
  }
  if (!several)
    return group.Failed(0) ? std::max(mamedot::cli::kExitDevice, Status(group.Status(0))) : mamedot::cli::kExitOk;
  std::cerr << "mamedot-conv: " << group.Summary().toStdString() << '\n';
  if (group.AllSucceeded()) return mamedot::cli::kExitOk;
  for (int i = 0; i < group.Count(); ++i)
    if (group.Status(i) == SendStatus::BadOptions) return mamedot::cli::kExitUsage;
  return mamedot::cli::kExitDevice;
}
