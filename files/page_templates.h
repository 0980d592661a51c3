// The two sample web page templates, built with the configured web page settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mamedot::files {

inline constexpr std::string_view kContentsPlaceholder = "<--CONTENTS-->";

// The page template for a firmware edition index: 0 the page for the font Mamedot, 1 the
// page for Mamedot-MN; any other index has no page (the content block stands alone).
std::optional<std::string> PageTemplate(int fontIndex);

}  // namespace mamedot::files
