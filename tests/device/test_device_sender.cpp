/*
 * Drives one DeviceSender at a time against a SimDevice joined to it by a port path, and checks
 * both ends of the line. Send and Receive give back a status and a message when the exchange is
 * over, while Start returns at once and reports through progress and finished, so it needs waiting
 * on a signal. What the sender claims is then compared with what the model holds: its listing,
 * dropped keys, saved slots and typed keys. The options come from Fast, and a test changes just
 * the fields it is about.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include "device/device_rules.h"
#include "device/device_sender.h"
#include "device_test_util.h"
#include "sim_device.h"

namespace {

using mamedot::device::DeviceSender;
using mamedot::device::EchoMode;
using mamedot::device::SendOptions;
using mamedot::device::SendStatus;
using namespace mamedot::devicetest;

// The simulator's frame is 1 ms; the sender is told so. An answer may be late by a lot on
// a busy machine, where the simulator's thread waits its turn: the limit is generous, and
// only the cases where nothing comes wait it out.
SendOptions Fast() {
  SendOptions options;
  options.frameUs = 1000;
  options.answerTimeoutMs = 10000;
  return options;
}

QString Port(const SimDevice& device) { return QString::fromStdString(device.SlavePath()); }

// Builds the text the device should list after a send, in the same form as SimDevice::Listing:
// each line as shown, ended by a newline. The rules may alter what was sent, so comparing with the
// raw bytes would not do.
std::string Expected(const QByteArray& bytes) {
  std::string out;
  for (const auto& line : mamedot::device::ExpectedListing(Str(bytes))) out += line.Shown() + "\n";
  return out;
}

// The parameter is the model's serial mode: 6 echoes what is typed, 2 does not.
class BothModes : public ::testing::TestWithParam<int> {};

// A 2 KiB kana program goes in two parts of 1 KiB, each into an emptied device.
TEST_P(BothModes, TwoKiBKanaProgramInTwoPartsArrivesAndVerifies) {
  const auto [first, second] = KanaProgramParts(1024);
  SimDevice device({.uartMode = GetParam()});
  // The same device takes both parts, but each part gets a new sender, which must find out about
  // the echo afresh.
  for (const QByteArray& part : {first, second}) {
    // Keeps the test meaningful: a part this long cannot wait whole in the key buffer, so the
    // sender has to pace it.
    ASSERT_GT(part.size(), 900);
    DeviceSender sender;
    QSignalSpy progress(&sender, &DeviceSender::progress);
    QString message;
    ASSERT_EQ(sender.Send(Port(device), part, Fast(), &message), SendStatus::Done)
        << message.toStdString();
    EXPECT_TRUE(message.contains(QLatin1String("LIST shows them as sent")))
        << message.toStdString();
    // Compared with this part alone: after the second send, any line left over from the first
    // would show here.
    EXPECT_EQ(device.Listing(), Expected(part));
    EXPECT_EQ(sender.EchoSeen(), GetParam() == 6);
    EXPECT_EQ(progress.last().at(0).toInt(), sender.LineCount());
  }
  EXPECT_EQ(device.Dropped(), 0u);
  // Counted over both parts. Together with no dropped keys, this shows that the pacing held with
  // an echo to follow and without one.
  EXPECT_LT(device.MostKeysHeld(), 126u);
}

// Names the runs Mode2 and Mode6. It serves every test of BothModes, including the receiving one
// further down.
INSTANTIATE_TEST_SUITE_P(Modes, BothModes, ::testing::Values(2, 6),
                         [](const auto& p) { return "Mode" + std::to_string(p.param); });

// One row of the table below: how the model is set up, what is sent, and how the send must end.
// The text is UTF-8 and goes through DeviceBytes first; each string in messageHas must appear
// somewhere in the message.
struct Case {
  const char* name;
  SimDevice::Options device;
  std::string text;
  SendStatus status;
  std::vector<const char*> messageHas;
  // What the device holds afterwards; "=" for what was sent; "*" anything. Ending in "...",
  // what it begins with: lines after a refused one may come after the device emptied its
  // buffer, or before, as the machine's load has it (the in-memory cases hold it exactly).
  std::string listing;
  // Lets the test library print a case by its name; without it a failure would show the struct's
  // raw bytes.
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class Cases : public ::testing::TestWithParam<Case> {};

TEST_P(Cases, EndAsTheDeviceAnswers) {
  const Case& c = GetParam();
  SimDevice device(c.device);
  const QByteArray bytes = DeviceBytes(c.text);
  DeviceSender sender;
  QString message;
  SendOptions options = Fast();
  // Nothing comes back in mode 0, so the wait runs to its limit: 300 ms here instead of ten
  // seconds.
  if (c.device.uartMode == 0) options.answerTimeoutMs = 300;
  EXPECT_EQ(sender.Send(Port(device), bytes, options, &message), c.status) << message.toStdString();
  for (const char* part : c.messageHas)
    EXPECT_TRUE(message.contains(QString::fromUtf8(part))) << message.toStdString();
  // For "10 ?1\n..." the last three characters are cut and the listing must begin with "10 ?1\n".
  // An empty expectation is no wildcard: it goes to the exact comparison, and the device must hold
  // nothing.
  if (c.listing.ends_with("...")) {
    EXPECT_TRUE(device.Listing().starts_with(c.listing.substr(0, c.listing.size() - 3)))
        << device.Listing();
  } else if (c.listing != "*") {
    EXPECT_EQ(device.Listing(), c.listing == "=" ? Expected(bytes) : c.listing);
  }
  EXPECT_FALSE(sender.IsBusy());
}

// Prints OK without end, so a sender that took just any OK for the answer to its own command would
// be misled by the old program.
const std::string kLoopOK = "10 ?\"OK\":GOTO 10\n";

INSTANTIATE_TEST_SUITE_P(
    Device, Cases,
    ::testing::Values(
        Case{"RefusedLineStopsAtOnce",
             {.uartMode = 6},
             "10 ?1\n0 ?2\n20 ?3\n30 ?4\n",
             SendStatus::DeviceError,
             {"\"Syntax error\"", "line 2", "0 ?2"},
             "10 ?1\n..."},
        Case{"RefusedLineWithoutEcho",
             {},
             "10 ?1\n0 ?2\n20 ?3\n30 ?4\n",
             SendStatus::DeviceError,
             {"\"Syntax error\"", "line 2"},
             "10 ?1\n..."},
        Case{"FullProgramArea",
             {.programArea = 24},
             "10 ?\"ABCDEFGH\"\n20 ?\"IJKLMNOP\"\n",
             SendStatus::DeviceError,
             {"\"Out of memory\"", "line 2"},
             "10 ?\"ABCDEFGH\"\n"},
        Case{"OldProgramPrintingOKInALoop",
             {.program = kLoopOK, .running = true},
             "10 ?\"ｱ\"\n20 END\n",
             SendStatus::Done,
             {"Sent 2 lines"},
             "="},
        Case{"OldProgramWaitingInInput",
             {.program = "10 INPUT A\n20 GOTO 10\n", .running = true},
             "10 ?\"ｲ\"\n",
             SendStatus::Done,
             {"Sent 1 lines"},
             "="},
        Case{"OldTextOnTheScreen",
             {.screen = "?1/0 old text on the cursor's line"},
             "10 ?\"ｳ\"\n20 ?2\n",
             SendStatus::Done,
             {"LIST shows"},
             "="},
        Case{"EditingKeysChangeTheLine",
             {},
             "10 ?\"AB\b\"\n",
             SendStatus::DeviceError,
             {"line 10 differs", "LIST shows \"10 ?\"A\"\""},
             "10 ?\"A\"\n"},
        // A line of exactly one or two screen rows leaves the cursor a row further down.
        Case{"LinesFillingWholeScreenRows",
             {},
             "10 ?\"" + std::string(26, 'A') + "\"\n20 ?\"" + std::string(58, 'B') + "\"\n30 ?3\n",
             SendStatus::Done,
             {"Sent 3 lines"},
             "="},
        Case{"LinesAbove16384AreListedToo",
             {},
             "20000 ?1\n10 ?2\n32767 ?3\n",
             SendStatus::Done,
             {"Sent 3 lines"},
             "="},
        Case{"DeviceThatPrintsNothing",
             {.uartMode = 0},
             "10 ?1\n",
             SendStatus::DeviceError,
             {"did not answer at its prompt"},
             ""},
        Case{"PortVanishesMidSend",
             {.vanishAfter = 200},
             KanaProgram(900),
             SendStatus::PortError,
             {"was lost"},
             "*"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(DeviceSender, RefusesWhatTheDeviceCannotFollow) {
  SimDevice device;
  DeviceSender sender;
  SendOptions options = Fast();
  QString message;
  // One below the smallest pace accepted, which the message names.
  options.paceMs = 16;
  EXPECT_EQ(sender.Send(Port(device), "10 ?1\n", options, &message), SendStatus::BadOptions);
  EXPECT_TRUE(message.contains(QLatin1String("17 ms"))) << message.toStdString();
  // Each setting is put back before the next is spoiled, so that each refusal has a single cause.
  // The same sender is used throughout, so a failed send must leave it usable.
  options.paceMs = 0;
  options.baud = 1234;
  EXPECT_EQ(sender.Send(Port(device), "10 ?1\n", options, &message), SendStatus::BadOptions);
  options.baud = 115200;
  // A name of its own: the serial port library locks a port by its name, machine-wide, and
  // another test opening the same missing port at the same moment would hold the lock.
  const QString missing =
      QStringLiteral("/dev/no-such-port-%1").arg(QCoreApplication::applicationPid());
  EXPECT_EQ(sender.Send(missing, "10 ?1\n", options, &message), SendStatus::PortError);
  EXPECT_TRUE(message.contains(missing));
  // None of the three attempts may have typed a key on the device.
  EXPECT_EQ(device.Typed(), "");
}

TEST(DeviceSender, EchoForcedOnWhereNoneComesFailsClearly) {
  SimDevice device;
  SendOptions options = Fast();
  // The model is in its default mode and echoes nothing, so the sender waits for an echo that does
  // not come.
  options.echo = EchoMode::On;
  DeviceSender sender;
  QString message;
  EXPECT_EQ(sender.Send(Port(device), DeviceBytes(KanaProgram(900)), options, &message),
            SendStatus::DeviceError);
  EXPECT_TRUE(message.contains(QLatin1String("stopped echoing"))) << message.toStdString();
  // While it waited, the sender must not have typed on beyond what the key buffer holds.
  EXPECT_EQ(device.Dropped(), 0u);
}

TEST(DeviceSender, AFixedPaceAndNoResetStillVerify) {
  SimDevice device({.program = "5 ?0\n"});
  SendOptions options = Fast();
  // The smallest pace accepted; 16 is refused above.
  options.paceMs = 17;
  options.reset = false;
  options.echo = EchoMode::Off;
  DeviceSender sender;
  QString message;
  EXPECT_EQ(sender.Send(Port(device), "10 ?1\n20 ?2\n", options, &message), SendStatus::Done)
      << message.toStdString();
  EXPECT_EQ(device.Listing(), "5 ?0\n10 ?1\n20 ?2\n");
}

TEST(DeviceSender, ALineThatCarriesNothingBackSendsUnconfirmedWithoutVerify) {
  SimDevice device({.uartMode = 0});
  SendOptions options = Fast();
  options.answerTimeoutMs = 300;
  // This makes the difference: with the check left on, the same silent device ends in DeviceError,
  // as in DeviceThatPrintsNothing.
  options.verify = false;
  DeviceSender sender;
  QString message;
  EXPECT_EQ(sender.Send(Port(device), "10 ?1\n20 ?2\n", options, &message), SendStatus::Done);
  EXPECT_TRUE(message.contains(QLatin1String("unconfirmed"))) << message.toStdString();
  // The sender cannot know that the lines arrived, but the model shows that they did.
  EXPECT_EQ(device.Listing(), "10 ?1\n20 ?2\n");
}

TEST(DeviceSender, SavesAfterAVerifiedSend) {
  SimDevice device;
  SendOptions options = Fast();
  options.saveSlot = 3;
  DeviceSender sender;
  QString message;
  EXPECT_EQ(sender.Send(Port(device), DeviceBytes("10 ?\"ｶﾞ\"\n"), options, &message),
            SendStatus::Done);
  EXPECT_TRUE(message.contains(QLatin1String("slot 3"))) << message.toStdString();
  EXPECT_TRUE(message.contains(QLatin1String("Saved 10byte"))) << message.toStdString();
  // Exactly one save, into the slot asked for.
  EXPECT_EQ(device.Saved(), std::vector<int>{3});
}

TEST_P(BothModes, ReceiveListsTheProgramAndLeavesIt) {
  const std::string program = "10 ?\"\xB6\xDE\"\n20000 ?2\n30 GOTO 10\n";
  // The device lists by line number, so 30 comes before 20000 although it was entered after it.
  // The kana must come back as the same two bytes.
  const std::string listed = "10 ?\"\xB6\xDE\"\n30 GOTO 10\n20000 ?2\n";
  // The program loops for ever, so it has to be interrupted before it can be listed.
  SimDevice device({.uartMode = GetParam(), .program = program, .running = true});
  DeviceSender sender;
  QByteArray received;
  QString message;
  EXPECT_EQ(sender.Receive(Port(device), Fast(), &received, &message), SendStatus::Done)
      << message.toStdString();
  EXPECT_EQ(Str(received), listed);
  // Receiving must not empty the device the way a send with a reset does.
  EXPECT_EQ(device.Listing(), listed);
  EXPECT_TRUE(message.contains(QLatin1String("3 lines"))) << message.toStdString();
}

TEST(DeviceSender, StopEndsTheSendingAtOnce) {
  SimDevice device;
  DeviceSender sender;
  QSignalSpy finished(&sender, &DeviceSender::finished);
  QSignalSpy progress(&sender, &DeviceSender::progress);
  // Returns while the sending goes on; the loop below lets two lines through, so that the stop
  // falls in the middle of the program.
  sender.Start(Port(device), DeviceBytes(KanaProgram(900)), Fast());
  while (sender.LinesSent() < 2) ASSERT_TRUE(progress.wait(30000));
  sender.Stop();
  // Checked without running the event loop again: Stop itself must emit finished, once, before it
  // returns.
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.first().at(0).value<SendStatus>(), SendStatus::Stopped);
  EXPECT_FALSE(sender.IsBusy());
}

}  // namespace
