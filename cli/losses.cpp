#include "losses.h"

#include <iostream>
#include <string>

#include "files/left_out_words.h"

namespace conv {
namespace {

std::string Malformed(const mamedot::files::Losses& losses, TextKind kind) {
  const std::string at = std::to_string(losses.firstMalformed);
  if (kind == TextKind::Utf16) {
    const std::uint64_t units = losses.malformedBytes / 2;
    return units == 1 ? "1 lone surrogate in the UTF-16 text was written as U+FFFD, at byte offset " + at
                      : std::to_string(units) +
                            " lone surrogates in the UTF-16 text were written as U+FFFD, the first at "
                            "byte offset " + at;
  }
  return losses.malformedBytes == 1
             ? "1 byte of malformed UTF-8 was left out, at byte offset " + at
             : std::to_string(losses.malformedBytes) +
                   " bytes of malformed UTF-8 were left out, the first at byte offset " + at;
}

}  // namespace

void Warn(const LossPolicy& policy, std::string_view text) {
  if (!policy.quiet) std::cerr << "mamedot-conv: " << text << '\n';
}

bool TellLosses(const mamedot::files::Losses& losses, TextKind kind, const LossPolicy& policy) {
  if (!losses.any() || (policy.quiet && !policy.strict)) return false;
  auto line = [](const std::string& text) { std::cerr << "mamedot-conv: " << text << '\n'; };
  if (losses.leftOut.count > 0) {
    line(mamedot::files::LeftOutSentence(losses.leftOut.count, losses.leftOut.first));
  }
  if (losses.malformedBytes > 0) line(Malformed(losses, kind));
  if (losses.cutShort) line("the UTF-16 text ends in half a character; its last byte was left out");
  if (policy.strict) line("nothing was written (--strict)");
  return policy.strict;
}

}  // namespace conv
