/*
 * Builds the web fonts and their information page in memory, then writes them to disk.
 * WebFontFolder makes a TrueType file for each family member, packs the same bytes as WOFF and
 * adds the HTML from FontInfoPage; WriteWebFontFolder saves the resulting map. The page's styles,
 * headings, links and tables refer to a member by its index or name in FamilyMembers(), so they
 * must agree on both. Names and settings text are escaped once, where they enter the page.
 */
#include "fonts/web_font_folder.h"

#include "core/code_tables.h"
#include "core/utf8.h"
#include "data/glyph_data.h"
#include "fonts/family.h"
#include "fonts/woff.h"
#include "mamedot/settings.h"

namespace mamedot::fonts {
namespace {

constexpr const char* kHexDigits = "0123456789ABCDEF";

std::string DisplayCharacter(unsigned code) {
  unsigned char bytes[4];
  const std::size_t n =
      mamedot::utf8::Write(MDOTModule::DisplayCharOf(static_cast<std::uint8_t>(code)), bytes);
  return std::string(reinterpret_cast<const char*>(bytes), n);
}

// A family name as a quoted CSS string inside the page's style element, where character
// references mean nothing: quotes, backslashes and "<" (which could end the element) become
// CSS escapes.
std::string CssString(std::string_view text) {
  std::string out = "'";
  for (const char ch : text) {
    if (ch == '\\' || ch == '\'' || ch == '<') {
      out += '\\';
      out += kHexDigits[static_cast<unsigned char>(ch) >> 4];
      out += kHexDigits[ch & 0xF];
      // The space ends the escape and is swallowed by CSS: "<A" becomes "\3C A", whereas "\3CA"
      // would be read as one longer code.
      out += ' ';
    } else {
      out += ch;
    }
  }
  return out + "'";
}

std::string FontFaceRules() {
  std::string css;
  for (std::size_t i = 0; i < FamilyMembers().size(); ++i) {
    const std::string_view family = FamilyMembers()[i].familyName;
    const std::string name = CssString(family);
    const std::string woff = CssString(std::string(family) + ".woff");
    const std::string ttf = CssString(std::string(family) + ".ttf");
    // A browser takes the first source it supports, so the WOFF file goes before the TrueType one.
    // The bare file names resolve against the page's own address, which is why the fonts must lie
    // beside it.
    css += "@font-face {\n  font-family: " + name + ";\n  src: url(" + woff +
           ") format('woff'),\n       url(" + ttf + ") format('truetype');\n}\n";
    // The class carries the member's index, ".m0" for the first, and must match the class that
    // GlyphTable gives its table.
    css += ".m" + std::to_string(i) + " td { font-family: " + name + "; }\n";
  }
  return css;
}

// The td rule sets font-size alone. The shorthand "font" would reset the family and, as the more
// specific selector, override the ".m" rules.
constexpr std::string_view kPageStyle =
    "body { font-family: sans-serif; margin: 1em 2em; }\n"
    "table.glyphs { border-collapse: collapse; }\n"
    "table.glyphs td { font-size: 32px; line-height: 1; padding: 3px; border: 1px solid #ccc; }\n"
    "table.glyphs th { font: 12px monospace; color: #666; padding: 2px 4px; }\n"
    "pre { font-size: 12px; }\n";

// Row and column headings are the high and low hexadecimal digit of the code.
std::string GlyphTable(std::size_t memberIndex) {
  std::string html = "<table class=\"glyphs m" + std::to_string(memberIndex) + "\">\n<tr><th></th>";
  for (unsigned c = 0; c < 16; ++c) html += std::string("<th>_") + kHexDigits[c] + "</th>";
  html += "</tr>\n";
  for (unsigned r = 0; r < 16; ++r) {
    html += std::string("<tr><th>") + kHexDigits[r] + "_</th>";
    for (unsigned c = 0; c < 16; ++c) {
      // Row A, column 5 gives 16 * 10 + 5 = 165, titled 0xA5.
      const unsigned code = 16 * r + c;
      html += std::string("<td title=\"0x") + kHexDigits[r] + kHexDigits[c] + "\">" +
              DisplayCharacter(code) + "</td>";
    }
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

std::string MemberSection(std::size_t memberIndex) {
  // The escaped name serves as the id too, so the "#" links at the top of FontInfoPage must be
  // built from the same name.
  const std::string name = HtmlEscape(FamilyMembers()[memberIndex].familyName);
  return "<h2 id=\"" + name + "\">" + name + "</h2>\n<p>Download: <a href=\"" + name + ".ttf\">" +
         name + ".ttf</a> (TrueType), <a href=\"" + name + ".woff\">" + name +
         ".woff</a> (WOFF)</p>\n" + GlyphTable(memberIndex);
}

std::string Link(std::string_view url, std::string_view text) {
  // The address is adjusted before escaping, because FontPageLink looks for "#" and escaping an
  // apostrophe would add one.
  return "<a href=\"" + HtmlEscape(FontPageLink(url)) + "\">" + HtmlEscape(text) + "</a>";
}

std::string Credits() {
  using namespace mamedot::settings;
  return "<h2 id=\"credits\">Credits</h2>\n<p>" + Link(DeviceSiteUrl, DeviceCreditText) + "<br>\n" +
         Link(FontMakerSiteUrl, FontMakerCreditText) +
         "</p>\n<h3>Licence of the glyphs</h3>\n<pre>" + HtmlEscape(mamedot::data::GlyphLicence()) +
         "</pre>\n";
}

}  // namespace

std::string FontPageLink(std::string_view url) {
  const std::size_t colon = url.find(':');
  const bool hasScheme = colon != std::string_view::npos && colon < url.find_first_of("/?#");
  // The empty test must come first, since front() needs at least one character.
  if (url.empty() || hasScheme || url.front() == '/' || url.front() == '#') return std::string(url);
  return "../../" + std::string(url);
}

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // A single pass keeps the "&" of an inserted reference from being escaped again. Text that is
  // already escaped would change: "&lt;" becomes "&amp;lt;".
  for (const char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += ch;
    }
  }
  return out;
}

std::string FontInfoPage() {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Mamedot display fonts</title>\n<style>\n";
  html += FontFaceRules();
  html += kPageStyle;
  html +=
      "</style>\n</head>\n<body>\n<h1>Mamedot display fonts</h1>\n"
      "<p>One font per firmware edition of the IchigoJam. Each draws device code N at the "
      "character U+0100 + N, so that a text saved as UTF-8 or as a sample web page shows "
      "the device's own glyphs; the tables below give each code's glyph, the row heading "
      "being the code's first hexadecimal digit and the column heading its second.</p>\n"
      "<p>";
  for (std::size_t i = 0; i < FamilyMembers().size(); ++i) {
    const std::string name = HtmlEscape(FamilyMembers()[i].familyName);
    html += (i ? " | " : "") + ("<a href=\"#" + name + "\">" + name + "</a>");
  }
  html += " | <a href=\"#credits\">Credits</a></p>\n";
  for (std::size_t i = 0; i < FamilyMembers().size(); ++i) html += MemberSection(i);
  html += Credits();
  return html + "</body>\n</html>\n";
}

WebFiles WebFontFolder() {
  WebFiles files;
  const std::string folder(kWebFontFolder);
  for (const FamilyMember& member : FamilyMembers()) {
    const std::string base = folder + "/" + std::string(member.familyName);
    std::string ttf = BuildTrueType(member);
    // The WOFF is made first, while ttf still holds its bytes; the next line moves them away.
    files[base + ".woff"] = TrueTypeToWoff(ttf);
    files[base + ".ttf"] = std::move(ttf);
  }
  files[folder + "/index.html"] = FontInfoPage();
  return files;
}

WebFolderResult WriteWebFontFolder(const std::filesystem::path& dir) {
  const WebFiles files = WebFontFolder();
  const std::filesystem::path folder = dir / std::string(kWebFontFolder);
  std::error_code ec;
  // A folder that already exists is no error here.
  std::filesystem::create_directories(folder, ec);
  // The library reports the system's errno, in the generic or the system category alike.
  if (ec)
    return {{files::FileStatus::CannotWrite,
             {files::FileReasonCode::SystemError, ec.value(), {}, 0, 0}},
            folder,
            true};
  const std::string page = std::string(kWebFontFolder) + "/index.html";
  for (const auto& [name, bytes] : files) {
    // The map runs in name order, which could put the page ahead of some fonts, so it is left for
    // after the loop.
    if (name == page) continue;
    files::IoResult io = files::WriteFileAtomically(dir / name, bytes);
    if (!io.ok()) return {std::move(io), dir / name};
  }
  // at() throws if the key is absent, so this path must stay the same as the one WebFontFolder
  // uses.
  files::IoResult io = files::WriteFileAtomically(dir / page, files.at(page));
  if (!io.ok()) return {std::move(io), dir / page};
  return {};
}

}  // namespace mamedot::fonts
