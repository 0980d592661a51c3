// mamedot-conv send and receive as a user runs them, against the model of the device in
// its default serial mode.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <thread>

#include "device_test_util.h"
#include "sim_device.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace mamedot::devicetest;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ConvDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("mamedot-device-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  int Run(const std::string& args) {
    const std::string command = std::string("'") + MAMEDOT_CONV + "' " + args + " >'" +
                                (dir_ / "out").string() + "' 2>'" + (dir_ / "err").string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Err() const { return ReadAll(dir_ / "err"); }
  // mamedot-conv with args, left running; its standard error goes to Err().
  pid_t Start(const std::vector<std::string>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, (dir_ / "err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> argv = {MAMEDOT_CONV};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, MAMEDOT_CONV, &actions, nullptr, cargv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }
  static int Wait(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir_;
};

// A model thread that waits its turn on a busy machine answers late, not never; none of
// these devices is meant to stay silent.
constexpr const char* kGenerous = "--answer-ms=20000";

// Waits for what can only come true, however long a busy machine makes it take; false
// only when it never does.
bool Eventually(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The child of `parent` (mamedot-send of mamedot-conv), from /proc; 0 while there is none.
pid_t ChildOf(pid_t parent) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = ReadAll(entry.path() / "stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 2));
    char state = 0;
    long ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent) return static_cast<pid_t>(std::stol(entry.path().filename().string()));
  }
  return 0;
}

bool Gone(pid_t pid) {
  const std::string stat = ReadAll(fs::path("/proc") / std::to_string(pid) / "stat");
  const std::size_t close = stat.rfind(')');
  return close == std::string::npos || stat.substr(close + 2, 1) == "Z";
}

// A device that echoes and stops taking keys part-way holds the send where the test can
// stop it, whatever the machine's speed: its echo paces the sender, which waits.
struct HeldSend {
  SimDevice device{{.uartMode = 6, .holdAfter = 300}};
  std::string program = KanaProgram(1000);
  std::vector<std::string> Args(const fs::path& file) const {
    return {"send", "--port", device.SlavePath(), "--frame-us=1000", kGenerous, file.string()};
  }
  // Once let go, the device types what it still holds, the line delete last.
  bool Finished() {
    device.Release();
    return Eventually([&] {
      const std::string typed = device.Typed();
      return !typed.empty() && typed.back() == '\x18';
    });
  }
  std::string FirstLines(int count) const {
    std::string out;
    const std::string bytes = Str(DeviceBytes(program));
    for (const auto line : mamedot::device::DeviceLines(bytes)) {
      if (count-- == 0) break;
      out += line;
    }
    return out;
  }
};

TEST_F(ConvDevice, CtrlCStopsTheSenderWhichClearsTheLineAndSaysHowFar) {
  HeldSend held;
  std::ofstream(dir_ / "kana.bas") << held.program;
  const pid_t conv = Start(held.Args(dir_ / "kana.bas"));
  ASSERT_TRUE(Eventually([&] { return held.device.Typed().size() >= 300; }));
  ::kill(conv, SIGINT);
  EXPECT_EQ(Wait(conv), 1) << Err();
  // Read with sscanf: std::regex trips GCC 12's -Wmaybe-uninitialized in the sanitizer build.
  const std::string err = Err();
  const std::size_t at = err.find("Stopped after line ");
  ASSERT_NE(at, std::string::npos) << err;
  int line = 0, of = 0, upTo = -1;
  ASSERT_EQ(
      std::sscanf(err.c_str() + at, "Stopped after line %d of %d; the device holds lines up to %d.",
                  &line, &of, &upTo),
      3)
      << err;
  EXPECT_EQ(upTo, line) << err;
  ASSERT_TRUE(held.Finished());
  EXPECT_EQ(held.device.Listing(), held.FirstLines(line));
  EXPECT_EQ(held.device.CursorLine(), "");
}

// Killed outright, mamedot-conv cannot pass anything on; mamedot-send still stops with it.
TEST_F(ConvDevice, TheSenderEndsWithItsParent) {
  HeldSend held;
  std::ofstream(dir_ / "kana.bas") << held.program;
  const pid_t conv = Start(held.Args(dir_ / "kana.bas"));
  ASSERT_TRUE(Eventually([&] { return held.device.Typed().size() >= 300; }));
  pid_t sender = 0;
  ASSERT_TRUE(Eventually([&] { return (sender = ChildOf(conv)) != 0; }));
  ::kill(conv, SIGKILL);
  Wait(conv);
  EXPECT_TRUE(Eventually([&] { return Gone(sender); }));
  EXPECT_NE(Err().find("Stopped after line"), std::string::npos) << Err();
  ASSERT_TRUE(held.Finished());
  EXPECT_EQ(held.device.CursorLine(), "");
}

TEST_F(ConvDevice, SendsAKanaProgramVerifiedAndReceivesItBackReadable) {
  SimDevice device;
  const std::string program = "10 PRINT \"コンニチハ、イチゴジャム\"\n20 ?\"ﾊﾞｲﾊﾞｲ\":GOTO 10\n";
  std::ofstream(dir_ / "kana.bas") << program;
  const std::string port = " --port " + device.SlavePath() + " --frame-us 1000 " + kGenerous + " ";
  ASSERT_EQ(Run("send" + port + (dir_ / "kana.bas").string()), 0) << Err();
  EXPECT_EQ(Err(), "mamedot-conv: '" + (dir_ / "kana.bas").string() +
                       "' has no byte-order mark and is well-formed UTF-8, so it was read as "
                       "UTF-8 text; --input=bytes reads it as the byte form, one device code a "
                       "byte\nmamedot-conv: Sent 2 lines; LIST shows them as sent.\n");
  EXPECT_EQ(device.Listing(), Str(DeviceBytes(program)));

  ASSERT_EQ(Run("receive" + port + "--readable -o " + (dir_ / "back.txt").string()), 0) << Err();
  EXPECT_EQ(ReadAll(dir_ / "back.txt"), "10 PRINT \"ｺﾝﾆﾁﾊ､ｲﾁｺﾞｼﾞｬﾑ\"\n20 ?\"ﾊﾞｲﾊﾞｲ\":GOTO 10\n");
  ASSERT_EQ(Run("receive" + port), 0) << Err();
  EXPECT_EQ(ReadAll(dir_ / "out"), Str(DeviceBytes(program)));
  EXPECT_EQ(device.Listing(), Str(DeviceBytes(program)));

  std::ofstream(dir_ / "refused.bas") << "10 ?1\n0 ?2\n";
  EXPECT_EQ(Run("send" + port + "--no-reset " + (dir_ / "refused.bas").string()), 3) << Err();
  EXPECT_NE(Err().find("mamedot-conv: Line 2: a line number"), std::string::npos) << Err();
  std::ofstream(dir_ / "large.bas") << "10 ?\"" << std::string(190, 'A') << "\"\n";
  EXPECT_EQ(Run("send" + port + "--save 1 " + (dir_ / "large.bas").string()), 0) << Err();
  EXPECT_NE(Err().find("saved in slot 1 (the device said \"Saved 198byte\")"), std::string::npos)
      << Err();
}

// The byte forms this system writes (encode's default, the app's ASCII buttons, receive's
// backup) go back to the device as they are: every code from 0x80 up arrives, not only the
// ASCII. A UTF-16 file is read as the text it holds; a byte form that happens to be
// well-formed UTF-8 goes as bytes when asked, and as text, saying so, when not.
TEST_F(ConvDevice, EveryKindOfFileStoresItsKanaExactly) {
  SimDevice device;
  const std::string port = " --port " + device.SlavePath() + " --frame-us 1000 " + kGenerous + " ";
  const std::string program = "10 PRINT \"ｲﾁｺﾞ\"\n20 ?\"ｶﾞｲﾄﾞ\":GOTO 10\n";
  const std::string bytes = Str(DeviceBytes(program));
  const auto path = [&](const char* name) { return (dir_ / name).string(); };
  std::ofstream(dir_ / "k.txt") << program;
  ASSERT_EQ(Run("encode" + (" -o " + path("k.bin")) + " " + path("k.txt")), 0) << Err();
  ASSERT_EQ(Run("encode --form=utf16" + (" -o " + path("k16.txt")) + " " + path("k.txt")), 0);
  struct Case {
    std::string args;
    std::string stored;  // what LIST shows afterwards
    std::string said;    // in what the send says, empty for nothing more than the outcome
  };
  const std::string byChance = "1 ?\"\xC2\xB1\"\n";  // ﾂｱ, the bytes of ±
  std::ofstream(dir_ / "chance.bin", std::ios::binary) << byChance;
  const Case cases[] = {
      {path("k.bin"), bytes, ""},
      {path("k16.txt"), bytes, ""},
      {"--input=bytes " + path("chance.bin"), byChance, ""},
      {path("chance.bin"), "1 ?\"\"\n", "--input=bytes reads it as the byte form"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ASSERT_EQ(Run("send" + port + c.args), 0) << Err();
    EXPECT_EQ(device.Listing(), c.stored);
    if (c.said.empty()) {
      EXPECT_EQ(Err().find("byte-order mark"), std::string::npos) << Err();
    } else {
      EXPECT_NE(Err().find(c.said), std::string::npos) << Err();
    }
  }

  // A backup of the device's program, sent back as it is.
  ASSERT_EQ(Run("send" + port + path("k.bin")), 0) << Err();
  ASSERT_EQ(Run("receive" + port + "-o " + path("backup.bin")), 0) << Err();
  EXPECT_EQ(ReadAll(dir_ / "backup.bin"), bytes);
  ASSERT_EQ(Run("send" + port + path("chance.bin") + " --input=bytes"), 0) << Err();
  ASSERT_EQ(Run("send" + port + path("backup.bin")), 0) << Err();
  EXPECT_EQ(device.Listing(), bytes);

  // --strict sends nothing where something would be left out.
  std::ofstream(dir_ / "yen.txt") << "10 ?\"円－\"\n";
  EXPECT_EQ(Run("send" + port + "--strict " + path("yen.txt")), 4);
  EXPECT_NE(Err().find("2 characters the device cannot show were left out: 円 －\n"
                       "mamedot-conv: nothing was sent (--strict)"),
            std::string::npos)
      << Err();
  EXPECT_EQ(device.Listing(), bytes);
}

}  // namespace
