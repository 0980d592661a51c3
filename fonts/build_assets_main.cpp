// Build-time generator of the files installed beside the program:
//   mamedot-build-assets web DIR    the web font folder DIR/ij/font/ with its page
//   mamedot-build-assets icon FILE  the program's icon as SVG
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "fonts/app_icon.h"
#include "fonts/web_font_folder.h"

namespace {

namespace fs = std::filesystem;

// Written beside the target and renamed over it, so an interrupted build leaves either
// the old file or the new one, never a torn one that a later build would take as done.
bool WriteWhole(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  const fs::path temporary = path.string() + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      fs::remove(temporary, ec);
      return false;
    }
  }
  fs::rename(temporary, path, ec);
  if (ec) fs::remove(temporary, ec);
  return !ec;
}

bool Report(bool ok, const fs::path& path) {
  if (!ok) std::fprintf(stderr, "mamedot-build-assets: cannot write %s\n", path.string().c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mamedot-build-assets web DIR | icon FILE\n");
    return 2;
  }
  const std::string_view what = argv[1];
  const fs::path target = argv[2];
  if (what == "icon")
    return Report(WriteWhole(target, mamedot::fonts::AppIconSvg()), target) ? 0 : 1;
  if (what != "web") {
    std::fprintf(stderr, "mamedot-build-assets: unknown output '%s'\n", argv[1]);
    return 2;
  }
  // The page last, so that its presence means the fonts beside it are complete.
  const mamedot::fonts::WebFiles files = mamedot::fonts::WebFontFolder();
  const std::string page = std::string(mamedot::fonts::kWebFontFolder) + "/index.html";
  for (const auto& [name, bytes] : files)
    if (name != page && !Report(WriteWhole(target / name, bytes), target / name)) return 1;
  return Report(WriteWhole(target / page, files.at(page)), target / page) ? 0 : 1;
}
