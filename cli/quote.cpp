#include "quote.h"

#include <cstdint>

namespace mamedot::cli {
namespace {

// The length of the UTF-8 character at the start of s that may stand as it is (printable:
// no C0 or C1 control, no DEL), or 0.
std::size_t PrintableCharAt(std::string_view s) {
  const auto b = static_cast<unsigned char>(s[0]);
  if (b >= 0x20 && b < 0x7F) return 1;
  std::size_t length = 0;
  std::uint32_t cp = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
    cp = b & 0x1Fu;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    cp = b & 0x0Fu;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    cp = b & 0x07u;
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3Fu);
  }
  const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  if (overlong || surrogate || cp > 0x10FFFF || cp < 0xA0) return 0;  // < 0xA0: C1 controls
  return length;
}

// One byte as the shell's $'...' writes it.
std::string Escaped(unsigned char b) {
  switch (b) {
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\v': return "\\v";
    default: break;
  }
  return {'\\', static_cast<char>('0' + (b >> 6)), static_cast<char>('0' + ((b >> 3) & 7)),
          static_cast<char>('0' + (b & 7))};
}

}  // namespace

std::string Quoted(std::string_view name) {
  std::string out = "'";
  bool open = true;  // inside '...'
  while (!name.empty()) {
    const std::size_t length = PrintableCharAt(name);
    if (length == 0) {
      if (out == "'")
        out.clear();  // nothing quoted yet: no empty '' in front
      else if (open)
        out += "'";
      out += "$'";
      // A run of such bytes shares one $'...'.
      while (!name.empty() && PrintableCharAt(name) == 0) {
        out += Escaped(static_cast<unsigned char>(name[0]));
        name.remove_prefix(1);
      }
      out += "'";
      open = false;
      continue;
    }
    if (!open) out += "'";
    open = true;
    if (name[0] == '\'') {
      out += "'\\''";
    } else {
      out.append(name.substr(0, length));
    }
    name.remove_prefix(length);
  }
  if (open) out += "'";
  return out;
}

}  // namespace mamedot::cli
