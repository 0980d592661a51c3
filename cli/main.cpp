// mamedot-conv: batch conversion with the same core as the desktop app.
#include <malloc.h>
#include <unistd.h>

#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "core/cpu_features.h"
#include "core/mdot_module.h"
#include "files/file_io.h"
#include "mamedot/settings.h"

namespace mamedot::cli {
namespace {

void PrintUsage(std::ostream& out, bool withSummaries) {
  out << "Usage:\n";
  for (const Command& command : Commands()) out << "  mamedot-conv " << command.synopsis << '\n';
  out << "  mamedot-conv SUBCOMMAND --help\n";
  out << "  mamedot-conv --help | --version | -V\n";
  if (!withSummaries) return;
  out << '\n';
  for (const Command& command : Commands()) {
    out << "  " << command.name << ": " << command.summary << '\n';
  }
  out << "\nIN and OUT default to standard input and output (also \"-\"); -o replaces OUT\n"
         "only once everything is written. --ascii-space writes device code 32 as an\n"
         "ordinary space; --edition picks the web page's font (0 Mamedot, 1 Mamedot-MN;\n"
         "2 to 4 write the content block alone, as the app does). encode and decode say\n"
         "on standard error what they left out; -q drops these warnings, --strict makes\n"
         "them errors. decode --readable writes ASCII and half-width katakana, and the\n"
         "display form only for codes without them.\n"
         "Exit status: 0 done, 1 a file could not be read or written (or, for send, the\n"
         "port or the device failed), 2 wrong usage, 3 check found problems, 4 --strict\n"
         "and something was left out, malformed or cut short.\n"
         "Messages are in English in every locale, for scripts and logs.\n";
}

void PrintCommandHelp(std::ostream& out, const Command& command) {
  out << "Usage: mamedot-conv " << command.synopsis << "\n\n"
      << command.name << ": " << command.summary << '\n';
  if (!command.options.empty()) out << '\n' << command.options;
}

// --help and --version write to standard output like any result: a failed write (a full
// disk, a closed pipe) is an error, not a silent success.
int PrintToStdout(const std::string& text) {
  const mamedot::files::IoResult result = mamedot::files::WriteAllTo(STDOUT_FILENO, text);
  if (result.ok()) return kExitOk;
  std::cerr << "mamedot-conv: cannot write standard output: " << result.reason << '\n';
  return kExitFileError;
}

// "--help" (or "-h") among a subcommand's options, before any "--".
bool AsksForHelp(Args args) {
  for (const std::string_view arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

}  // namespace

int UsageError(std::string_view problem) {
  std::cerr << "mamedot-conv: " << problem << '\n';
  PrintUsage(std::cerr, false);
  return kExitUsage;
}

}  // namespace mamedot::cli

int main(int argc, char** argv) {
  MDOTModule::Init();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return mamedot::cli::UsageError("no command given");
  const std::string_view first = args[0];
  if (first == "--help" || first == "-h") {
    std::ostringstream usage;
    mamedot::cli::PrintUsage(usage, true);
    return mamedot::cli::PrintToStdout(usage.str());
  }
  if (first == "--version" || first == "-V") {
    return mamedot::cli::PrintToStdout("mamedot-conv " + std::string(mamedot::settings::Version) +
                                       '\n');
  }
  for (const mamedot::cli::Command& command : mamedot::cli::Commands()) {
    if (command.name == first) {
      const mamedot::cli::Args rest = mamedot::cli::Args(args).subspan(1);
      if (mamedot::cli::AsksForHelp(rest)) {
        std::ostringstream help;
        mamedot::cli::PrintCommandHelp(help, command);
        return mamedot::cli::PrintToStdout(help.str());
      }
      // A path forced by MAMEDOT_ISA that this processor lacks (or does not know) is
      // refused, not quietly replaced: whoever forces one measures or tests that one.
      if (const std::string& problem = mamedot::cpu::Requested().problem; !problem.empty()) {
        std::cerr << "mamedot-conv: " << problem << '\n';
        return mamedot::cli::kExitUsage;
      }
      // Piece buffers come and go by the thousand on large inputs; keeping freed memory
      // in the heap, rather than returning it to the system each time, saves a page
      // fault per page per piece.
      mallopt(M_MMAP_THRESHOLD, 256 << 20);
      mallopt(M_TRIM_THRESHOLD, 512 << 20);
      return command.run(rest);
    }
  }
  return mamedot::cli::UsageError("unknown command '" + std::string(first) + "'");
}
