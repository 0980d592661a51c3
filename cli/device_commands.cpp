// send, receive and check: the device over its serial port, and the check that runs
// before a send. mamedot-conv itself needs no Qt: the serial side is the small program
// mamedot-send, which it runs for send and receive, handing it the byte form on its
// standard input (send) or taking the program from its standard output (receive).
#include <fcntl.h>
#include <glob.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "core/readable.h"
#include "device/device_check.h"
#include "device/port_names.h"
#include "device/send_options.h"
#include "files/file_reading.h"
#include "files/load_forms.h"
#include "losses.h"
#include "options.h"
#include "quote.h"
#include "streams.h"

extern char** environ;

namespace mamedot::cli {
namespace {

namespace fs = std::filesystem;
namespace files = mamedot::files;

// IN, or standard input, read as a program: how its bytes were taken, and the byte form
// the device is to get. False after a message.
struct Program {
  files::FileReading reading;
  AsciiText bytes;
};

bool ReadProgram(const std::string& in, files::ProgramInput how, Program& program) {
  Input input;
  if (!input.Open(in)) return false;
  program.reading = files::ReadAsProgram(input.bytes(), how);
  program.bytes = files::ProgramBytesOf(input.bytes(), program.reading);
  return input.Release();
}

// --input's value, or an empty optional after setting problem.
std::optional<files::ProgramInput> InputOption(const std::string& value, std::string& problem) {
  if (value == "auto") return files::ProgramInput::Auto;
  if (value == "text") return files::ProgramInput::Text;
  if (value == "bytes") return files::ProgramInput::Bytes;
  problem = "input must be auto, text or bytes, not " + Quoted(value);
  return std::nullopt;
}

std::string_view ReadingWords(files::FileKind kind) {
  switch (kind) {
    case files::FileKind::Utf8: return "read as UTF-8 text";
    case files::FileKind::Utf16LE:
    case files::FileKind::Utf16BE: return "read as UTF-16";
    case files::FileKind::ByteForm: break;
  }
  return "read as the byte form";
}

// Where the other reading gives other codes and the user did not choose, says which one
// was taken and how to take the other; then what the reading lost. True when --strict
// makes a loss an error.
bool TellReading(const std::string& in, const Program& program, files::ProgramInput how,
                 const LossPolicy& policy, std::string_view refused) {
  const files::FileReading& reading = program.reading;
  if (how == files::ProgramInput::Auto && reading.looksLikeUtf8 &&
      reading.kind == files::FileKind::Utf8) {
    Warn(policy, DisplayName(in, true) +
                     " has no byte-order mark and is well-formed UTF-8, so it was read as "
                     "UTF-8 text; --input=bytes reads it as the byte form, one device code "
                     "a byte");
  }
  const TextKind kind = reading.kind == files::FileKind::Utf8 ? TextKind::Utf8 : TextKind::Utf16;
  return TellLosses(reading.losses, kind, policy, refused);
}

// Prints the findings; true when there were any.
bool ReportFindings(const std::vector<mamedot::device::Finding>& findings, std::ostream& out) {
  for (const auto& f : findings) out << "mamedot-conv: " << FindingText(f) << '\n';
  return !findings.empty();
}

// mamedot-send beside this program (a build tree, or an install that keeps both in one
// folder), else in the install's libexec folder.
std::optional<fs::path> SenderProgram(std::string& looked) {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) {
    looked = "/proc/self/exe: " + error.message();
    return std::nullopt;
  }
  const fs::path candidates[] = {
      self.parent_path() / "mamedot-send",
      (self.parent_path() / MAMEDOT_SEND_FROM_BIN / "mamedot-send").lexically_normal(),
  };
  for (const fs::path& p : candidates) {
    if (::access(p.c_str(), X_OK) == 0) return p;
    looked += (looked.empty() ? "" : " nor ") + Quoted(p.string());
  }
  return std::nullopt;
}

// The running mamedot-send, to which a stop meant for us goes on: it clears the device's
// half-typed line and says how far it got, and we wait for it to finish saying so.
volatile sig_atomic_t gSender = 0;
volatile sig_atomic_t gPendingStop = 0;

void ForwardStop(int signal) {
  if (gSender > 0)
    ::kill(static_cast<pid_t>(gSender), signal);
  else
    gPendingStop = signal;
}

// SIGINT, SIGTERM and SIGHUP forwarded to mamedot-send while it runs; the old handlers back
// at the end.
class StopsForwarded {
 public:
  StopsForwarded() {
    struct sigaction forward = {};
    forward.sa_handler = ForwardStop;
    sigemptyset(&forward.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
      ::sigaction(kSignals[i], &forward, &old_[i]);
  }
  ~StopsForwarded() {
    gSender = 0;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
      ::sigaction(kSignals[i], &old_[i], nullptr);
  }
  void Started(pid_t pid) {
    gSender = pid;
    if (gPendingStop != 0) ::kill(pid, gPendingStop);
  }

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction old_[std::size(kSignals)] = {};
};

// Runs mamedot-send with args; feeds it input on standard input, collects its standard
// output into output (when given). Its messages go straight to our standard error. A stop
// (Ctrl-C, SIGTERM, a closed terminal) is passed on to it, and it ends with us should we
// end first. Returns its exit status.
int RunSender(std::vector<std::string> args, std::string_view input, std::string* output) {
  std::string looked;
  const auto program = SenderProgram(looked);
  if (!program) {
    std::cerr << "mamedot-conv: the serial side, mamedot-send, is not installed (looked for "
              << looked << ")\n";
    return kExitDevice;
  }
  int toChild[2], fromChild[2];
  if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
    std::cerr << "mamedot-conv: cannot start mamedot-send: " << std::strerror(errno) << '\n';
    return kExitDevice;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
  args.push_back("--parent=" + std::to_string(::getpid()));
  std::vector<std::string> argv{program->string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  pid_t pid = 0;
  gPendingStop = 0;
  StopsForwarded forwarded;
  const int spawned = posix_spawn(&pid, program->c_str(), &actions, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned == 0) forwarded.Started(pid);
  ::close(toChild[0]);
  ::close(fromChild[1]);
  if (spawned != 0) {
    ::close(toChild[1]);
    ::close(fromChild[0]);
    std::cerr << "mamedot-conv: cannot start " << Quoted(program->string()) << ": "
              << std::strerror(spawned) << '\n';
    return kExitDevice;
  }
  // The sender reads all of its input before it opens the port, so writing it whole first
  // cannot deadlock; a sender that ends early only closes the pipe.
  ::signal(SIGPIPE, SIG_IGN);
  while (!input.empty()) {
    const ssize_t n = ::write(toChild[1], input.data(), input.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    input.remove_prefix(static_cast<std::size_t>(n));
  }
  ::close(toChild[1]);
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fromChild[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (output) output->append(buf, static_cast<std::size_t>(n));
  }
  ::close(fromChild[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  std::cerr << "mamedot-conv: mamedot-send ended by signal " << WTERMSIG(status) << '\n';
  return kExitDevice;
}

// The serial options send and receive share, read as mamedot-send reads them. Take is
// true when the option was one of them; a wrong value sets problem.
struct SerialOptions {
  std::vector<std::string> ports;  // --port as given, and what each --ports matched
  bool pattern = false;            // --ports was given
  mamedot::device::SendOptions send;

  bool Take(const Given& option, std::string& problem) {
    if (option.name == "port") {
      ports.push_back(option.value);
    } else if (option.name == "ports") {
      pattern = true;
      Expand(option.value);
    } else {
      return mamedot::device::TakeSendOption(option.name, option.value, send, problem, Quoted);
    }
    return true;
  }
  // Every device once. False when there is none: a usage error without --ports, else
  // nothing plugged in (problem says which).
  bool Distinct(std::string_view command, std::string& problem) {
    ports = mamedot::device::DistinctPorts(ports);
    if (!ports.empty()) return true;
    problem = pattern ? "no port matches " + patterns_ + "; are the devices plugged in?"
                      : std::string(command) + " needs --port PORT or --ports PATTERN";
    return false;
  }
  std::vector<std::string> Args(const char* command) const {
    std::vector<std::string> args = {command};
    for (const std::string& port : ports) args.push_back("--port=" + port);
    for (std::string& a : mamedot::device::SendOptionArgs(send)) args.push_back(std::move(a));
    return args;
  }

 private:
  // The ports a pattern such as /dev/ttyUSB* matches, in the order of their names.
  void Expand(const std::string& wanted) {
    patterns_ += (patterns_.empty() ? "" : ", ") + Quoted(wanted);
    glob_t found{};
    if (::glob(wanted.c_str(), 0, nullptr, &found) == 0)
      for (std::size_t i = 0; i < found.gl_pathc; ++i) ports.emplace_back(found.gl_pathv[i]);
    ::globfree(&found);
  }
  std::string patterns_;
};

// The program LIST showed, a byte form, as people type and share it (decode --readable).
std::string ReadableOf(const std::string& program) {
  return MDOTModule::U16toReadable(files::DisplayFormOf(program, files::FileKind::ByteForm))
      .bytes();
}

// No port at all: a usage error, unless --ports was given and matched nothing, which is
// a device that is not there.
int NoPort(const SerialOptions& serial, const std::string& problem) {
  if (!serial.pattern) return UsageError(problem);
  std::cerr << "mamedot-conv: " << problem << '\n';
  return kExitDevice;
}

// Every device's program into its own file in the folder, written by mamedot-send as each
// device gives it. Before any device is asked, two ports that would write one file are a
// usage error, and files already there stop the receive unless --force: a collection run
// twice must not lose the first one's work.
int ReceiveIntoFolder(const SerialOptions& serial, const std::string& folder, bool readable,
                      bool force) {
  std::vector<std::string> names, existing;
  for (const std::string& port : serial.ports) {
    const std::string name = mamedot::device::ProgramFileName(port);
    if (std::find(names.begin(), names.end(), name) != names.end())
      return UsageError("two ports would both be received into " + name + "; give one of them");
    names.push_back(name);
    std::error_code error;
    if (fs::exists(fs::symlink_status(fs::path(folder) / name, error))) existing.push_back(name);
  }
  if (!existing.empty() && !force) {
    std::cerr << "mamedot-conv: " << Quoted(folder) << " already holds";
    for (std::size_t i = 0; i < existing.size(); ++i)
      std::cerr << (i == 0 ? " " : ", ") << existing[i];
    std::cerr << "; --force replaces " << (existing.size() == 1 ? "it" : "them")
              << "; nothing was received\n";
    return kExitFileError;
  }
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    std::cerr << "mamedot-conv: cannot create the folder " << Quoted(folder) << ": "
              << error.message() << '\n';
    return kExitFileError;
  }
  std::vector<std::string> args = serial.Args("receive");
  args.push_back("--into=" + folder);
  if (readable) args.push_back("--readable");
  return RunSender(args, {}, nullptr);
}

}  // namespace

int RunSend(const Parsed& args) {
  const std::string in = args.Operand(0);
  SerialOptions serial;
  std::size_t area = mamedot::device::kProgramAreaBytes;
  files::ProgramInput how = files::ProgramInput::Auto;
  LossPolicy policy;
  std::string problem;
  for (const Given& option : args.options) {
    if (serial.Take(option, problem) || policy.Take(option)) {
    } else if (option.name == "input") {
      if (const auto chosen = InputOption(option.value, problem)) how = *chosen;
    } else if (option.name == "program-size") {
      mamedot::device::TakeProgramArea(option.value, area, problem, Quoted);
    }
    if (!problem.empty()) return UsageError(problem);
  }
  if (!serial.Distinct("send", problem)) return NoPort(serial, problem);
  // SAVE writes the device's flash: only once LIST has shown the program is the one sent.
  if (serial.send.saveSlot >= 0 && !serial.send.verify)
    return UsageError("--save stores only a verified program; leave out --no-verify");

  Program program;
  if (!ReadProgram(in, how, program)) return kExitFileError;
  if (TellReading(in, program, how, policy, "nothing was sent (--strict)")) return kExitLeftOut;
  const std::string_view bytes = program.bytes.view();
  if (ReportFindings(mamedot::device::CheckDeviceText(bytes, area), std::cerr)) {
    std::cerr << "mamedot-conv: nothing was sent\n";
    return kExitFindings;
  }
  return RunSender(serial.Args("send"), bytes, nullptr);
}

int RunReceive(const Parsed& args) {
  std::string out = "-";
  SerialOptions serial;
  bool readable = false, force = false;
  std::string problem;
  for (const Given& option : args.options) {
    if (serial.Take(option, problem)) {
    } else if (option.name == "output") {
      out = option.value;
    } else if (option.name == "readable") {
      readable = true;
    } else if (option.name == "force") {
      force = true;
    }
    if (!problem.empty()) return UsageError(problem);
  }
  // Several devices (or a pattern, which may match several) write into a folder, one file
  // a device, named after its port; one device writes OUT, unless OUT is a folder.
  std::error_code error;
  const bool intoFolder =
      serial.ports.size() > 1 || serial.pattern || (out != "-" && fs::is_directory(out, error));
  if (intoFolder && out == "-")
    return UsageError("receive from several ports needs -o DIR, the folder for their programs");
  if (!serial.Distinct("receive", problem)) return NoPort(serial, problem);
  if (intoFolder) return ReceiveIntoFolder(serial, out, readable, force);

  std::string program;
  const int status = RunSender(serial.Args("receive"), {}, &program);
  if (status != kExitOk) return status;
  Output output;
  if (!output.Open(out) || !output.Write(readable ? ReadableOf(program) : program) ||
      !output.Finish())
    return kExitFileError;
  return kExitOk;
}

int RunCheck(const Parsed& args) {
  const std::string in = args.Operand(0);
  std::size_t area = mamedot::device::kProgramAreaBytes;
  files::ProgramInput how = files::ProgramInput::Auto;
  LossPolicy policy;
  std::string problem;
  for (const Given& option : args.options) {
    if (policy.Take(option)) {
    } else if (option.name == "program-size") {
      mamedot::device::TakeProgramArea(option.value, area, problem, Quoted);
    } else if (option.name == "input") {
      if (const auto chosen = InputOption(option.value, problem)) how = *chosen;
    }
    if (!problem.empty()) return UsageError(problem);
  }

  Program program;
  if (!ReadProgram(in, how, program)) return kExitFileError;
  if (TellReading(in, program, how, policy, "the device would not get it as written (--strict)"))
    return kExitLeftOut;
  const std::string_view bytes = program.bytes.view();
  const std::vector<mamedot::device::Finding> findings =
      mamedot::device::CheckDeviceText(bytes, area);
  // The report is the command's output: one that cannot be written is a failure, said.
  std::ostringstream report;
  ReportFindings(findings, report);
  const std::size_t lines = mamedot::device::DeviceLines(bytes).size();
  const std::string linesWords = std::to_string(lines) + (lines == 1 ? " line" : " lines");
  if (!findings.empty()) {
    report << "mamedot-conv: " << findings.size()
           << (findings.size() == 1 ? " problem" : " problems") << " in " << linesWords << ", "
           << ReadingWords(program.reading.kind) << '\n';
    return WriteStandardOutput(report.str()) ? kExitFindings : kExitFileError;
  }
  report << "mamedot-conv: fit to send: " << linesWords << ", "
         << mamedot::device::ProgramBytes(bytes) << " of " << area << " bytes of program area, "
         << ReadingWords(program.reading.kind) << '\n';
  return WriteStandardOutput(report.str()) ? kExitOk : kExitFileError;
}

}  // namespace mamedot::cli
