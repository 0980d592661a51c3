/*
 * Turns option names and their text values into fields of a SendOptions, and turns such a struct
 * back into arguments. Numbers pass through one strict parser with a range, and a value outside it
 * leaves its field as it was and puts a sentence into the caller's problem string. SendOptionArgs
 * writes what TakeSendOption reads, so a name or range changed in one has to suit the other.
 * TakeProgramArea applies the same parser to a size kept outside SendOptions.
 */
#include "send_options.h"

#include <charconv>
#include <optional>

namespace mamedot::device {

namespace {

// The whole text must be the number: "96x" stops at the x, short of the end, and is refused. Empty
// text, a leading space or plus sign, and a value too big for long are refused too.
std::optional<long> WholeNumber(std::string_view text, long smallest, long largest) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < smallest ||
      value > largest)
    return std::nullopt;
  return value;
}

std::string PlainQuoted(std::string_view value) {
  std::string quoted(1, '\'');
  quoted.append(value);
  quoted.push_back('\'');
  return quoted;
}

}  // namespace

// A bad value still returns true, so the caller has to look at problem as well. A good value
// doesn't clear problem, which should therefore be empty before the call.
bool TakeSendOption(std::string_view name, std::string_view value, SendOptions& options,
                    std::string& problem, QuoteValue quote) {
  const QuoteValue Quoted = quote ? quote : PlainQuoted;
  if (name == "baud") {
    const auto baud = WholeNumber(value, 1, 4'000'000);
    if (!baud || !IsSupportedBaud(static_cast<int>(*baud)))
      problem = "baud must be 115200, 57600, 38400, 19200 or 9600, not " + Quoted(value);
    else
      options.baud = static_cast<int>(*baud);
  } else if (name == "frame-us") {
    const auto frame = WholeNumber(value, kShortestFrameUs, kLongestFrameUs);
    if (!frame)
      problem = "frame must be " + std::to_string(kShortestFrameUs) + " to " +
                std::to_string(kLongestFrameUs) + " microseconds, not " + Quoted(value);
    else
      options.frameUs = static_cast<int>(*frame);
  } else if (name == "pace-ms") {
    // Parsed from 0 rather than from the shortest pace, so that "16" gets the message about speed
    // while "-5" or "abc" gets the one about the range.
    const auto pace = WholeNumber(value, 0, kLongestPaceMs);
    if (!pace)
      problem = "pace must be " + std::to_string(kShortestPaceMs) + " to " +
                std::to_string(kLongestPaceMs) + " milliseconds, not " + Quoted(value);
    else if (*pace < kShortestPaceMs)
      problem = "a pace of " + std::string(value) +
                " ms is faster than the device takes keys (one a frame, " +
                std::to_string(kShortestPaceMs) + " ms or more)";
    else
      options.paceMs = static_cast<int>(*pace);
  } else if (name == "answer-ms") {
    const auto answer = WholeNumber(value, kShortestAnswerMs, kLongestAnswerMs);
    if (!answer)
      problem = "answer limit must be " + std::to_string(kShortestAnswerMs) + " to " +
                std::to_string(kLongestAnswerMs) + " milliseconds, not " + Quoted(value);
    else
      options.answerTimeoutMs = static_cast<int>(*answer);
  } else if (name == "echo") {
    if (value == "auto")
      options.echo = EchoMode::Auto;
    else if (value == "on")
      options.echo = EchoMode::On;
    else if (value == "off")
      options.echo = EchoMode::Off;
    else
      problem = "echo must be auto, on or off, not " + Quoted(value);
  } else if (name == "save") {
    const auto slot = WholeNumber(value, 0, kLargestSaveSlot);
    if (!slot)
      problem = "save needs a program slot 0 to " + std::to_string(kLargestSaveSlot) + ", not " +
                Quoted(value);
    else
      options.saveSlot = static_cast<int>(*slot);
  } else if (name == "no-reset") {
    options.reset = false;
  } else if (name == "no-verify") {
    options.verify = false;
  } else if (name == "verify") {
    // Undoes an earlier no-verify: with both given, the later one holds.
    options.verify = true;
  } else {
    return false;
  }
  return true;
}

std::vector<std::string> SendOptionArgs(const SendOptions& options) {
  // Indexed by the value of EchoMode, so the order must match its enumerators.
  static constexpr const char* kEcho[] = {"auto", "on", "off"};
  std::vector<std::string> args = {
      "--baud=" + std::to_string(options.baud),
      "--frame-us=" + std::to_string(options.frameUs),
      std::string("--echo=") + kEcho[static_cast<int>(options.echo)],
      "--answer-ms=" + std::to_string(options.answerTimeoutMs),
  };
  // Pace 0 means pacing by the frame, and TakeSendOption would refuse it as text, so it is left
  // out and the reader's default stands.
  if (options.paceMs > 0) args.push_back("--pace-ms=" + std::to_string(options.paceMs));
  // Slot 0 is a real slot; only a negative number means no SAVE.
  if (options.saveSlot >= 0) args.push_back("--save=" + std::to_string(options.saveSlot));
  if (!options.reset) args.push_back("--no-reset");
  if (!options.verify) args.push_back("--no-verify");
  return args;
}

// Unlike TakeSendOption, this returns false for a bad value, and area then keeps what it held.
bool TakeProgramArea(std::string_view value, std::size_t& area, std::string& problem,
                     QuoteValue quote) {
  const QuoteValue Quoted = quote ? quote : PlainQuoted;
  const auto size = WholeNumber(value, static_cast<long>(kSmallestProgramArea),
                                static_cast<long>(kLargestProgramArea));
  if (!size) {
    problem = "program size must be " + std::to_string(kSmallestProgramArea) + " to " +
              std::to_string(kLargestProgramArea) + " bytes, not " + Quoted(value);
    return false;
  }
  area = static_cast<std::size_t>(*size);
  return true;
}

}  // namespace mamedot::device
