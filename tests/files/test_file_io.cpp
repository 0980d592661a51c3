/*
 * Runs saves and loads against real files and checks the content, the permission bits, links, size
 * limits and the reasons given for failures. Each test works in its own dir_, and Entries() counts
 * what is left there, so a forgotten temporary shows up as one entry too many. Some tests change
 * state of the whole process, such as the umask, the file size limit, a signal's handling or an
 * environment variable, and put it back afterwards, so they must not run side by side in one
 * process.
 */
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "files/file_io.h"
#include "files/file_types.h"
#include "files/save_load.h"
#include "tests/test_util.h"

using namespace mamedot::testutil;
using namespace mamedot::files;

namespace {

class FileIo : public FilesTest {
 protected:
  // The iterator skips only the dot and dot-dot entries, so a temporary with a hidden name is
  // counted as well. Subfolders count as one entry and are not searched.
  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
  }
};

TEST_F(FileIo, ReplacingLeavesNoTailAndKeepsTheMode) {
  const auto file = dir_ / "out.TXT";
  // The old content is far longer than the three bytes that replace it, so overwriting in place
  // without truncating would leave x's behind.
  WriteAll(file, std::string(1000, 'x'));
  ::chmod(file.c_str(), 0640);
  SaveOptions options;
  options.formType = kFormBytesLf;
  // 漢 has no device code, so it is dropped and reported, while A, B and the line feed make up the
  // three bytes written.
  const SaveResult result = SaveTextToFile(file, mamedot::Utf8Text("AB\n漢"), options);
  ASSERT_TRUE(result.ok()) << result.reason.error;
  EXPECT_EQ(ReadAll(file), "AB\n");
  EXPECT_EQ(result.bytesWritten, 3u);
  EXPECT_EQ(result.leftOutCount, 1u);
  EXPECT_EQ(result.leftOut, std::vector<char32_t>{U'漢'});
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(FileIo, NewFileGetsTheUmaskMode) {
  // The umask belongs to the process, so it is put back before the first assertion, which could
  // leave the test early. A new file starts from 0666, and without the bits of 022 that gives
  // 0644.
  const mode_t old = ::umask(022);
  const auto file = dir_ / "new.TXT";
  const IoResult result = WriteFileAtomically(file, "x");
  ::umask(old);
  ASSERT_TRUE(result.ok());
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// A link stays a link; the file it points to gets the new content.
TEST_F(FileIo, SymbolicLinkIsWrittenThrough) {
  const auto real = dir_ / "real.TXT", link = dir_ / "link.TXT";
  WriteAll(real, "old");
  std::filesystem::create_symlink(real, link);
  ASSERT_TRUE(WriteFileAtomically(link, "new").ok());
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadAll(real), "new");
  // The link and its target are the two entries.
  EXPECT_EQ(Entries(), 2u);
}

// A write that fails half-way (here: the file size limit) leaves the old file as it was.
TEST_F(FileIo, FailedWriteLeavesTheOldFile) {
  const auto file = dir_ / "keep.TXT";
  WriteAll(file, "old content");
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft one
  // again afterwards.
  small.rlim_cur = 4096;
  // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with EFBIG instead, and that is the error expected below.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &small);
  const IoResult result = WriteFileAtomically(file, std::string(100000, 'n'));
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(result.status, FileStatus::CannotWrite);
  EXPECT_EQ(result.reason.code, FileReasonCode::SystemError);
  EXPECT_EQ(result.reason.error, EFBIG);
  EXPECT_EQ(ReadAll(file), "old content");
  EXPECT_EQ(Entries(), 1u);
}

// The unnamed file and the named temporary that stands in for it where the filesystem has
// no unnamed files give the same result: the modes a new or replaced file should have,
// the longest names, nothing else left in the folder.
class Temporaries : public FileIo, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    FileIo::SetUp();
    // Set before the test body makes its first write; TearDown unsets it for both rows, so it does
    // not reach the next test.
    if (GetParam()) ::setenv("MAMEDOT_NAMED_TEMPORARY", "1", 1);
  }
  void TearDown() override {
    ::unsetenv("MAMEDOT_NAMED_TEMPORARY");
    FileIo::TearDown();
  }
  // The mask 07777 takes in the set-id and sticky bits too, so a stray one would fail the
  // comparison.
  static unsigned Mode(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
  }
};

TEST_P(Temporaries, GiveTheSameResult) {
  const mode_t old = ::umask(027);
  const auto created = dir_ / "new.TXT";
  const IoResult made = WriteFileAtomically(created, "new");
  ::umask(old);
  ASSERT_TRUE(made.ok()) << made.reason.error;
  // 0666 without the bits of 027 is 0640.
  EXPECT_EQ(Mode(created), 0640u);

  // 255 bytes is the usual limit for one name on Linux, so a temporary named by adding to the
  // target's name would be too long to create.
  const auto replaced = dir_ / std::string(255, 'x');
  WriteAll(replaced, "old, and longer than the new");
  ::chmod(replaced.c_str(), 0604);
  const IoResult written = WriteFileAtomically(replaced, "new");
  ASSERT_TRUE(written.ok()) << written.reason.error;
  EXPECT_EQ(ReadAll(replaced), "new");
  EXPECT_EQ(Mode(replaced), 0604u);
  EXPECT_EQ(Entries(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Both, Temporaries, ::testing::Values(false, true),
                         [](const auto& row) { return row.param ? "Named" : "Unnamed"; });

TEST_F(FileIo, ReasonsForFailures) {
  const auto missing = dir_ / "no-such-folder" / "out.TXT";
  const SaveResult save = SaveTextToFile(missing, mamedot::Utf8Text("A"), {});
  EXPECT_EQ(save.status, FileStatus::CannotWrite);
  EXPECT_EQ(save.reason.code, FileReasonCode::SystemError);
  EXPECT_EQ(save.reason.error, ENOENT);
  EXPECT_EQ(save.bytesWritten, 0u);

  const SaveResult onFolder = SaveTextToFile(dir_, mamedot::Utf8Text("A"), {});
  EXPECT_EQ(onFolder.status, FileStatus::CannotWrite);

  const LoadResult load = LoadTextFile(dir_ / "absent.TXT");
  EXPECT_EQ(load.status, FileStatus::CannotRead);
  EXPECT_EQ(load.reason.code, FileReasonCode::SystemError);
  EXPECT_EQ(load.reason.error, ENOENT);
  EXPECT_TRUE(load.text.empty());
}

TEST_F(FileIo, LoadAndSizeLimit) {
  const auto file = dir_ / "in.TXT";
  WriteAll(file, "AB");
  // The limit is inclusive: two bytes pass a limit of 2, and the same file is too large for a
  // limit of 1.
  const LoadResult ok = LoadTextFile(file, 2);
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok.text.bytes(), Bytes({0xFF, 0xFE, 0x41, 0x01, 0x42, 0x01}));
  const LoadResult big = LoadTextFile(file, 1);
  EXPECT_EQ(big.status, FileStatus::TooLarge);
  EXPECT_TRUE(big.text.empty());
}

TEST_F(FileIo, FileTypesAndFilters) {
  EXPECT_EQ(FileTypes1::pTXT.name, "TXT");
  EXPECT_EQ(FileTypes1::pHTML.extension, "HTML");
  EXPECT_EQ(FileTypes1::pHTML.macType, "TEXT");
  // Compared by address: Find hands out the table's own entry, not a copy. The name must match in
  // case, so "txt" gives null.
  EXPECT_EQ(FileTypes1::Find("HTML"), &FileTypes1::pHTML);
  EXPECT_EQ(FileTypes1::Find("txt"), nullptr);
  EXPECT_EQ(DialogFilter("TXT"), "TXT (*.TXT *.txt)");
  EXPECT_EQ(DialogFilter("HTML"), "HTML (*.HTML *.html)");
}

}  // namespace
