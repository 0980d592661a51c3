/*
 * Joins separate font tables into one sfnt file and computes its checksums and search fields.
 * AssembleSfnt sorts the tables, writes the directory in one pass and the table data in a second,
 * then patches head once the sum of the whole file is known. Both passes must visit the tables in
 * the same order with the same padding, or the recorded offsets would miss their data.
 */
#include "fonts/sfnt_writer.h"

#include <algorithm>

namespace mamedot::fonts {

std::uint32_t TableChecksum(std::string_view data) {
  const auto* b = reinterpret_cast<const unsigned char*>(data.data());
  const std::size_t whole = data.size() / 4;
  std::uint32_t sum = 0;
  for (std::size_t w = 0; w < whole; ++w, b += 4) {
    sum += (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
           b[3];
  }
  std::uint32_t last = 0;  // the bytes after the whole words, padded with zeros
  // Five bytes leave one over, which becomes the top byte of the last word; with none left over
  // this adds 0.
  for (std::size_t i = 4 * whole; i < 4 * whole + 4; ++i) {
    last = (last << 8) | (i < data.size() ? static_cast<unsigned char>(data[i]) : 0u);
  }
  return sum + last;
}

// Finds the largest power of two not above n. For 10 entries of 16 bytes that is 8, giving 128, 3
// and 160 - 128 = 32.
SearchFields BinarySearchFields(unsigned n, unsigned entrySize) {
  unsigned power = 1, log = 0;
  while (power * 2 <= n) {
    power *= 2;
    ++log;
  }
  return {power * entrySize, log, n * entrySize - power * entrySize};
}

std::string AssembleSfnt(std::vector<SfntTable> tables) {
  // Tags compare by byte value, so capitals come first: "OS/2" goes before "cmap".
  std::sort(tables.begin(), tables.end(),
            [](const SfntTable& a, const SfntTable& b) { return a.tag < b.tag; });
  const auto n = static_cast<unsigned>(tables.size());
  const SearchFields search = BinarySearchFields(n, 16);

  std::size_t fileSize = 12 + 16 * tables.size();
  // Rounds each length up to a multiple of four: 5 becomes 8, 8 stays 8.
  for (const SfntTable& t : tables) fileSize += (t.data.size() + 3) & ~std::size_t{3};
  ByteWriter out;
  out.Reserve(fileSize);
  out.U32(0x00010000);  // TrueType outlines
  out.U16(n);
  out.U16(search.searchRange);
  out.U16(search.entrySelector);
  out.U16(search.rangeShift);
  std::size_t offset = 12 + 16 * tables.size();
  std::size_t headOffset = 0;
  bool hasHead = false;
  // Every part starts on a four-byte boundary and is padded with zeros, so the file's
  // checksum is the sum of the directory's and the tables'.
  std::uint32_t fileChecksum = 0;
  for (SfntTable& t : tables) {
    if (t.tag == "head" && t.data.size() >= 12) {
      // The adjustment is left 0 for the table's own checksum.
      std::fill_n(t.data.begin() + 8, 4, '\0');
      headOffset = offset;
      hasHead = true;
    }
    const std::uint32_t checksum = TableChecksum(t.data);
    fileChecksum += checksum;
    out.Tag(t.tag);
    out.U32(checksum);
    out.U32(static_cast<std::uint32_t>(offset));
    // The record holds the unpadded length, while offset moves on by the padded one.
    out.U32(static_cast<std::uint32_t>(t.data.size()));
    offset += (t.data.size() + 3) & ~std::size_t{3};
  }
  for (const SfntTable& t : tables) {
    out.Bytes(t.data);
    out.PadTo4();
  }
  std::string& font = out.bytes();
  if (!hasHead) return std::move(font);
  fileChecksum += TableChecksum(std::string_view(font).substr(0, 12 + 16 * tables.size()));
  // Unsigned arithmetic wraps modulo 2^32. The field was summed as 0 and lies on a word boundary,
  // so storing the difference there raises the file's sum by exactly that amount.
  const std::uint32_t adjustment = 0xB1B0AFBAu - fileChecksum;
  for (int k = 0; k < 4; ++k) {
    font[headOffset + 8 + static_cast<std::size_t>(k)] =
        static_cast<char>((adjustment >> (24 - 8 * k)) & 0xFF);
  }
  return std::move(font);
}

}  // namespace mamedot::fonts
