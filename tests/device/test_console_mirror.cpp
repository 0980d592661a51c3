// The console's mirror against the device model's own screen memory, cell for cell, after
// scripted sessions typed as one paste, in the serial mode without echo and in the one
// with it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "device/console_session.h"
#include "device/screen_model.h"
#include "sim_device.h"

namespace mamedot::device {
namespace {

using devicetest::SimDevice;
using Clock = std::chrono::steady_clock;

std::int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
      .count();
}

// Lines for a program longer than the screen, some of them longer than a row.
std::string LongProgram() {
  std::string program;
  for (int n = 1; n <= 40; ++n) {
    program += std::to_string(n * 10) + " PRINT \"" +
               std::string(static_cast<std::size_t>(n % 7 * 9), static_cast<char>('A' + n % 26)) +
               "\"\n";
  }
  return program;
}

struct Session {
  const char* name;
  std::string typed;  // UTF-8, folded as the console folds it
  std::string program = {};
};

const Session kSessions[] = {
    {"typing with editing keys", "ABC\x1C\x1CX\x1D\x1D\x7FZ\nPRINT \"ｶﾞｷﾞ\"\n"},
    {"printing", "?1+2\nPRINT \"HELLO\"\n?\"あいう\"\n"},
    {"LOCATE", "LOCATE 5,10\n?\"HERE\"\nLOCATE 0,23\n?\"BOTTOM\"\nLOCATE 31,0\n"},
    {"CLS", "?\"X\"\nCLS\n?\"Y\"\n"},
    {"scrolling past the bottom",
     [] {
       std::string s;
       for (int i = 0; i < 30; ++i) s += "?\"LINE " + std::to_string(i) + "\"\n";
       return s;
     }()},
    {"LIST of a long program", "LIST\n", LongProgram()},
    {"an error message", "10 PRINT \"A\"\n20 FOO\nRUN\n?1+\n"},
    {"a program that locates", "10 LOCATE 3,3\n20 PRINT \"AT\"\nRUN\nCLS\nRUN\n"},
    {"typing over old text", "LOCATE 0,5\n?\"OLD LINE\"\n\x13\x1F\x1F\x1F\x1F\x1FNEW \x11ZZ\x11\n"},
};

class Mirror {
 public:
  Mirror(SimDevice& device, int fd) : device_(device), fd_(fd) {
    ConsoleOptions options;
    options.frameUs = 1000;  // the model's frame
    options.settleUs = 3000;
    options.answerWaitUs = 60'000'000;  // no session runs a program that reads keys
    session_ = ConsoleSession(options);
  }

  void Type(const std::string& utf8) { session_.Type(KeysOfText(utf8).keys, NowUs()); }

  // Runs until the mirror equals the device's screen with nothing left to do, or a
  // generous deadline passes; true when they matched.
  bool Settle() {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
      Pump();
      if (session_.KeysWaiting() == 0 && device_.Idle() && Matches()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }

  bool Matches() const {
    const std::string memory = device_.ScreenMemory();
    const auto [x, y] = device_.Cursor();
    const ScreenCells& cells = session_.Screen().Cells();
    return memory == std::string(cells.begin(), cells.end()) && x == session_.Screen().CursorX() &&
           y == session_.Screen().CursorY();
  }

  const ConsoleSession& session() const { return session_; }

 private:
  void Pump() {
    char buf[4096];
    ssize_t n;
    while ((n = read(fd_, buf, sizeof buf)) > 0)
      session_.Received(std::string_view(buf, static_cast<std::size_t>(n)), NowUs());
    const std::string out = session_.Due(NowUs());
    if (!out.empty()) {
      ASSERT_EQ(write(fd_, out.data(), out.size()), static_cast<ssize_t>(out.size()));
    }
  }

  SimDevice& device_;
  int fd_;
  ConsoleSession session_;
};

std::string Picture(const std::string& memory) {
  std::string text;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const char c = memory[static_cast<std::size_t>(y * kScreenWidth + x)];
      text += c == 0 ? '.'
              : (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                  ? '#'
                  : c;
    }
    text += '\n';
  }
  return text;
}

class ConsoleMirror : public ::testing::TestWithParam<int> {};

TEST_P(ConsoleMirror, EqualsTheDeviceScreenAfterEverySession) {
  for (const Session& s : kSessions) {
    SimDevice::Options options;
    options.uartMode = GetParam();
    options.program = s.program;
    SimDevice device(options);
    const int fd = open(device.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios raw{};
    tcgetattr(fd, &raw);
    cfmakeraw(&raw);
    tcsetattr(fd, TCSANOW, &raw);
    Mirror mirror(device, fd);
    mirror.Type(s.typed);
    const bool matched = mirror.Settle();
    const ScreenCells& cells = mirror.session().Screen().Cells();
    EXPECT_TRUE(matched) << s.name << "\ndevice:\n"
                         << Picture(device.ScreenMemory()) << "mirror:\n"
                         << Picture(std::string(cells.begin(), cells.end()));
    EXPECT_EQ(mirror.session().Echo(), (GetParam() & 4) != 0) << s.name;
    close(fd);
  }
}

INSTANTIATE_TEST_SUITE_P(SerialModes, ConsoleMirror, ::testing::Values(2, 6));

}  // namespace
}  // namespace mamedot::device

namespace mamedot::device {
namespace {

// The session alone, on a clock of its own: what it sends and draws when the device's
// answers come late or early, whatever the machine's load.
struct Clocked {
  ConsoleSession session;
  std::int64_t now = 0;
  std::string sent;
  void Run(std::int64_t untilUs) {
    for (; now <= untilUs; now += 1000) sent += session.Due(now);
  }
  std::string Row(int y) const {
    std::string text;
    for (int x = 0; x < kScreenWidth && session.Screen().Cell(x, y) != 0; ++x)
      text += static_cast<char>(session.Screen().Cell(x, y));
    return text;
  }
};

TEST(ConsoleSession, AnEchoLaterThanTheLineIsStillAnEcho) {
  Clocked c;
  c.session.Type("10 A\n20 B\n", 0);
  c.Run(200'000);  // the first line has settled long before its echo
  c.session.Received("10 A\n20 B\n", c.now);
  c.Run(c.now + 200'000);
  EXPECT_TRUE(c.session.Echo());
  EXPECT_EQ(c.Row(0), "10 A");
  EXPECT_EQ(c.Row(1), "20 B");
  EXPECT_EQ(c.Row(2), "");
}

TEST(ConsoleSession, KeysWaitForTheAnswerOfADirectCommand) {
  Clocked c;
  c.session.Type("?1\nX", 0);
  c.Run(1'000'000);
  EXPECT_EQ(c.sent, "?1\n");  // X waits: the device has not answered
  c.session.Received("1\nOK\n", c.now);
  c.Run(c.now + 100'000);
  EXPECT_EQ(c.sent, "?1\nX");
  EXPECT_FALSE(c.session.Echo());
  EXPECT_EQ(c.Row(1), "1");
  EXPECT_EQ(c.Row(3), "X");
}

TEST(ConsoleSession, AnAnswerThatRepeatsTheLineIsNoEcho) {
  Clocked c;
  c.session.Type("?\"?\"\n", 0);
  c.Run(100'000);
  c.session.Received("?\n", c.now);
  EXPECT_FALSE(c.session.Echo());
  EXPECT_EQ(c.Row(1), "?");
}

TEST(ConsoleSession, EscGoesAtOnceAndDropsWhatWaits) {
  Clocked c;
  c.session.Type("RUN\n", 0);
  c.Run(50'000);
  c.session.Type("ABC\x1b", c.now);
  EXPECT_EQ(c.session.Due(c.now), "\x1b");
  EXPECT_EQ(c.session.KeysWaiting(), 0u);
}

TEST(ConsoleSession, TypedUartCommandsSetTheMode) {
  Clocked c;
  c.session.Type("UART 1\n", 0);
  c.Run(300'000);
  c.session.Received("OK\n", c.now);
  c.Run(c.now + 100'000);
  EXPECT_EQ(c.session.UartMode(), 1);
  EXPECT_FALSE(c.session.Exact());
}

}  // namespace
}  // namespace mamedot::device
