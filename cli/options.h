// A small scanner over one subcommand's arguments: options with or without a value,
// "--" to end them, "-" as a plain name (standard input or output).
#pragma once

#include <string>
#include <string_view>

#include "command.h"

namespace mamedot::cli {

class OptionScanner {
 public:
  explicit OptionScanner(Args args) : args_(args) {}

  // Moves to the next argument; false at the end.
  bool Next();
  // The current argument is this flag (no value).
  bool Flag(std::string_view name) const { return !positional_ && current() == name; }
  // The current argument is this option; takes its value ("--form X", "--form=X",
  // "-o X"). A missing value records an error.
  bool Value(std::string_view name, std::string_view& value);
  // The current argument is not an option.
  bool Positional() const;
  // The current argument is the command's one input file; takes it into in. Only the
  // first such argument is; a second one is left to Unexpected.
  bool Input(std::string& in) {
    if (haveInput_ || !Positional()) return false;
    in = current();
    haveInput_ = true;
    return true;
  }
  // Records the current argument as one the command does not take.
  void Unexpected() { Fail("unexpected argument '" + std::string(current()) + "'"); }

  std::string_view current() const { return args_[index_]; }
  // The first problem met, or empty.
  const std::string& error() const { return error_; }
  void Fail(std::string problem) {
    if (error_.empty()) error_ = std::move(problem);
  }

 private:
  Args args_;
  std::size_t index_ = 0;
  bool started_ = false;
  bool positional_ = false;  // after "--"
  bool haveInput_ = false;
  std::string error_;
};

}  // namespace mamedot::cli
