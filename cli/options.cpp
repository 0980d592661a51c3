#include "options.h"

#include <getopt.h>

#include <algorithm>

#include "quote.h"

namespace mamedot::cli {
namespace {

constexpr std::string_view kHelpName = "help";
constexpr std::string_view kHelpText = "this help, then exit";
// getopt_long's value for long option i of the table; above every letter.
constexpr int kLongBase = 256;
constexpr int kHelpValue = kLongBase - 1;

// Columns a text takes on a terminal: its characters, not its UTF-8 bytes.
std::size_t Columns(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Joins by appending (GCC 12 warns falsely on "literal" + std::string).
template <typename... Parts>
std::string Cat(const Parts&... parts) {
  std::string out;
  (out.append(parts), ...);
  return out;
}

// The one-line problem for a long option getopt_long refused: it only says "refused", so
// the words come from the table: unknown, ambiguous (with the candidates), needing a value
// or taking none.
std::string LongOptionProblem(std::span<const Option> table, std::string_view arg) {
  const std::string_view given = arg.substr(2, arg.find('=') - 2);
  std::vector<const Option*> matches;
  for (const Option& option : table) {
    if (option.name == given) {
      matches.assign(1, &option);
      break;
    }
    if (option.name.starts_with(given)) matches.push_back(&option);
  }
  if (matches.empty()) return Cat("unrecognized option ", Quoted(arg));
  if (matches.size() > 1) {
    std::string problem = Cat("option ", Quoted(arg), " is ambiguous; possibilities:");
    for (const Option* option : matches) problem += Cat(" '--", option->name, "'");
    return problem;
  }
  const std::string name = Cat("'--", matches[0]->name, "'");
  if (matches[0]->value.empty()) return Cat("option ", name, " doesn't allow an argument");
  return Cat("option ", name, " requires an argument");
}

}  // namespace

bool ParseOptions(std::span<const Option> table, std::size_t maxOperands,
                  std::span<const std::string_view> args, Parsed& parsed, std::string& problem) {
  // getopt_long wants writable C strings it may reorder, and names ending in NUL.
  std::vector<std::string> words(args.begin(), args.end());
  std::vector<char*> argv{const_cast<char*>("mamedot-conv")};
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<Option> all(table.begin(), table.end());
  all.push_back({.name = kHelpName, .letter = 'h', .help = kHelpText});
  std::vector<std::string> names;
  names.reserve(all.size());
  std::vector<option> longs;
  std::string shorts = ":";  // a missing value comes back as ':', and getopt prints nothing
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Option& o = all[i];
    names.emplace_back(o.name);
    const int id = o.name == kHelpName ? kHelpValue : kLongBase + static_cast<int>(i);
    longs.push_back(
        {names.back().c_str(), o.value.empty() ? no_argument : required_argument, nullptr, id});
    if (o.letter != 0) (shorts += o.letter) += o.value.empty() ? "" : ":";
  }
  longs.push_back({nullptr, 0, nullptr, 0});

  const auto byLetter = [&](int letter) {
    return std::find_if(all.begin(), all.end(),
                        [&](const Option& o) { return o.letter == letter; });
  };
  const int argc = static_cast<int>(argv.size() - 1);
  opterr = 0;
  optind = 0;  // glibc: start afresh, as for a new program
  for (;;) {
    const int c = getopt_long(argc, argv.data(), shorts.c_str(), longs.data(), nullptr);
    if (c == -1) break;
    const std::string_view arg = argv[optind - 1] != nullptr ? argv[optind - 1] : "";
    if (c == '?' || c == ':') {
      const bool isShort = optopt > 0 && optopt < kLongBase - 1;
      if (!isShort && arg.starts_with("--")) {
        problem = LongOptionProblem(all, arg);
      } else if (c == ':') {
        problem = Cat("option requires an argument -- ", Quoted(std::string(1, char(optopt))));
      } else {
        problem = Cat("invalid option -- ", Quoted(std::string(1, char(optopt))));
      }
      return false;
    }
    const auto at = c >= kLongBase ? all.begin() + (c - kLongBase) : byLetter(c);
    if (c == kHelpValue || (at != all.end() && at->name == kHelpName)) {
      parsed.help = true;
      return true;
    }
    parsed.options.push_back({at->name, at->value.empty() ? std::string() : optarg});
  }
  for (int i = optind; i < argc; ++i) {
    if (parsed.operands.size() == maxOperands) {
      problem = Cat("extra operand ", Quoted(argv[i]));
      return false;
    }
    parsed.operands.emplace_back(argv[i]);
  }
  return true;
}

std::string Wrapped(std::string_view text, std::size_t indent, std::size_t at, std::size_t width) {
  std::string out;
  std::size_t column = at;
  bool lineEmpty = true;
  while (!text.empty()) {
    if (text.front() == '\n') {
      out += '\n';
      out.append(indent, ' ');
      column = indent;
      lineEmpty = true;
      text.remove_prefix(1);
      continue;
    }
    if (text.front() == ' ') {
      text.remove_prefix(1);
      continue;
    }
    const std::size_t end = std::min(text.find_first_of(" \n"), text.size());
    const std::string_view word = text.substr(0, end);
    const std::size_t need = Columns(word) + (lineEmpty ? 0 : 1);
    if (!lineEmpty && column + need > width) {
      out += '\n';
      out.append(indent, ' ');
      column = indent;
      lineEmpty = true;
    }
    if (!lineEmpty) out += ' ';
    out += word;
    column += Columns(word) + (lineEmpty ? 0 : 1);
    lineEmpty = false;
    text.remove_prefix(end);
  }
  return out + '\n';
}

std::string OptionHelp(std::span<const Option> table, std::size_t width) {
  std::vector<Option> all(table.begin(), table.end());
  all.push_back({.name = kHelpName, .letter = 'h', .help = kHelpText});
  std::vector<std::string> heads;
  std::size_t column = 0;
  for (const Option& o : all) {
    std::string head = o.letter != 0 ? std::string("  -") + o.letter + ", --" : "      --";
    head += o.name;
    if (!o.value.empty()) (head += '=') += o.value;
    column = std::max(column, Columns(head) + 2);
    heads.push_back(std::move(head));
  }
  // Text starts in one column for all; a head too long for it stands on a line of its own.
  column = std::min<std::size_t>(column, 26);
  std::string out;
  for (std::size_t i = 0; i < all.size(); ++i) {
    out += heads[i];
    std::size_t at = Columns(heads[i]);
    if (at + 2 > column) {
      out += '\n';
      at = 0;
    }
    out.append(column - at, ' ');
    out += Wrapped(all[i].help, column, column, width);
  }
  return out;
}

}  // namespace mamedot::cli
