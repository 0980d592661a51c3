// The subcommands of mamedot-conv. Each lives in its own file and joins the table in
// commands.cpp; main only finds the name and hands over the remaining arguments.
#pragma once

#include <span>
#include <string_view>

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
  std::string_view synopsis;      // the usage line after the program name
  std::string_view summary;       // one line for --help
  int (*run)(Args args);          // the arguments after the subcommand's name
  std::string_view options = {};  // the lines of its --help after the usage line
};

std::span<const Command> Commands();

// Prints "mamedot-conv: <problem>" and the usage to standard error; returns kExitUsage.
int UsageError(std::string_view problem);

int RunEncode(Args args);
int RunDecode(Args args);
int RunFont(Args args);
// send and receive run the serial side, mamedot-send; check needs neither.
int RunSend(Args args);
int RunReceive(Args args);
int RunCheck(Args args);
// The terminal as the device's screen and keyboard.
int RunConsole(Args args);

}  // namespace mamedot::cli
