// WOFF 1.0: the sfnt tables, each zlib-compressed where that saves bytes.
#include "fonts/woff.h"

#include <zlib.h>

#include <vector>

#include "fonts/sfnt_writer.h"

namespace mamedot::fonts {
namespace {

struct TableRecord {
  std::string_view tag;
  std::uint32_t checksum;
  std::string_view data;
};

// The table records of an sfnt file, or none if the directory or a table lies outside it.
std::vector<TableRecord> ReadTableDirectory(std::string_view ttf) {
  if (ttf.size() < 12) return {};
  const std::uint32_t n = ReadU16(ttf, 4);
  if (n == 0 || ttf.size() < 12 + 16 * static_cast<std::size_t>(n)) return {};
  std::vector<TableRecord> records;
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::size_t at = 12 + 16 * static_cast<std::size_t>(i);
    const std::uint32_t offset = ReadU32(ttf, at + 8);
    const std::uint32_t length = ReadU32(ttf, at + 12);
    if (offset > ttf.size() || length > ttf.size() - offset) return {};
    records.push_back({ttf.substr(at, 4), ReadU32(ttf, at + 4), ttf.substr(offset, length)});
  }
  return records;
}

std::string Compress(std::string_view data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return std::string(data);
  }
  out.resize(size);
  return out;
}

}  // namespace

std::string TrueTypeToWoff(std::string_view ttf) {
  const std::vector<TableRecord> records = ReadTableDirectory(ttf);
  if (records.empty()) return {};
  const auto n = static_cast<std::uint32_t>(records.size());

  std::vector<std::string> stored;
  std::uint32_t totalSfntSize = 12 + 16 * n;
  for (const TableRecord& r : records) {
    std::string packed = Compress(r.data);
    // A table is kept as it is unless compressing makes it smaller.
    stored.push_back(packed.size() < r.data.size() ? std::move(packed) : std::string(r.data));
    totalSfntSize += (static_cast<std::uint32_t>(r.data.size()) + 3) & ~3u;
  }

  ByteWriter body;
  std::vector<std::uint32_t> offsets;
  const std::uint32_t dataStart = 44 + 20 * n;
  for (const std::string& s : stored) {
    offsets.push_back(dataStart + static_cast<std::uint32_t>(body.size()));
    body.Bytes(s);
    body.PadTo4();
  }

  ByteWriter w;
  w.Tag("wOFF");
  w.U32(ReadU32(ttf, 0));  // flavor: the sfnt version
  w.U32(dataStart + static_cast<std::uint32_t>(body.size()));
  w.U16(n);
  w.U16(0);
  w.U32(totalSfntSize);
  // The version of the font data, as head.fontRevision gives it.
  std::uint32_t revision = 0;
  for (const TableRecord& r : records) {
    if (r.tag == "head" && r.data.size() >= 8) revision = ReadU32(r.data, 4);
  }
  w.U16(revision >> 16);
  w.U16(revision & 0xFFFF);
  for (int i = 0; i < 5; ++i) w.U32(0);  // no metadata, no private data
  for (std::uint32_t i = 0; i < n; ++i) {
    w.Bytes(records[i].tag);
    w.U32(offsets[i]);
    w.U32(static_cast<std::uint32_t>(stored[i].size()));
    w.U32(static_cast<std::uint32_t>(records[i].data.size()));
    w.U32(records[i].checksum);
  }
  w.Bytes(body.bytes());
  return std::move(w.bytes());
}

}  // namespace mamedot::fonts
