// mamedot-conv as a user runs it: the built binary, its output files, exit status and
// standard error.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "core/mdot_module.h"
#include "files/load_forms.h"
#include "files/save_forms.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Joins by appending (GCC 12 warns falsely on "literal" + std::string).
template <typename... Parts>
std::string Cat(const Parts&... parts) {
  std::string out;
  (out.append(parts), ...);
  return out;
}

fs::path Fixture(const std::string& name) { return fs::path(MAMEDOT_TEST_DATA) / name; }

class Conv : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           Cat("mamedot-conv-", ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the tool with a shell argument string; standard output and error go to files.
  int Run(const std::string& args) {
    const std::string command =
        Cat("'", MAMEDOT_CONV, "' ", args, " >'", (dir_ / "stdout").string(), "' 2>'",
            (dir_ / "stderr").string(), "'");
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Out() const { return ReadAll(dir_ / "stdout"); }
  std::string Err() const { return ReadAll(dir_ / "stderr"); }
  static std::string Quoted(const fs::path& p) { return Cat("'", p.string(), "'"); }

  fs::path dir_;
};

TEST_F(Conv, EncodeEveryFormMatchesTheGoldenFiles) {
  const std::pair<const char*, const char*> forms[] = {{"bytes-crlf", "sample.form0.bin"},
                                                       {"1", "sample.form1.bin"},
                                                       {"utf8", "sample.form2.bin"},
                                                       {"bytes-lf", "sample.form3.bin"}};
  for (const auto& [form, golden] : forms) {
    SCOPED_TRACE(form);
    ASSERT_EQ(Run(std::string("encode --form ") + form + " " + Quoted(Fixture("sample.txt"))), 0)
        << Err();
    EXPECT_EQ(Out(), ReadAll(Fixture(golden)));
  }
  // The default form, from standard input.
  ASSERT_EQ(Run("encode < " + Quoted(Fixture("sample.txt"))), 0);
  EXPECT_EQ(Out(), ReadAll(Fixture("sample.form0.bin")));
}

TEST_F(Conv, EncodeOptionsReachTheForm) {
  std::ofstream(dir_ / "in.txt") << "A B";
  ASSERT_EQ(Run("encode --form=utf16 --ascii-space " + Quoted(dir_ / "in.txt")), 0);
  EXPECT_EQ(Out(), std::string("\xFF\xFE\x41\x01\x20\x00\x42\x01", 8));
  ASSERT_EQ(Run("encode --form html --edition 3 " + Quoted(dir_ / "in.txt")), 0);
  EXPECT_TRUE(Out().starts_with("<p class=\"mdot\">\n")) << Out();
  ASSERT_EQ(Run("encode --form html --edition 1 " + Quoted(dir_ / "in.txt")), 0);
  EXPECT_NE(Out().find("font-family: 'Mamedot-MN';"), std::string::npos);
}

TEST_F(Conv, DecodeEverySavedForm) {
  for (const char* golden :
       {"sample.form0.bin", "sample.form1.bin", "sample.form2.bin", "sample.form3.bin"}) {
    SCOPED_TRACE(golden);
    ASSERT_EQ(Run("decode " + Quoted(Fixture(golden))), 0) << Err();
    EXPECT_EQ(Out(), ReadAll(Fixture("sample.decoded.txt")));
  }
}

// Several megabytes go through the tool in parallel pieces; the result must be the
// whole-text form all the same.
TEST_F(Conv, LargeInputInPiecesEqualsTheWholeText) {
  MDOTModule::Init();
  const std::string pool[] = {"A",
                              " ",
                              "\r\n",
                              "\n",
                              "\r",
                              "\xE3\x82\xAC",
                              "\xEF\xBD\xB1",
                              "\xE6\xBC\xA2",
                              "\xF0\x9F\x98\x80",
                              "\xC4\x80",
                              "\xFF"};
  std::mt19937 rng(3);
  std::string text;
  while (text.size() < (7u << 19)) text += pool[rng() % std::size(pool)];
  const fs::path in = dir_ / "in.txt", out = dir_ / "out";
  std::ofstream(in, std::ios::binary) << text;
  for (int form = 0; form <= 4; ++form) {
    SCOPED_TRACE(form);
    mamedot::files::SaveOptions options;
    options.formType = form;
    const std::string expected = mamedot::files::FormBytes(mdot::Utf8Text(text), options);
    ASSERT_EQ(
        Run(Cat("encode --form ", std::to_string(form), " -o ", Quoted(out), " ", Quoted(in))), 0);
    const std::string saved = ReadAll(out);
    ASSERT_TRUE(saved == expected);
    ASSERT_EQ(Run("decode " + Quoted(out)), 0);
    ASSERT_TRUE(Out() == MDOTModule::U16toU8(mamedot::files::DisplayFormOf(saved), true).bytes());
  }
}

TEST_F(Conv, OutputFileIsReplacedWhole) {
  const fs::path out = dir_ / "out.TXT";
  std::ofstream(out) << std::string(500, 'x');
  ASSERT_EQ(Run("encode -o " + Quoted(out) + " " + Quoted(Fixture("sample.txt"))), 0);
  EXPECT_EQ(ReadAll(out), ReadAll(Fixture("sample.form0.bin")));
  EXPECT_EQ(Out(), "");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 3);  // out, stdout, stderr
  // A device is written, not replaced.
  ASSERT_EQ(Run("encode -o /dev/null " + Quoted(Fixture("sample.txt"))), 0) << Err();
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(Conv, FileErrorsExitOneAndNameTheFile) {
  const fs::path missing = dir_ / "missing.txt";
  EXPECT_EQ(Run("encode " + Quoted(missing)), 1);
  EXPECT_EQ(Err(),
            "mamedot-conv: cannot read '" + missing.string() + "': No such file or directory\n");

  const fs::path nowhere = dir_ / "no-folder" / "out.TXT";
  EXPECT_EQ(Run("decode -o " + Quoted(nowhere) + " " + Quoted(Fixture("sample.form1.bin"))), 1);
  EXPECT_EQ(Err(),
            "mamedot-conv: cannot write '" + nowhere.string() + "': No such file or directory\n");
  EXPECT_FALSE(fs::exists(dir_ / "no-folder"));
}

TEST_F(Conv, UsageErrorsExitTwoWithTheUsage) {
  const char* wrong[] = {"",
                         "frobnicate",
                         "encode --form utf32",
                         "encode --edition 5",
                         "encode a b",
                         "decode --form utf8",
                         "encode -o"};
  for (const char* args : wrong) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Run(args), 2);
    EXPECT_TRUE(Err().starts_with("mamedot-conv: ")) << Err();
    EXPECT_NE(Err().find("Usage:\n  mamedot-conv encode"), std::string::npos) << Err();
    EXPECT_EQ(Out(), "");
  }
}

TEST_F(Conv, HelpAndVersion) {
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_NE(Out().find("mamedot-conv decode [-o OUT] [IN]"), std::string::npos);
  EXPECT_EQ(Run("--version"), 0);
  EXPECT_TRUE(Out().starts_with("mamedot-conv ")) << Out();
}

}  // namespace

// The device commands' exit statuses; the sending itself is tested against a simulated
// device in tests/device.
TEST_F(Conv, CheckAndSendExitStatuses) {
  std::ofstream(dir_ / "ok.bas") << "10 PRINT \""
                                 << "\xEF\xBD\xB2\xEF\xBE\x81"
                                 << "\"\n20 GOTO 10\n";
  std::ofstream(dir_ / "bad.bas") << "10 PRINT 1\nPRINT 2\n";
  const auto ok = Quoted(dir_ / "ok.bas");
  const auto bad = Quoted(dir_ / "bad.bas");
  struct Case {
    std::string args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {Cat("check ", ok), 0, "mamedot-conv: fit to send: 2 lines, 26 of 1024 bytes"},
      {Cat("check --program-size 24 ", ok), 3, "too large for the program area"},
      {Cat("check ", bad), 3, "Line 2: no line number"},
      {Cat("check < ", bad), 3, "Line 2"},
      {Cat("send ", ok), 2, "send needs --port"},
      {Cat("send --port x --baud 1200 ", ok), 2, "baud must be"},
      {Cat("send --port ", Quoted(dir_ / "no-such-port"), " ", ok), 1, "no-such-port"},
      {Cat("send --port ", Quoted(dir_ / "no-such-port"), " ", bad), 3, "nothing was sent"},
      {Cat("send --port x --pace-ms 16 ", ok), 2, "faster than the device takes keys"},
      {Cat("send --port x --echo maybe ", ok), 2, "echo must be auto, on or off"},
      {"receive", 2, "receive needs --port"},
      {Cat("send --port x --save 1 --no-verify ", ok), 2, "leave out --no-verify"},
      {Cat("receive --port ", Quoted(dir_ / "no-such-port")), 1, "mamedot-conv: Cannot open"},
      {Cat("check ", Quoted(dir_ / "missing.bas")), 1, "missing.bas"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), c.status) << c.args;
    EXPECT_NE((Out() + Err()).find(c.says), std::string::npos) << c.args << "\n" << Out() << Err();
  }
}
