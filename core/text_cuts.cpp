/*
 * Walks forward from a wished position to the next place where a text may be cut.
 */
#include "text_cuts.h"

namespace MDOTModule {
namespace {

bool IsContinuation(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

}  // namespace

std::size_t NextCut(std::string_view text, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  // Position 0 has no byte before it to compare.
  if (at == 0) at = 1;
  for (; at < text.size(); ++at) {
    if (!IsContinuation(p[at]) && !(p[at - 1] == '\r' && p[at] == '\n')) return at;
  }
  return text.size();
}

}  // namespace MDOTModule
