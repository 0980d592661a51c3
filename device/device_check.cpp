#include "device_check.h"

#include <cstdio>

#include "core/mdot_module.h"

namespace mamedot::device {

namespace {

bool IsControlCode(unsigned char c) { return c < 0x20 || c == 0x7F; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

std::string_view WithoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

std::string Hex2(unsigned char c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", c);
  return buf;
}

void CheckLength(std::string_view text, int lineNo, std::vector<Finding>& out) {
  if (text.size() <= kLineBufferBytes) return;
  out.push_back({FindingKind::LongLine, lineNo,
                 std::to_string(text.size()) + " bytes, the device's line buffer holds " +
                     std::to_string(kLineBufferBytes)});
}

// One finding per line, naming the first code and how many there are, so that a text
// full of codes (the working field's code table) stays readable.
void CheckControlCodes(std::string_view text, int lineNo, std::vector<Finding>& out) {
  std::size_t count = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsControlCode(static_cast<unsigned char>(text[i]))) continue;
    if (count++ == 0) first = i;
  }
  if (count == 0) return;
  std::string detail =
      Hex2(static_cast<unsigned char>(text[first])) + " at column " + std::to_string(first + 1);
  if (count > 1) detail += " and " + std::to_string(count - 1) + " more";
  out.push_back({FindingKind::ControlCode, lineNo, detail});
}

void CheckLineNumber(std::string_view text, int lineNo, std::vector<Finding>& out) {
  if (text.empty() || IsDigit(static_cast<unsigned char>(text.front()))) return;
  out.push_back(
      {FindingKind::NoLineNumber, lineNo,
       "begins \"" + PlainText(text.substr(0, 16)) + (text.size() > 16 ? "...\"" : "\"")});
}

}  // namespace

mdot::AsciiText DeviceBytesOf(const mdot::Utf8Text& text) {
  if (!MDOTModule::gU8toU16) MDOTModule::Init();
  return MDOTModule::U16toASCII(MDOTModule::U8toMDOT(text), false);
}

std::string PlainText(std::string_view deviceBytes) {
  if (!MDOTModule::gU8toU16) MDOTModule::Init();
  std::string out;
  for (char c : deviceBytes) {
    const auto code = static_cast<unsigned char>(c);
    const std::string& plain = MDOTModule::gIJKana[code];
    if (IsControlCode(code) || plain.empty())
      out += '?';
    else
      out += plain;
  }
  return out;
}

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

std::size_t ProgramBytes(std::string_view byteForm) {
  std::size_t total = 0;
  for (std::string_view line : DeviceLines(byteForm)) {
    if (IsDigit(static_cast<unsigned char>(line.front()))) total += WithoutLineEnd(line).size() + 1;
  }
  return total;
}

std::vector<Finding> CheckDeviceText(std::string_view byteForm, ProgramArea area) {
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
  const auto areaBytes = static_cast<std::size_t>(area);
  if (size > areaBytes)
    findings.push_back(
        {FindingKind::ProgramTooLarge, 0,
         std::to_string(size) + " bytes, the program area holds " + std::to_string(areaBytes)});
  return findings;
}

std::string FindingText(const Finding& f) {
  std::string where = f.line > 0 ? "Line " + std::to_string(f.line) + ": " : "Program: ";
  switch (f.kind) {
    case FindingKind::LongLine: return where + "too long for the device (" + f.detail + ")";
    case FindingKind::ControlCode:
      return where + "control code the device takes as an editing key (" + f.detail + ")";
    case FindingKind::ProgramTooLarge:
      return where + "too large for the program area (" + f.detail + ")";
    case FindingKind::NoLineNumber:
      return where + "no line number, the device would run it at once (" + f.detail + ")";
  }
  return where + f.detail;
}

}  // namespace mamedot::device
