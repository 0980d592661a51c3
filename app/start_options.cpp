/*
 * Walks the arguments once, left to right, and returns at the first that settles the answer. Only
 * a walk that reaches the end gives Run, with an empty file if none was named. So "a.txt --help"
 * gives Help, but "a.txt b.txt --help" gives Usage.
 */
#include "app/start_options.h"

namespace mamedot::app {

StartOptions ParseStartOptions(int argc, const char* const* argv) {
  StartOptions options;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!optionsEnded && arg == "--") {
      // Only the first "--" is swallowed; a second one is taken as a file name.
      optionsEnded = true;
    } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
      return {StartOptions::Action::Help, {}, {}};
    } else if (!optionsEnded && arg == "--version") {
      return {StartOptions::Action::Version, {}, {}};
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      // The size test lets a lone "-" through as a file name.
      return {StartOptions::Action::Usage, {}, "unknown option '" + std::string(arg) + "'"};
    } else if (arg.empty()) {
      // An empty name would mean "ask", and open the file dialog unasked for.
      return {StartOptions::Action::Usage, {}, "the file name is empty"};
    } else if (!options.file.empty()) {
      // A non-empty file doubles as the mark that one was given, which holds because empty names
      // are refused above.
      return {StartOptions::Action::Usage,
              {},
              "one file at a time, not '" + std::string(arg) + "' too"};
    } else {
      options.file = arg;
    }
  }
  return options;
}

std::string StartHelp() {
  return "Usage: mamedot [FILE]\n"
         "       mamedot --help | --version\n"
         "\n"
         "Mamedot turns Japanese and ASCII text into the character codes of the\n"
         "IchigoJam and shows it in the Mamedot display font. With FILE, the working\n"
         "field starts out holding it, read as the load button reads a file: one byte\n"
         "per device code, UTF-16, or UTF-8 with a byte-order mark.\n"
         "\n"
         "  -h, --help     print this help and exit\n"
         "      --version  print the version and exit\n"
         "\n"
         "The command-line converter is mamedot-conv (see mamedot-conv --help).\n";
}

// The line end is part of the result.
std::string StartVersion(std::string_view version) {
  return "mamedot " + std::string(version) + "\n";
}

}  // namespace mamedot::app
