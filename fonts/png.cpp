/*
 * Packs RGBA pixels into a PNG held in a byte string. The pixel count is checked first, then the
 * rows are copied into one block, deflated and wrapped in IHDR, IDAT and IEND chunks. Chunks go
 * through AppendChunk, which uses AppendU32 for the big-endian length and CRC.
 */
#include "fonts/png.h"

#include <zlib.h>

#include <stdexcept>

namespace mamedot::fonts {
namespace {

void AppendU32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// Length, type, data and the CRC over type and data.
void AppendChunk(std::string& png, const char (&type)[5], const std::string& data) {
  AppendU32(png, static_cast<std::uint32_t>(data.size()));
  // The array's fifth element is the literal's terminating zero, which must stay out of the chunk.
  const std::string typed = std::string(type, 4) + data;
  png += typed;
  const auto* bytes = reinterpret_cast<const Bytef*>(typed.data());
  AppendU32(png, static_cast<std::uint32_t>(crc32(0L, bytes, static_cast<uInt>(typed.size()))));
}

}  // namespace

std::string EncodePngRgba(int width, int height, const std::vector<std::uint8_t>& rgba) {
  const std::size_t rowBytes = 4 * static_cast<std::size_t>(width);
  if (width <= 0 || height <= 0 || rgba.size() != rowBytes * static_cast<std::size_t>(height))
    throw std::invalid_argument("EncodePngRgba: pixel count does not match the size");

  // Each row starts with its filter type, 0 (none).
  std::string raw;
  // A 2 by 3 image has 8 pixel bytes per row, so raw takes (8 + 1) * 3 = 27 bytes.
  raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw += '\0';
    const auto* row = rgba.data() + rowBytes * static_cast<std::size_t>(y);
    raw.append(reinterpret_cast<const char*>(row), rowBytes);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("EncodePngRgba: zlib failed");
  // compress2 has replaced the worst-case bound in packedSize with the length it wrote; the unused
  // tail must not reach IDAT.
  packed.resize(packedSize);

  std::string header;
  AppendU32(header, static_cast<std::uint32_t>(width));
  AppendU32(header, static_cast<std::uint32_t>(height));
  header += "\x08\x06";            // 8 bits per sample, RGBA
  // Built by count, since appending a literal of zeros would stop at the first one.
  header += std::string(3, '\0');  // deflate, adaptive filtering, no interlace

  std::string png = "\x89PNG\r\n\x1A\n";
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", std::string());
  return png;
}

}  // namespace mamedot::fonts
