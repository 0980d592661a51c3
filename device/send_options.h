// What a send or receive may be asked for, and the limits the device sets on it. Standard
// C++ only: mamedot-conv checks its options against these before it runs mamedot-send, and
// the sender, its window and mamedot-send take them as they are.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "device_rules.h"

namespace mamedot::device {

// 8 data bits, no parity, one stop bit, no flow control, at one of these.
inline constexpr std::array<int, 5> kBaudRates = {115200, 57600, 38400, 19200, 9600};
inline constexpr bool IsSupportedBaud(int baud) {
  return std::find(kBaudRates.begin(), kBaudRates.end(), baud) != kBaudRates.end();
}

// The device's video frame, in which it takes one key: 1/60 s. Only a simulator has another.
inline constexpr int kDeviceFrameUs = 16667;
inline constexpr int kShortestFrameUs = 100;
inline constexpr int kLongestFrameUs = 1'000'000;
// A fixed pace faster than one key a frame overflows the key buffer.
inline constexpr int kShortestPaceMs = 17;
inline constexpr int kLongestPaceMs = 10'000;
// Program areas the check accepts: the common boards have kProgramAreaBytes.
inline constexpr std::size_t kSmallestProgramArea = 16;
inline constexpr std::size_t kLargestProgramArea = 1 << 20;
// SAVE takes a slot of the device's flash.
inline constexpr int kLargestSaveSlot = 99;
// How late an answer may be: below a tenth of a second a sound device behind a slow adapter
// seems not to answer; past ten minutes nobody is still waiting for it.
inline constexpr int kDefaultAnswerMs = 3000;
inline constexpr int kShortestAnswerMs = 100;
inline constexpr int kLongestAnswerMs = 600'000;

enum class EchoMode {
  Auto,  // look at the question's echo: pace by the echo where the device echoes
  On,    // pace by the echo; a device that does not echo stops the send
  Off,   // pace by the frame; echo that comes anyway is read as echo, never as output
};

struct SendOptions {
  int baud = 115200;
  int frameUs = kDeviceFrameUs;
  int paceMs = 0;  // 0: by the frame; else one key per paceMs (at least kShortestPaceMs)
  EchoMode echo = EchoMode::Auto;
  bool reset = true;  // Break, clear the screen, NEW before the lines
  bool verify = true;
  int saveSlot = -1;                       // SAVE into this slot after a verified send; -1: no SAVE
  int answerTimeoutMs = kDefaultAnswerMs;  // how late an answer may be once the device has the keys

  friend bool operator==(const SendOptions&, const SendOptions&) = default;
};

// The options of a send or a receive as both programs read them: mamedot-conv from its
// command line, mamedot-send from the arguments mamedot-conv gives it. Names without "--":
// baud, frame-us, pace-ms, answer-ms, echo, save (with a value), no-reset, no-verify, verify
// (without).
// True when name is one of them; a value the device cannot follow sets problem, in words,
// the value in it as `quote` writes it (between plain quotes without one).
using QuoteValue = std::string (*)(std::string_view value);
bool TakeSendOption(std::string_view name, std::string_view value, SendOptions& options,
                    std::string& problem, QuoteValue quote = nullptr);
// The options as arguments that TakeSendOption reads back ("--baud=9600", "--no-reset").
std::vector<std::string> SendOptionArgs(const SendOptions& options);

// A program area --program-size may give; problem says why not.
bool TakeProgramArea(std::string_view value, std::size_t& area, std::string& problem,
                     QuoteValue quote = nullptr);

}  // namespace mamedot::device
