#include "fonts/sfnt_writer.h"

#include <algorithm>

namespace mamedot::fonts {

std::uint32_t TableChecksum(std::string_view data) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < data.size(); i += 4) {
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      word = (word << 8) | (i + k < data.size() ? static_cast<unsigned char>(data[i + k]) : 0u);
    }
    sum += word;
  }
  return sum;
}

SearchFields BinarySearchFields(unsigned n, unsigned entrySize) {
  unsigned power = 1, log = 0;
  while (power * 2 <= n) { power *= 2; ++log; }
  return {power * entrySize, log, n * entrySize - power * entrySize};
}

std::string AssembleSfnt(std::vector<SfntTable> tables) {
  std::sort(tables.begin(), tables.end(),
            [](const SfntTable& a, const SfntTable& b) { return a.tag < b.tag; });
  const auto n = static_cast<unsigned>(tables.size());
  const SearchFields search = BinarySearchFields(n, 16);

  ByteWriter out;
  out.U32(0x00010000);  // TrueType outlines
  out.U16(n);
  out.U16(search.searchRange);
  out.U16(search.entrySelector);
  out.U16(search.rangeShift);
  std::size_t offset = 12 + 16 * tables.size();
  std::size_t headOffset = 0;
  bool hasHead = false;
  for (SfntTable& t : tables) {
    if (t.tag == "head") {
      // The adjustment is left 0 for the table's own checksum.
      std::fill_n(t.data.begin() + 8, 4, '\0');
      headOffset = offset;
      hasHead = t.data.size() >= 12;
    }
    out.Tag(t.tag);
    out.U32(TableChecksum(t.data));
    out.U32(static_cast<std::uint32_t>(offset));
    out.U32(static_cast<std::uint32_t>(t.data.size()));
    offset += (t.data.size() + 3) & ~std::size_t{3};
  }
  for (const SfntTable& t : tables) {
    out.Bytes(t.data);
    out.PadTo4();
  }
  std::string& font = out.bytes();
  if (!hasHead) return std::move(font);
  const std::uint32_t adjustment = 0xB1B0AFBAu - TableChecksum(font);
  for (int k = 0; k < 4; ++k) {
    font[headOffset + 8 + static_cast<std::size_t>(k)] =
        static_cast<char>((adjustment >> (24 - 8 * k)) & 0xFF);
  }
  return std::move(font);
}

}  // namespace mamedot::fonts
