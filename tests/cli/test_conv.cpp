// mamedot-conv as a user runs it: the built binary, its output files, exit status and
// standard error.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>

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
  int Run(const std::string& args) { return RunTo(args, dir_ / "stdout"); }
  int RunTo(const std::string& args, const fs::path& stdoutFile) {
    const std::string command = Cat("'", MAMEDOT_CONV, "' ", args, " >'", stdoutFile.string(),
                                    "' 2>'", (dir_ / "stderr").string(), "'");
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Out() const {
    return fs::exists(dir_ / "stdout") ? ReadAll(dir_ / "stdout") : std::string();
  }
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
    const std::string expected = mamedot::files::FormBytes(mamedot::Utf8Text(text), options);
    ASSERT_EQ(
        Run(Cat("encode --form ", std::to_string(form), " -o ", Quoted(out), " ", Quoted(in))), 0);
    const std::string saved = ReadAll(out);
    ASSERT_TRUE(saved == expected);
    ASSERT_EQ(Run("decode " + Quoted(out)), 0);
    ASSERT_TRUE(Out() == MDOTModule::U16toU8(mamedot::files::DisplayFormOf(saved), true).bytes());
  }
}

// Allowed one processor (as under taskset -c 0), the tool goes through the pieces one
// after the other on its own thread; the bytes are the same.
TEST_F(Conv, OneProcessorGivesTheSameBytes) {
  MDOTModule::Init();
  std::string text;
  for (int line = 10; text.size() < (5u << 19); line += 10) {
    text += std::to_string(line);
    text += line % 60 == 0 ? " PRINT \"\xEF\xBD\xB1\xE3\x81\x8C\"\r\n" : " A=A+1\n";
  }
  const fs::path in = dir_ / "in.txt";
  std::ofstream(in, std::ios::binary) << text;
  cpu_set_t all, one;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const int status = Run("encode --form utf8 " + Quoted(in));
  sched_setaffinity(0, sizeof all, &all);
  ASSERT_EQ(status, 0);
  mamedot::files::SaveOptions options;
  options.formType = mamedot::files::kFormUtf8;
  EXPECT_TRUE(Out() == mamedot::files::FormBytes(mamedot::Utf8Text(text), options));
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

// The display-form character of device code N in UTF-8.
std::string DisplayChar(unsigned code) {
  const unsigned cp = 0x100 + code;
  return {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
}

// Readable text of the 256 codes in order, written independently of the tool: ASCII and
// half-width katakana as themselves, code 10 a line end (the file has no CR LF), every
// other code its display-form character.
std::string ReadableOfAllCodes() {
  std::string text;
  for (unsigned code = 0; code < 256; ++code) {
    if (code == 0x0A) {
      text += '\n';
    } else if (code >= 0x20 && code <= 0x7E) {
      text += static_cast<char>(code);
    } else if (code >= 0xA1 && code <= 0xDF) {
      const unsigned cp = 0xFEC0 + code;
      text += {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
               static_cast<char>(0x80 | (cp & 0x3F))};
    } else {
      text += DisplayChar(code);
    }
  }
  return text;
}

std::string AllCodes() {
  std::string bytes;
  for (unsigned code = 0; code < 256; ++code) bytes += static_cast<char>(code);
  return bytes;
}

// What the case does with OUT: names none; names one that does not exist before; or names
// one that holds "old" before.
enum class OutFile { None, New, Old };

struct Case {
  const char* name;
  std::string input;               // written to {in}
  std::string args;                // {in} and {out} stand for the files
  std::optional<std::string> out;  // the output exactly, when given: OUT's bytes after a
                                   // successful run that names it, else standard output
  std::string err;                 // standard error exactly; "~a|b": holds each key word
  int status;
  OutFile outFile = OutFile::None;
  std::string outStarts = {};  // the output's first bytes
};

std::string Replaced(std::string s, const std::string& what, const std::string& with) {
  for (std::size_t at; (at = s.find(what)) != std::string::npos;) s.replace(at, what.size(), with);
  return s;
}

void ExpectKeyWords(const std::string& text, std::string_view keys) {
  while (!keys.empty()) {
    const std::size_t bar = std::min(keys.find('|'), keys.size());
    EXPECT_NE(text.find(keys.substr(0, bar)), std::string::npos) << keys.substr(0, bar) << "\n"
                                                                 << text;
    keys.remove_prefix(std::min(bar + 1, keys.size()));
  }
}

// The line that lists what was left out, in the app's words.
const std::string kKanjiLine =
    "mamedot-conv: 3 characters the device cannot show were left out: "
    "\xE6\xBC\xA2 \xE5\xAD\x97 \xF0\x9F\x98\x80\n";
const std::string kKanji = "A\xE6\xBC\xA2\xE5\xAD\x97\xF0\x9F\x98\x80";  // A漢字😀

TEST_F(Conv, WhatIsLeftOutAndTheConventions) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string utf16Odd = std::string("\xFF\xFE\x41\x01\x42", 5);
  const std::string crlfBytes = "10 \xB1\r\n\n\r\r\n";  // a lone LF, a lone CR
  const std::string crlfReadable = "10 \xEF\xBD\xB1\n" + DisplayChar(10) + DisplayChar(13) + "\n";
  const Case cases[] = {
      {"kanji and emoji", kKanji, "encode {in}", "A", kKanjiLine, 0},
      {"from standard input", kKanji, "encode < {in}", "A", kKanjiLine, 0},
      {"invisible by code", "A\xE2\x80\x8B", "encode {in}", "A",
       "mamedot-conv: 1 character the device cannot show was left out: U+200B\n", 0},
      {"a stray byte",
       "A\xFF"
       "B",
       "encode {in}", "AB",
       "mamedot-conv: 1 byte of malformed UTF-8 was left out, at byte offset 1\n", 0},
      {"an overlong form", "A\xC0\xAF", "encode {in}", "A",
       "mamedot-conv: 2 bytes of malformed UTF-8 were left out, the first at byte offset 1\n", 0},
      {"an encoded surrogate", "AB\xED\xA0\x80", "encode {in}", "AB",
       "mamedot-conv: 3 bytes of malformed UTF-8 were left out, the first at byte offset 2\n", 0},
      {"a character cut short", "\xEF\xBD\xB1\xE3\x82", "encode {in}", "\xB1",
       "mamedot-conv: 2 bytes of malformed UTF-8 were left out, the first at byte offset 3\n", 0},
      {"both kinds", kKanji + "\xFF", "encode --form bytes-lf -o {out} {in}", "A",
       kKanjiLine + "mamedot-conv: 1 byte of malformed UTF-8 was left out, at byte offset 11\n", 0,
       OutFile::Old},
      {"odd-length UTF-16", utf16Odd, "decode {in}", bom + "\xC5\x81",
       "mamedot-conv: the UTF-16 text ends in half a character; its last byte was left out\n", 0},
      {"a lone surrogate", std::string("\xFF\xFE\x41\x01\x00\xDC", 6), "decode {in}",
       bom + "\xC5\x81\xEF\xBF\xBD",
       "mamedot-conv: 1 lone surrogate in the UTF-16 text was written as U+FFFD, at byte "
       "offset 4\n",
       0},
      {"UTF-8 with a mark", bom + kKanji, "decode {in}", bom + "\xC5\x81", kKanjiLine, 0},
      // --strict: an error, and nothing written anywhere.
      {"strict keeps OUT", kKanji, "encode --strict -o {out} {in}", std::nullopt,
       kKanjiLine + "mamedot-conv: nothing was written (--strict)\n", 4, OutFile::Old},
      {"strict creates no OUT", "A\xFF", "encode --strict -o {out} {in}", std::nullopt,
       "~byte offset 1|nothing was written", 4, OutFile::New},
      {"strict to standard output", kKanji, "encode --strict {in}", "", "~left out: ", 4},
      {"strict decode", utf16Odd, "decode --strict -o {out} {in}", std::nullopt,
       "~half a character", 4, OutFile::Old},
      {"strict and nothing lost", "A", "encode --strict -o {out} {in}", "A", "", 0, OutFile::Old},
      // --quiet drops the warnings, not the errors.
      {"quiet", kKanji, "encode -q {in}", "A", "", 0},
      {"quiet decode", utf16Odd, "decode --quiet {in}", bom + "\xC5\x81", "", 0},
      {"quiet and strict", kKanji, "encode -q --strict {in}", "", "~" + kKanjiLine + "|nothing", 4},
      // UTF-8 without a mark is still the byte form, with a hint.
      {"UTF-8 without a mark", "\xEF\xBD\xB1", "decode {in}",
       bom + DisplayChar(0xEF) + DisplayChar(0xBD) + DisplayChar(0xB1),
       "~looks like UTF-8 text|mamedot-conv encode", 0},
      {"no hint for katakana codes", "\xB1\xB2", "decode {in}", std::nullopt, "", 0},
      {"no hint when quiet", "\xEF\xBD\xB1", "decode -q {in}", std::nullopt, "", 0},
      // Readable text of every code, and encode gives the same bytes back.
      {"readable codes", AllCodes(), "decode --readable {in}", ReadableOfAllCodes(), "", 0},
      {"readable back", ReadableOfAllCodes(), "encode --form bytes-lf {in}", AllCodes(), "", 0},
      {"readable CR LF", crlfBytes, "decode --readable -o {out} {in}", crlfReadable, "", 0,
       OutFile::New},
      {"readable CR LF back", crlfReadable, "encode {in}", crlfBytes, "", 0},
      // Conventions.
      {"subcommand help", "", "encode --help", std::nullopt, "", 0, OutFile::None,
       "Usage: mamedot-conv encode [--form FORM]"},
      {"help after options", "", "decode -o x --readable -h", std::nullopt, "", 0, OutFile::None,
       "Usage: mamedot-conv decode"},
      {"-V", "", "-V", std::nullopt, "", 0, OutFile::None, "mamedot-conv "},
      {"help into a full disk", "", "--help >/dev/full", std::nullopt,
       "mamedot-conv: cannot write standard output: No space left on device\n", 1},
      {"version into a full disk", "", "--version >/dev/full", std::nullopt,
       "~cannot write standard output", 1},
      {"subcommand help into a full disk", "", "font --help >/dev/full", std::nullopt,
       "~cannot write standard output", 1},
      {"font into a file", "", "font", std::nullopt, "", 0, OutFile::None,
       std::string("\0\1\0\0", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path in = dir_ / "in", out = dir_ / "out";
    std::ofstream(in, std::ios::binary) << c.input;
    fs::remove(out);
    if (c.outFile == OutFile::Old) std::ofstream(out) << "old";
    fs::remove(dir_ / "stdout");
    const std::string args = Replaced(Replaced(c.args, "{in}", Quoted(in)), "{out}", Quoted(out));
    const std::string full = " >/dev/full";
    EXPECT_EQ(args.ends_with(full) ? RunTo(args.substr(0, args.size() - full.size()), "/dev/full")
                                   : Run(args),
              c.status)
        << Err();

    const std::string output = c.outFile == OutFile::None ? Out() : ReadAll(out);
    if (c.outFile != OutFile::None) {
      EXPECT_EQ(Out(), "");
      EXPECT_EQ(fs::exists(out), c.status == 0 || c.outFile == OutFile::Old);
      if (c.status != 0 && c.outFile == OutFile::Old) {
        EXPECT_EQ(output, "old");
      }
    }
    if (c.out) {
      EXPECT_TRUE(output == *c.out) << output;
    }
    EXPECT_TRUE(output.starts_with(c.outStarts)) << output;

    const std::string err = Err();
    if (c.err.starts_with("~")) {
      ExpectKeyWords(err, std::string_view(c.err).substr(1));
    } else {
      EXPECT_EQ(err, c.err);
    }
    for (std::size_t at = 0; at < err.size(); at = err.find('\n', at) + 1) {
      EXPECT_TRUE(err.compare(at, 14, "mamedot-conv: ") == 0) << err;
    }
  }
}

// A binary font is not written to a terminal.
TEST_F(Conv, FontRefusesATerminal) {
  if (!fs::exists("/usr/bin/script")) GTEST_SKIP() << "needs script(1) for a terminal";
  const std::string command = Cat("script -qec \"'", MAMEDOT_CONV, "' font\" /dev/null");
  const int status = std::system(Cat(command, " >'", (dir_ / "tty").string(), "' 2>&1").c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
  const std::string said = ReadAll(dir_ / "tty");
  EXPECT_NE(said.find("mamedot-conv: "), std::string::npos) << said;
  EXPECT_NE(said.find("use -o OUT or redirect"), std::string::npos) << said;
  EXPECT_EQ(said.find(std::string("\0\1\0\0", 4)), std::string::npos);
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
      {"console", 2, "console needs --port"},
      {"console --port x --edition 5", 2, "edition must be 0 to 4"},
      {"console --port x < /dev/null", 2, "console needs a terminal"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.args), c.status) << c.args;
    EXPECT_NE((Out() + Err()).find(c.says), std::string::npos) << c.args << "\n" << Out() << Err();
  }
}
