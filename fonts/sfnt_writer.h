// Big-endian byte writing and the assembly of an sfnt (TrueType) file from its tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mamedot::fonts {

// Appends big-endian numbers to a byte string, as every font table stores them.
class ByteWriter {
 public:
  void U8(unsigned v) { bytes_.push_back(static_cast<char>(v & 0xFF)); }
  void U16(unsigned v) {
    U8(v >> 8);
    U8(v);
  }
  void I16(int v) { U16(static_cast<unsigned>(v) & 0xFFFF); }
  void U32(std::uint32_t v) {
    U16(v >> 16);
    U16(v & 0xFFFF);
  }
  void I64(std::int64_t v) {
    U32(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32));
    U32(static_cast<std::uint32_t>(v));
  }
  void Tag(std::string_view fourLetters) { bytes_.append(fourLetters.substr(0, 4)); }
  void Bytes(std::string_view b) { bytes_.append(b); }
  void PadTo4() {
    while (bytes_.size() % 4 != 0) U8(0);
  }
  void Reserve(std::size_t n) { bytes_.reserve(n); }
  std::size_t size() const { return bytes_.size(); }
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// Big-endian reads, for taking finished fonts apart again.
inline std::uint32_t ReadU16(std::string_view b, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 8) |
         static_cast<unsigned char>(b[at + 1]);
}
inline std::uint32_t ReadU32(std::string_view b, std::size_t at) {
  return (ReadU16(b, at) << 16) | ReadU16(b, at + 2);
}

// The sum of the data as big-endian 32-bit words, the last one padded with zeros.
std::uint32_t TableChecksum(std::string_view data);

struct SfntTable {
  std::string tag;  // four letters
  std::string data;
};

// The font file: offset table, table records sorted by tag, the tables on four-byte
// boundaries, each record with its checksum, and head.checkSumAdjustment set so that the
// whole file sums to 0xB1B0AFBA (when there is a head table).
std::string AssembleSfnt(std::vector<SfntTable> tables);

// The three binary-search fields of a table of n entries of entrySize bytes:
// searchRange, entrySelector, rangeShift.
struct SearchFields {
  unsigned searchRange, entrySelector, rangeShift;
};
SearchFields BinarySearchFields(unsigned n, unsigned entrySize);

}  // namespace mamedot::fonts
