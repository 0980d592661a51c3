// The device code tables: which character stands for each of the 256 device codes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace MDOTModule {

// The display form writes device code N as the character U+0100 + N, which the display
// font draws as the device's glyph N.
inline constexpr char32_t kDisplayFormBase = 0x100;
constexpr char32_t DisplayCharOf(std::uint8_t code) { return kDisplayFormBase + code; }

// Entry N: the plain-text character of device code N (ASCII, "¥", JIS X 0201 katakana),
// or empty. Filled by MakeKanaTable; read only afterwards.
extern std::array<std::string, 256> gIJKana;
// Entry N: U+0100 + N, the display-form character of device code N.
extern std::array<std::string, 256> gMDOTU8;

// Fills both tables, and the per-character index built from them and the folding list.
// Running it again rebuilds the same content.
void MakeKanaTable();

// The device code of one character (one code point as UTF-8): the first entry of
// gIJKana equal to it, else the first of gMDOTU8, else none. Exact comparison; no folding.
// Constant time: it reads the index that MakeKanaTable builds.
std::optional<std::uint8_t> LookupChar(std::string_view utf8Character);

// What the encoder writes for one character after folding: zero, one or two device
// codes (a voiced kana folds to its base letter and a sound mark).
struct DeviceCodes {
  std::uint8_t count = 0;
  std::array<std::uint8_t, 2> code{};
  friend bool operator==(const DeviceCodes&, const DeviceCodes&) = default;
};
DeviceCodes DeviceCodesOf(char32_t codePoint);

namespace detail {
// The encoder's index, one entry per code point of the BMP (nothing above it has a device
// code): the display-form bytes the character becomes after folding (N 0x01, or
// N 0x01 M 0x01), little-endian in a word, and how many of them there are (0, 2 or 4).
// Line ends have the length kLineEnd: whether an LF ends a line depends on the byte before
// it, so the encoder treats them apart. Built by MakeKanaTable.
inline constexpr std::uint8_t kLineEnd = 0xFF;
// The device codes of the three-byte characters E3 80 xx to E3 83 xx (U+3000 to U+30FF)
// and EF BC xx to EF BF xx (U+FF00 to U+FFFF), from the index: the first code, the second
// (for a kana with a sound mark) and how many, 0 to 2, in four tables of 128 characters
// each, by the third byte and the low bit of the second; for the paths that take windows
// of kana whole. Usable only where every such character has at most two codes and ASCII
// is its own code.
struct KanaTables {
  using Table = std::array<std::array<std::uint8_t, 128>, 4>;
  alignas(64) Table first{};
  alignas(64) Table second{};
  alignas(64) Table count{};
  // The same, one word an entry, for the paths that look kana up one at a time: the codes
  // (first low, second above it) and, at bit 16, a bit for each code there is.
  alignas(64) std::array<std::uint32_t, 4 * 128> entries{};
  bool usable = false;
  friend bool operator==(const KanaTables&, const KanaTables&) = default;
};
struct EncodeIndex {
  std::array<std::uint32_t, 0x10000> units{};
  std::array<std::uint8_t, 0x10000> length{};
  KanaTables kana;  // built with the rest
  bool built = false;
  friend bool operator==(const EncodeIndex&, const EncodeIndex&) = default;
};
extern EncodeIndex gEncodeIndex;
}  // namespace detail

}  // namespace MDOTModule
