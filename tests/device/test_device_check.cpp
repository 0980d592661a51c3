/*
 * Holds the check of a program text, made before it goes to the device, against a table of small
 * programs and the findings expected for each. The helpers turn findings into short strings and
 * build programs of a known stored size, so that the limits can be tested to the byte. The later
 * tests cover the wording of findings, the splitting into device lines, and the rules for reading
 * what the device prints and lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/device_check.h"

namespace {

using mamedot::device::CheckDeviceText;
using mamedot::device::DeviceBytesOf;
using mamedot::device::Finding;
using mamedot::device::FindingKind;

constexpr std::size_t k1KiB = 1024, k4KiB = 4096;

// Gives each finding as its kind, @ and its line, with a space after each, so "long@2 " ends in a
// space and a text without findings gives an empty string.
std::string Check(std::string_view utf8, std::size_t area) {
  std::string out;
  const auto bytes = DeviceBytesOf(mamedot::Utf8Text(utf8));
  for (const Finding& f : CheckDeviceText(bytes.view(), area)) {
    // Indexed by the value of kind, so the names must stay in the order of FindingKind.
    static const char* names[] = {"long", "control", "large", "nonumber", "number"};
    out += std::string(names[static_cast<int>(f.kind)]) + "@" + std::to_string(f.line) + " ";
  }
  return out;
}

// A numbered program that takes exactly n bytes (even) of the program area: lines of 96
// bytes of text, 100 bytes each as the device stores them, then one line for the rest.
std::string ProgramOf(std::size_t n) {
  std::string text;
  std::size_t size = 0;
  int no = 10;
  // The apostrophe and 95 x make 96 bytes, and 4 more for storing make 100.
  for (; size + 100 <= n; no += 10, size += 100)
    text += std::to_string(no) + " '" + std::string(95, 'x') + "\n";
  // For n = 1024 ten full lines leave 24: an apostrophe and 19 y are 20 bytes, plus 4. The rest
  // must be 0 or at least 6, because a smaller one would wrap the unsigned subtraction.
  if (size < n) text += std::to_string(no) + " '" + std::string(n - size - 5, 'y') + "\n";
  return text;
}

struct CheckCase {
  const char* name;
  std::string text;  // UTF-8, as the working field holds it
  std::size_t area;
  std::string expected;
};
// Found by GoogleTest when it prints a parameter, so a failure shows the case's name rather than
// its raw fields.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CheckTable : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTable, FindsWhatTheDeviceWouldNotTake) {
  EXPECT_EQ(Check(GetParam().text, GetParam().area), GetParam().expected);
}

std::string Repeat(std::string head, std::size_t n, char c, std::string tail) {
  head.append(n, c);
  return head + tail;
}

// Four bytes of "10 '" and 196 letters: exactly 200 without the line end.
const std::string k200 = Repeat("10 '", 196, 'a', "");

INSTANTIATE_TEST_SUITE_P(
    Kinds, CheckTable,
    ::testing::Values(
        CheckCase{"CleanProgramWithKana", "10 PRINT \"ガギグ\"\n20 GOTO 10\n", k1KiB, ""},
        CheckCase{"EmptyLinesAndCrLfAreFine", "10 A\r\n\r\n20 B\r", k1KiB, ""},
        CheckCase{"LineOf200BytesFits", k200 + "\n", k4KiB, ""},
        CheckCase{"LineOf201BytesDoesNot", "10 A\n" + k200 + "b\n", k4KiB, "long@2 "},
        // Kana count as one byte each: 66 three-byte kana are 66 device codes.
        CheckCase{"KanaCountAsDeviceBytes",
                  "10 '" +
                      [] {
                        std::string s;
                        // In UTF-8 the line would be 4 + 198 = 202 bytes, over the limit; as
                        // device codes it is 70.
                        for (int i = 0; i < 66; ++i) s += "ｱ";
                        return s;
                      }(),
                  k4KiB, ""},
        CheckCase{"TabIsAnEditingKey", "10 PRINT\t1\n", k4KiB, "control@1 "},
        CheckCase{"DelIsAnEditingKey", "10 A\n20 B\x7F\n", k4KiB, "control@2 "},
        CheckCase{"DisplayFormCode13IsCr", "10 A\xC4\x8D\n", k4KiB, "control@1 "},
        CheckCase{"DirectCommand", "10 A\nRUN", k4KiB, "nonumber@2 "},
        CheckCase{"LeadingSpacesStillANumber", " 10 A\n", k4KiB, ""},
        CheckCase{"CommentLinesArePassedOver", "'first\n10 A\n", k4KiB, ""},
        CheckCase{"StoredControlCodesAreFine", "10 ?\"\x01\x07\x0B\x16\x19\x1A\"\n", k4KiB, ""},
        CheckCase{"EscIsAnEditingKey", "10 ?\x1B\n", k4KiB, "control@1 "},
        CheckCase{"LeadingZerosAndTheLargestNumber", "0010 A\n32767 B\n", k4KiB, ""},
        CheckCase{"NumbersTheDeviceRefusesOrReadsOtherwise", "0 A\n32768 B\n70000 C\n1 0 D\n",
                  k4KiB, "number@1 number@2 number@3 number@4 "},
        CheckCase{"ProgramFitsItsArea", ProgramOf(1024), k1KiB, ""},
        CheckCase{"ProgramTooLarge", ProgramOf(1026), k1KiB, "large@0 "},
        CheckCase{"SameProgramFitsLargerArea", ProgramOf(1026), k4KiB, ""},
        // "10 A" costs 4 + 1 + 1: the text after the number and one space, rounded to even.
        CheckCase{"CountedByTheDevicesRule", "10 A\n20 B\n", 11, "large@0 "},
        CheckCase{"AReplacedLineCountsOnce", "10 A\n10 B\n", 6, ""},
        CheckCase{"DirectCommandsTakeNoArea", ProgramOf(1024) + "RUN\n", k1KiB, "nonumber@12 "},
        CheckCase{"SeveralOnOneLineInOrder", Repeat("\x08", 201, 'z', "\n"), k4KiB,
                  "long@1 control@1 nonumber@1 "}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(DeviceCheck, FindingTextIsOneLineNamingTheLine) {
  const auto bytes = DeviceBytesOf(mamedot::Utf8Text("10 A\n20 B\x08\x1C\x1D\nPRINT 1\n"));
  const auto findings = CheckDeviceText(bytes.view(), k4KiB);
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0], (Finding{FindingKind::ControlCode,
                                  2,
                                  "0x08 (Backspace) deletes the character before it, at column "
                                  "5, and 2 more",
                                  {0x08, 5, 3}}));
  const std::string text = mamedot::device::FindingText(findings[0]);
  // rfind with position 0 can match only at the start, so this asks whether the text begins with
  // the prefix.
  EXPECT_EQ(text.rfind("Line 2: ", 0), 0u) << text;
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(findings[1], (Finding{FindingKind::NoLineNumber, 3, "begins \"PRINT 1\""}));
  EXPECT_EQ(mamedot::device::FindingText(findings[1]).rfind("Line 3: ", 0), 0u);
  // The first question mark is the text's own; the last two stand for 0x01 and 0xE0, which have no
  // plain character here.
  EXPECT_EQ(mamedot::device::PlainText("?\"\xB6\xDE\x01\xE0"), "?\"ｶﾞ??");
  const Finding large{FindingKind::ProgramTooLarge, 0, "2000 bytes, the program area holds 1024"};
  EXPECT_EQ(mamedot::device::FindingText(large).rfind("Program: ", 0), 0u);
}

TEST(DeviceCheck, DeviceBytesAreTheByteFormWithLf) {
  // ガ becomes two codes, the kana 0xB6 and its voicing mark 0xDE.
  EXPECT_EQ(DeviceBytesOf(mamedot::Utf8Text("A\r\nガ")).bytes(), "A\n\xB6\xDE");
  // Each line keeps its line end, an empty line is kept, and the last one may lack the end.
  const auto lines = mamedot::device::DeviceLines("10 A\n\n20 B");
  EXPECT_EQ(lines, (std::vector<std::string_view>{"10 A\n", "\n", "20 B"}));
}

}  // namespace

namespace {

// The codes LIST prints as stored are exactly those the editor stores as typed (the line
// end aside, which ends the line).
TEST(DeviceRules, StoredCodesAreTheOnesTheEditorKeeps) {
  for (int code = 0; code < 0x20; ++code) {
    if (code == '\n') continue;
    const auto c = static_cast<unsigned char>(code);
    EXPECT_EQ(mamedot::device::StoredAsTyped(c), mamedot::device::EditingKey(c) == nullptr) << code;
  }
  // Outside the loop's range, so it needs a check of its own.
  EXPECT_FALSE(mamedot::device::StoredAsTyped(0x7F));
}

TEST(DeviceRules, OutputLinesKeepStoredCodesAndDropScreenControl) {
  mamedot::device::OutputLines lines;
  lines.Feed(
      "\x13\x0C"
      "10 ?\"\x01\x0B\x1A\xB6\"\r\n\x15\x20\x21OK\n");
  // The cursor codes before the text and the carriage return after it are gone, while the codes
  // inside the quotes stay.
  EXPECT_EQ(lines.Take(), "10 ?\"\x01\x0B\x1A\xB6\"");
  // 0x15 goes together with its two argument bytes; left in, they would show as a space and an
  // exclamation mark before OK.
  EXPECT_EQ(lines.Take(), "OK");
  EXPECT_EQ(lines.Take(), std::nullopt);
}

TEST(DeviceRules, ListedLinesAreANumberOneSpaceAndTheText) {
  using mamedot::device::ListedLine;
  using mamedot::device::ReadListedLine;
  EXPECT_EQ(ReadListedLine("10 PRINT 1"), (ListedLine{10, "PRINT 1"}));
  // Only the first space separates; the second belongs to the text.
  EXPECT_EQ(ReadListedLine("32767  A"), (ListedLine{32767, " A"}));
  // Stricter than the check of a text to be sent, which accepts a leading space: a listed line
  // starts with its number, from 1 to 32767, and a space must follow.
  for (const char* notListed : {"OK", "10", "0 A", "32768 A", "Syntax error", " 10 A", "1130"})
    EXPECT_EQ(ReadListedLine(notListed), std::nullopt) << notListed;
  // Lines come back in number order, and a number alone deletes its line, so 20 is missing.
  EXPECT_EQ(mamedot::device::ExpectedListing("20 B\n10 A\n20\n30 C\n"),
            (std::vector<ListedLine>{{10, "A"}, {30, "C"}}));
}

}  // namespace
