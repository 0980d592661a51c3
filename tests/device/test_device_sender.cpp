#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <sstream>
#include <thread>

#include "device/device_cli.h"
#include "device/device_sender.h"
#include "device_test_util.h"
#include "pty_device.h"

namespace {

using mamedot::device::DeviceSender;
using mamedot::device::SendOptions;
using mamedot::device::SendStatus;
using namespace devicetest;
using namespace std::chrono_literals;

// Waits until the device has read everything it still holds.
std::string SettledReceived(const PtyDevice& device) {
  std::string last = device.Received();
  for (;;) {
    std::this_thread::sleep_for(300ms);
    std::string now = device.Received();
    if (now == last) return now;
    last = now;
  }
}

TEST(DeviceSender, FourKiBProgramWithKanaArrivesByteForByte) {
  const QByteArray bytes = DeviceBytes(KanaProgram(4096));
  ASSERT_GT(bytes.size(), 3900);
  ASSERT_LE(mamedot::device::ProgramBytes(Str(bytes)), 4096u);
  ASSERT_TRUE(bytes.contains('\xB6'));  // kana arrive as device codes

  PtyDevice device;
  DeviceSender sender;
  QSignalSpy progress(&sender, &DeviceSender::progress);
  QString message;
  EXPECT_EQ(sender.Send(QString::fromStdString(device.SlavePath()), bytes, SendOptions{}, &message),
            SendStatus::Done)
      << message.toStdString();
  EXPECT_EQ(device.Received(),
            "\x1B"
            "NEW\n" +
                Str(bytes));
  EXPECT_EQ(device.Dropped(), 0u);
  EXPECT_EQ(progress.last().at(0).toInt(), sender.LineCount());
  EXPECT_EQ(progress.last().at(1).toInt(), sender.LineCount());
}

TEST(DeviceSender, WithoutPacingTheDeviceDropsCharacters) {
  const QByteArray bytes = DeviceBytes(KanaProgram(4096));
  PtyDevice device;
  SendOptions unpaced;
  unpaced.paceMs = 0;
  unpaced.waitForEcho = false;
  unpaced.reset = false;
  DeviceSender sender;
  EXPECT_EQ(sender.Send(QString::fromStdString(device.SlavePath()), bytes, unpaced),
            SendStatus::Done);
  const std::string received = SettledReceived(device);
  EXPECT_GT(device.Dropped(), 0u);
  EXPECT_LT(received.size(), static_cast<std::size_t>(bytes.size()));
  EXPECT_EQ(received.size() + device.Dropped(), static_cast<std::size_t>(bytes.size()));
}

TEST(DeviceSender, FallbackPaceAloneKeepsUpWithASilentDevice) {
  const QByteArray bytes = DeviceBytes(KanaProgram(600));
  PtyDevice device({.echo = false});
  SendOptions paced;
  paced.paceMs = 2;  // the simulated device reads one character per millisecond
  paced.waitForEcho = false;
  paced.reset = false;
  DeviceSender sender;
  EXPECT_EQ(sender.Send(QString::fromStdString(device.SlavePath()), bytes, paced),
            SendStatus::Done);
  EXPECT_EQ(SettledReceived(device), Str(bytes));
  EXPECT_EQ(device.Dropped(), 0u);
}

struct FailCase {
  const char* name;
  PtyDevice::Options device;
  std::string port;  // empty: the simulated device's
  SendStatus status;
  const char* messageHas;
  friend void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }
};

class SenderFailures : public ::testing::TestWithParam<FailCase> {};

TEST_P(SenderFailures, EndWithAClearMessageAndNoHang) {
  const FailCase& c = GetParam();
  PtyDevice device(c.device);
  const QString port = QString::fromStdString(c.port.empty() ? device.SlavePath() : c.port);
  SendOptions options;
  options.lineTimeoutMs = 1500;
  DeviceSender sender;
  QString message;
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(sender.Send(port, DeviceBytes(KanaProgram(1000)), options, &message), c.status);
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_TRUE(message.contains(QString::fromLatin1(c.messageHas))) << message.toStdString();
  EXPECT_FALSE(sender.IsBusy());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SenderFailures,
    ::testing::Values(
        FailCase{"NoSuchPort", {}, "/dev/no-such-port", SendStatus::PortError, "/dev/no-such-port"},
        FailCase{"PortVanishesMidSend", {.vanishAfter = 300}, "", SendStatus::PortError, "failed"},
        FailCase{"DeviceNeverEchoes", {.echo = false}, "", SendStatus::DeviceError, "ESC and NEW"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceSender, StopEndsTheSendingAtOnce) {
  PtyDevice device;
  DeviceSender sender;
  QSignalSpy finished(&sender, &DeviceSender::finished);
  QSignalSpy progress(&sender, &DeviceSender::progress);
  sender.Start(QString::fromStdString(device.SlavePath()), DeviceBytes(KanaProgram(2000)),
               SendOptions{});
  while (sender.LinesSent() < 2) ASSERT_TRUE(progress.wait(3000));
  sender.Stop();
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.first().at(0).value<SendStatus>(), SendStatus::Stopped);
  const std::size_t before = SettledReceived(device).size();
  EXPECT_LT(before, static_cast<std::size_t>(DeviceBytes(KanaProgram(2000)).size()));
}

TEST(DeviceCommands, SendChecksFirstAndSendsOnlyAFitText) {
  PtyDevice device;
  std::ostringstream err;
  EXPECT_EQ(mamedot::device::RunSend(device.SlavePath(), 115200, 20, true, "10 A\nRUN\n", err), 3);
  EXPECT_NE(err.str().find("Line 2: "), std::string::npos) << err.str();
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(device.Received(), "");

  err.str("");
  EXPECT_EQ(
      mamedot::device::RunSend(device.SlavePath(), 115200, 20, false, "10 ?\"ガ\"\n20 END", err), 0)
      << err.str();
  EXPECT_EQ(device.Received(), "10 ?\"\xB6\xDE\"\n20 END\n");
  EXPECT_EQ(mamedot::device::RunSend("/dev/no-such-port", 115200, 20, false, "10 A\n", err), 1);
  EXPECT_EQ(mamedot::device::RunSend(device.SlavePath(), 1234, 20, false, "10 A\n", err), 1);
}

TEST(DeviceCommands, CheckReportsOneLinePerFinding) {
  std::ostringstream out;
  EXPECT_EQ(mamedot::device::RunCheck("PRINT 1\n10 A\t\n", out), 3);
  EXPECT_EQ(out.str().rfind("Line 1: ", 0), 0u) << out.str();
  EXPECT_NE(out.str().find("\nLine 2: "), std::string::npos) << out.str();
  out.str("");
  EXPECT_EQ(mamedot::device::RunCheck("10 A\n", out), 0);
  EXPECT_NE(out.str().find("1 line, 5 bytes"), std::string::npos) << out.str();
}

}  // namespace
