// What a save with -o shows and leaves behind: nothing but the old file while it runs and
// when it is ended by a signal, nothing that others may read, the old file's mode and
// owner afterwards, a dangling link followed, a folder that takes no new file named.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "child_process.h"
#include "conv_fixture.h"

namespace {

using namespace mamedot::robust;

// The writer takes the hidden named temporary instead of the unnamed file.
ChildOptions ForcedNamed(bool named) {
  return ChildOptions::WithEnv(named ? std::vector<std::string>{"MAMEDOT_NAMED_TEMPORARY=1"}
                                     : std::vector<std::string>{});
}

// Whether the folder's filesystem makes files without a name.
bool HasUnnamedFiles(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

// 128 MiB of mixed text, made once for the whole suite in this process (ctest runs each
// test in a process of its own, side by side), outside every test's folder.
class ConvSaving : public ConvFaults {
 protected:
  static void SetUpTestSuite() {
    fs::create_directories(InputDir());
    WriteAll(LargeInput(), MixedMiB(), 128);
  }
  static void TearDownTestSuite() { fs::remove_all(InputDir()); }
  static fs::path InputDir() {
    return fs::temp_directory_path() / ("mamedot-robust-input-" + std::to_string(::getpid()));
  }
  static fs::path LargeInput() { return InputDir() / "large.txt"; }

  struct stat Stat(const fs::path& path) const {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
  }
};

struct SignalCase {
  const char* name;
  int signal;
  bool named;  // the hidden named temporary instead of the unnamed file
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class EndedBySignal : public ConvSaving, public ::testing::WithParamInterface<SignalCase> {};

// 256 MiB of UTF-16 on their way out, ended once 32 MiB are written: the folder is as it
// was. SIGKILL cannot be caught, so only the unnamed file survives it without a trace.
TEST_P(EndedBySignal, LeavesTheFolderAsItWas) {
  const SignalCase& c = GetParam();
  if (!c.named && !HasUnnamedFiles(dir_)) GTEST_SKIP() << "no unnamed files on " << dir_;
  const auto before = Listing(dir_);
  Child child(Conv({"encode", "--form", "utf16", "-o", target_.string(), LargeInput().string()}),
              ForcedNamed(c.named));
  const bool reached = WaitForOutput(child.pid(), dir_, 32u << 20);
  child.Kill(c.signal);
  ASSERT_TRUE(reached) << "the output never reached 32 MiB";
  EXPECT_EQ(child.Wait(), 128 + c.signal) << child.stderrText();
  EXPECT_EQ(ReadAll(target_), kOld);
  EXPECT_EQ(Listing(dir_), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndedBySignal,
                         ::testing::Values(SignalCase{"KillUnnamed", SIGKILL, false},
                                           SignalCase{"TermUnnamed", SIGTERM, false},
                                           SignalCase{"TermNamed", SIGTERM, true},
                                           SignalCase{"IntNamed", SIGINT, true},
                                           SignalCase{"HupNamed", SIGHUP, true}),
                         [](const auto& row) { return std::string(row.param.name); });

class PrivateSave : public ConvSaving, public ::testing::WithParamInterface<bool> {};

// Re-saving a file only its owner may read: however often the folder is looked at during
// the save, no entry in it may be read by the group or others, and the file keeps 0600.
TEST_P(PrivateSave, NoEntryIsEverReadableByOthers) {
  const bool named = GetParam();
  ASSERT_EQ(::chmod(target_.c_str(), 0600), 0);
  Child child(Conv({"encode", "--form", "utf16", "-o", target_.string(), LargeInput().string()}),
              ForcedNamed(named));
  std::vector<std::string> readable;
  bool sawTemporary = false;
  const ino_t old = Stat(target_).st_ino;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (Stat(target_).st_ino == old && std::chrono::steady_clock::now() < deadline) {
    for (const std::string& name : Listing(dir_)) {
      struct stat st {};
      if (::lstat((dir_ / name).c_str(), &st) != 0) continue;  // renamed meanwhile
      if ((st.st_mode & 077) != 0) readable.push_back(name);
      sawTemporary = sawTemporary || name != "target.TXT";
    }
  }
  EXPECT_EQ(child.Wait(), 0) << child.stderrText();
  EXPECT_EQ(readable, std::vector<std::string>{});
  if (named) {
    EXPECT_TRUE(sawTemporary) << "the poll never saw the temporary file";
  }
  EXPECT_EQ(Stat(target_).st_mode & 07777, 0600u);
  EXPECT_GT(Stat(target_).st_size, 128 << 20);
  EXPECT_EQ(Listing(dir_), std::vector<std::string>{"target.TXT"});
}

INSTANTIATE_TEST_SUITE_P(Cases, PrivateSave, ::testing::Values(false, true),
                         [](const auto& row) { return row.param ? "Named" : "Unnamed"; });

// Only a superuser can give files away, or run a child as someone else.
bool IsRoot() { return ::geteuid() == 0; }

constexpr uid_t kNobody = 65534;

struct OwnerCase {
  const char* name;
  bool asNobody;  // the save runs as nobody, in a folder nobody owns
  uid_t uid;      // the old file's owner and group
  gid_t gid;
  unsigned mode;  // and its mode
  uid_t keptUid;  // the new file's owner, group and mode
  gid_t keptGid;
  unsigned keptMode;
};

void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }

class OwnerAndMode : public ConvSaving, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(OwnerAndMode, AreKeptWhereTheProcessMay) {
  const OwnerCase& c = GetParam();
  if (!IsRoot()) GTEST_SKIP() << "needs root to give files away";
  const fs::path input = dir_ / "in.txt";
  WriteAll(input, "A\r\n");
  ASSERT_EQ(::chmod(input.c_str(), 0644), 0);
  if (c.asNobody) {
    ASSERT_EQ(::chown(dir_.c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(::chown(target_.c_str(), c.uid, c.gid), 0);
  ASSERT_EQ(::chmod(target_.c_str(), c.mode), 0);
  ChildOptions options;
  if (c.asNobody) options.uid = options.gid = kNobody;
  const std::vector<std::string> args = {"encode", "-o", target_.string(), input.string()};
  Child child(c.asNobody ? ConvAsOtherUser(args) : Conv(args), options);
  ASSERT_EQ(child.Wait(), 0) << child.stderrText();
  const struct stat st = Stat(target_);
  EXPECT_EQ(ReadAll(target_), "A\r\n");
  EXPECT_EQ(st.st_uid, c.keptUid);
  EXPECT_EQ(st.st_gid, c.keptGid);
  EXPECT_EQ(st.st_mode & 07777, c.keptMode);
}

// A group that cannot be kept is one the old file trusted and the new one's group may not
// be: it gets what everybody else gets.
INSTANTIATE_TEST_SUITE_P(
    Cases, OwnerAndMode,
    ::testing::Values(OwnerCase{"RootSavingAUsersFile", false, 1234, 1235, 0640, 1234, 1235, 0640},
                      OwnerCase{"PrivateFile", false, 0, 0, 0600, 0, 0, 0600},
                      OwnerCase{"SetGroupIdKept", false, 1234, 1235, 02755, 1234, 1235, 02755},
                      OwnerCase{"GroupThatCannotBeKept", true, kNobody, 1235, 02664, kNobody,
                                kNobody, 0644}),
    [](const auto& row) { return std::string(row.param.name); });

// A link whose file does not exist yet: the file is made where it points, the link stays.
TEST_F(ConvSaving, DanglingLinksAreFollowed) {
  fs::create_directory(dir_ / "sub");
  const std::vector<std::pair<fs::path, fs::path>> links = {
      {"sub/real.TXT", dir_ / "sub" / "real.TXT"},
      {dir_ / "sub" / "absolute.TXT", dir_ / "sub" / "absolute.TXT"},
      {"chain.TXT", dir_ / "sub" / "end.TXT"},  // through a second link
  };
  fs::create_symlink("sub/end.TXT", dir_ / "chain.TXT");
  const fs::path input = dir_ / "in.txt";
  WriteAll(input, "A");
  for (std::size_t i = 0; i < links.size(); ++i) {
    const auto& [to, file] = links[i];
    const fs::path link = dir_ / ("link" + std::to_string(i) + ".TXT");
    fs::create_symlink(to, link);
    Child child(Conv({"encode", "-o", link.string(), input.string()}));
    EXPECT_EQ(child.Wait(), 0) << child.stderrText();
    EXPECT_TRUE(fs::is_symlink(link)) << to;
    EXPECT_EQ(fs::read_symlink(link), to);
    EXPECT_EQ(ReadAll(file), "A") << to;
  }
  EXPECT_EQ(Listing(dir_ / "sub"),
            (std::vector<std::string>{"absolute.TXT", "end.TXT", "real.TXT"}));
}

// The file may be written, its folder not: replacing it safely needs a new file there, and
// the message says so and names the folder.
TEST_F(ConvSaving, ReadOnlyFolderIsNamed) {
  const fs::path folder = dir_ / "read-only";
  fs::create_directory(folder);
  const fs::path file = folder / "target.TXT", input = dir_ / "in.txt";
  WriteAll(file, kOld);
  WriteAll(input, "A");
  ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(input.c_str(), 0644), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  ChildOptions options;
  if (IsRoot()) options.uid = options.gid = kNobody;  // root writes into any folder
  const std::vector<std::string> args = {"encode", "-o", file.string(), input.string()};
  Child child(IsRoot() ? ConvAsOtherUser(args) : Conv(args), options);
  EXPECT_EQ(child.Wait(), 1);
  const std::string& message = child.stderrText();
  const std::string quoted = std::string(1, '\'').append(folder.string()).append(1, '\'');
  EXPECT_NE(message.find(quoted), std::string::npos) << message;
  EXPECT_NE(message.find(std::strerror(EACCES)), std::string::npos) << message;
  EXPECT_EQ(ReadAll(file), kOld);
  EXPECT_EQ(Listing(folder), std::vector<std::string>{"target.TXT"});
}

}  // namespace
