// Build-time generator of the files installed beside the program:
//   mamedot-build-assets web DIR    the web font folder DIR/ij/font/ with its page
//   mamedot-build-assets icon FILE  the program's icon as SVG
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

bool Report(bool ok, const fs::path& path) {
  if (!ok) std::fprintf(stderr, "mamedot-build-assets: cannot write %s\n", path.string().c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  MDOTModule::Init();
  if (argc != 3) {
    std::fprintf(stderr, "usage: mamedot-build-assets web DIR | icon FILE\n");
    return 2;
  }
  const std::string_view what = argv[1];
  const fs::path target = argv[2];
  if (what == "icon") {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    const bool ok = mamedot::files::WriteFileAtomically(target, mamedot::fonts::AppIconSvg()).ok();
    return Report(ok, target) ? 0 : 1;
  }
  if (what != "web") {
    std::fprintf(stderr, "mamedot-build-assets: unknown output '%s'\n", argv[1]);
    return 2;
  }
  const mamedot::fonts::WebFolderResult result = mamedot::fonts::WriteWebFontFolder(target);
  return Report(result.io.ok(), result.where) ? 0 : 1;
}
