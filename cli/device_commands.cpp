// send and check: the working text typed into the device over its serial port, and the
// check that runs before it.
#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "command.h"
#include "device/device_cli.h"
#include "options.h"
#include "streams.h"

namespace conv {
namespace {

std::optional<int> WholeNumber(std::string_view text, int largest) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > largest)
    return std::nullopt;
  return value;
}

// IN, or standard input, as the UTF-8 text to send; false after a message.
bool ReadText(const std::string& in, std::string& text) {
  Input input;
  if (!input.Open(in)) return false;
  text.assign(input.bytes());
  return input.Release();
}

}  // namespace

int RunSend(Args args) {
  std::string port, in = "-";
  mamedot::device::SendOptions options;
  OptionScanner scan(args);
  std::string_view value;
  while (scan.error().empty() && scan.Next()) {
    if (scan.Value("--port", value)) {
      port = value;
    } else if (scan.Value("--baud", value)) {
      const auto baud = WholeNumber(value, 4'000'000);
      if (!baud || !mamedot::device::IsSupportedBaud(*baud))
        scan.Fail("baud must be 115200, 57600, 38400, 19200 or 9600, not '" + std::string(value) +
                  "'");
      else
        options.baud = *baud;
    } else if (scan.Value("--pace-ms", value)) {
      const auto pace = WholeNumber(value, 10'000);
      if (!pace)
        scan.Fail("pace must be 0 to 10000 milliseconds, not '" + std::string(value) + "'");
      else
        options.paceMs = *pace;
    } else if (scan.Flag("--no-reset")) {
      options.reset = false;
    } else if (!scan.Input(in)) {
      scan.Unexpected();
    }
  }
  if (scan.error().empty() && port.empty()) scan.Fail("send needs --port PORT");
  if (!scan.error().empty()) return UsageError(scan.error());

  std::string text;
  if (!ReadText(in, text)) return mamedot::device::kExitDevice;
  return mamedot::device::RunSend(port, options, text, std::cerr);
}

int RunCheck(Args args) {
  std::string in = "-";
  OptionScanner scan(args);
  while (scan.error().empty() && scan.Next()) {
    if (!scan.Input(in)) scan.Unexpected();
  }
  if (!scan.error().empty()) return UsageError(scan.error());

  std::string text;
  if (!ReadText(in, text)) return kExitFileError;
  return mamedot::device::RunCheck(text, std::cout);
}

}  // namespace conv
