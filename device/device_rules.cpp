/*
 * Predicts what the device keeps and lists for a typed program, and reads what it prints back.
 * Both ExpectedListing and ExpectedProgramBytes replay the text through StoredLines, which relies
 * on ReadLineNumber, so listing and size agree on which lines survive. In the other direction,
 * OutputLines cuts the serial bytes into lines, which ReadListedLine and IsErrorMessage can
 * classify.
 */
#include "device_rules.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace mamedot::device {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::string_view kErrors[] = {
    "Syntax error",       "Out of memory",      "Stack overflow",     "Not match",
    "Line error",         "Divide by 0",        "Index out of range", "File error",
    "Segmentation Fault", "Complex expression", "Illegal argument",   "Break",
    "Too long",
};

// The stored program as a map from number to text, typed line by line.
std::map<int, std::string_view> StoredLines(std::string_view byteForm) {
  // The views point into byteForm, so the map must not outlive that text.
  std::map<int, std::string_view> lines;
  while (!byteForm.empty()) {
    const std::size_t end = byteForm.find('\n');
    std::string_view line = byteForm.substr(0, end);
    byteForm.remove_prefix(end == std::string_view::npos ? byteForm.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const LineNumber n = ReadLineNumber(line);
    if (!n.numbered || n.number <= 0) continue;
    if (n.stored.empty())
      lines.erase(n.number);
    else
      lines[n.number] = n.stored;
  }
  return lines;
}

}  // namespace

LineNumber ReadLineNumber(std::string_view line) {
  LineNumber n;
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  if (i == line.size() || !IsDigit(line[i])) return n;
  n.numbered = true;
  std::uint16_t value = 0;  // the tokenizer's 16-bit arithmetic
  for (;;) {
    // Wraps modulo 65536 at each digit, so 65546 becomes 10.
    value = static_cast<std::uint16_t>(value * 10 + (line[i] - '0'));
    if (n.written < 1'000'000'000) n.written = n.written * 10 + (line[i] - '0');
    ++i;
    while (i < line.size() && line[i] == ' ') ++i;
    if (i == line.size() || !IsDigit(line[i])) break;
  }
  n.number = static_cast<std::int16_t>(value);
  // The tokenizer stops after the spaces that follow the digits; the editor keeps all of
  // them but the first.
  std::size_t text = i;
  // "10  PRINT" with two spaces keeps " PRINT": text steps back until one space has been dropped.
  if (text > 0 && line[text - 1] == ' ') {
    while (text >= 2 && line[text - 2] == ' ') --text;
  }
  n.stored = line.substr(text);
  return n;
}

std::size_t StoredLineBytes(std::string_view storedText) {
  // "PRINT 1" has 7 bytes: 4 + 7 + 1 = 12.
  return 4 + storedText.size() + (storedText.size() & 1);
}

std::optional<ListedLine> ReadListedLine(std::string_view outputLine) {
  std::size_t i = 0;
  int number = 0;
  // Five digits at most, so number cannot overflow; a sixth digit fails the space test below.
  while (i < outputLine.size() && IsDigit(outputLine[i]) && i < 5)
    number = number * 10 + (outputLine[i++] - '0');
  if (i == 0 || i == outputLine.size() || outputLine[i] != ' ' || number < 1 ||
      number > kLargestLineNumber)
    return std::nullopt;
  return ListedLine{number, std::string(outputLine.substr(i + 1))};
}

std::vector<ListedLine> ExpectedListing(std::string_view byteForm) {
  std::vector<ListedLine> listing;
  for (const auto& [number, text] : StoredLines(byteForm))
    listing.push_back({number, std::string(text)});
  return listing;
}

std::size_t ExpectedProgramBytes(std::string_view byteForm) {
  std::size_t total = 0;
  for (const auto& [number, text] : StoredLines(byteForm)) total += StoredLineBytes(text);
  return total;
}

bool IsErrorMessage(std::string_view outputLine) {
  return std::any_of(std::begin(kErrors), std::end(kErrors), [&](std::string_view e) {
    // The prefix must match first, which keeps the second substr in range. "Break in 10" matches,
    // "Breakfast" does not.
    return outputLine.substr(0, e.size()) == e &&
           (outputLine.size() == e.size() || outputLine.substr(e.size(), 4) == " in ");
  });
}

void OutputLines::Feed(std::string_view bytes) {
  for (char c : bytes) {
    // Tested before the line end, since an argument byte may equal '\n'. The count outlasts the
    // call, so arguments may arrive in a later Feed.
    if (skip_ > 0) {
      --skip_;
      continue;
    }
    if (c == '\n') {
      lines_.push_back(std::move(partial_));
      partial_.clear();
    } else if (c == kLocate) {
      skip_ = 2;
    } else if ((static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) ||
               StoredAsTyped(static_cast<unsigned char>(c))) {
      partial_ += c;
    }
  }
}

std::optional<std::string> OutputLines::Take() {
  // Taken lines keep their emptied slots until all are taken; then the storage resets.
  if (next_ == lines_.size()) {
    lines_.clear();
    next_ = 0;
    return std::nullopt;
  }
  return std::move(lines_[next_++]);
}

}  // namespace mamedot::device
