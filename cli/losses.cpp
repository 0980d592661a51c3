#include "losses.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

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

mamedot::files::Losses FindLossesOf(std::string_view text) {
  constexpr std::size_t kLeast = 4u << 20;  // below this a thread costs more than it saves
  const std::size_t parts = std::min<std::size_t>(
      {std::max(1u, std::thread::hardware_concurrency()), 16, text.size() / kLeast + 1});
  if (parts <= 1) return mamedot::files::FindLosses(text);
  std::vector<std::size_t> bounds{0};
  for (std::size_t i = 1; i < parts; ++i) {
    bounds.push_back(std::max(bounds.back(), mamedot::files::NextCut(text, text.size() / parts * i)));
  }
  bounds.push_back(text.size());
  std::vector<mamedot::files::Losses> found(parts);
  {
    std::vector<std::jthread> pool;
    for (std::size_t i = 0; i < parts; ++i) {
      pool.emplace_back([&, i] { found[i] = mamedot::files::FindLosses(text, bounds[i], bounds[i + 1]); });
    }
  }
  mamedot::files::Losses sum;
  for (const auto& piece : found) mamedot::files::AddLosses(sum, piece);
  return sum;
}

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
