#include "form_encoding.h"

#include <algorithm>
#include <cstring>

#include "kernels/kernels.h"

namespace MDOTModule {
namespace {

using mamedot::kernels::Byte;

mamedot::kernels::EncodeRange RangeOf(CodeWidth width, mamedot::cpu::Isa isa) {
  return mamedot::kernels::KernelsOf(isa).encode[static_cast<std::size_t>(width)];
}

}  // namespace

std::size_t FormBound(std::size_t utf8Bytes, const FormSpec& formSpec) {
  // A byte of ASCII is one code; two or three bytes are at most two codes; a line end
  // may be one byte (a lone CR).
  const std::size_t code = formSpec.width == CodeWidth::kByte ? 1 : 2;
  return utf8Bytes * std::max(code, formSpec.lineEnd.size());
}

std::size_t detail::U8toFormInto(std::string_view utf8, const FormSpec& formSpec, char* out,
                                 mamedot::cpu::Isa isa, Dropped* dropped) {
  const auto* const begin = reinterpret_cast<const Byte*>(utf8.data());
  const auto* const end = begin + utf8.size();
  auto* const first = reinterpret_cast<Byte*>(out);
  Byte* o = first;
  Dropped all;
  RangeOf(formSpec.width, isa)(begin, end, begin, end, o, mamedot::kernels::TokensOf(formSpec),
                               all);
  if (dropped != nullptr) *dropped = all;
  return static_cast<std::size_t>(o - first);
}

std::size_t U8toFormInto(std::string_view utf8, const FormSpec& formSpec, char* out,
                         Dropped* dropped) {
  return detail::U8toFormInto(utf8, formSpec, out, mamedot::cpu::ForBytes(utf8.size()), dropped);
}

void AppendU8toForm(std::string_view utf8, const FormSpec& formSpec, std::string& out,
                    Dropped* dropped) {
  const auto* const begin = reinterpret_cast<const Byte*>(utf8.data());
  const auto* const end = begin + utf8.size();
  const mamedot::kernels::EncodeRange range =
      RangeOf(formSpec.width, mamedot::cpu::ForBytes(utf8.size()));
  const mamedot::kernels::Tokens tokens = mamedot::kernels::TokensOf(formSpec);
  Dropped all;
  // Block by block, so that only the pages the result uses are touched, and each block's
  // room is cleared while it is in the cache (std::string has no way to grow without
  // clearing before C++23).
  constexpr std::size_t kBlock = 64 * 1024;
  // The whole bound is reserved at once: pages that are never written cost nothing.
  out.reserve(out.size() + FormBound(utf8.size(), formSpec) + kFormSlack);
  for (const Byte* p = begin; p < end;) {
    const Byte* const stop = p + std::min<std::size_t>(kBlock, static_cast<std::size_t>(end - p));
    const std::size_t base = out.size();
    out.resize(base + FormBound(static_cast<std::size_t>(stop - p), formSpec) + kFormSlack);
    auto* const first = reinterpret_cast<Byte*>(out.data());
    Byte* o = first + base;
    p = range(p, stop, begin, end, o, tokens, all);
    out.resize(static_cast<std::size_t>(o - first));
  }
  if (dropped != nullptr) *dropped = all;
}

}  // namespace MDOTModule
