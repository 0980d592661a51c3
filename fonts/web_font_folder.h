// The web font folder: the display fonts as web fonts, with a page that shows them.
// Standard C++.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "files/file_io.h"

namespace mamedot::fonts {

// Where the folder sits below the folder of the sample web pages, whose templates load
// FontServerUrl + "/ij/font/<family>.ttf" and ".woff".
inline constexpr std::string_view kWebFontFolder = "ij/font";

// File contents by path relative to the sample pages' folder, '/'-separated:
// "ij/font/<family>.ttf" and "ij/font/<family>.woff" for every family member, and
// "ij/font/index.html", the font information page. Same bytes on every call.
using WebFiles = std::map<std::string, std::string>;
WebFiles WebFontFolder();

// Writes WebFontFolder() below dir. Every file goes in through its own atomic replacement,
// so a page or font that a browser is reading is never seen half written, and the page
// comes last, once the fonts it names are in place: its presence means the folder is
// complete. On failure, `where` is the folder that could not be made or the file that
// could not be written, and nothing after it is written.
struct WebFolderResult {
  files::IoResult io;
  std::filesystem::path where;
  bool whereIsFolder = false;
};
WebFolderResult WriteWebFontFolder(const std::filesystem::path& dir);

// The font information page: every member's 256 glyphs as a 16 by 16 table drawn in that
// member from the files beside the page, download links, the credits and the glyphs' licence.
std::string FontInfoPage();

// An address from the settings as a link on the font information page. The settings'
// relative addresses are written for the sample pages, two folders above the page, so they
// gain "../../"; addresses with a scheme, absolute paths and fragments stand as they are.
std::string FontPageLink(std::string_view url);

// Text made safe to stand in HTML element content and in quoted attribute values.
std::string HtmlEscape(std::string_view text);

}  // namespace mamedot::fonts
