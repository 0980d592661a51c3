// What the console makes of the bytes a terminal sends for keys, typing and pastes.
#include <gtest/gtest.h>

#include <string>

#include "cli/terminal_keys.h"

namespace mamedot::cli {
namespace {

// Feeds raw terminal bytes to a TerminalKeys and compares the key codes that come back. The table
// gives each input whole to a new object, while the later tests split input across reads of one
// object, or check the quit flag and the record of omitted characters.
struct Case {
  const char* name;
  std::string bytes;
  std::string keys;
};

TEST(TerminalKeys, SendsWhatTheDeviceKeyboardSends) {
  const Case cases[] = {
      {"Enter as LF", "A\r", "A\n"},
      {"Backspace either way", "\x7f\b", "\b\b"},
      {"Delete", "\x1b[3~", "\x7f"},
      {"arrows, both cursor modes", "\x1b[A\x1b[B\x1bOC\x1bOD", "\x1e\x1f\x1d\x1c"},
      {"Home, End, Page Up and Down, Insert", "\x1b[H\x1b[4~\x1b[5~\x1b[6~\x1b[2~",
       "\x12\x17\x13\x14\x11"},
      {"F1 clears the screen", "\x1bOP", "\x13\x0c"},
      {"F5 runs", "\x1b[15~", "\x18RUN\n"},
      {"a lone ESC", "\x1b", "\x1b"},
      {"Ctrl+C stops as ESC does", "\x03", "\x1b"},
      {"keys the device has not", "\x1b[1;5A\x1b[25~", ""},
      {"hiragana fold", "が", "\xb6\xde"},
      {"full-width letters fold", "ＡＢ", "AB"},
      {"what cannot be shown is left out", "漢A", "A"},
      {"a paste folds and keeps its lines", "\x1b[200~10 ?\"ア\"\r\n20 END\x1b[201~",
       "10 ?\"\xb1\"\n20 END"},
  };
  for (const Case& c : cases) {
    // A new object per case, so no unfinished sequence or open paste carries into the next row.
    TerminalKeys terminal;
    EXPECT_EQ(terminal.Feed(c.bytes).keys, c.keys) << c.name;
  }
}

TEST(TerminalKeys, WaitsForWhatReadsCutShort) {
  TerminalKeys terminal;
  EXPECT_EQ(terminal.Feed("\x1b[").keys, "");
  EXPECT_EQ(terminal.Feed("D\xe3\x81").keys, "\x1c");
  // 82 completes E3 81 as あ, which folds to B1; ab is held until the paste's end marker is whole.
  EXPECT_EQ(terminal.Feed("\x82\x1b[200~ab\x1b[2").keys, "\xb1");
  EXPECT_EQ(terminal.Feed("01~").keys, "ab");
}

TEST(TerminalKeys, CtrlBracketQuitsAndCountsWhatWasLeftOut) {
  TerminalKeys terminal;
  // Split because \x1dB would be one hex escape. B follows the quit key and is not returned.
  const TerminalKeys::Keys keys = terminal.Feed(
      "A漢字\x1d"
      "B");
  EXPECT_EQ(keys.keys, "A");
  EXPECT_TRUE(keys.quit);
  EXPECT_EQ(keys.leftOut, 2u);
  EXPECT_EQ(keys.firstLeftOut, U"漢字");
}

}  // namespace
}  // namespace mamedot::cli
