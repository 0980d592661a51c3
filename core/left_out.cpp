/*
 * Finds what a text loses on its way to the device: characters without a device code, and
 * malformed bytes. Each search leaps with SkipShowable to the next possible loss, reads one step
 * there and moves past it. The variants taking Dropped use the encoder's own count to shorten or
 * avoid that search, and AddLosses joins the results of pieces, which must come in text order.
 */
#include "left_out.h"

#include <algorithm>

#include "code_tables.h"
#include "cpu_features.h"
#include "kernels/kernels.h"
#include "utf8.h"

namespace MDOTModule {

const unsigned char* SkipShowable(const unsigned char* p, const unsigned char* end) {
  // p must not lie past end, since the distance becomes unsigned.
  const auto isa = mamedot::cpu::ForBytes(static_cast<std::size_t>(end - p));
  return mamedot::kernels::KernelsOf(isa).skipShowable(p, end);
}

LeftOut FindLeftOut(std::string_view text, std::size_t maxListed) {
  LeftOut result;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  if (text.starts_with("\xEF\xBB\xBF")) p += 3;
  // Every ASCII character is a device code or a line end.
  while ((p = SkipShowable(p, end)) < end) {
    const mamedot::utf8::Step step = mamedot::utf8::Read(p, end);
    p += step.length;
    if (step.valid && DeviceCodesOf(step.codePoint).count > 0) continue;
    ++result.count;
    if (result.first.size() < maxListed) {
      result.first.push_back(step.valid ? step.codePoint : U'\uFFFD');
    }
  }
  return result;
}

LeftOut LeftOutOfDropped(std::string_view text, const Dropped& dropped, std::size_t maxListed) {
  if (dropped.malformed) return FindLeftOut(text, maxListed);
  LeftOut result;
  if (dropped.characters == 0) return result;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  result.count = dropped.characters;
  // The encoder drops a mark at the start too; a loss it is not.
  if (text.starts_with("\xEF\xBB\xBF")) {
    p += 3;
    // The mark is among the dropped characters just when it has no device code: a mark and one
    // unshowable character arrive as 2 and leave 1.
    if (DeviceCodesOf(0xFEFF).count == 0) --result.count;
  }
  while (result.first.size() < std::min<std::uint64_t>(maxListed, result.count) &&
         (p = SkipShowable(p, end)) < end) {
    const mamedot::utf8::Step step = mamedot::utf8::Read(p, end);
    // No validity test is needed: malformed text went to the full search above, so each stop here
    // is a left-out character.
    result.first.push_back(step.codePoint);
    p += step.length;
  }
  return result;
}

Losses FindLosses(std::string_view text, std::size_t maxListed) {
  return FindLosses(text, 0, text.size(), maxListed);
}

Losses FindLosses(std::string_view text, std::size_t from, std::size_t to, std::size_t maxListed) {
  Losses result;
  const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
  // Reading stops at the piece's end, so a cut inside a character would turn it into malformed
  // bytes.
  const auto* const end = begin + to;
  const auto* p = begin + from;
  if (from == 0 && text.starts_with("\xEF\xBB\xBF")) p += 3;
  while ((p = SkipShowable(p, end)) < end) {
    const mamedot::utf8::Step step = mamedot::utf8::Read(p, end);
    if (!step.valid) {
      if (result.malformedBytes == 0) result.firstMalformed = static_cast<std::uint64_t>(p - begin);
      // Bytes count here, not sequences: E3 81 followed by an A adds 2.
      result.malformedBytes += step.length;
    } else if (DeviceCodesOf(step.codePoint).count == 0) {
      ++result.leftOut.count;
      if (result.leftOut.first.size() < maxListed) result.leftOut.first.push_back(step.codePoint);
    }
    p += step.length;
  }
  return result;
}

Losses LossesOfDropped(std::string_view text, const Dropped& dropped, std::size_t maxListed) {
  if (dropped.malformed) return FindLosses(text, maxListed);
  Losses result;
  result.leftOut = LeftOutOfDropped(text, dropped, maxListed);
  return result;
}

void AddLosses(Losses& sum, const Losses& next, std::size_t maxListed) {
  sum.leftOut.count += next.leftOut.count;
  for (char32_t c : next.leftOut.first) {
    if (sum.leftOut.first.size() >= maxListed) break;
    sum.leftOut.first.push_back(c);
  }
  // Tested before the sum grows, so the offset stays that of the earliest piece with malformed
  // bytes.
  if (sum.malformedBytes == 0) sum.firstMalformed = next.firstMalformed;
  sum.malformedBytes += next.malformedBytes;
  sum.cutShort = sum.cutShort || next.cutShort;
}

}  // namespace MDOTModule
