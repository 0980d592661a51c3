// Faults while mamedot-conv writes or reads: a write that fails part-way, an input cut short
// while it is read, an input that is gone or is a folder. In every case the old
// output file stays byte for byte and the failure names the system's reason.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "child_process.h"
#include "conv_fixture.h"

namespace {

using namespace mamedot::robust;

// The command, with -o target and the input appended.
struct WriteCase {
  const char* name;
  std::vector<std::string> command;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class FailedWrite : public ConvFaults, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(FailedWrite, FileSizeLimitPartWayKeepsTheOldFileAndGivesTheReason) {
  const fs::path input = dir_ / "input.txt";
  WriteAll(input, MixedMiB(), 4);
  std::vector<std::string> args = GetParam().command;
  args.insert(args.end(), {"-o", target_.string(), input.string()});

  // The output of every case is larger than a MiB; the limit stops it after 256 KiB.
  mamedot::robust::Child child(Conv(args), mamedot::robust::ChildOptions::Limited(256 * 1024));
  EXPECT_EQ(child.Wait(), 1);
  EXPECT_NE(child.stderrText().find(std::strerror(EFBIG)), std::string::npos) << child.stderrText();
  EXPECT_NE(child.stderrText().find(target_.string()), std::string::npos) << child.stderrText();
  EXPECT_EQ(ReadAll(target_), kOld);
  EXPECT_EQ(OtherFiles(dir_, {"target.TXT", "input.txt"}), std::vector<std::string>{});
}

// The decoder's input is a UTF-16 display form, which it writes back as UTF-8.
std::string DisplayFormMiB() {
  std::string form = "\xFF\xFE";
  for (int i = 0; i < (1 << 19) - 1; ++i)
    form += (i % 64 == 63) ? std::string("\x0A\x00", 2) : std::string("\x41\x01");
  return form;
}

TEST_F(ConvFaults, DecodeThatFailsPartWayKeepsTheOldFile) {
  const fs::path input = dir_ / "input.txt";
  WriteAll(input, DisplayFormMiB());
  mamedot::robust::Child child(Conv({"decode", "-o", target_.string(), input.string()}),
                               mamedot::robust::ChildOptions::Limited(256 * 1024));
  EXPECT_EQ(child.Wait(), 1);
  EXPECT_NE(child.stderrText().find(std::strerror(EFBIG)), std::string::npos) << child.stderrText();
  EXPECT_EQ(ReadAll(target_), kOld);
  EXPECT_EQ(OtherFiles(dir_, {"target.TXT", "input.txt"}), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedWrite,
                         ::testing::Values(WriteCase{"Utf16", {"encode", "--form", "utf16"}},
                                           WriteCase{"ByteFormCrLf",
                                                     {"encode", "--form", "bytes-crlf"}},
                                           WriteCase{"Utf8", {"encode", "--form", "utf8"}},
                                           WriteCase{"Page", {"encode", "--form", "html"}}),
                         [](const auto& row) { return std::string(row.param.name); });

// Another program cuts the input short while it is being converted. The tool maps its
// input into memory, where the pages past the new end raise SIGBUS; the run must still
// end like any other failed read: a message, exit 1, the old file, no temporary file.
TEST_F(ConvFaults, InputCutShortDuringTheRunIsReportedNotACrash) {
  const fs::path input = dir_ / "input.txt";
  WriteAll(input, MixedMiB(), 128);
  mamedot::robust::Child child(
      Conv({"encode", "--form", "utf16", "-o", target_.string(), input.string()}));
  ASSERT_TRUE(WaitForOutput(child.pid(), dir_, 16u << 20));
  fs::resize_file(input, 0);
  EXPECT_EQ(child.Wait(), 1) << child.stderrText();
  EXPECT_NE(child.stderrText(), "");
  EXPECT_EQ(ReadAll(target_), kOld);
  EXPECT_EQ(OtherFiles(dir_, {"target.TXT", "input.txt"}), std::vector<std::string>{});
}

// An input that is gone by the time it is read, or a folder in its place: the reason, and
// no output file touched.
struct ReadCase {
  const char* name;
  const char* subcommand;
  bool folder;  // a folder where the file was; otherwise no file at all
  int error;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class FailedRead : public ConvFaults, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(FailedRead, ReportsAndTouchesNothing) {
  const ReadCase& c = GetParam();
  const fs::path input = dir_ / "input.txt";
  WriteAll(input, "A\r\n");
  fs::remove(input);
  if (c.folder) fs::create_directory(input);
  mamedot::robust::Child child(Conv({c.subcommand, "-o", target_.string(), input.string()}));
  EXPECT_EQ(child.Wait(), 1);
  const std::string reason = c.folder ? "it is a folder" : std::strerror(c.error);
  EXPECT_EQ(child.stderrText(),
            "mamedot-conv: cannot read '" + input.string() + "': " + reason + "\n");
  EXPECT_EQ(ReadAll(target_), kOld);
  EXPECT_EQ(OtherFiles(dir_, {"target.TXT", "input.txt"}), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedRead,
                         ::testing::Values(ReadCase{"EncodeVanished", "encode", false, ENOENT},
                                           ReadCase{"DecodeVanished", "decode", false, ENOENT},
                                           ReadCase{"EncodeFolder", "encode", true, EISDIR},
                                           ReadCase{"DecodeFolder", "decode", true, EISDIR}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
