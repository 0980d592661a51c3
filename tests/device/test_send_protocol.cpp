// The sending protocol against the model of the device in memory, on a fake clock at the
// device's own frame: every case ends the same way however busy the machine is.
#include <gtest/gtest.h>

#include "device/device_rules.h"
#include "device/send_options.h"
#include "device/send_protocol.h"
#include "device_test_util.h"
#include "sim_link.h"

namespace {

using namespace mamedot::devicetest;
using mamedot::device::EchoMode;
using mamedot::device::Outcome;
using mamedot::device::Reason;
using mamedot::device::SendOptions;
using mamedot::device::SendProtocol;

constexpr int kFrameUs = 16667;
constexpr std::int64_t kSecondUs = 1'000'000;

std::string Expected(const std::string& bytes) {
  std::string out;
  for (const auto& line : mamedot::device::ExpectedListing(bytes)) out += line.Shown() + "\n";
  return out;
}

struct Sent {
  Outcome outcome;
  std::int64_t tookUs = 0;
  std::string heard;
};

// Sends the bytes (or receives, when bytes is null) to a model made with device; stopAt > 0
// stops the protocol once that many lines have gone in.
Sent Talk(DeviceModel& model, const std::string* bytes, const SendOptions& options = {},
          int stopAt = 0) {
  ModelLink link(model);
  SendProtocol protocol(link, options);
  Sent sent;
  if (bytes)
    protocol.StartSend(*bytes, 0);
  else
    protocol.StartReceive(0);
  sent.tookUs = RunInMemory(
      protocol, model, kFrameUs,
      [&](std::int64_t now) {
        sent.heard += protocol.TakeHeard();
        if (stopAt > 0 && protocol.LinesSent() >= stopAt) protocol.Stop(now);
      },
      3 * kSecondUs);
  sent.heard += protocol.TakeHeard();
  sent.outcome = *protocol.outcome();
  if (sent.outcome.reason == Reason::Received) sent.heard = protocol.Program();
  return sent;
}

struct Case {
  const char* name;
  SimOptions device;
  std::string text;  // UTF-8, as typed into the working field
  Reason reason;
  int line = 0;               // the line an error names
  std::string listing = "=";  // what the device holds after; "=" what was sent, "*" anything
  SendOptions options{};
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class InMemory : public ::testing::TestWithParam<std::tuple<Case, int>> {};

TEST_P(InMemory, EndsAsTheDeviceAnswers) {
  Case c = std::get<0>(GetParam());
  if (c.device.uartMode == 2) c.device.uartMode = std::get<1>(GetParam());
  DeviceModel model(c.device);
  const std::string bytes = Str(DeviceBytes(c.text));
  const Sent sent = Talk(model, &bytes, c.options);
  EXPECT_EQ(sent.outcome.reason, c.reason) << sent.heard;
  if (c.line) {
    EXPECT_EQ(sent.outcome.line, c.line) << sent.heard;
  }
  if (c.listing != "*") {
    EXPECT_EQ(model.Listing(), c.listing == "=" ? Expected(bytes) : c.listing);
  }
  EXPECT_LT(sent.tookUs, 30 * kSecondUs);
  EXPECT_EQ(model.Dropped(), 0u);
  // Whatever the end, the next command typed starts on a clean line (where the port is
  // still there to clear it).
  if (c.reason != Reason::PortFailed) {
    EXPECT_EQ(model.CursorLine(), "") << sent.heard;
  }
}

const std::string kRefusedSecond = "10 ?1\n0 ?2\n20 ?3\n30 ?4\n";

// A kana program of about 1 KiB with a line the device refuses two thirds of the way in:
// the error comes back while many keys behind it are still on their way.
std::string WithRefusedLine(int at) {
  std::string text = KanaProgram(1000), out;
  int line = 0;
  for (std::size_t pos = 0; pos < text.size(); ++line) {
    const std::size_t end = text.find('\n', pos) + 1;
    if (line == at) out += "0 ?\"REFUSED\"\n";
    out += text.substr(pos, end - pos);
    pos = end;
  }
  return out;
}

// Built when the tests are registered, after main has set up the conversion core.
std::vector<Case> Cases() {
  return {
      {"RefusedLine", {}, kRefusedSecond, Reason::LineRefused, 2, "10 ?1\n"},
      {"RefusedLineDeepIn", {}, WithRefusedLine(9), Reason::LineRefused, 10, "*"},
      {"FullProgramArea",
       {.programArea = 24},
       "10 ?\"ABCDEFGH\"\n20 ?\"IJKLMNOP\"\n",
       Reason::LineRefused,
       2,
       "10 ?\"ABCDEFGH\"\n"},
      {"OldProgramPrintingOKInALoop",
       {.program = "10 ?\"OK\":GOTO 10\n", .running = true},
       "10 ?\"ｱ\"\n20 END\n",
       Reason::Sent},
      {"OldProgramWaitingInInput",
       {.program = "10 INPUT A\n20 GOTO 10\n", .running = true},
       "10 ?\"ｲ\"\n",
       Reason::Sent},
      {"OldTextOnTheScreen", {.screen = "?1/0 old text"}, "10 ?\"ｳ\"\n20 ?2\n", Reason::Sent},
      {"EditingKeysChangeTheLine", {}, "10 ?\"AB\b\"\n", Reason::ListDiffers, 0, "10 ?\"A\"\n"},
      {"LinesFillingWholeScreenRows",
       {},
       "10 ?\"" + std::string(26, 'A') + "\"\n20 ?\"" + std::string(58, 'B') + "\"\n30 ?3\n",
       Reason::Sent},
      {"LinesAbove16384", {}, "20000 ?1\n10 ?2\n32767 ?3\n", Reason::Sent},
      {"StoredControlCodes", {}, "10 ?\"\x01\x02\x07\x0B\x16\x19\x1A\"\n20 '\x03\n", Reason::Sent},
      {"DeviceThatPrintsNothing", {.uartMode = 0}, "10 ?1\n", Reason::NoAnswerAtPrompt, 0, ""},
      {"PortVanishesMidSend", {.vanishAfter = 200}, KanaProgram(900), Reason::PortFailed, 0, "*"},
      {"ProgramDeafToEsc",
       {.program = "10 UART 2,3\n20 ?\"RUNNING\"\n30 GOTO 20\n", .running = true},
       "10 ?1\n",
       Reason::KeepsPrinting,
       0,
       "*"},
      {"NoResetOverARunningLoop",
       {.program = "10 ?\"RUNNING\":GOTO 10\n", .running = true},
       "10 ?1\n",
       Reason::KeepsPrinting,
       0,
       "*",
       {.reset = false}},
      {"EchoOffMeansOff", {}, KanaProgram(600), Reason::Sent, 0, "=", {.echo = EchoMode::Off}},
      {"FixedPaceWithoutReset",
       {.program = "5 ?0\n"},
       "10 ?1\n20 ?2\n",
       Reason::Sent,
       0,
       "5 ?0\n10 ?1\n20 ?2\n",
       {.paceMs = 17, .reset = false}},
  };
}

INSTANTIATE_TEST_SUITE_P(Device, InMemory,
                         ::testing::Combine(::testing::ValuesIn(Cases()), ::testing::Values(2, 6)),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).name) + "_Mode" +
                                  std::to_string(std::get<1>(p.param));
                         });

class Modes : public ::testing::TestWithParam<int> {};

// Stopped half-way through a 1 KiB kana program: the device holds the lines the message
// names, and its editor is clean for the next command.
TEST_P(Modes, StopHalfWayClearsTheHalfTypedLine) {
  DeviceModel model({.uartMode = GetParam()});
  const std::string bytes = Str(DeviceBytes(KanaProgram(1024)));
  const auto lines = mamedot::device::DeviceLines(bytes);
  const int half = static_cast<int>(lines.size() / 2);
  const Sent sent = Talk(model, &bytes, {}, half);
  ASSERT_EQ(sent.outcome.reason, Reason::Stopped);
  const int held = sent.outcome.linesHeld;
  EXPECT_GE(held, half);
  EXPECT_LT(held, static_cast<int>(lines.size()));
  std::string first;
  for (int i = 0; i < held; ++i) first += lines[static_cast<std::size_t>(i)];
  EXPECT_EQ(model.Listing(), Expected(first));
  EXPECT_EQ(model.CursorLine(), "");
  model.TakeOutput();
  model.Arrive("?\"ALIVE\"\n");
  for (int i = 0; i < 40; ++i) model.Frame();
  EXPECT_NE(model.TakeOutput().find("ALIVE\n"), std::string::npos);
}

TEST_P(Modes, ReceiveKeepsEveryStoredCode) {
  const std::string program = "10 ?\"\x01\x0B\x1A\xB6\xDE\"\n20000 ?2\n30 GOTO 10\n";
  DeviceModel model({.uartMode = GetParam(), .program = program, .running = true});
  const Sent sent = Talk(model, nullptr);
  ASSERT_EQ(sent.outcome.reason, Reason::Received);
  EXPECT_EQ(sent.heard, "10 ?\"\x01\x0B\x1A\xB6\xDE\"\n30 GOTO 10\n20000 ?2\n");
  EXPECT_EQ(sent.outcome.lineCount, 3);
}

// The device takes a key every frame while keys remain: short lines and long ones alike
// reach its rate but for the clock margin, never over its buffer.
TEST_P(Modes, KeepsTheDeviceTakingAKeyEveryFrame) {
  for (const std::string& text : {ShortLines(128), LongLines(20)}) {
    DeviceModel model({.uartMode = GetParam(), .programArea = 1 << 16});
    const std::string bytes = Str(DeviceBytes(text));
    const Sent sent = Talk(model, &bytes, {.reset = false, .verify = false});
    ASSERT_EQ(sent.outcome.reason, Reason::SentUnverified)
        << sent.heard << sent.outcome.deviceSaid << sent.outcome.line;
    const double keys = static_cast<double>(model.Typed().size());
    EXPECT_LT(static_cast<double>(sent.tookUs) / kFrameUs, keys * 1.03 + 30) << keys;
    EXPECT_EQ(model.Dropped(), 0u);
  }
}

TEST_P(Modes, ReceiveFromADeviceThatKeepsPrintingEnds) {
  DeviceModel model({.uartMode = GetParam(),
                     .program = "10 UART 2,3\n20 ?\"RUNNING\":GOTO 20\n",
                     .running = true});
  const Sent sent = Talk(model, nullptr);
  EXPECT_EQ(sent.outcome.reason, Reason::KeepsPrinting);
  EXPECT_LT(sent.tookUs, 30 * kSecondUs);
}

INSTANTIATE_TEST_SUITE_P(Device, Modes, ::testing::Values(2, 6),
                         [](const auto& p) { return "Mode" + std::to_string(p.param); });

// A device in a script: once what was typed ends with a trigger, the reply comes, each once.
using Script = std::vector<std::pair<std::string, std::string>>;
class ScriptedDevice : public mamedot::device::Transport {
 public:
  explicit ScriptedDevice(Script script) : script_(std::move(script)) {}
  std::size_t BytesAvailable() override { return out_.size(); }
  std::size_t Read(char* into, std::size_t most) override {
    const std::size_t n = out_.copy(into, most);
    out_.erase(0, n);
    return n;
  }
  bool Write(std::string_view bytes) override {
    for (char c : bytes) {
      typed_ += c;
      if (next_ < script_.size() && typed_.ends_with(script_[next_].first))
        out_ += script_[next_++].second;
    }
    return true;
  }
  std::string Failure() const override { return {}; }

 protected:
  std::string typed_, out_;

 private:
  Script script_;
  std::size_t next_ = 0;
};

// A device that answers the question at once and then lists without end, a line every
// 2.9 s: each line gives LIST more time, so only the limit on the whole send ends it.
class EndlessLister : public ScriptedDevice {
 public:
  EndlessLister() : ScriptedDevice(Script{{"?12345+54321\n", "1130\nOK\n"}}) {}
  void At(std::int64_t now) {
    if (typed_.find("LIST\n") == std::string::npos) return;
    if (nextUs_ < 0) nextUs_ = now;
    for (; now >= nextUs_; nextUs_ += 2'900'000) out_ += std::to_string(number_++) + " A\n";
  }

 private:
  std::int64_t nextUs_ = -1;
  int number_ = 1;
};

// A slow program answers ESC after the question went: the question is asked again, and
// the first one, typed after all, is answered too. Its answer is not the one that counts.
TEST(SendProtocol, AnAnswerToAQuestionAskedAgainIsNotTakenForTheLast) {
  ScriptedDevice device({{"?12345+54321\n", "Break in 10\n10 WAIT 600\n"},
                         {"?12345+54322\n", "1130\nOK\n1131\nOK\n"},
                         {"LIST\n", "10 WAIT 600\nOK\n"},
                         {"LIST 16385,0\n", "20000 ?2\nOK\n"}});
  SendProtocol protocol(device, {});
  protocol.StartReceive(0);
  for (std::int64_t now = 0; protocol.Running() && now < 60 * kSecondUs; now += 10'000)
    protocol.Advance(now);
  ASSERT_FALSE(protocol.Running());
  EXPECT_EQ(protocol.outcome()->reason, Reason::Received);
  EXPECT_EQ(protocol.Program(), "10 WAIT 600\n20000 ?2\n");
}

// An echoing device takes the keys that came after its error: their echo follows the
// message in the same read, and the error is still laid at the line it answered.
TEST(SendProtocol, EchoAfterAnErrorInTheSameReadIsNotCountedForIt) {
  ScriptedDevice device({{"?12345+54321\n", "?12345+54321\n1130\nOK\n"},
                         {"10 ?1\n0 ?2\n20 ?3\n", "10 ?1\n0 ?2\nSyntax error\n20 ?3\n"}});
  SendProtocol protocol(device, {});
  protocol.StartSend("10 ?1\n0 ?2\n20 ?3\n30 ?4\n", 0);
  for (std::int64_t now = 0; protocol.Running() && now < 60 * kSecondUs; now += 10'000)
    protocol.Advance(now);
  ASSERT_FALSE(protocol.Running());
  EXPECT_EQ(protocol.outcome()->reason, Reason::LineRefused);
  EXPECT_EQ(protocol.outcome()->line, 2);
  EXPECT_EQ(protocol.outcome()->sent, "0 ?2");
}

TEST(SendProtocol, AWholeSendHasALimitFromTheProgramsSize) {
  EndlessLister device;
  SendProtocol protocol(device, {});
  protocol.StartSend("10 ?1\n", 0);
  std::int64_t now = 0;
  for (; protocol.Running() && now < 600 * kSecondUs; now += 10'000) {
    device.At(now);
    protocol.Advance(now);
  }
  ASSERT_FALSE(protocol.Running());
  EXPECT_EQ(protocol.outcome()->reason, Reason::TookTooLong);
  EXPECT_LT(now, 60 * kSecondUs);
}

// What mamedot-conv read from its command line is what mamedot-send reads from the
// arguments it is given: every option away from its default, there and back.
TEST(SendOptions, EveryOptionReachesTheSenderAsItWasRead) {
  SendOptions given;
  given.baud = 9600;
  given.frameUs = 1000;
  given.paceMs = 40;
  given.echo = EchoMode::On;
  given.reset = false;
  given.verify = false;
  given.saveSlot = 3;
  given.answerTimeoutMs = 20000;
  SendOptions taken;
  for (const std::string& arg : mamedot::device::SendOptionArgs(given)) {
    SCOPED_TRACE(arg);
    ASSERT_TRUE(arg.starts_with("--"));
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(2, equals == arg.npos ? arg.npos : equals - 2);
    const std::string value = equals == arg.npos ? "" : arg.substr(equals + 1);
    std::string problem;
    EXPECT_TRUE(mamedot::device::TakeSendOption(name, value, taken, problem));
    EXPECT_EQ(problem, "");
  }
  EXPECT_TRUE(taken == given);
  EXPECT_EQ(taken.answerTimeoutMs, 20000);
}

}  // namespace
