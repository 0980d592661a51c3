// What the device makes of a byte form typed over its serial port, found before sending.
// Standard C++ only; the sender and both fronts (window, command line) share it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/labelled_text.h"
#include "device_rules.h"

namespace mamedot::device {

// The device's line editor holds 200 bytes; it reads keys from a 126-character buffer
// that drops whatever arrives while it is full.
inline constexpr std::size_t kLineBufferBytes = 200;
inline constexpr std::size_t kKeyBufferChars = 126;

enum class FindingKind {
  LongLine,         // a line longer than the line buffer
  ControlCode,      // a code the screen editor acts on as an editing key instead of storing it
  ProgramTooLarge,  // the numbered lines do not fit the program area
  NoLineNumber,     // a line without a number runs at once instead of being stored
  LineNumber,       // a number the device refuses (0, over 32767) or reads as another
};

struct Finding {
  FindingKind kind;
  int line;            // 1-based; 0 for the text as a whole
  std::string detail;  // the numbers behind the finding, for people
  // The same numbers, for a front that words them itself: LongLine {bytes, limit};
  // ControlCode {code, column, how many}; ProgramTooLarge {bytes, area}; LineNumber
  // {as written, as read, 0 refused | 1 stored as another | 2 digits with spaces}.
  std::array<long, 3> values{};
  friend bool operator==(const Finding&, const Finding&) = default;
};

// The bytes the device receives for a text (UTF-8, as the text areas hold it): the byte
// form with LF line ends, one byte per device code. Sets up the conversion core if the
// caller has not.
mamedot::AsciiText DeviceBytesOf(const mamedot::Utf8Text& text);

// The lines of a byte form, each with its LF. A last line without one gets none here;
// the sender adds it, since the device enters nothing until it sees the line end.
std::vector<std::string_view> DeviceLines(std::string_view byteForm);

// The bytes the numbered lines take in the program area, by the device's rule: 4 bytes a
// line and its text after the number and one space, rounded up to even; a later line of
// the same number replaces the earlier.
std::size_t ProgramBytes(std::string_view byteForm);

// Everything in a byte form that the device would not take as it stands, in line order;
// empty when the text can be sent as it is. Empty lines and lines beginning with ' (which
// the device passes over) are never findings.
[[nodiscard]] std::vector<Finding> CheckDeviceText(std::string_view byteForm,
                                                   std::size_t programArea = kProgramAreaBytes);

// What the screen editor does with a control code typed into a line: nullptr when it
// stores the code as typed (it has a glyph), else what the key does.
const char* EditingKey(unsigned char code);

// Device bytes as plain UTF-8 for messages: ASCII and katakana as themselves, every
// other code (control codes, graphic symbols) as '?'.
std::string PlainText(std::string_view deviceBytes);

// One line for people, beginning with the line number ("Line 3: ...").
std::string FindingText(const Finding& finding);

}  // namespace mamedot::device
