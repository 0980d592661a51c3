#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/device_check.h"

namespace {

using mamedot::device::CheckDeviceText;
using mamedot::device::DeviceBytesOf;
using mamedot::device::Finding;
using mamedot::device::FindingKind;
using mamedot::device::ProgramArea;

std::string Check(std::string_view utf8, ProgramArea area) {
  std::string out;
  const auto bytes = DeviceBytesOf(mdot::Utf8Text(utf8));
  for (const Finding& f : CheckDeviceText(bytes.view(), area)) {
    static const char* names[] = {"long", "control", "large", "nonumber"};
    out += std::string(names[static_cast<int>(f.kind)]) + "@" + std::to_string(f.line) + " ";
  }
  return out;
}

// A numbered program of exactly n bytes: lines "10 '" + filler + LF, 100 bytes each.
std::string ProgramOf(std::size_t n) {
  std::string text;
  for (int no = 10; text.size() + 100 <= n; no += 10) {
    std::string line = std::to_string(no) + " '";
    line += std::string(99 - line.size(), 'x');
    text += line + "\n";
  }
  if (text.size() < n) {
    text += "1 '";
    text.append(n - text.size() - 1, 'y');
    text += '\n';
  }
  return text;
}

struct CheckCase {
  const char* name;
  std::string text;  // UTF-8, as the working field holds it
  ProgramArea area;
  std::string expected;
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CheckTable : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTable, FindsWhatTheDeviceWouldNotTake) {
  EXPECT_EQ(Check(GetParam().text, GetParam().area), GetParam().expected);
}

std::string Repeat(std::string head, std::size_t n, char c, std::string tail) {
  head.append(n, c);
  return head + tail;
}

const std::string k200 = Repeat("10 '", 196, 'a', "");

INSTANTIATE_TEST_SUITE_P(
    Kinds, CheckTable,
    ::testing::Values(
        CheckCase{"CleanProgramWithKana", "10 PRINT \"ガギグ\"\n20 GOTO 10\n", ProgramArea::k1KiB,
                  ""},
        CheckCase{"EmptyLinesAndCrLfAreFine", "10 A\r\n\r\n20 B\r", ProgramArea::k1KiB, ""},
        CheckCase{"LineOf200BytesFits", k200 + "\n", ProgramArea::k4KiB, ""},
        CheckCase{"LineOf201BytesDoesNot", "10 A\n" + k200 + "b\n", ProgramArea::k4KiB, "long@2 "},
        // Kana count as one byte each: 66 three-byte kana are 66 device codes.
        CheckCase{"KanaCountAsDeviceBytes",
                  "10 '" +
                      [] {
                        std::string s;
                        for (int i = 0; i < 66; ++i) s += "ｱ";
                        return s;
                      }(),
                  ProgramArea::k4KiB, ""},
        CheckCase{"TabIsAnEditingKey", "10 PRINT\t1\n", ProgramArea::k4KiB, "control@1 "},
        CheckCase{"DelIsAnEditingKey", "10 A\n20 B\x7F\n", ProgramArea::k4KiB, "control@2 "},
        CheckCase{"DisplayFormCode13IsCr", "10 A\xC4\x8D\n", ProgramArea::k4KiB, "control@1 "},
        CheckCase{"DirectCommand", "10 A\nRUN", ProgramArea::k4KiB, "nonumber@2 "},
        CheckCase{"LeadingSpaceIsNoNumber", " 10 A\n", ProgramArea::k4KiB, "nonumber@1 "},
        CheckCase{"ProgramFitsItsArea", ProgramOf(1024), ProgramArea::k1KiB, ""},
        CheckCase{"ProgramOneByteTooLarge", ProgramOf(1025), ProgramArea::k1KiB, "large@0 "},
        CheckCase{"SameProgramFitsLargerArea", ProgramOf(1025), ProgramArea::k4KiB, ""},
        CheckCase{"DirectCommandsTakeNoArea", ProgramOf(1024) + "RUN\n", ProgramArea::k1KiB,
                  "nonumber@12 "},
        CheckCase{"SeveralOnOneLineInOrder", Repeat("\x01", 201, 'z', "\n"), ProgramArea::k4KiB,
                  "long@1 control@1 nonumber@1 "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceCheck, FindingTextIsOneLineNamingTheLine) {
  const auto bytes = DeviceBytesOf(mdot::Utf8Text("10 A\n20 B\x01\x02\x03\nPRINT 1\n"));
  const auto findings = CheckDeviceText(bytes.view(), ProgramArea::k4KiB);
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0], (Finding{FindingKind::ControlCode, 2, "0x01 at column 5 and 2 more"}));
  const std::string text = mamedot::device::FindingText(findings[0]);
  EXPECT_EQ(text.rfind("Line 2: ", 0), 0u) << text;
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(findings[1], (Finding{FindingKind::NoLineNumber, 3, "begins \"PRINT 1\""}));
  EXPECT_EQ(mamedot::device::FindingText(findings[1]).rfind("Line 3: ", 0), 0u);
  EXPECT_EQ(mamedot::device::PlainText("?\"\xB6\xDE\x01\xE0"), "?\"ｶﾞ??");
  const Finding large{FindingKind::ProgramTooLarge, 0, "2000 bytes, the program area holds 1024"};
  EXPECT_EQ(mamedot::device::FindingText(large).rfind("Program: ", 0), 0u);
}

TEST(DeviceCheck, DeviceBytesAreTheByteFormWithLf) {
  EXPECT_EQ(DeviceBytesOf(mdot::Utf8Text("A\r\nガ")).bytes(), "A\n\xB6\xDE");
  const auto lines = mamedot::device::DeviceLines("10 A\n\n20 B");
  EXPECT_EQ(lines, (std::vector<std::string_view>{"10 A\n", "\n", "20 B"}));
}

}  // namespace
