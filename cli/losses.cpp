/*
 * Finds what a UTF-8 text would lose in conversion and words the totals for standard error. A
 * large text is cut into ranges searched in parallel, whose results are added into one. The same
 * totals then pass through the policy, which decides whether lines are printed and whether the
 * caller must stop.
 */
#include "losses.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "core/text_cuts.h"
#include "files/left_out_words.h"
#include "piece_pool.h"

namespace mamedot::cli {
namespace {

namespace files = mamedot::files;

// "1 byte ... was ..., at byte offset 7" or "3 bytes ... were ..., the first at byte offset 7".
std::string Malformed(const MDOTModule::Losses& losses, TextKind kind) {
  // For UTF-16, malformedBytes of 6 is told as 3 lone surrogates, while the offset stays in bytes.
  const bool utf16 = kind == TextKind::Utf16;
  // Lone surrogates are whole units, two bytes each.
  const std::uint64_t count = utf16 ? losses.malformedBytes / 2 : losses.malformedBytes;
  const std::string what = utf16 ? " in the UTF-16 text " : " of malformed UTF-8 ";
  const std::string done = utf16 ? "written as U+FFFD" : "left out";
  const std::string at = "byte offset " + std::to_string(losses.firstMalformed);
  if (count == 1) {
    return std::string(utf16 ? "1 lone surrogate" : "1 byte") + what + "was " + done + ", at " + at;
  }
  return std::to_string(count) + (utf16 ? " lone surrogates" : " bytes") + what + "were " + done +
         ", the first at " + at;
}

}  // namespace

MDOTModule::Losses FindLossesOf(std::string_view text) {
  constexpr std::size_t kLeast = 4u << 20;  // below this a thread costs more than it saves
  // With enough processors, 10 MiB gives 10 / 4 + 1 = 3 parts; anything below 4 MiB gives 1 and is
  // searched on the calling thread.
  const std::size_t parts =
      std::min<std::size_t>({UsableProcessors(), 16, text.size() / kLeast + 1});
  if (parts <= 1) return MDOTModule::FindLosses(text);
  std::vector<std::size_t> bounds{0};
  for (std::size_t i = 1; i < parts; ++i) {
    // NextCut may move a bound past its even share, so max keeps the bounds in ascending order;
    // two equal bounds merely make an empty part. The remainder of the division falls to the last
    // part.
    bounds.push_back(std::max(bounds.back(), MDOTModule::NextCut(text, text.size() / parts * i)));
  }
  bounds.push_back(text.size());
  std::vector<MDOTModule::Losses> found(parts);
  // Each part writes only its own element of found, which is sized beforehand, so no lock is
  // needed.
  ForEachPart(parts, static_cast<unsigned>(parts), [&](std::size_t i) {
    found[i] = MDOTModule::FindLosses(text, bounds[i], bounds[i + 1]);
  });
  MDOTModule::Losses sum;
  for (const auto& piece : found) MDOTModule::AddLosses(sum, piece);
  return sum;
}

void Warn(const LossPolicy& policy, std::string_view text) {
  if (!policy.quiet) std::cerr << "mamedot-conv: " << text << '\n';
}

bool TellLosses(const MDOTModule::Losses& losses, TextKind kind, const LossPolicy& policy,
                std::string_view refused) {
  // strict outweighs quiet: with both set, the losses are still printed, since they are then
  // errors.
  if (!losses.any() || (policy.quiet && !policy.strict)) return false;
  auto line = [](const std::string& text) { std::cerr << "mamedot-conv: " << text << '\n'; };
  if (losses.leftOut.count > 0) {
    line(files::LeftOutSentence(losses.leftOut.count, losses.leftOut.first));
  }
  if (losses.malformedBytes > 0) line(Malformed(losses, kind));
  if (losses.cutShort) line("the UTF-16 text ends in half a character; its last byte was left out");
  if (policy.strict) line(std::string(refused));
  // Reached only when something was lost, so true means both a loss and strict.
  return policy.strict;
}

}  // namespace mamedot::cli
