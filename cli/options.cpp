#include "options.h"

namespace mamedot::cli {

bool OptionScanner::Next() {
  if (started_) ++index_;
  started_ = true;
  if (!positional_ && index_ < args_.size() && args_[index_] == "--") {
    positional_ = true;
    ++index_;
  }
  return index_ < args_.size();
}

bool OptionScanner::Value(std::string_view name, std::string_view& value) {
  if (positional_) return false;
  const std::string_view arg = current();
  if (arg == name) {
    if (index_ + 1 >= args_.size()) {
      Fail("option " + std::string(name) + " needs a value");
      value = {};
      return true;
    }
    value = args_[++index_];
    return true;
  }
  if (name.starts_with("--") && arg.size() > name.size() && arg.starts_with(name) &&
      arg[name.size()] == '=') {
    value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

bool OptionScanner::Positional() const {
  const std::string_view arg = current();
  return positional_ || arg == "-" || !arg.starts_with("-");
}

}  // namespace mamedot::cli
