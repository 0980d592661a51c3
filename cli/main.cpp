// mamedot-conv: batch conversion with the same core as the desktop app.
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "core/cpu_features.h"
#include "core/mdot_module.h"
#include "files/file_io.h"
#include "mamedot/settings.h"
#include "quote.h"
#include "streams.h"

namespace mamedot::cli {
namespace {

// Every --help fits a terminal of 80 columns, the last left free as GNU tools leave it.
constexpr std::size_t kHelpWidth = 79;

// The subcommand being run, for the hint after a usage error.
std::string_view gCommand;

constexpr Option kTopOptions[] = {
    {.name = "version", .letter = 'V', .help = "the version and licence, then exit"},
};

std::string Usage() {
  std::string out =
      "Usage: mamedot-conv SUBCOMMAND [OPTION]... [IN]\n"
      "  or:  mamedot-conv SUBCOMMAND --help\n"
      "  or:  mamedot-conv --help | --version\n";
  out += Wrapped(
      "Converts text to and from the character codes of the IchigoJam, writes its display "
      "fonts, checks programs and types them into the device.",
      0, 0, kHelpWidth);
  out += "\nSubcommands:\n";
  for (const Command& command : Commands()) {
    std::string head = "  " + std::string(command.name);
    head.resize(11, ' ');
    out += head + Wrapped(command.summary, 11, 11, kHelpWidth);
  }
  out += "\nOptions:\n" + OptionHelp(kTopOptions, kHelpWidth) + '\n';
  out += Wrapped(
      "IN and OUT default to standard input and output (also \"-\"). -o OUT replaces a "
      "regular file only once everything is written; a pipe, a terminal or a device is "
      "written straight through. encode and decode say on standard error what they left "
      "out; -q drops these warnings, --strict makes them errors.\n"
      "Exit status: 0 done, 1 a file could not be read or written (or, for send and "
      "receive, the port or the device failed), 2 wrong usage, 3 check found problems, 4 "
      "--strict and something was left out, malformed or cut short.\n"
      "Messages are in English in every locale, for scripts and logs.",
      0, 0, kHelpWidth);
  return out;
}

std::string CommandHelp(const Command& command) {
  std::string out = "Usage: mamedot-conv ";
  for (const char c : command.synopsis)
    out += c == '\n' ? "\n  or:  mamedot-conv " : std::string(1, c);
  out += '\n';
  out += Wrapped(command.summary, 0, 0, kHelpWidth);
  out += "\nOptions:\n" + OptionHelp(command.options, kHelpWidth);
  if (!command.notes.empty()) out += '\n' + Wrapped(command.notes, 0, 0, kHelpWidth);
  return out;
}

std::string VersionText() {
  return "mamedot-conv (Mamedot) " + std::string(mamedot::settings::Version) +
         "\n"
         "Copyright (C) 2026 the Mamedot project.\n"
         "The display font's glyphs: Copyright (C) 2014-2024 the IchigoJam authors.\n"
         "License MIT: <https://opensource.org/licenses/MIT>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

// --help and --version write to standard output like any result: a failed write (a full
// disk, a closed pipe) is an error, not a silent success.
int PrintToStdout(const std::string& text) {
  return WriteStandardOutput(text) ? kExitOk : kExitFileError;
}

int RunCommand(const Command& command, Args args) {
  gCommand = command.name;
  Parsed parsed;
  std::string problem;
  if (!ParseOptions(command.options, command.operands, args, parsed, problem))
    return UsageError(problem);
  if (parsed.help) return PrintToStdout(CommandHelp(command));
  // A path forced by MAMEDOT_ISA that this processor lacks (or does not know) is refused,
  // not quietly replaced: whoever forces one measures or tests that one.
  if (const std::string& isaProblem = mamedot::cpu::Requested().problem; !isaProblem.empty()) {
    std::cerr << "mamedot-conv: " << isaProblem << '\n';
    return kExitUsage;
  }
  // Piece buffers come and go by the thousand on large inputs; keeping freed memory
  // in the heap, rather than returning it to the system each time, saves a page
  // fault per page per piece.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  return command.run(parsed);
}

int Run(Args args) {
  if (args.empty()) return UsageError("no subcommand given");
  if (args[0].starts_with("-") && args[0] != "-") {
    Parsed parsed;
    std::string problem;
    if (!ParseOptions(kTopOptions, 0, args, parsed, problem)) return UsageError(problem);
    return PrintToStdout(parsed.help ? Usage() : VersionText());
  }
  for (const Command& command : Commands()) {
    if (command.name == args[0]) return RunCommand(command, args.subspan(1));
  }
  return UsageError("unknown subcommand " + Quoted(args[0]));
}

}  // namespace

std::string RunningCommand() { return gCommand.empty() ? "mamedot-conv" : std::string(gCommand); }

int UsageError(std::string_view problem) {
  std::cerr << "mamedot-conv: " << problem << "\nTry 'mamedot-conv "
            << (gCommand.empty() ? "" : std::string(gCommand) + " ")
            << "--help' for more information.\n";
  return kExitUsage;
}

}  // namespace mamedot::cli

int main(int argc, char** argv) {
  // A file larger than the size limit (ulimit -f) is then a failed write with its reason,
  // and the temporary is removed, instead of the end of the program without a word.
  ::signal(SIGXFSZ, SIG_IGN);
  namespace cli = mamedot::cli;
  // Whatever is thrown ends here, after every file the run had open has been discarded on
  // the way: a message and an exit status, never an abort.
  try {
    MDOTModule::Init();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return cli::Run(args);
  } catch (const std::bad_alloc&) {
    std::cerr << "mamedot-conv: not enough memory for " << cli::RunningCommand();
    if (!cli::CurrentInputName().empty()) std::cerr << " of " << cli::CurrentInputName();
    std::cerr << '\n';
  } catch (const std::exception& e) {
    std::cerr << "mamedot-conv: " << cli::RunningCommand() << " failed: " << e.what() << '\n';
  }
  return cli::kExitFileError;
}
