// mamedot-send: the serial side of mamedot-conv send and receive, kept out of mamedot-conv
// so that its other commands load no Qt. mamedot-conv has checked the text and the options
// and runs it as
//   mamedot-send send --port=P --parent=PID [send options]   (the byte form on stdin)
//   mamedot-send receive --port=P --parent=PID [options]     (the program on stdout)
// with the options TakeSendOption reads (SendOptionArgs writes them). Its messages are
// mamedot-conv's, and say so.
//
// It ends with its parent: the kernel sends it SIGTERM when mamedot-conv dies, and SIGINT,
// SIGTERM and SIGHUP all stop it the same way as Stop in the window: the device's
// half-typed line cleared, and a message that says how far the lines got.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "command.h"
#include "device/device_sender.h"
#include "device/send_options.h"

namespace {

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

// A stop signal, written into a pipe the event loop watches: the handler does nothing more.
int gStopPipe[2] = {-1, -1};

void OnStop(int) {
  const char byte = 1;
  if (::write(gStopPipe[1], &byte, 1) < 0) {
    // The pipe is full: a stop is already on its way.
  }
}

bool WatchStops() {
  if (::pipe2(gStopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  struct sigaction stop = {};
  stop.sa_handler = OnStop;
  sigemptyset(&stop.sa_mask);
  stop.sa_flags = SA_RESTART;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &stop, nullptr);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Gone with the parent, even if it is killed: a send nobody waits for stops.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  QCoreApplication app(argc, argv);  // the serial port's events need one
  if (argc < 2) return Usage("no command given");
  const std::string_view command = argv[1];
  if (command != "send" && command != "receive") return Usage("unknown command");
  mamedot::device::SendOptions options;
  QString port;
  long parent = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, 2) != "--") return Usage("unexpected argument " + std::string(arg));
    const std::size_t equals = arg.find('=');
    const std::string_view name =
        arg.substr(2, equals == std::string_view::npos ? arg.npos : equals - 2);
    const std::string_view value = equals == std::string_view::npos ? "" : arg.substr(equals + 1);
    std::string problem;
    if (name == "port") {
      port = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
    } else if (name == "parent") {
      parent = std::strtol(std::string(value).c_str(), nullptr, 10);
    } else if (!mamedot::device::TakeSendOption(name, value, options, problem)) {
      return Usage("unknown option " + std::string(arg));
    }
    if (!problem.empty()) return Usage(problem);
  }
  if (port.isEmpty()) return Usage("no --port");
  // The parent may have died before the death signal was asked for.
  if (parent > 0 && ::getppid() != static_cast<pid_t>(parent)) return mamedot::cli::kExitDevice;

  mamedot::device::DeviceSender sender;
  if (!WatchStops()) return Usage("cannot watch for Ctrl-C");
  QSocketNotifier stops(gStopPipe[0], QSocketNotifier::Read);
  QObject::connect(&stops, &QSocketNotifier::activated, &sender,
                   &mamedot::device::DeviceSender::Stop);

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
