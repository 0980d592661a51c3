/*
 * Works out what the device would make of a text typed into it, without touching a port.
 * DeviceBytesOf turns UTF-8 into device bytes; CheckDeviceText cuts these into lines, puts each
 * through the length, control code and line number checks, then weighs the whole text against the
 * program area. The checks append to one vector, so findings come in line order with the program's
 * size last, and FindingText words them for people. Nothing is kept between calls but the core's
 * conversion tables, set up on first use.
 */
#include "device_check.h"

#include <cstdio>

#include "core/mdot_module.h"

namespace mamedot::device {

namespace {

bool IsControlCode(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Takes off one line feed at most, so that lengths and columns count just the text.
std::string_view WithoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

std::string Hex2(unsigned char c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", c);
  return buf;
}

// Exactly 200 bytes pass; 201 give a finding with the values {201, 200, 0}.
void CheckLength(std::string_view text, int lineNo, std::vector<Finding>& out) {
  if (text.size() <= kLineBufferBytes) return;
  out.push_back({FindingKind::LongLine,
                 lineNo,
                 std::to_string(text.size()) + " bytes, the device's line buffer holds " +
                     std::to_string(kLineBufferBytes),
                 {static_cast<long>(text.size()), static_cast<long>(kLineBufferBytes), 0}});
}

// One finding per line, naming the first editing key and how many there are, so that a
// text full of codes (the working field's code table) stays readable.
void CheckControlCodes(std::string_view text, int lineNo, std::vector<Finding>& out) {
  std::size_t count = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!EditingKey(static_cast<unsigned char>(text[i]))) continue;
    // The count before the increment is tested, so first stays at the earliest key: for A, Tab, B,
    // Tab it is 1 and count ends at 2, reported as column 2 "and 1 more".
    if (count++ == 0) first = i;
  }
  if (count == 0) return;
  const auto code = static_cast<unsigned char>(text[first]);
  std::string detail =
      Hex2(code) + " " + EditingKey(code) + ", at column " + std::to_string(first + 1);
  if (count > 1) detail += ", and " + std::to_string(count - 1) + " more";
  out.push_back({FindingKind::ControlCode,
                 lineNo,
                 detail,
                 {code, static_cast<long>(first + 1), static_cast<long>(count)}});
}

// Gives one finding at most. For a numbered line the third value tells a front which case it was,
// since all three share one kind.
void CheckLineNumber(std::string_view text, int lineNo, std::vector<Finding>& out) {
  if (text.empty() || text.front() == '\'') return;
  const LineNumber n = ReadLineNumber(text);
  if (!n.numbered) {
    // The cut at 16 is made on device bytes, before PlainText turns them into UTF-8, so it cannot
    // split a character. The values stay zero for this kind.
    out.push_back(
        {FindingKind::NoLineNumber, lineNo,
         "begins \"" + PlainText(text.substr(0, 16)) + (text.size() > 16 ? "...\"" : "\"")});
    return;
  }
  const std::string written = std::to_string(n.written);
  // Tested before the comparison below, or a refused number that also differs from the written one
  // would be reported as stored.
  if (n.number <= 0) {
    out.push_back({FindingKind::LineNumber,
                   lineNo,
                   written + ": the device takes 1 to " + std::to_string(kLargestLineNumber),
                   {n.written, n.number, 0}});
  } else if (n.written != n.number) {
    out.push_back({FindingKind::LineNumber,
                   lineNo,
                   written + " is stored as line " + std::to_string(n.number),
                   {n.written, n.number, 1}});
  } else {
    // Spaces between the digits join them: "1 0 PRINT" is line 10.
    const std::size_t start = text.find_first_not_of(' ');
    // What stands before n.stored is the number with its spaces. "1 0 PRINT" trims to "1 0", whose
    // inner space gives the finding; "10 PRINT" trims to "10" and gives none. start is a real
    // position, since a numbered line holds a digit.
    const std::string_view digits = text.substr(start, text.size() - start - n.stored.size());
    const std::size_t last = digits.find_last_not_of(' ');
    if (digits.substr(0, last + 1).find(' ') != std::string_view::npos)
      out.push_back({FindingKind::LineNumber,
                     lineNo,
                     "the digits with spaces between them are read as line " + written,
                     {n.written, n.number, 2}});
  }
}

}  // namespace

mamedot::AsciiText DeviceBytesOf(const mamedot::Utf8Text& text) {
  // An unset gU8toU16 is taken as the sign that the core still needs Init, which must come before
  // the conversions.
  if (!MDOTModule::gU8toU16) MDOTModule::Init();
  return MDOTModule::U16toASCII(MDOTModule::U8toMDOT(text), false);
}

std::string PlainText(std::string_view deviceBytes) {
  if (!MDOTModule::gU8toU16) MDOTModule::Init();
  std::string out;
  for (char c : deviceBytes) {
    // A plain char may be signed, and a byte such as 0xB1 would then index the table below its
    // start.
    const auto code = static_cast<unsigned char>(c);
    const std::string& plain = MDOTModule::gIJKana[code];
    // Control codes become '?' whatever the table holds for them, so a line feed cannot break a
    // message in two.
    if (IsControlCode(code) || plain.empty())
      out += '?';
    else
      out += plain;
  }
  return out;
}

// The views point into the caller's bytes, which must outlive them. "A\nB" gives "A\n" and "B"; a
// closing line feed adds no empty line, and empty input gives no lines.
std::vector<std::string_view> DeviceLines(std::string_view byteForm) {
  std::vector<std::string_view> lines;
  while (!byteForm.empty()) {
    std::size_t end = byteForm.find('\n');
    std::size_t len = end == std::string_view::npos ? byteForm.size() : end + 1;
    lines.push_back(byteForm.substr(0, len));
    byteForm.remove_prefix(len);
  }
  return lines;
}

std::size_t ProgramBytes(std::string_view byteForm) { return ExpectedProgramBytes(byteForm); }

// CheckControlCodes reports a code when this is not null, so a case added here makes RunSend
// refuse texts with that code. The phrases follow the hex code in the finding and are worded for
// that place.
const char* EditingKey(unsigned char code) {
  switch (code) {
    case 0x00: return "(NUL) ends the line there";
    case 0x08: return "(Backspace) deletes the character before it";
    case 0x09: return "(Tab) types two spaces";
    case 0x0C: return "clears the screen after the cursor";
    case 0x0D: return "(CR) is passed over";
    case 0x0E: return "(Shift+Space) types a space and steps back";
    case 0x0F: return "switches kana input";
    case 0x10: return "splits the line";
    case 0x11: return "switches insert mode";
    case 0x12: return "(Home) moves the cursor";
    case 0x13: return "(Page Up) moves the cursor";
    case 0x14: return "(Page Down) moves the cursor";
    case 0x15: return "(LOCATE) takes the next two characters as a position";
    case 0x17: return "(End) moves the cursor";
    case 0x18: return "deletes the line";
    case 0x1B: return "(ESC) is dropped and stops a program";
    case 0x1C:
    case 0x1D:
    case 0x1E:
    case 0x1F: return "(an arrow key) moves the cursor";
    case 0x7F: return "(Delete) deletes the character under the cursor";
    default: return nullptr;  // 0x01-0x07, 0x0B, 0x16, 0x19, 0x1A: stored, drawn as glyphs
  }
}

std::vector<Finding> CheckDeviceText(std::string_view byteForm, std::size_t areaBytes) {
  std::vector<Finding> findings;
  int lineNo = 0;
  for (std::string_view line : DeviceLines(byteForm)) {
    ++lineNo;
    std::string_view text = WithoutLineEnd(line);
    CheckLength(text, lineNo, findings);
    CheckControlCodes(text, lineNo, findings);
    CheckLineNumber(text, lineNo, findings);
  }
  const std::size_t size = ProgramBytes(byteForm);
  if (size > areaBytes)
    findings.push_back(
        {FindingKind::ProgramTooLarge,
         0,
         std::to_string(size) + " bytes, the program area holds " + std::to_string(areaBytes),
         {static_cast<long>(size), static_cast<long>(areaBytes), 0}});
  return findings;
}

std::string FindingText(const Finding& f) {
  std::string where = f.line > 0 ? "Line " + std::to_string(f.line) + ": " : "Program: ";
  switch (f.kind) {
    case FindingKind::LongLine: return where + "too long for the device (" + f.detail + ")";
    case FindingKind::ControlCode:
      return where + "a control code the device's editor acts on (" + f.detail + ")";
    case FindingKind::ProgramTooLarge:
      return where + "too large for the program area (" + f.detail + ")";
    case FindingKind::NoLineNumber:
      return where + "no line number, the device would run it at once (" + f.detail + ")";
    case FindingKind::LineNumber:
      return where + "a line number the device reads otherwise (" + f.detail + ")";
  }
  // Reached for a kind without a case above; with no default label, a compiler can warn when a new
  // kind is not worded.
  return where + f.detail;
}

}  // namespace mamedot::device
