// font: one member of the display font family as a file, or the web font folder with its
// information page, as the build installs it beside the program.
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

#include "command.h"
#include "files/file_io.h"
#include "fonts/font_builder.h"
#include "fonts/web_font_folder.h"
#include "options.h"
#include "streams.h"

namespace conv {
namespace {

namespace fs = std::filesystem;

// Every file goes in through its own atomic replacement, so a page or font that a browser
// is reading is never seen half written; the page comes last, once the fonts it names are
// in place.
int WriteWebFolder(const fs::path& dir) {
  const mamedot::fonts::WebFiles files = mamedot::fonts::WebFontFolder();
  const fs::path folder = dir / std::string(mamedot::fonts::kWebFontFolder);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    std::cerr << "mamedot-conv: cannot create " << folder.string() << ": " << ec.message() << '\n';
    return kExitFileError;
  }
  const std::string page = std::string(mamedot::fonts::kWebFontFolder) + "/index.html";
  auto write = [&](const std::string& name, std::string_view bytes) {
    const mamedot::files::IoResult result = mamedot::files::WriteFileAtomically(dir / name, bytes);
    if (!result.ok()) {
      std::cerr << "mamedot-conv: cannot write " << (dir / name).string() << ": " << result.reason
                << '\n';
    }
    return result.ok();
  };
  for (const auto& [name, bytes] : files) {
    if (name != page && !write(name, bytes)) return kExitFileError;
  }
  return write(page, files.at(page)) ? kExitOk : kExitFileError;
}

}  // namespace

int RunFont(Args args) {
  int edition = 0;
  bool woff = false, single = false;
  std::string out = "-", web;
  OptionScanner scan(args);
  std::string_view value;
  while (scan.error().empty() && scan.Next()) {
    if (scan.Value("--edition", value)) {
      single = true;
      const bool digit = value.size() == 1 && value[0] >= '0' && value[0] <= '4';
      edition = digit ? value[0] - '0' : -1;
      if (!digit) scan.Fail("edition must be 0 to 4, not '" + std::string(value) + "'");
    } else if (scan.Value("--format", value)) {
      single = true;
      woff = value == "woff";
      if (!woff && value != "ttf")
        scan.Fail("format must be ttf or woff, not '" + std::string(value) + "'");
    } else if (scan.Value("-o", value) || scan.Value("--output", value)) {
      single = true;
      out = value;
    } else if (scan.Value("--web", value)) {
      web = value;
      if (web.empty()) scan.Fail("--web needs a folder");
    } else {
      scan.Unexpected();
    }
  }
  if (scan.error().empty() && single && !web.empty()) {
    scan.Fail("--web writes every member; it takes no --edition, --format or -o");
  }
  if (!scan.error().empty()) return UsageError(scan.error());
  if (!web.empty()) return WriteWebFolder(web);

  std::string bytes = mamedot::fonts::BuildTrueType(mamedot::fonts::FamilyMembers()[edition]);
  if (woff) bytes = mamedot::fonts::TrueTypeToWoff(bytes);
  Output output;
  return output.Open(out) && output.Write(bytes) && output.Finish() ? kExitOk : kExitFileError;
}

}  // namespace conv
