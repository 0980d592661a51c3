// mamedot-conv as a user runs it: the built binary, its output files, exit status and
// standard error.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/cpu_features.h"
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

std::string Replaced(std::string s, const std::string& what, const std::string& with) {
  for (std::size_t at = 0; (at = s.find(what, at)) != std::string::npos; at += with.size())
    s.replace(at, what.size(), with);
  return s;
}

// Columns a line takes on a terminal: its characters, not its UTF-8 bytes.
std::size_t Columns(std::string_view line) {
  return static_cast<std::size_t>(
      std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The manual page's OPTIONS section (a translation's own heading) names option ("--no-reset"
// written "\\-\\-no\\-reset"), not only a longer one that starts the same.
bool ManualDescribes(const std::string& manual, const std::string& option,
                     const std::string& heading = "OPTIONS") {
  const std::size_t from = manual.find("\n.SH " + heading), to = manual.find("\n.SH", from + 1);
  if (from == std::string::npos) return false;
  const std::string section = manual.substr(from, to - from);
  const std::string written = Replaced(option, "-", "\\-");
  for (std::size_t at = 0; (at = section.find(written, at)) != std::string::npos; ++at) {
    const char next = section[at + written.size()];
    if (!std::isalnum(static_cast<unsigned char>(next)) && next != '\\') return true;
  }
  return false;
}

// The zsh completion names an option as it is typed, followed by its description, its
// value or the list it is in; fish names it by its long name or its letter.
bool ZshOffers(const std::string& zsh, const std::string& option) {
  for (std::size_t at = 0; (at = zsh.find(option, at)) != std::string::npos; ++at) {
    if (std::string_view("[=+,}").find(zsh[at + option.size()]) != std::string_view::npos)
      return true;
  }
  return false;
}
bool FishOffers(const std::string& fish, const std::string& option) {
  const std::string named =
      option.size() == 2 ? Cat(" -s ", option.substr(1), " ") : Cat(" -l ", option.substr(2), " ");
  return fish.find(named) != std::string::npos;
}

const char* const kBashCompletion = "/usr/share/bash-completion/bash_completion";

// What the bash completion offers for the words after the program's name, as bash splits
// them ("=" is a word of its own), sorted by bash: the replies joined by spaces.
std::string Completed(const std::string& line) {
  const std::string script = Cat(
      "source ", kBashCompletion, "; source '", MAMEDOT_SOURCE,
      "/packaging/completion/mamedot-conv'; compopt() { :; }; "
      "COMP_LINE=\"$1 $2\"; COMP_POINT=${#COMP_LINE}; read -ra COMP_WORDS <<< "
      "\"${COMP_LINE//=/ = }\"; [[ $COMP_LINE == *' ' || $COMP_LINE == *= ]] && COMP_WORDS+=(''); "
      "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
      "_mamedot_conv \"$1\" \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\"; "
      "echo \"${COMPREPLY[*]}\"");
  const fs::path result =
      fs::temp_directory_path() / Cat("mamedot-completion-", std::to_string(::getpid()));
  const std::string command = Cat("bash -c '", Replaced(script, "'", "'\\''"), "' bash '",
                                  MAMEDOT_CONV, "' '", line, "' >'", result.string(), "' 2>&1");
  const int status = std::system(command.c_str());
  (void)status;  // what it printed is the answer
  std::string said = ReadAll(result);
  fs::remove(result);
  while (!said.empty() && said.back() == '\n') said.pop_back();
  return said;
}

class Conv : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id too: another build tree's run of the same test may share the folder
    // for temporary files.
    dir_ = fs::temp_directory_path() /
           Cat("mamedot-conv-", ::testing::UnitTest::GetInstance()->current_test_info()->name(),
               "-", std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the tool with a shell argument string; standard output and error go to files.
  int Run(const std::string& args) { return RunTo(args, dir_ / "stdout"); }
  // env: "NAME=value " assignments for the tool's environment.
  int RunWith(const std::string& env, const std::string& args) {
    return RunTo(args, dir_ / "stdout", env);
  }
  int RunTo(const std::string& args, const fs::path& stdoutFile, const std::string& env = "") {
    const std::string command = Cat(env, "'", MAMEDOT_CONV, "' ", args, " >'", stdoutFile.string(),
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

// Several megabytes go through the tool in parallel pieces, from a file and from a pipe;
// the result must be the whole-text form all the same.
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
        Run(Cat("encode --form ", std::to_string(form), " -o ", Quoted(out), " ", Quoted(in))), 0)
        << Err();
    const std::string saved = ReadAll(out);
    ASSERT_TRUE(saved == expected);
    // Through a pipe the pieces are cut as the bytes arrive, wherever the reads end.
    const std::string piped = Cat("cat ", Quoted(in), " | '", MAMEDOT_CONV, "' encode --form ",
                                  std::to_string(form), " >", Quoted(dir_ / "stdout"));
    ASSERT_EQ(std::system(piped.c_str()), 0);
    ASSERT_TRUE(Out() == expected);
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

// MAMEDOT_ISA forces each path this processor has, with the same bytes; a path it lacks,
// or a name that is none, is refused before anything is read or written.
TEST_F(Conv, ForcedPathsGiveTheSameBytesAndAMissingOneIsRefused) {
  MDOTModule::Init();
  std::string text;
  for (int line = 10; text.size() < (1u << 18); line += 10) {
    text += std::to_string(line);
    text += line % 30 == 0 ? " PRINT \"\xEF\xBD\xB1\xE3\x81\x8C\xE6\xBC\xA2\"\r\n" : " A=A+1\n";
  }
  const fs::path in = dir_ / "in.txt", out = dir_ / "out";
  std::ofstream(in, std::ios::binary) << text;
  for (const mamedot::cpu::Isa isa : mamedot::cpu::kAllIsas) {
    const std::string name(mamedot::cpu::NameOf(isa));
    SCOPED_TRACE(name);
    const std::string env = "MAMEDOT_ISA=" + name + " ";
    if (!mamedot::cpu::Has(isa)) {
      EXPECT_EQ(RunWith(env, "encode -o " + Quoted(out) + " " + Quoted(in)), 2);
      EXPECT_NE(Err().find("mamedot-conv: MAMEDOT_ISA=" + name + ": this processor has no " + name),
                std::string::npos)
          << Err();
      EXPECT_FALSE(fs::exists(out));
      continue;
    }
    for (int form = 0; form <= 4; ++form) {
      mamedot::files::SaveOptions options;
      options.formType = form;
      ASSERT_EQ(RunWith(env, Cat("encode --form ", std::to_string(form), " ", Quoted(in))), 0)
          << Err();
      EXPECT_TRUE(Out() == mamedot::files::FormBytes(mamedot::Utf8Text(text), options)) << form;
    }
  }
  EXPECT_EQ(RunWith("MAMEDOT_ISA=neon ", "encode " + Quoted(in)), 2);
  EXPECT_EQ(Err(),
            "mamedot-conv: MAMEDOT_ISA=neon: no such instruction set; the names are scalar sse2 "
            "avx2 avx512\n");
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

// Wrong usage is one line in the words of GNU tools, and where the help is.
TEST_F(Conv, UsageErrorsAreOneLineAndTheWayToTheHelp) {
  const std::pair<const char*, const char*> wrong[] = {
      {"", "no subcommand given"},
      {"frobnicate", "unknown subcommand 'frobnicate'"},
      {"--bogus", "unrecognized option '--bogus'"},
      {"encode --form utf32", "unknown form 'utf32'"},
      {"encode --edition 5", "edition must be 0 to 4, not '5'"},
      {"encode a b", "extra operand 'b'"},
      {"decode --form utf8", "unrecognized option '--form'"},
      {"encode -o", "option requires an argument -- 'o'"},
      {"encode --form", "option '--form' requires an argument"},
      {"encode --strict=yes", "option '--strict' doesn't allow an argument"},
      {"encode -qx", "invalid option -- 'x'"},
      {"send --port=x --answer-ms=99", "answer limit must be 100 to 600000 milliseconds, not '99'"},
      {"receive --port=x --answer-ms=600001",
       "answer limit must be 100 to 600000 milliseconds, not '600001'"},
      {"send --port=x --answer-ms=3s", "answer limit must be 100 to 600000 milliseconds, not '3s'"},
      {"send --port=x --no",
       "option '--no' is ambiguous; possibilities: '--no-reset' '--no-verify'"},
      {"font --edition=1 --web=d",
       "--web writes every member; it takes no --edition, --format or -o"},
  };
  for (const auto& [args, problem] : wrong) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Run(args), 2);
    const std::string_view words = args;
    const std::string command = words.empty() || words.starts_with("-") || words == "frobnicate"
                                    ? ""
                                    : Cat(words.substr(0, words.find(' ')), " ");
    EXPECT_EQ(Err(), Cat("mamedot-conv: ", problem, "\nTry 'mamedot-conv ", command,
                         "--help' for more information.\n"));
    EXPECT_EQ(Out(), "");
  }
}

// Options as in every GNU tool: bundled, -oOUT, --opt=value, abbreviated, after the
// operand, and "--" before a name that starts with a dash.
TEST_F(Conv, OptionsFollowTheConventionsOfGnuTools) {
  std::ofstream(dir_ / "-in") << "A\xE6\xBC\xA2";  // A and a kanji left out, quietly
  const std::string in = Quoted(dir_ / "-in"), out = Quoted(dir_ / "out");
  const std::string forms[] = {
      Cat("encode -qo ", out, " ", in),
      Cat("encode -qo", out, " ", in),
      Cat("encode --qui --out=", out, " ", in),
      Cat("encode ", in, " --quiet -o ", out),
      Cat("encode -q --form=bytes-crlf --as --output ", out, " -- ", in),
  };
  for (const std::string& args : forms) {
    SCOPED_TRACE(args);
    fs::remove(dir_ / "out");
    EXPECT_EQ(Run(args), 0) << Err();
    EXPECT_EQ(Err(), "");
    EXPECT_EQ(Out(), "");
    EXPECT_EQ(ReadAll(dir_ / "out"), "A");
  }
  // A name starting with a dash after "--" is a file even for a subcommand without options.
  std::ofstream(dir_ / "-p.bas") << "10 PRINT 1\n";
  EXPECT_EQ(Run(Cat("check -- ", Quoted(dir_ / "-p.bas"))), 0) << Err();
}

// Every --help fits 79 columns, and every option it lists is in the manual pages (English and
// Japanese) and is offered by the bash, zsh and fish completions.
TEST_F(Conv, HelpManualPageAndCompletionListEveryOption) {
  ASSERT_EQ(Run("--help"), 0);
  std::vector<std::string> commands{""};
  {
    const std::string help = Out();
    const std::size_t from = help.find("\nSubcommands:\n");
    ASSERT_NE(from, std::string::npos) << help;
    std::istringstream lines(help.substr(from + 14));
    for (std::string line; std::getline(lines, line) && !line.empty();) {
      if (line.starts_with("  ") && line[2] != ' ')
        commands.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
  }
  ASSERT_GE(commands.size(), 7u);
  const fs::path packaging = fs::path(MAMEDOT_SOURCE) / "packaging";
  const std::string manual = ReadAll(packaging / "man/mamedot-conv.1");
  const std::string manualJa = ReadAll(packaging / "man/ja/mamedot-conv.1");
  const std::string zsh = ReadAll(packaging / "completion/zsh/_mamedot-conv");
  const std::string fish = ReadAll(packaging / "completion/fish/mamedot-conv.fish");
  const bool haveCompletion = fs::exists(kBashCompletion);
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    ASSERT_EQ(Run(Cat(command, " --help")), 0);
    const std::string help = Out();
    std::istringstream lines(help);
    std::vector<std::string> options;
    bool inOptions = false;
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(Columns(line), 79u) << line;
      if (line == "Options:") inOptions = true;
      if (line.empty()) inOptions = false;
      if (!inOptions || !line.starts_with("  ")) continue;
      // "  -o, --output=OUT  ..." or "      --strict  ...": the long name, and a letter.
      const std::size_t dashes = line.find("--");
      if (dashes == std::string::npos || dashes > 6) continue;
      const std::size_t end = line.find_first_of("= ", dashes);
      options.push_back(line.substr(dashes, end - dashes));
      if (line[2] == '-') options.push_back(line.substr(2, 2));
    }
    EXPECT_GE(options.size(), 2u) << help;
    const std::string offered =
        haveCompletion ? Completed(Cat(command, command.empty() ? "" : " ", "-")) : "";
    for (const std::string& option : options) {
      EXPECT_TRUE(ManualDescribes(manual, option)) << option;
      EXPECT_TRUE(ManualDescribes(manualJa, option, "オプション")) << option;
      EXPECT_TRUE(ZshOffers(zsh, option)) << option << " not in the zsh completion";
      EXPECT_TRUE(FishOffers(fish, option)) << option << " not in the fish completion";
      if (!haveCompletion || option.size() == 2) continue;
      const std::string word = Cat(" ", option, " "), valued = Cat(" ", option, "= ");
      EXPECT_TRUE(Cat(" ", offered, " ").find(word) != std::string::npos ||
                  Cat(" ", offered, " ").find(valued) != std::string::npos)
          << option << " not in: " << offered;
    }
  }
}

// The bash completion: subcommands, options in their --opt=value form, and the values
// after "--opt=" and "--opt ".
TEST_F(Conv, BashCompletionCompletesValues) {
  if (!fs::exists(kBashCompletion)) GTEST_SKIP() << "needs bash-completion";
  const std::pair<const char*, const char*> cases[] = {
      {"en", "encode"},
      {"encode --fo", "--form="},
      {"encode --form=ut", "utf16 utf8"},
      {"encode --form ut", "utf16 utf8"},
      {"send --port=x --fr", "--frame-us="},
      {"font --format=", "ttf woff"},
      {"send --echo=o", "on off"},
      {"decode --re", "--readable"},
  };
  for (const auto& [line, expected] : cases) {
    EXPECT_EQ(Completed(line), expected) << line;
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
       "Usage: mamedot-conv encode [OPTION]... [IN]"},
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

// Every kind of file through the two rules: decode reads as the load button does (a file
// without a mark is the byte form, with a hint where it looks like UTF-8 text); check, as
// send, reads text by its mark or as well-formed UTF-8, else the byte form, and says which.
TEST_F(Conv, EveryKindOfFileByDecodeAndCheck) {
  const std::string kana = "\xB2\xC1\xBA\xDE";  // ｲﾁｺﾞ as device codes
  struct Case {
    const char* name;
    std::string file;
    std::string decoded;  // decode --readable's output, or empty where not looked at
    bool hint;            // decode: looks like UTF-8 text
    std::string check;    // check's last line after "mamedot-conv: "
    std::string warned;   // in check's standard error
  };
  const Case cases[] = {
      {"byte form", "10 ?\"" + kana + "\"\r\n", "10 ?\"ｲﾁｺﾞ\"\n", false,
       "fit to send: 1 line, 12 of 1024 bytes of program area, read as the byte form", ""},
      {"UTF-8 without a mark", "10 ?\"イチゴ\"\n", "", true,
       "fit to send: 1 line, 12 of 1024 bytes of program area, read as UTF-8 text",
       "has no byte-order mark and is well-formed UTF-8, so it was read as UTF-8 text; "
       "--input=bytes reads it as the byte form"},
      {"UTF-8 with a mark and kanji",
       "\xEF\xBB\xBF"
       "10 ?\"イチゴ円\"\n",
       "", false, "fit to send: 1 line, 12 of 1024 bytes of program area, read as UTF-8 text",
       "1 character the device cannot show was left out: 円"},
      {"UTF-16",
       std::string("\xFF\xFE"
                   "1\0 \0?\0\xB2\x01\n\0",
                   12),
       "", false, "fit to send: 1 line, 6 of 1024 bytes of program area, read as UTF-16", ""},
      {"UTF-16, odd length",
       std::string("\xFF\xFE"
                   "1\0 \0?\0\n\0\x01",
                   11),
       "", false, "fit to send: 1 line, 6 of 1024 bytes of program area, read as UTF-16",
       "the UTF-16 text ends in half a character"},
      {"byte form with a finding", "10 ?1\n" + kana + "\n", "", false,
       "1 problem in 2 lines, read as the byte form", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir_ / "in.txt", std::ios::binary) << c.file;
    const std::string in = Quoted(dir_ / "in.txt");
    ASSERT_EQ(Run(Cat("decode --readable ", in)), 0) << Err();
    if (!c.decoded.empty()) {
      EXPECT_EQ(Out(), c.decoded);
    }
    EXPECT_EQ(Err().find("looks like UTF-8 text") != std::string::npos, c.hint) << Err();
    Run(Cat("check ", in));
    const std::string out = Out();
    EXPECT_TRUE(out.ends_with("mamedot-conv: " + c.check + "\n")) << out;
    if (c.warned.empty()) {
      EXPECT_EQ(Err(), "");
    } else {
      EXPECT_NE(Err().find(c.warned), std::string::npos) << Err();
    }
  }
  // Nothing but a regular file is read, in any command; standard input reads a pipe.
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  for (const char* command : {"check", "decode", "encode", "send --port=x"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(Run(Cat(command, " ", Quoted(dir_ / "fifo"))), 1);
    EXPECT_EQ(Err(), Cat("mamedot-conv: cannot read '", (dir_ / "fifo").string(),
                         "': it is a pipe, not a file (a pipe is read from standard input)\n"));
  }
  EXPECT_EQ(Run("check < /dev/null"), 0) << Err();

  // A byte form that begins with the bytes of a mark will not load back as these codes.
  std::ofstream(dir_ / "marked.txt") << "\u01FF\u01FEA";
  ASSERT_EQ(Run(Cat("encode --form=bytes-lf -o ", Quoted(dir_ / "out.bin"), " ",
                    Quoted(dir_ / "marked.txt"))),
            0);
  EXPECT_NE(Err().find("begins with the bytes of the mark of UTF-16"), std::string::npos) << Err();
}
