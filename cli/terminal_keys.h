// What a terminal sends for the keys people press, as the device's keyboard would send
// them: Enter as LF, Backspace, Delete, the arrows, Home, End, Page Up and Down, Insert,
// ESC, the function keys as the device's own function-key texts; typed UTF-8 (an input
// method's kana, full-width letters) and bracketed pastes folded as `encode` folds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mamedot::cli {

class TerminalKeys {
 public:
  // What the bytes read so far amount to.
  struct Keys {
    std::string keys;           // device codes to type
    bool quit = false;          // Ctrl+]: everything after it is left unread
    std::uint64_t leftOut = 0;  // typed or pasted characters the device cannot show
    std::u32string firstLeftOut;
  };

  // Feeds bytes from the terminal. An escape sequence or a UTF-8 character cut at the end
  // of the bytes waits for the rest, except a lone ESC at the end, which is the ESC key
  // (terminals send a sequence in one write).
  Keys Feed(std::string_view bytes);

 private:
  void Text(std::string_view utf8, Keys& out);
  // Length of the escape sequence at the start of s (s[0] is ESC), 0 while cut short.
  static std::size_t SequenceLength(std::string_view s);
  static std::string_view SequenceKeys(std::string_view sequence);

  std::string pending_;  // a sequence or a character cut short
  bool pasting_ = false;
  std::string paste_;
};

}  // namespace mamedot::cli
