// What a conversion lost, told on standard error: one line per kind of loss, in the
// words of the app's status line.
#pragma once

#include <string_view>

#include "files/save_forms.h"
#include "options.h"

namespace mamedot::cli {

// How the subcommands treat what a conversion loses (--strict, --quiet).
struct LossPolicy {
  bool strict = false;  // a loss is an error: exit kExitLeftOut, nothing written
  bool quiet = false;   // no warnings (errors are still told)

  // Takes --strict and --quiet (-q); true when the option was one of them.
  bool Take(const Given& option) {
    if (option.name == "strict") {
      strict = true;
    } else if (option.name == "quiet") {
      quiet = true;
    } else {
      return false;
    }
    return true;
  }
};

enum class TextKind { Utf8, Utf16 };

// FindLosses of a whole UTF-8 text, a large one searched in pieces on several threads
// (on its own the search would take as long as the parallel encoding it goes with).
MDOTModule::Losses FindLossesOf(std::string_view utf8Text);

// Prints the lines for losses (nothing when there are none, or when quiet and not an
// error). With strict set, adds the line refused (that nothing was written), and returns
// true: the caller stops with kExitLeftOut.
bool TellLosses(const MDOTModule::Losses& losses, TextKind kind, const LossPolicy& policy,
                std::string_view refused = "nothing was written (--strict)");

// A warning line ("mamedot-conv: " first) unless quiet.
void Warn(const LossPolicy& policy, std::string_view text);

}  // namespace mamedot::cli
