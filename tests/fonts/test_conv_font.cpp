// mamedot-conv font, run as a user runs it: the built program, the files it leaves and its
// exit status.
#include <unistd.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "fonts/family.h"
#include "fonts/web_font_folder.h"
#include "fonts/woff.h"

namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ConvFont : public testing::Test {
 protected:
  void SetUp() override {
    work_ = fs::temp_directory_path() /
            ("mamedot-conv-font-" +
             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(::getpid()));
    fs::remove_all(work_);
    fs::create_directories(work_);
  }
  void TearDown() override { fs::remove_all(work_); }

  // args is shell text; the tool's standard error is kept in work_/err.
  int Conv(const std::string& args) {
    std::string line = "'";
    line.append(MAMEDOT_CONV).append("' font ").append(args).append(" 2>").append(In("err"));
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string In(const std::string& name) const {
    std::string quoted = "'";
    return quoted.append((work_ / name).string()).append("'");
  }

  fs::path work_;
};

TEST_F(ConvFont, WebFolderHoldsExactlyTheFolderFiles) {
  ASSERT_EQ(Conv("--web " + In("site")), 0) << Contents(work_ / "err");
  const mamedot::fonts::WebFiles expected = mamedot::fonts::WebFontFolder();
  std::map<std::string, std::string> written;
  for (const auto& entry : fs::recursive_directory_iterator(work_ / "site")) {
    if (entry.is_regular_file())
      written[entry.path().lexically_relative(work_ / "site").generic_string()] =
          Contents(entry.path());
  }
  EXPECT_EQ(written, expected);
  // A second run over the folder replaces each file with the same bytes.
  ASSERT_EQ(Conv("--web=" + In("site")), 0);
  EXPECT_EQ(Contents(work_ / "site/ij/font/index.html"), expected.at("ij/font/index.html"));
}

TEST_F(ConvFont, OneMemberInEitherFormat) {
  struct Case {
    std::string args;
    std::size_t member;
    bool woff;
  };
  const Case cases[] = {
      {"", 0, false},
      {"--edition 1", 1, false},
      {"--edition=4 --format woff", 4, true},
      {"--format ttf --edition 2", 2, false},
      {"--format=woff", 0, true},
      {"--edition 3 --format woff", 3, true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Conv(c.args + " -o " + In("out")), 0) << c.args << Contents(work_ / "err");
    std::string expected = mamedot::fonts::BuildTrueType(mamedot::fonts::FamilyMembers()[c.member]);
    if (c.woff) expected = mamedot::fonts::TrueTypeToWoff(expected);
    EXPECT_EQ(Contents(work_ / "out"), expected) << c.args;
  }
  // Without -o the font goes to standard output.
  ASSERT_EQ(Conv("--edition 1 > " + In("stdout")), 0);
  EXPECT_EQ(Contents(work_ / "stdout"),
            mamedot::fonts::BuildTrueType(mamedot::fonts::FamilyMembers()[1]));
}

TEST_F(ConvFont, WrongUsageExitsTwoAndWritesNothing) {
  const std::string cases[] = {
      "--edition 5",
      "--edition x",
      "--edition",
      "--format otf",
      "--web " + In("site") + " -o " + In("out"),
      "--web " + In("site") + " --edition 1",
      "--web ''",
      "stray",
      "-o " + In("out") + " extra",
  };
  for (const std::string& args : cases) {
    EXPECT_EQ(Conv(args), 2) << args;
    EXPECT_NE(Contents(work_ / "err").find("mamedot-conv: "), std::string::npos) << args;
    EXPECT_FALSE(fs::exists(work_ / "out")) << args;
    EXPECT_FALSE(fs::exists(work_ / "site")) << args;
  }
}

// A folder that cannot be made, or an output in a missing folder, is a file error.
TEST_F(ConvFont, UnwritableTargetsExitOne) {
  std::ofstream(work_ / "plain") << "x";
  EXPECT_EQ(Conv("--web " + In("plain")), 1);
  EXPECT_NE(Contents(work_ / "err").find("plain"), std::string::npos);
  EXPECT_EQ(Contents(work_ / "plain"), "x");
  EXPECT_EQ(Conv("-o " + In("missing/out.ttf")), 1);
  EXPECT_FALSE(fs::exists(work_ / "missing"));
}

}  // namespace
