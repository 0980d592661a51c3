// Several devices at once: eight models of the device behind eight pseudo-terminals, sent
// to and received from together, through DeviceGroup and through mamedot-conv.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QSignalSpy>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "device/device_group.h"
#include "device/device_rules.h"
#include "device/port_names.h"
#include "device_test_util.h"
#include "sim_device.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using mamedot::device::DeviceGroup;
using mamedot::device::SendOptions;
using mamedot::device::SendStatus;
using namespace mamedot::devicetest;

constexpr int kDevices = 8;

SendOptions Fast() {
  SendOptions options;
  options.frameUs = 1000;
  // Generous: a model thread that waits its turn on a busy machine answers late, not never.
  options.answerTimeoutMs = 10000;
  return options;
}
// The same for mamedot-conv.
constexpr const char* kGenerous = "--answer-ms=10000";

// A class's program, short enough that it goes whole into the device's key buffer with the
// LIST after it: a model that does not echo is paced by the clock alone, and a busy
// machine may hold back what the pseudo-terminal carries for longer than the buffer's
// margin lasts at the model's fast frame. A program of a single burst cannot overflow it,
// however late it arrives.
const std::string kLessonText =
    "10 CLS:?\"イチゴジャム\"\n20 FOR I=1 TO 3:?\"ｶﾞｯｺｳ\";I:NEXT\n30 ?\"みんなで\"\n40 END\n";
QByteArray Lesson() { return DeviceBytes(kLessonText); }
// Where a send must be long (to be stopped half-way), the models echo: the echo paces
// the sender exactly.
constexpr int kEchoing = 6;

// Eight models, half of them echoing (serial mode 6) and half not (the default, 2), so that
// each sender finds out for itself whether its device echoes.
std::vector<std::unique_ptr<SimDevice>> Models(int mode = -1) {
  std::vector<std::unique_ptr<SimDevice>> devices;
  for (int i = 0; i < kDevices; ++i)
    devices.push_back(
        std::make_unique<SimDevice>(SimDevice::Options{.uartMode = mode >= 0    ? mode
                                                                   : i % 2 == 0 ? 2
                                                                                : 6}));
  return devices;
}

QStringList Ports(const std::vector<std::unique_ptr<SimDevice>>& devices) {
  QStringList ports;
  for (const auto& d : devices) ports << QString::fromStdString(d->SlavePath());
  return ports;
}

std::string Expected(const QByteArray& bytes) {
  std::string out;
  for (const auto& line : mamedot::device::ExpectedListing(Str(bytes))) out += line.Shown() + "\n";
  return out;
}

TEST(DeviceGroup, EveryDeviceHoldsTheProgramVerified) {
  ASSERT_LT(Lesson().size() + 5, 96);  // with LIST, within the sender's first burst
  auto devices = Models();
  const QByteArray program = Lesson();
  DeviceGroup group;
  QSignalSpy ended(&group, &DeviceGroup::deviceFinished);
  SendOptions options = Fast();
  options.saveSlot = 2;
  group.Send(Ports(devices), program, options);
  EXPECT_EQ(ended.count(), kDevices);
  for (int i = 0; i < kDevices; ++i) {
    EXPECT_EQ(group.Status(i), SendStatus::Done) << group.Message(i).toStdString();
    EXPECT_EQ(devices[static_cast<std::size_t>(i)]->Listing(), Expected(program));
    EXPECT_EQ(devices[static_cast<std::size_t>(i)]->Saved(), std::vector<int>{2});
    EXPECT_EQ(devices[static_cast<std::size_t>(i)]->Dropped(), 0u);
    EXPECT_EQ(group.Sender(i).EchoSeen(), i % 2 == 1);
  }
  EXPECT_TRUE(group.AllSucceeded());
  EXPECT_EQ(group.Summary(), "8 of 8 devices hold the program, saved in slot 2.");
}

// One model unplugged half-way, one port that does not exist, one device that answers
// nothing: the others still take the whole program, and the summary names each of the
// three with its reason.
TEST(DeviceGroup, FailingDevicesLeaveTheOthersAlone) {
  auto devices = Models();
  devices[3] = std::make_unique<SimDevice>(SimDevice::Options{.vanishAfter = 60});
  devices[5] = std::make_unique<SimDevice>(SimDevice::Options{.uartMode = 0});
  QStringList ports = Ports(devices);
  ports[6] = QStringLiteral("/dev/no-such-port");
  const QByteArray program = Lesson();
  DeviceGroup group;
  group.Send(ports, program, Fast());
  for (int i : {0, 1, 2, 4, 7}) {
    EXPECT_EQ(group.Status(i), SendStatus::Done) << i << group.Message(i).toStdString();
    EXPECT_EQ(devices[static_cast<std::size_t>(i)]->Listing(), Expected(program));
  }
  EXPECT_EQ(group.Status(3), SendStatus::PortError);
  EXPECT_EQ(group.Status(5), SendStatus::DeviceError);
  EXPECT_EQ(group.Status(6), SendStatus::PortError);
  const QString summary = group.Summary();
  EXPECT_TRUE(summary.startsWith(QLatin1String("5 of 8 devices hold the program; failed: ")))
      << summary.toStdString();
  EXPECT_TRUE(summary.contains(ports[3] + QLatin1String(" (the port was lost")))
      << summary.toStdString();
  EXPECT_TRUE(summary.contains(ports[5] + QLatin1String(" (did not answer at its prompt)")))
      << summary.toStdString();
  EXPECT_TRUE(summary.contains(QLatin1String("/dev/no-such-port (the port could not be opened: ")))
      << summary.toStdString();
}

// Stop ends every device at once; the keys already in each device's buffer still arrive,
// and the line they leave half-typed is deleted after them.
TEST(DeviceGroup, StopEndsEveryDeviceWithItsLineCleared) {
  auto devices = Models(kEchoing);
  DeviceGroup group;
  QSignalSpy progress(&group, &DeviceGroup::progress);
  group.Start(Ports(devices), DeviceBytes(KanaProgram(900)), Fast());
  // Until every device has taken two of the ten lines.
  const auto allStarted = [&] {
    for (int i = 0; i < kDevices; ++i)
      if (group.Sender(i).LinesSent() < 2) return false;
    return true;
  };
  while (!allStarted()) ASSERT_TRUE(progress.wait(30000));
  group.Stop();
  EXPECT_FALSE(group.IsBusy());
  for (int i = 0; i < kDevices; ++i) {
    EXPECT_EQ(group.Status(i), SendStatus::Stopped);
    SimDevice& device = *devices[static_cast<std::size_t>(i)];
    // Until the stop's delete key is taken: keys still in the terminal are not yet held,
    // and a device whose thread waits its turn reads them late.
    for (int wait = 0; !device.Typed().ends_with('\x18') && wait < 30000; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(device.KeysHeld(), 0u);
    EXPECT_EQ(device.CursorLine(), "") << i;
  }
  EXPECT_TRUE(group.Summary().contains(QLatin1String("(stopped after line ")))
      << group.Summary().toStdString();
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ConvGroup : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("mamedot-group-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Starts mamedot-conv with args, its standard error into dir_/err.
  pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<std::string> argv{MAMEDOT_CONV};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (dir_ / "out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (dir_ / "err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }
  static int Wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int Run(const std::vector<std::string>& args) { return Wait(Spawn(args)); }
  std::string Err() const { return ReadAll(dir_ / "err"); }
  std::vector<std::string> PortArgs(const std::vector<std::unique_ptr<SimDevice>>& devices) {
    std::vector<std::string> args{"--frame-us", "1000", kGenerous};
    for (const auto& d : devices) args.insert(args.end(), {"--port", d->SlavePath()});
    return args;
  }
  fs::path dir_;
};

// Every device's own program comes back into its own file; a second run keeps them
// unless --force; a port given twice is asked once.
TEST_F(ConvGroup, ReceiveWritesEveryDevicesProgramIntoItsFile) {
  std::vector<std::unique_ptr<SimDevice>> devices;
  for (int i = 0; i < kDevices; ++i)
    devices.push_back(std::make_unique<SimDevice>(SimDevice::Options{
        .uartMode = i % 2 == 0 ? 2 : 6,
        .program =
            "10 ?\"\xB1\xB2\"\n" + std::to_string(20 + i) + " ?" + std::to_string(i) + "\n"}));
  std::vector<std::string> args{"receive"};
  const auto ports = PortArgs(devices);
  args.insert(args.end(), ports.begin(), ports.end());
  args.insert(args.end(), {"--port", devices[0]->SlavePath(), "-o", (dir_ / "class").string()});
  ASSERT_EQ(Run(args), 0) << Err();
  EXPECT_NE(Err().find("mamedot-conv: 8 of 8 programs received."), std::string::npos) << Err();
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir_ / "class")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, static_cast<std::size_t>(kDevices));
  for (const auto& d : devices) {
    const fs::path file = dir_ / "class" / mamedot::device::ProgramFileName(d->SlavePath());
    EXPECT_EQ(ReadAll(file), d->Listing()) << file;
  }

  const fs::path first = dir_ / "class" / mamedot::device::ProgramFileName(devices[0]->SlavePath());
  std::ofstream(first) << "kept\n";
  EXPECT_EQ(Run(args), 1);
  EXPECT_NE(Err().find("--force replaces"), std::string::npos) << Err();
  EXPECT_EQ(ReadAll(first), "kept\n");
  args.push_back("--force");
  ASSERT_EQ(Run(args), 0) << Err();
  EXPECT_EQ(ReadAll(first), devices[0]->Listing());
}

TEST_F(ConvGroup, SendNamesTheLostDeviceAndFailsTheRun) {
  auto devices = Models();
  devices[2] = std::make_unique<SimDevice>(SimDevice::Options{.vanishAfter = 60});
  std::ofstream(dir_ / "prog.bas") << kLessonText;
  std::vector<std::string> args{"send"};
  const auto ports = PortArgs(devices);
  args.insert(args.end(), ports.begin(), ports.end());
  args.push_back((dir_ / "prog.bas").string());
  EXPECT_EQ(Run(args), 1) << Err();
  const QByteArray program = Lesson();
  for (std::size_t i = 0; i < devices.size(); ++i) {
    if (i == 2) continue;
    EXPECT_EQ(devices[i]->Listing(), Expected(program)) << i;
  }
  const std::string lost = devices[2]->SlavePath();
  EXPECT_NE(Err().find("mamedot-conv: 7 of 8 devices hold the program; failed: " + lost +
                       " (the port was lost"),
            std::string::npos)
      << Err();
  EXPECT_NE(Err().find("mamedot-conv: " + devices[0]->SlavePath() + ": Sent "), std::string::npos)
      << Err();
}

// Ctrl-C: every device stops cleanly, and the summary tells how far each got.
TEST_F(ConvGroup, InterruptStopsEveryDeviceAndSaysHowFarEachGot) {
  auto devices = Models(kEchoing);
  std::ofstream(dir_ / "prog.bas") << KanaProgram(900);
  std::vector<std::string> args{"send", "--frame-us", "1000", kGenerous};
  for (const auto& d : devices) args.insert(args.end(), {"--port", d->SlavePath()});
  args.push_back((dir_ / "prog.bas").string());
  const pid_t pid = Spawn(args);
  // Until every device has taken a few lines' worth of keys.
  for (int wait = 0; wait < 10000; ++wait) {
    bool all = true;
    for (const auto& d : devices) all = all && d->Typed().size() > 100;
    if (all) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(pid, SIGINT);
  EXPECT_EQ(Wait(pid), 1) << Err();
  const std::string err = Err();
  EXPECT_NE(err.find("mamedot-conv: 0 of 8 devices hold the program; failed: "), std::string::npos)
      << err;
  for (const auto& d : devices) {
    EXPECT_NE(err.find(d->SlavePath() + " (stopped after line "), std::string::npos) << err;
    for (int wait = 0; d->KeysHeld() > 0 && wait < 5000; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(d->CursorLine(), "");
  }
}

}  // namespace
