// The console's mirror against the device model's own screen memory, cell for cell, after
// scripted sessions typed as one paste, in the serial mode without echo and in the one
// with it, with bytes back from the device at once and late.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>

#include "device/console_session.h"
#include "device/screen_model.h"
#include "sim_device.h"

namespace mamedot::device {
namespace {

using devicetest::DeviceModel;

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
    {"an error listing the line just typed", "10 FOO\nRUN\n"},
    {"a program that locates", "10 LOCATE 3,3\n20 PRINT \"AT\"\nRUN\nCLS\nRUN\n"},
    {"typing over old text", "LOCATE 0,5\n?\"OLD LINE\"\n\x13\x1F\x1F\x1F\x1F\x1FNEW \x11ZZ\x11\n"},
};

// The session and the model of the device in memory, on a fake clock: the model takes a
// frame every frameUs, what it sends reaches the session latencyUs later, and what the
// session types reaches the model at once. The same on a busy machine as on an idle one.
class Mirror {
 public:
  Mirror(const DeviceModel::Options& options, std::int64_t latencyUs)
      : model_(options), latencyUs_(latencyUs) {}

  void Type(const std::string& utf8) { session_.Type(KeysOfText(utf8).keys, now_); }

  // Runs until nothing is left to type or to draw, for at most ten minutes of fake time.
  void Settle() {
    const std::int64_t end = now_ + 600'000'000;
    for (; now_ < end; now_ += 1000) {
      if (now_ >= nextFrame_) {
        model_.Frame();
        nextFrame_ += kFrameUs;
        const std::string out = model_.TakeOutput();
        if (!out.empty()) inFlight_.push_back({now_ + latencyUs_, out});
      }
      while (!inFlight_.empty() && inFlight_.front().first <= now_) {
        session_.Received(inFlight_.front().second, now_);
        inFlight_.pop_front();
      }
      model_.Arrive(session_.Due(now_));
      if (session_.KeysWaiting() == 0 && inFlight_.empty() && model_.Idle() &&
          session_.NextDueUs() < 0)
        return;
    }
  }

  const DeviceModel& model() const { return model_; }
  const ConsoleSession& session() const { return session_; }

 private:
  static constexpr std::int64_t kFrameUs = 16667;
  DeviceModel model_;
  ConsoleSession session_;
  std::int64_t latencyUs_;
  std::int64_t now_ = 0;
  std::int64_t nextFrame_ = kFrameUs;
  std::deque<std::pair<std::int64_t, std::string>> inFlight_;
};

std::string Picture(const std::string& memory) {
  std::string text;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const auto c =
          static_cast<unsigned char>(memory[static_cast<std::size_t>(y * kScreenWidth + x)]);
      text += c == 0 ? '.' : (c < 0x20 || c >= 0x7F) ? '#' : static_cast<char>(c);
    }
    text += '\n';
  }
  return text;
}

struct Link {
  int uartMode;
  std::int64_t latencyUs;  // a USB adapter holds bytes back up to a few frames
};

class ConsoleMirror : public ::testing::TestWithParam<Link> {};

TEST_P(ConsoleMirror, EqualsTheDeviceScreenAfterEverySession) {
  for (const Session& s : kSessions) {
    DeviceModel::Options options;
    options.uartMode = GetParam().uartMode;
    options.program = s.program;
    options.programArea = 8192;  // the long program, whole
    Mirror mirror(options, GetParam().latencyUs);
    mirror.Type(s.typed);
    mirror.Settle();
    const ScreenCells& cells = mirror.session().Screen().Cells();
    const std::string memory = mirror.model().ScreenMemory();
    EXPECT_EQ(Picture(std::string(cells.begin(), cells.end())), Picture(memory)) << s.name;
    EXPECT_EQ(std::string(cells.begin(), cells.end()), memory) << s.name;
    EXPECT_EQ(
        std::make_pair(mirror.session().Screen().CursorX(), mirror.session().Screen().CursorY()),
        mirror.model().Cursor())
        << s.name;
    EXPECT_EQ(mirror.session().Echo(), (GetParam().uartMode & 4) != 0) << s.name;
    EXPECT_EQ(mirror.model().Dropped(), 0u) << s.name;  // a paste never overflows its buffer
  }
}

INSTANTIATE_TEST_SUITE_P(SerialModes, ConsoleMirror,
                         ::testing::Values(Link{2, 0}, Link{6, 0}, Link{2, 40'000},
                                           Link{6, 40'000}),
                         [](const auto& link) {
                           return "Uart" + std::to_string(link.param.uartMode) + "Latency" +
                                  std::to_string(link.param.latencyUs / 1000) + "ms";
                         });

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

namespace mamedot::device {
namespace {

TEST(ConsoleSession, AnErrorListingTheLineIsNoEcho) {
  Clocked c;
  c.session.Type("10 FOO\nRUN\n", 0);
  c.Run(500'000);
  c.session.Received("Syntax error in 10\n10 FOO\n", c.now);
  c.Run(c.now + 100'000);
  EXPECT_FALSE(c.session.Echo());
  EXPECT_EQ(c.Row(2), "Syntax error in 10");
  EXPECT_EQ(c.Row(3), "10 FOO");
}

TEST(ConsoleSession, ABannerAtThePromptIsNoEcho) {
  Clocked c;
  c.session.Type("IF 1 THEN ?2\n", 0);
  c.Run(500'000);
  c.session.Received("2\nOK\n", c.now);
  c.Run(c.now + 100'000);
  c.session.Received("IchigoJam BASIC\nOK\n", c.now);  // the device was reset
  EXPECT_FALSE(c.session.Echo());
  EXPECT_EQ(c.Row(3), "IchigoJam BASIC");
}

}  // namespace
}  // namespace mamedot::device
