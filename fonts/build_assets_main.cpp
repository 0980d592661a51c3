// Build-time generator of the files installed beside the program:
//   mamedot-build-assets web DIR    the web font folder DIR/ij/font/ with its page
//   mamedot-build-assets icons DIR  the program's icon as a hicolor theme tree: DIR/scalable/
//                                   apps/mamedot.svg and DIR/NxN/apps/mamedot.png
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "core/mdot_module.h"
#include "files/file_io.h"
#include "fonts/app_icon.h"
#include "fonts/web_font_folder.h"

namespace {

namespace fs = std::filesystem;

// The atomic writer, so an interrupted build leaves either the old file or the new one,
// never a torn one that a later build would take as done.
bool WriteWhole(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  return mamedot::files::WriteFileAtomically(path, bytes).ok();
}

bool Report(bool ok, const fs::path& path) {
  if (!ok) std::fprintf(stderr, "mamedot-build-assets: cannot write %s\n", path.string().c_str());
  return ok;
}

// The SVG last, as the build's sign that the sizes before it are written.
bool WriteIcons(const fs::path& dir) {
  for (int size : mamedot::fonts::kAppIconPngSizes) {
    const std::string sizeDir = std::to_string(size) + "x" + std::to_string(size);
    const fs::path png = dir / sizeDir / "apps/mamedot.png";
    if (!Report(WriteWhole(png, mamedot::fonts::AppIconPng(size)), png)) return false;
  }
  const fs::path svg = dir / "scalable/apps/mamedot.svg";
  return Report(WriteWhole(svg, mamedot::fonts::AppIconSvg()), svg);
}

}  // namespace

int main(int argc, char** argv) {
  MDOTModule::Init();
  if (argc != 3) {
    std::fprintf(stderr, "usage: mamedot-build-assets web DIR | icons DIR\n");
    return 2;
  }
  const std::string_view what = argv[1];
  const fs::path target = argv[2];
  if (what == "icons") return WriteIcons(target) ? 0 : 1;
  if (what != "web") {
    std::fprintf(stderr, "mamedot-build-assets: unknown output '%s'\n", argv[1]);
    return 2;
  }
  const mamedot::fonts::WebFolderResult result = mamedot::fonts::WriteWebFontFolder(target);
  return Report(result.io.ok(), result.where) ? 0 : 1;
}
