// mamedot-conv: batch conversion with the same core as the desktop app.
#include <malloc.h>

#include <iostream>
#include <string_view>
#include <vector>

#include "command.h"
#include "core/mdot_module.h"
#include "mamedot/settings.h"

namespace conv {
namespace {

void PrintUsage(std::ostream& out, bool withSummaries) {
  out << "Usage:\n";
  for (const Command& command : Commands()) out << "  mamedot-conv " << command.synopsis << '\n';
  out << "  mamedot-conv --help | --version\n";
  if (!withSummaries) return;
  out << '\n';
  for (const Command& command : Commands()) {
    out << "  " << command.name << ": " << command.summary << '\n';
  }
  out << "\nIN and OUT default to standard input and output (also \"-\"); -o replaces OUT\n"
         "only once everything is written. --ascii-space writes device code 32 as an\n"
         "ordinary space; --edition picks the web page's font (0 to 4).\n"
         "Exit status: 0 done, 1 a file could not be read or written (or, for send, the\n"
         "port or the device failed), 2 wrong usage, 3 check found problems.\n";
}

}  // namespace

int UsageError(std::string_view problem) {
  std::cerr << "mamedot-conv: " << problem << '\n';
  PrintUsage(std::cerr, false);
  return kExitUsage;
}

}  // namespace conv

int main(int argc, char** argv) {
  MDOTModule::Init();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return conv::UsageError("no command given");
  const std::string_view first = args[0];
  if (first == "--help" || first == "-h") {
    conv::PrintUsage(std::cout, true);
    return conv::kExitOk;
  }
  if (first == "--version") {
    std::cout << "mamedot-conv " << mamedot::settings::Version << '\n';
    return conv::kExitOk;
  }
  for (const conv::Command& command : conv::Commands()) {
    if (command.name == first) {
      // Piece buffers come and go by the thousand on large inputs; keeping freed memory
      // in the heap, rather than returning it to the system each time, saves a page
      // fault per page per piece.
      mallopt(M_MMAP_THRESHOLD, 256 << 20);
      mallopt(M_TRIM_THRESHOLD, 512 << 20);
      return command.run(conv::Args(args).subspan(1));
    }
  }
  return conv::UsageError("unknown command '" + std::string(first) + "'");
}
