// send, receive and check: the device over its serial port, and the check that runs
// before a send. mamedot-conv itself needs no Qt: the serial side is the small program
// mamedot-send, which it runs for send and receive, handing it the byte form on its
// standard input (send) or taking the program from its standard output (receive).
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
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

constexpr int kShortestPaceMs = 17;  // one key a frame: anything faster overflows the device

std::optional<long> WholeNumber(std::string_view text, long smallest, long largest) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < smallest ||
      value > largest)
    return std::nullopt;
  return value;
}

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

// Runs mamedot-send with args; feeds it input on standard input, collects its standard
// output into output (when given). Its messages go straight to our standard error. Returns
// its exit status.
int RunSender(const std::vector<std::string>& args, std::string_view input, std::string* output) {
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
  std::vector<std::string> argv{program->string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program->c_str(), &actions, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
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

// The serial options send and receive share. Take is true when the option was one of
// them; a wrong value sets problem.
struct SerialOptions {
  std::string port;
  std::string baud = "115200";
  std::string frameUs = "16667";
  std::string echo = "auto";

  bool Take(const Given& option, std::string& problem) {
    const std::string& value = option.value;
    if (option.name == "port") {
      port = value;
    } else if (option.name == "baud") {
      const auto b = WholeNumber(value, 1, 4'000'000);
      if (!b || (*b != 115200 && *b != 57600 && *b != 38400 && *b != 19200 && *b != 9600))
        problem = "baud must be 115200, 57600, 38400, 19200 or 9600, not " + Quoted(value);
      baud = value;
    } else if (option.name == "frame-us") {
      if (!WholeNumber(value, 100, 1'000'000))
        problem = "frame must be 100 to 1000000 microseconds, not " + Quoted(value);
      frameUs = value;
    } else if (option.name == "echo") {
      if (value != "auto" && value != "on" && value != "off")
        problem = "echo must be auto, on or off, not " + Quoted(value);
      echo = value;
    } else {
      return false;
    }
    return true;
  }
  std::vector<std::string> Args(const char* command) const {
    return {command, "--port", port, "--baud", baud, "--frame-us", frameUs, "--echo", echo};
  }
};

// The program LIST showed, a byte form, as people type and share it (decode --readable).
std::string ReadableOf(const std::string& program) {
  return MDOTModule::U16toReadable(files::DisplayFormOf(program, files::FileKind::ByteForm))
      .bytes();
}

// The program area --program-size gives, or an empty optional after setting problem.
std::optional<std::size_t> ProgramArea(const std::string& value, std::string& problem) {
  const auto size = WholeNumber(value, 16, 1 << 20);
  if (!size) problem = "program size must be 16 to 1048576 bytes, not " + Quoted(value);
  return size;
}

}  // namespace

int RunSend(const Parsed& args) {
  const std::string in = args.Operand(0);
  SerialOptions serial;
  std::vector<std::string> extra;
  std::size_t area = mamedot::device::kProgramAreaBytes;
  bool save = false, verify = true;
  files::ProgramInput how = files::ProgramInput::Auto;
  LossPolicy policy;
  std::string problem;
  for (const Given& option : args.options) {
    const std::string& value = option.value;
    if (serial.Take(option, problem) || policy.Take(option)) {
    } else if (option.name == "input") {
      if (const auto chosen = InputOption(value, problem)) how = *chosen;
    } else if (option.name == "pace-ms") {
      const auto pace = WholeNumber(value, 0, 10'000);
      if (!pace)
        problem = "pace must be 17 to 10000 milliseconds, not " + Quoted(value);
      else if (*pace < kShortestPaceMs)
        problem = "a pace of " + value +
                  " ms is faster than the device takes keys (one a frame, 17 ms or more)";
      else
        extra.insert(extra.end(), {"--pace-ms", value});
    } else if (option.name == "save") {
      save = true;
      if (!WholeNumber(value, 0, 99))
        problem = "save needs a program slot 0 to 99, not " + Quoted(value);
      else
        extra.insert(extra.end(), {"--save", value});
    } else if (option.name == "program-size") {
      if (const auto size = ProgramArea(value, problem)) area = *size;
    } else if (option.name == "no-reset") {
      extra.push_back("--no-reset");
    } else if (option.name == "no-verify") {
      verify = false;
    } else if (option.name == "verify") {
      verify = true;
    }
    if (!problem.empty()) return UsageError(problem);
  }
  if (!verify) extra.push_back("--no-verify");
  if (serial.port.empty()) return UsageError("send needs --port PORT");
  // SAVE writes the device's flash: only once LIST has shown the program is the one sent.
  if (save && !verify)
    return UsageError("--save stores only a verified program; leave out --no-verify");

  Program program;
  if (!ReadProgram(in, how, program)) return kExitFileError;
  if (TellReading(in, program, how, policy, "nothing was sent (--strict)")) return kExitLeftOut;
  const std::string_view bytes = program.bytes.view();
  if (ReportFindings(mamedot::device::CheckDeviceText(bytes, area), std::cerr)) {
    std::cerr << "mamedot-conv: nothing was sent\n";
    return kExitFindings;
  }
  std::vector<std::string> sendArgs = serial.Args("send");
  sendArgs.insert(sendArgs.end(), extra.begin(), extra.end());
  return RunSender(sendArgs, bytes, nullptr);
}

int RunReceive(const Parsed& args) {
  std::string out = "-";
  SerialOptions serial;
  bool readable = false;
  std::string problem;
  for (const Given& option : args.options) {
    if (serial.Take(option, problem)) {
    } else if (option.name == "output") {
      out = option.value;
    } else if (option.name == "readable") {
      readable = true;
    }
    if (!problem.empty()) return UsageError(problem);
  }
  if (serial.port.empty()) return UsageError("receive needs --port PORT");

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
      if (const auto size = ProgramArea(option.value, problem)) area = *size;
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
