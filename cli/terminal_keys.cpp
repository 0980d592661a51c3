/*
 * Turns raw terminal bytes into the codes to type on the device, carrying unfinished input from
 * one read to the next. Feed appends each read to pending_ and consumes it from the front: paste
 * content goes to paste_ until the end marker, escape sequences are measured and then looked up in
 * a table, and characters beyond ASCII gather in a run that is folded as one text. Whatever is
 * still incomplete stays in pending_, so reads must be fed in order to the same object.
 */
#include "terminal_keys.h"

#include <array>

#include "device/console_session.h"
#include "device/screen_model.h"

namespace mamedot::cli {

namespace {

namespace dev = mamedot::device;

constexpr char kEsc = 0x1B;
constexpr char kQuit = 0x1D;   // Ctrl+]
constexpr char kCtrlC = 0x03;  // stops a program, as ESC does on the device
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

// keys holds either device codes or the name of a function key, "F1" to "F12", which SequenceKeys
// turns into that key's text.
struct SequenceKey {
  std::string_view sequence;
  std::string_view keys;
};

// The sequences of xterm and its kin (and of the Linux console for F1 to F5).
constexpr std::array kSequences = {
    SequenceKey{"\x1b[A", "\x1e"},  SequenceKey{"\x1bOA", "\x1e"},  SequenceKey{"\x1b[B", "\x1f"},
    SequenceKey{"\x1bOB", "\x1f"},  SequenceKey{"\x1b[C", "\x1d"},  SequenceKey{"\x1bOC", "\x1d"},
    SequenceKey{"\x1b[D", "\x1c"},  SequenceKey{"\x1bOD", "\x1c"},  SequenceKey{"\x1b[H", "\x12"},
    SequenceKey{"\x1bOH", "\x12"},  SequenceKey{"\x1b[1~", "\x12"}, SequenceKey{"\x1b[7~", "\x12"},
    SequenceKey{"\x1b[F", "\x17"},  SequenceKey{"\x1bOF", "\x17"},  SequenceKey{"\x1b[4~", "\x17"},
    SequenceKey{"\x1b[8~", "\x17"}, SequenceKey{"\x1b[2~", "\x11"}, SequenceKey{"\x1b[3~", "\x7f"},
    SequenceKey{"\x1b[5~", "\x13"}, SequenceKey{"\x1b[6~", "\x14"}, SequenceKey{"\x1bOP", "F1"},
    SequenceKey{"\x1bOQ", "F2"},    SequenceKey{"\x1bOR", "F3"},    SequenceKey{"\x1bOS", "F4"},
    SequenceKey{"\x1b[11~", "F1"},  SequenceKey{"\x1b[12~", "F2"},  SequenceKey{"\x1b[13~", "F3"},
    SequenceKey{"\x1b[14~", "F4"},  SequenceKey{"\x1b[[A", "F1"},   SequenceKey{"\x1b[[B", "F2"},
    SequenceKey{"\x1b[[C", "F3"},   SequenceKey{"\x1b[[D", "F4"},   SequenceKey{"\x1b[[E", "F5"},
    SequenceKey{"\x1b[15~", "F5"},  SequenceKey{"\x1b[17~", "F6"},  SequenceKey{"\x1b[18~", "F7"},
    SequenceKey{"\x1b[19~", "F8"},  SequenceKey{"\x1b[20~", "F9"},  SequenceKey{"\x1b[21~", "F10"},
    SequenceKey{"\x1b[23~", "F11"}, SequenceKey{"\x1b[24~", "F12"},
};

// A stray continuation byte (0x80 to 0xBF) counts as one byte, so malformed input moves on instead
// of waiting for more.
std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

// For "\x1b[15~" the scan skips '1' and '5', stops at '~' (index 4) and gives 5; for "\x1b[15" it
// runs off the end and gives 0.
std::size_t TerminalKeys::SequenceLength(std::string_view s) {
  if (s.size() < 2) return 0;
  if (s[1] == 'O') return s.size() >= 3 ? 3 : 0;
  if (s[1] != '[') return 1;  // ESC, then an ordinary key
  // CSI: parameters and intermediates, then a final byte from '@' to '~'; "ESC [ [ X"
  // (the Linux console's F1 to F5) has one more.
  std::size_t i = 2;
  if (i < s.size() && s[i] == '[') return s.size() >= 4 ? 4 : 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) >= 0x20 &&
         static_cast<unsigned char>(s[i]) < 0x40)
    ++i;
  return i < s.size() ? i + 1 : 0;
}

std::string_view TerminalKeys::SequenceKeys(std::string_view sequence) {
  for (const SequenceKey& k : kSequences) {
    if (k.sequence != sequence) continue;
    // No device code in the table is 'F', so that letter is enough to tell a name: "F10" gives the
    // number 10.
    if (k.keys[0] == 'F') return dev::FunctionKeyText(std::stoi(std::string(k.keys.substr(1))));
    return k.keys;
  }
  // Feed has already taken the sequence off the input, so an unknown one types nothing, rather
  // than its bytes as text.
  return {};  // a key the device has not
}

// Adds to out rather than replacing it, since one Feed may fold several runs and pastes.
void TerminalKeys::Text(std::string_view utf8, Keys& out) {
  const dev::FoldedKeys folded = dev::KeysOfText(utf8);
  out.keys += folded.keys;
  out.leftOut += folded.leftOut;
  out.firstLeftOut += folded.firstLeftOut;
}

TerminalKeys::Keys TerminalKeys::Feed(std::string_view bytes) {
  Keys out;
  pending_.append(bytes);
  std::string_view s = pending_;
  std::string text;  // typed characters beyond ASCII, folded together
  auto flushText = [&] {
    if (!text.empty()) Text(text, out);
    text.clear();
  };
  while (!s.empty()) {
    if (pasting_) {
      const std::size_t end = s.find(kPasteEnd);
      if (end == std::string_view::npos) {
        // Keep what could be the start of the end marker for the next read.
        std::size_t keep = 0;
        // The longest match wins because k rises: a read ending in "\x1b[2" keeps 3 bytes, and at
        // most 5 are ever held back.
        for (std::size_t k = 1; k < kPasteEnd.size() && k <= s.size(); ++k)
          if (kPasteEnd.substr(0, k) == s.substr(s.size() - k)) keep = k;
        paste_.append(s.substr(0, s.size() - keep));
        s.remove_prefix(s.size() - keep);
        break;
      }
      paste_.append(s.substr(0, end));
      s.remove_prefix(end + kPasteEnd.size());
      pasting_ = false;
      // Folded only once the paste is whole, so a character split between two reads is joined
      // again first.
      Text(paste_, out);
      paste_.clear();
      continue;
    }
    const auto c = static_cast<unsigned char>(s[0]);
    if (c == kEsc) {
      if (s.size() == 1) {
        flushText();
        out.keys += dev::kCodeEsc;
        s.remove_prefix(1);
        break;
      }
      const std::size_t length = SequenceLength(s);
      if (length == 0) break;  // the rest comes with the next read
      const std::string_view sequence = s.substr(0, length);
      s.remove_prefix(length);
      // Characters typed before the sequence must go out before its keys, or the order of typing
      // would be lost.
      flushText();
      if (sequence == kPasteStart) {
        pasting_ = true;
      } else if (length == 1) {
        out.keys += dev::kCodeEsc;
      } else {
        out.keys += SequenceKeys(sequence);
      }
      continue;
    }
    if (c >= 0x80) {
      const std::size_t length = Utf8Length(c);
      if (s.size() < length) break;
      text.append(s.substr(0, length));
      s.remove_prefix(length);
      continue;
    }
    flushText();
    s.remove_prefix(1);
    // Tested on terminal bytes outside a paste; the same value as a device code in kSequences is
    // the right arrow and never reaches this test.
    if (c == kQuit) {
      out.quit = true;
      pending_.clear();
      return out;
    }
    if (c == '\r' || c == '\n')
      out.keys += '\n';
    else if (c == 0x7F || c == '\b')  // Backspace, as terminals send it
      out.keys += '\b';
    else if (c == kCtrlC)
      out.keys += dev::kCodeEsc;
    else
      out.keys += static_cast<char>(c);
  }
  flushText();
  // s is a view into pending_, which therefore stays unchanged until here; what s still covers is
  // kept. With "a" and two bytes of a three-byte character, 3 - 2 = 1 byte is erased.
  pending_.erase(0, pending_.size() - s.size());
  return out;
}

}  // namespace mamedot::cli
