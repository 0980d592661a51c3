// Faults while mamedot-conv writes or reads: a write that fails part-way, a run killed in
// the middle of a large file, an input that is gone or is a folder. In every case the old
// output file stays byte for byte and the failure names the system's reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& bytes, int copies = 1) {
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < copies; ++i)
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A MiB of text with something for every step of the encoder: ASCII, kana to fold,
// full-width letters, kanji to drop, CR LF line ends.
std::string MixedMiB() {
  const std::string line = "PRINT \"\xEF\xBD\xB1\" \xE3\x81\x8C \xEF\xBC\xA1 \xE6\xBC\xA2 10\r\n";
  std::string block;
  while (block.size() < (1u << 20)) block += line;
  block.resize(1u << 20);
  return block;
}

// Everything in the folder except the names given.
std::vector<std::string> OtherFiles(const fs::path& dir, const std::vector<std::string>& known) {
  std::vector<std::string> others;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
  }
  return others;
}

class ConvFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("mamedot-robust-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    target_ = dir_ / "target.TXT";
    WriteAll(target_, kOld);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::vector<std::string> Conv(std::vector<std::string> args) {
    args.insert(args.begin(), MAMEDOT_CONV);
    return args;
  }

  static constexpr const char* kOld = "the old file, which no failure may touch\r\n";
  fs::path dir_, target_;
};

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
  robust::Child child(Conv(args), {.fileSizeLimit = 256 * 1024});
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
  robust::Child child(Conv({"decode", "-o", target_.string(), input.string()}),
                      {.fileSizeLimit = 256 * 1024});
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
                         [](const auto& info) { return std::string(info.param.name); });

// Waits until the temporary file of the child's save holds at least `bytes`.
bool WaitForTemporary(const fs::path& dir, const std::string& prefix, std::uintmax_t bytes) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < deadline) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      std::error_code ec;
      if (entry.path().filename().string().starts_with(prefix) &&
          fs::file_size(entry.path(), ec) >= bytes)
        return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Killed while the temporary file grows: the old file stays whole. What the dead run
// leaves behind is its temporary file, hidden beside the target under the target's name
// and the dead process's id (".target.TXT.<pid>-<n>"); today a later successful save
// leaves it there, which is fine as long as it stays named after its target.
TEST_F(ConvFaults, KilledInTheMiddleOfALargeSaveKeepsTheOldFile) {
  const fs::path input = dir_ / "input.txt";
  WriteAll(input, MixedMiB(), 128);  // 128 MiB in, 256 MiB of UTF-16 out
  robust::Child child(Conv({"encode", "--form", "utf16", "-o", target_.string(), input.string()}));
  const std::string tempPrefix = ".target.TXT." + std::to_string(child.pid()) + "-";

  const bool killed = WaitForTemporary(dir_, tempPrefix, 32u << 20);
  child.Kill();
  ASSERT_TRUE(killed) << "the temporary file never reached 32 MiB";
  EXPECT_EQ(child.Wait(), 128 + SIGKILL);
  EXPECT_EQ(ReadAll(target_), kOld);

  auto strays = OtherFiles(dir_, {"target.TXT", "input.txt"});
  ASSERT_EQ(strays.size(), 1u);
  EXPECT_TRUE(strays[0].starts_with(tempPrefix)) << strays[0];

  // The next save succeeds and replaces the old file; whatever is left is named as above.
  const fs::path small = dir_ / "small.txt";
  WriteAll(small, "A");
  robust::Child again(Conv({"encode", "--form", "utf16", "-o", target_.string(), small.string()}));
  EXPECT_EQ(again.Wait(), 0) << again.stderrText();
  EXPECT_EQ(ReadAll(target_), std::string("\xFF\xFE\x41\x01", 4));
  for (const std::string& left : OtherFiles(dir_, {"target.TXT", "input.txt", "small.txt"}))
    EXPECT_TRUE(left.starts_with(".target.TXT.")) << left;
}

// Another program cuts the input short while it is being converted. The tool maps its
// input into memory, where the pages past the new end raise SIGBUS; the run must still
// end like any other failed read: a message, exit 1, the old file, no temporary file.
TEST_F(ConvFaults, InputCutShortDuringTheRunIsReportedNotACrash) {
  const fs::path input = dir_ / "input.txt";
  WriteAll(input, MixedMiB(), 128);
  robust::Child child(Conv({"encode", "--form", "utf16", "-o", target_.string(), input.string()}));
  const std::string tempPrefix = ".target.TXT." + std::to_string(child.pid()) + "-";
  ASSERT_TRUE(WaitForTemporary(dir_, tempPrefix, 16u << 20));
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
  robust::Child child(Conv({c.subcommand, "-o", target_.string(), input.string()}));
  EXPECT_EQ(child.Wait(), 1);
  EXPECT_EQ(child.stderrText(),
            "mamedot-conv: cannot read '" + input.string() + "': " + std::strerror(c.error) + "\n");
  EXPECT_EQ(ReadAll(target_), kOld);
  EXPECT_EQ(OtherFiles(dir_, {"target.TXT", "input.txt"}), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedRead,
                         ::testing::Values(ReadCase{"EncodeVanished", "encode", false, ENOENT},
                                           ReadCase{"DecodeVanished", "decode", false, ENOENT},
                                           ReadCase{"EncodeFolder", "encode", true, EISDIR},
                                           ReadCase{"DecodeFolder", "decode", true, EISDIR}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
