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
  const std::string port = " --port " + device.SlavePath() + " --frame-us 1000 ";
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
