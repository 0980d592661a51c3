/*
 * Builds a sample page as one string from a font name and the web page settings. The page holds
 * kContentsPlaceholder on a line of its own; FormEncoder cuts the page there and puts the encoded
 * text between the halves, so the marker has to stay in the list of lines.
 */
#include "page_templates.h"

#include "mamedot/settings.h"

namespace mamedot::files {
namespace {

std::string BuildTemplate(std::string_view font) {
  namespace s = mamedot::settings;
  const std::string f(font);
  // The font paths below add their own leading slash: for Mamedot the first address is this value
  // followed by /ij/font/Mamedot.ttf.
  const std::string server = s::FontServerUrl;
  const std::string lines[] = {
      "<html>",
      "<head>",
      "\t<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />",
      "\t<style type=\"text/css\">  ",
      "\t\t@font-face {",
      "\t\t\tfont-family: '" + f + "';",
      "\t\t\tsrc: url('" + server + "/ij/font/" + f + ".ttf') format('truetype'),",
      "\t\t\t\t url('" + server + "/ij/font/" + f + ".woff') format('woff')",
      "\t\t}",
      "\t\t.mdot {",
      "\t\t\tfont-family: " + f + ";",
      "\t\t}",
      "\t</style>  ",
      "</head>",
      "",
      "<body>",
      std::string(kContentsPlaceholder),
      "",
      std::string("<a href=\"") + s::FontDownloadUrl + "\">Font download...</a><BR />",
      "--------------<BR />",
      std::string("<a href=\"") + s::DeviceSiteUrl + "\" />" + s::DeviceCreditText + "</a><BR />",
      std::string("<a href=\"") + s::FontMakerSiteUrl + "\" />" + s::FontMakerCreditText +
          "</A><BR />",
      "",
      "</body>",
      "</html>",
  };
  std::string page = lines[0];
  // Line feeds go between the lines only, so the page ends with its closing tag and no line end.
  for (std::size_t i = 1; i < std::size(lines); ++i) page += '\n' + lines[i];
  return page;
}

}  // namespace

std::optional<std::string> PageTemplate(int fontIndex) {
  switch (fontIndex) {
    case 0: return BuildTemplate("Mamedot");
    case 1: return BuildTemplate("Mamedot-MN");
    default: return std::nullopt;
  }
}

}  // namespace mamedot::files
