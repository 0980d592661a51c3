// Byte strings that carry their encoding in their type.
//
// A Text<E> is just bytes; the label says how they are meant to be read. Making one from
// raw bytes is labelling (the explicit constructor); taking the same bytes as another
// encoding is Relabel<To>(), which never converts. Converting is always a named function
// of MDOTModule that returns the new label.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace mamedot {

enum class Encoding { UTF8, UTF16, ASCII };

template <Encoding E>
class Text {
 public:
  static constexpr Encoding encoding = E;

  Text() = default;
  explicit Text(std::string bytes) : bytes_(std::move(bytes)) {}
  explicit Text(std::string_view bytes) : bytes_(bytes) {}
  explicit Text(const char* bytes) : bytes_(bytes) {}

  const std::string& bytes() const& { return bytes_; }
  std::string&& bytes() && { return std::move(bytes_); }
  std::string_view view() const { return bytes_; }
  // For a converter that rewrites the bytes in place, reusing their capacity; whatever it
  // writes keeps this label.
  std::string& buffer() & { return bytes_; }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }

  friend bool operator==(const Text&, const Text&) = default;

 private:
  std::string bytes_;
};

using Utf8Text = Text<Encoding::UTF8>;
using Utf16Text = Text<Encoding::UTF16>;  // little-endian code units, as the display form
using AsciiText = Text<Encoding::ASCII>;  // one byte per device code, 0x80-0xFF included

// Takes the same bytes as another encoding, without converting them.
template <Encoding To, Encoding From>
Text<To> Relabel(Text<From> text) {
  return Text<To>(std::move(text).bytes());
}

}  // namespace mamedot
