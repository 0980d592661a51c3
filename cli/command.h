// The subcommands of mamedot-conv. Each lives in its own file and joins the table in
// commands.cpp with its options; main finds the name, parses the options by that table
// and hands the result over.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "options.h"

namespace mamedot::cli {

// Exit statuses shared by every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFileError = 1;  // a file could not be read or written
inline constexpr int kExitDevice = 1;     // the port or the device failed (send, receive)
inline constexpr int kExitUsage = 2;
inline constexpr int kExitFindings = 3;  // check found problems; send sent nothing
inline constexpr int kExitLeftOut = 4;   // --strict: something was left out, malformed or cut short

using Args = std::span<const std::string_view>;

struct Command {
  std::string_view name;
  std::string_view synopsis;  // the usage after the program name; '\n' between forms
  std::string_view summary;   // what it does, for --help (wrapped when printed)
  int (*run)(const Parsed& args);
  std::span<const Option> options = {};
  std::size_t operands = 0;     // how many file names it takes at most
  std::string_view notes = {};  // a paragraph after the options in its --help
};

std::span<const Command> Commands();

// Prints "mamedot-conv: <problem>" and where to find the usage, one line each, to
// standard error; returns kExitUsage.
int UsageError(std::string_view problem);

// The name of the subcommand being run ("mamedot-conv" before one is found).
std::string RunningCommand();

int RunEncode(const Parsed& args);
int RunDecode(const Parsed& args);
int RunFont(const Parsed& args);
// send and receive run the serial side, mamedot-send; check needs neither.
int RunSend(const Parsed& args);
int RunReceive(const Parsed& args);
int RunCheck(const Parsed& args);
// The terminal as the device's screen and keyboard.
int RunConsole(const Parsed& args);

}  // namespace mamedot::cli
