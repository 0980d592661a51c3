// The options of a subcommand as one table, from which its --help, the table getopt_long
// reads and the checks of the manual page and the completion all come: an option added to
// the table is an option everywhere. The parsing is glibc's getopt_long, so the command
// line behaves as in every GNU tool: bundled short options (-qo OUT), -oOUT, --opt=value,
// unambiguous abbreviations (--qui), "--" ending the options, options after operands.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mamedot::cli {

struct Option {
  std::string_view name;        // the long name, without "--"
  char letter = 0;              // the short form, or 0 for none
  std::string_view value = {};  // the value's name in --help ("FORM"); empty: takes none
  std::string_view help = {};   // what it does, wrapped to the help's width when printed
};

// One option as the command line gave it.
struct Given {
  std::string_view name;  // the table's long name
  std::string value;      // empty for an option without a value
};

// The command line of a subcommand once parsed: its options in the order given, and the
// operands (file names; "-" stands for a standard stream).
struct Parsed {
  std::vector<Given> options;
  std::vector<std::string> operands;
  bool help = false;  // --help or -h was given; nothing else is looked at

  // Operand i, or fallback when there are fewer.
  std::string Operand(std::size_t i, std::string fallback = "-") const {
    return i < operands.size() ? operands[i] : std::move(fallback);
  }
};

// Parses args (the words after the subcommand's name) by table, taking at most
// maxOperands operands. On wrong usage returns false and sets problem to one line in
// the words GNU tools use ("unrecognized option '--x'", "option '--form' requires an
// argument", ...). Reading stops at --help, as in GNU tools.
bool ParseOptions(std::span<const Option> table, std::size_t maxOperands,
                  std::span<const std::string_view> args, Parsed& parsed, std::string& problem);

// The lines of --help that list the options ("  -o, --output=OUT  what it does"), --help
// itself last, every line within width columns.
std::string OptionHelp(std::span<const Option> table, std::size_t width);

// text wrapped at spaces into lines of at most width columns, the first starting at
// column `at` (where something else already stands), every later one indented by indent
// spaces; a '\n' in text starts a new line. Every line ends in '\n'.
std::string Wrapped(std::string_view text, std::size_t indent, std::size_t at, std::size_t width);

}  // namespace mamedot::cli
