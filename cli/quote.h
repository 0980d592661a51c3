// Names and values in messages, quoted as coreutils quotes them, so that a message is
// always one line whatever a file is called: 'name', with a quote inside as '\'', and
// control characters and bytes that are not UTF-8 written as $'\n' or $'\377' between the
// quoted parts ('a'$'\n''b'), which a shell reads back as the same name.
#pragma once

#include <string>
#include <string_view>

namespace mamedot::cli {

std::string Quoted(std::string_view name);

}  // namespace mamedot::cli
