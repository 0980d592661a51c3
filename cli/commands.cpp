#include "command.h"

#include <array>

namespace conv {

// New subcommands (font, send, check, ...) add one row here and one file beside this one.
std::span<const Command> Commands() {
  static constexpr std::array<Command, 2> kCommands = {{
      {"encode", "encode [--form FORM] [--ascii-space] [--edition N] [-o OUT] [IN]",
       "UTF-8 text into one of the save forms (FORM: bytes-crlf, utf16, utf8, bytes-lf, "
       "html, or 0 to 4; default bytes-crlf)",
       RunEncode},
      {"decode", "decode [-o OUT] [IN]",
       "a saved file (byte form, UTF-16 or UTF-8 with a mark) into UTF-8 display text",
       RunDecode},
  }};
  return kCommands;
}

}  // namespace conv
