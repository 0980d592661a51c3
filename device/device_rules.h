// How the device reads what is typed into it and what it prints back: the line number as
// its tokenizer reads it, what a stored line costs in the program area, what LIST shows for
// a program, and the lines of its serial output. Standard C++ only; the sender, the check
// and the receiver share it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mamedot::device {

// The program area of the common boards, in bytes; boards with more take --program-size.
inline constexpr std::size_t kProgramAreaBytes = 1024;
inline constexpr int kLargestLineNumber = 32767;
// LIST without arguments stops after this line number; LIST 16385,0 shows the rest.
inline constexpr int kPlainListLast = 16384;

// The device's screen control codes that its output carries in the default serial mode:
// 0x15 (LOCATE or SCROLL) takes the next two bytes as its arguments.
inline constexpr char kLocate = 0x15;

// A typed line as the device's tokenizer reads it. The digits may have spaces between
// them; the value is kept in 16 bits, so 40000 reads as a negative number (refused) and
// 70000 as 4464.
struct LineNumber {
  bool numbered = false;    // the line begins (after spaces) with a digit
  long written = 0;         // the digits as written, spaces left out (capped)
  int number = 0;           // what the device makes of them
  std::string_view stored;  // the text the device keeps: after the digits and one space
};
LineNumber ReadLineNumber(std::string_view line);

// Bytes a stored line takes: number (2), length (1), text, terminator (1), rounded to even.
std::size_t StoredLineBytes(std::string_view storedText);

// One stored line as LIST shows it: "10 PRINT 1" is the number, one space, the text.
struct ListedLine {
  int number = 0;
  std::string text;
  std::string Shown() const { return std::to_string(number) + " " + text; }
  friend bool operator==(const ListedLine&, const ListedLine&) = default;
};

// A line of LIST's output as a stored line: digits, one space, the text; nullopt for
// anything else (OK, an error, a running program's words).
std::optional<ListedLine> ReadListedLine(std::string_view outputLine);

// What the device holds after the numbered lines of a byte form are typed into an empty
// program area, in LIST order: a later line replaces an earlier one of the same number, a
// number alone deletes it. Lines that the device would refuse (no number, a number outside
// 1 to 32767) are left out.
std::vector<ListedLine> ExpectedListing(std::string_view byteForm);

// The bytes of the program area that ExpectedListing's lines take.
std::size_t ExpectedProgramBytes(std::string_view byteForm);

// The device's error messages, as it prints them (followed by " in N" inside a program).
bool IsErrorMessage(std::string_view outputLine);

// Control codes the screen editor stores as typed and draws as glyphs (0x01-0x07, 0x0B,
// 0x16, 0x19, 0x1A); every other code below 0x20 is an editing key, and 0x7F is Delete.
inline constexpr bool StoredAsTyped(unsigned char code) {
  return (code >= 0x01 && code <= 0x07) || code == 0x0B || code == 0x16 || code == 0x19 ||
         code == 0x1A;
}

// The device's serial output cut into lines: line ends and CR dropped, screen control codes
// (and LOCATE's arguments) taken out; the codes a stored line may hold are kept, since LIST
// prints a line's bytes as they are stored. Feed bytes as they come; Take() returns whole lines.
class OutputLines {
 public:
  void Feed(std::string_view bytes);
  std::optional<std::string> Take();
  const std::string& Partial() const { return partial_; }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  std::string partial_;
  int skip_ = 0;
};

}  // namespace mamedot::device
