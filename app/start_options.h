// What the desktop program's command line asks for. Standard C++: the answer is known
// before any part of the toolkit exists, so --help and --version need no display.
#pragma once

#include <string>
#include <string_view>

namespace mamedot::app {

struct StartOptions {
  enum class Action { Run, Help, Version, Usage };
  Action action = Action::Run;
  std::string file;     // Run: the file to load into the working field, or none
  std::string problem;  // Usage: what is wrong with the command line
};

// argv[0] is the program's name; the rest are its arguments. "--" ends the options, so a
// file whose name begins with "-" can still be named.
StartOptions ParseStartOptions(int argc, const char* const* argv);

// The text --help prints.
std::string StartHelp();

// The line --version prints.
std::string StartVersion(std::string_view version);

}  // namespace mamedot::app
