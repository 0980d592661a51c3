// font: one member of the display font family as a file, or the web font folder with its
// information page, as the build installs it beside the program.
#include <unistd.h>

#include <iostream>
#include <string>
#include <string_view>

#include "command.h"
#include "fonts/family.h"
#include "fonts/web_font_folder.h"
#include "fonts/woff.h"
#include "options.h"
#include "quote.h"
#include "reasons/reason_words.h"
#include "streams.h"

namespace mamedot::cli {
namespace {

int WriteWebFolder(const std::string& dir) {
  const mamedot::fonts::WebFolderResult result = mamedot::fonts::WriteWebFontFolder(dir);
  if (result.io.ok()) return kExitOk;
  // The result names both the path that failed and whether that path is a folder, so the verb fits
  // the step that went wrong.
  std::cerr << "mamedot-conv: cannot " << (result.whereIsFolder ? "create " : "write ")
            << Quoted(result.where.string()) << ": "
            << mamedot::reasons::EnglishOf(result.io.reason) << '\n';
  return kExitFileError;
}

}  // namespace

int RunFont(const Parsed& args) {
  int edition = 0;
  // single records that an option for one font was given, even one that repeats a default: "--web
  // DIR --edition 0" is refused although edition stays 0.
  bool woff = false, single = false;
  std::string out = "-", web;
  for (const auto& [name, value] : args.options) {
    if (name == "edition") {
      single = true;
      const bool digit = value.size() == 1 && value[0] >= '0' && value[0] <= '4';
      edition = digit ? value[0] - '0' : -1;
      if (!digit) return UsageError("edition must be 0 to 4, not " + Quoted(value));
    } else if (name == "format") {
      single = true;
      woff = value == "woff";
      if (!woff && value != "ttf")
        return UsageError("format must be ttf or woff, not " + Quoted(value));
    } else if (name == "output") {
      single = true;
      out = value;
    } else if (name == "web") {
      web = value;
      // An empty web means below that the option was absent, so an empty value has to stop here;
      // otherwise a single font would be written instead.
      if (web.empty()) return UsageError("--web needs a folder");
    }
  }
  // Tested after the loop, so the order of the options on the command line makes no difference.
  if (single && !web.empty())
    return UsageError("--web writes every member; it takes no --edition, --format or -o");
  if (!web.empty()) return WriteWebFolder(web);
  // An empty OUT is treated like "-" here. The test comes before the font is built, so a refusal
  // costs no work and puts no bytes on the terminal.
  if ((out == "-" || out.empty()) && ::isatty(STDOUT_FILENO)) {
    std::cerr << "mamedot-conv: a font is binary and standard output is a terminal; use "
                 "-o OUT or redirect standard output\n";
    return kExitUsage;
  }

  // edition is 0 to 4 by now, as the loop returns on anything else. WOFF is made from the finished
  // TrueType bytes, so both formats start from the same font.
  std::string bytes = mamedot::fonts::BuildTrueType(mamedot::fonts::FamilyMembers()[edition]);
  if (woff) bytes = mamedot::fonts::TrueTypeToWoff(bytes);
  Output output;
  // The chain stops at the first failure: Finish runs only once every byte has been accepted by
  // Write.
  return output.Open(out) && output.Write(bytes) && output.Finish() ? kExitOk : kExitFileError;
}

}  // namespace mamedot::cli
