// mamedot-send: the serial side of mamedot-conv send and receive, kept out of mamedot-conv
// so that its other commands load no Qt. mamedot-conv has checked the text and the options
// and runs it as
//   mamedot-send send --port=P --parent=PID [send options]   (the byte form on stdin)
//   mamedot-send receive --port=P --parent=PID [options]     (the program on stdout)
//   mamedot-send receive --port=P --port=P2... --into=DIR [--readable] --parent=PID [options]
// with the options TakeSendOption reads (SendOptionArgs writes them). Its messages are
// mamedot-conv's, and say so.
//
// Several ports run together on this one thread (DeviceGroup), each device's line printed
// as it ends, then a summary. With --into every program is written as soon as its device
// has given it, into DIR under the port's name, replacing what is there (mamedot-conv has
// asked about existing files).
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
#include <algorithm>
#include <cstdlib>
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
#include "device/send_options.h"
#include "files/file_io.h"
#include "files/load_forms.h"
#include "reasons/reason_words.h"

namespace {

using mamedot::device::DeviceGroup;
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

std::string Bytes(const QByteArray& bytes) {
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The program LIST showed, a byte form, as people type and share it (decode --readable).
std::string ReadableOf(const QByteArray& program) {
  return MDOTModule::U16toReadable(
             mamedot::files::DisplayFormOf(Bytes(program), mamedot::files::FileKind::ByteForm))
      .bytes();
}

// A device's line as it ends: its message, with the port's name where there are several.
void Tell(const DeviceGroup& group, int device, const std::string& more = {}) {
  std::cerr << "mamedot-conv: "
            << (group.Count() > 1 ? group.Port(device).toStdString() + ": " : std::string())
            << group.Message(device).toStdString() << more << '\n';
}

// Writes a device's program into the folder as it comes; a file that cannot be written
// makes the device a failed one.
void WriteProgram(DeviceGroup& group, int device, const std::string& into, bool readable) {
  const QByteArray program = group.Sender(device).Program();
  const std::filesystem::path file =
      std::filesystem::path(into) /
      mamedot::device::ProgramFileName(group.Port(device).toStdString());
  const mamedot::files::IoResult result =
      mamedot::files::WriteFileAtomically(file, readable ? ReadableOf(program) : Bytes(program));
  if (result.ok()) return Tell(group, device, " Written to " + file.string() + ".");
  Tell(group, device,
       " But " + file.string() +
           " could not be written: " + mamedot::reasons::EnglishOf(result.reason) + ".");
  group.FailAfterwards(
      device, QStringLiteral("%1 could not be written").arg(QString::fromStdString(file.string())));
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
  QStringList ports;
  std::string into;
  bool readable = false;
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
      ports << QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
    } else if (name == "into") {
      into = value;
    } else if (name == "readable") {
      readable = true;
    } else if (name == "parent") {
      parent = std::strtol(std::string(value).c_str(), nullptr, 10);
    } else if (!mamedot::device::TakeSendOption(name, value, options, problem)) {
      return Usage("unknown option " + std::string(arg));
    }
    if (!problem.empty()) return Usage(problem);
  }
  if (ports.isEmpty()) return Usage("no --port");
  if (command == "receive" && ports.size() > 1 && into.empty())
    return Usage("several ports need --into=DIR");
  // The parent may have died before the death signal was asked for.
  if (parent > 0 && ::getppid() != static_cast<pid_t>(parent)) return mamedot::cli::kExitDevice;
  MDOTModule::Init();

  QByteArray bytes;
  if (command == "send") {
    const std::string in(std::istreambuf_iterator<char>(std::cin), {});
    bytes = QByteArray(in.data(), static_cast<qsizetype>(in.size()));
  }
  DeviceGroup group;
  if (!WatchStops()) return Usage("cannot watch for Ctrl-C");
  QSocketNotifier stops(gStopPipe[0], QSocketNotifier::Read);
  QObject::connect(&stops, &QSocketNotifier::activated, &group, &DeviceGroup::Stop);
  QObject::connect(&group, &DeviceGroup::deviceFinished, &group,
                   [&](int device, SendStatus status, const QString&) {
                     if (!into.empty() && status == SendStatus::Done)
                       return WriteProgram(group, device, into, readable);
                     Tell(group, device);
                   });
  if (command == "send")
    group.Send(ports, bytes, options);
  else
    group.Receive(ports, options);

  if (command == "receive" && into.empty() && group.Status(0) == SendStatus::Done) {
    const std::string program =
        readable ? ReadableOf(group.Sender(0).Program()) : Bytes(group.Sender(0).Program());
    std::cout.write(program.data(), static_cast<std::streamsize>(program.size()));
    std::cout.flush();
  }
  // One port alone speaks as a single send always has: its line, nothing more.
  if (group.Count() == 1)
    return group.Failed(0) ? std::max(mamedot::cli::kExitDevice, Status(group.Status(0)))
                           : mamedot::cli::kExitOk;
  std::cerr << "mamedot-conv: " << group.Summary().toStdString() << '\n';
  if (group.AllSucceeded()) return mamedot::cli::kExitOk;
  for (int i = 0; i < group.Count(); ++i)
    if (group.Status(i) == SendStatus::BadOptions) return mamedot::cli::kExitUsage;
  return mamedot::cli::kExitDevice;
}
