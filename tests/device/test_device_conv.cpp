// mamedot-conv send and receive as a user runs them, against the model of the device in
// its default serial mode.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "device_test_util.h"
#include "sim_device.h"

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
  fs::path dir_;
};

TEST_F(ConvDevice, SendsAKanaProgramVerifiedAndReceivesItBackReadable) {
  SimDevice device;
  const std::string program = "10 PRINT \"コンニチハ、イチゴジャム\"\n20 ?\"ﾊﾞｲﾊﾞｲ\":GOTO 10\n";
  std::ofstream(dir_ / "kana.bas") << program;
  const std::string port = " --port " + device.SlavePath() + " --frame-us 1000 ";
  ASSERT_EQ(Run("send" + port + (dir_ / "kana.bas").string()), 0) << Err();
  EXPECT_EQ(Err(), "mamedot-conv: Sent 2 lines; LIST shows them as sent.\n");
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

}  // namespace
