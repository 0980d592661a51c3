// Where a UTF-8 text may be cut into pieces that convert one by one as the whole does.
#pragma once

#include <cstddef>
#include <string_view>

namespace MDOTModule {

// The first position at or after `at` where a UTF-8 text may be cut into pieces that
// encode as the whole does: not inside a character, not between CR and LF.
std::size_t NextCut(std::string_view utf8Text, std::size_t at);

}  // namespace MDOTModule
