// mamedot-conv where scripts take it: -o onto a descriptor, a pipe or a FIFO, the limits a
// shell sets (ulimit -v, ulimit -f, through setrlimit in the child shell), outputs that
// cannot be written, names no message may split. Every case as a user's shell line, run
// by bash in a folder of its own; what the folder holds afterwards is part of the result,
// so that nothing may stay behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conv_fixture.h"

namespace {

using namespace mamedot::robust;

struct Edge {
  const char* name;
  const char* script;  // bash; "$C" is mamedot-conv
  int status;
  std::string err;  // standard error exactly; "~a|b": holds each key word, one line a message
  std::vector<std::string> files;                               // the folder afterwards, besides
                                                                // the inputs
  std::vector<std::pair<const char*, std::string>> holds = {};  // files and their bytes
};

const std::string kLeftOut =
    "mamedot-conv: 1 character the device cannot show was left out: \xE6\xBC\xA2\n";

const Edge kEdges[] = {
    // -o onto what is not a regular file: written through, position and append mode kept.
    {"append through /dev/stdout",
     "echo first > log; \"$C\" encode --form bytes-lf -o /dev/stdout in.txt >> log",
     0,
     "",
     {"log"},
     {{"log", "first\nABC\n"}}},
    {"a pipe through /dev/stdout",
     "set -o pipefail; \"$C\" encode --form bytes-lf -o /dev/stdout in.txt | cat > piped",
     0,
     "",
     {"piped"},
     {{"piped", "ABC\n"}}},
    {"a pipe through /dev/fd/1",
     "\"$C\" encode --form bytes-lf -o /dev/fd/1 in.txt | cat > piped",
     0,
     "",
     {"piped"},
     {{"piped", "ABC\n"}}},
    {"output and warning in one appended file",
     "echo first > both; \"$C\" encode --form bytes-lf -o /dev/stdout kanji.txt >> both 2>&1",
     0,
     "",
     {"both"},
     {{"both", "first\nA" + kLeftOut}}},
    {"a deleted file through its descriptor",
     "exec 5> gone; rm gone; \"$C\" encode -o /dev/fd/5 in.txt",
     0,
     "",
     {}},
    {"a descriptor that is not open",
     "\"$C\" encode -o /dev/fd/9 in.txt",
     1,
     "mamedot-conv: cannot write '/dev/fd/9': Bad file descriptor\n",
     {}},
    {"a FIFO by its name",
     "mkfifo fifo; cat fifo > got & \"$C\" encode --form bytes-lf -o fifo in.txt; wait",
     0,
     "",
     {"fifo", "got"},
     {{"got", "ABC\n"}}},
    // Memory that cannot be had: a message and exit status 1, nothing left.
    {"a memory limit and a large file",
     "truncate -s 1G sparse; ulimit -v 200000; \"$C\" decode -o out sparse; s=$?; rm sparse; "
     "exit $s",
     1,
     "mamedot-conv: not enough memory for decode of 'sparse'\n",
     {}},
    {"a memory limit and an endless input",
     "ulimit -v 200000; \"$C\" decode < /dev/zero",
     1,
     "mamedot-conv: not enough memory for decode of standard input\n",
     {}},
    // The file size limit: a failed write with its reason, no temporary left.
    {"a file size limit",
     "ulimit -f 64; \"$C\" encode -o out big.txt",
     1,
     "mamedot-conv: cannot write 'out': File too large\n",
     {}},
    {"a file size limit and a named temporary",
     "ulimit -f 64; MAMEDOT_NAMED_TEMPORARY=1 \"$C\" encode -o out big.txt",
     1,
     "mamedot-conv: cannot write 'out': File too large\n",
     {}},
    // Every subcommand's output that cannot be written.
    {"check into a full disk",
     "\"$C\" check prog.bas > /dev/full",
     1,
     "mamedot-conv: cannot write standard output: No space left on device\n",
     {}},
    {"check's findings into a full disk",
     "\"$C\" check kanji.txt > /dev/full",
     1,
     "~cannot write standard output: No space left on device",
     {}},
    {"encode into a full disk",
     "\"$C\" encode in.txt > /dev/full",
     1,
     "mamedot-conv: cannot write standard output: No space left on device\n",
     {}},
    {"decode into a full disk",
     "\"$C\" decode in.txt > /dev/full",
     1,
     "~cannot write standard output: No space left on device",
     {}},
    {"font into a full disk",
     "\"$C\" font -o /dev/full",
     1,
     "mamedot-conv: cannot write '/dev/full': No space left on device\n",
     {}},
    // Names no message may split or pass on raw.
    {"a newline in a name",
     "\"$C\" encode \"$(printf 'a\\nb')\"",
     1,
     "mamedot-conv: cannot read 'a'$'\\n''b': No such file or directory\n",
     {}},
    {"bytes that are not UTF-8",
     "\"$C\" encode \"$(printf 'a\\377\\001b')\"",
     1,
     "mamedot-conv: cannot read 'a'$'\\377\\001''b': No such file or directory\n",
     {}},
    {"a quote and kana in a name",
     "\"$C\" encode \"it's \xE3\x81\x8B\"",
     1,
     "mamedot-conv: cannot read 'it'\\''s \xE3\x81\x8B': No such file or directory\n",
     {}},
    {"a newline in a value",
     "\"$C\" encode --form \"$(printf 'x\\ny')\"",
     2,
     "mamedot-conv: unknown form 'x'$'\\n''y'\n"
     "Try 'mamedot-conv encode --help' for more information.\n",
     {}},
};

class Edges : public ConvFaults {};

TEST_F(Edges, EachCaseAsAShellLine) {
  const std::vector<std::string> inputs = {"in.txt", "kanji.txt", "big.txt", "prog.bas",
                                           "target.TXT"};
  for (const Edge& edge : kEdges) {
    SCOPED_TRACE(edge.name);
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer's shadow memory alone is far beyond any such limit.
    if (std::string_view(edge.script).find("ulimit -v") != std::string_view::npos) continue;
#endif
    const fs::path dir = dir_ / "case";
    fs::remove_all(dir);
    fs::create_directories(dir);
    WriteAll(dir / "in.txt", "ABC\n");
    WriteAll(dir / "kanji.txt", "A\xE6\xBC\xA2");
    WriteAll(dir / "big.txt", MixedMiB());
    WriteAll(dir / "prog.bas", "10 PRINT 1\n");
    WriteAll(dir / "target.TXT", kOld);
    WriteAll(dir_ / "script", edge.script);
    const std::string command = "cd '" + dir.string() + "' && C='" + MAMEDOT_CONV + "' bash '" +
                                (dir_ / "script").string() + "' 2>'" + (dir_ / "stderr").string() +
                                "'";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, edge.status);
    const std::string err = ReadAll(dir_ / "stderr");
    if (edge.err.starts_with("~")) {
      EXPECT_NE(err.find(edge.err.substr(1)), std::string::npos) << err;
    } else {
      EXPECT_EQ(err, edge.err);
    }
    for (std::size_t at = 0; at < err.size(); at = err.find('\n', at) + 1) {
      EXPECT_TRUE(err.compare(at, 14, "mamedot-conv: ") == 0 || err.compare(at, 4, "Try ") == 0)
          << err;
    }
    EXPECT_EQ(OtherFiles(dir, inputs), edge.files);
    EXPECT_EQ(ReadAll(dir / "target.TXT"), kOld);
    for (const auto& [file, bytes] : edge.holds) EXPECT_EQ(ReadAll(dir / file), bytes) << file;
  }
}

}  // namespace
