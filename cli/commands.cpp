#include "command.h"

namespace conv {

// New subcommands (font, send, check, ...) add one row here and one file beside this one.
std::span<const Command> Commands() {
  static constexpr Command kCommands[] = {
      {"encode", "encode [--form FORM] [--ascii-space] [--edition N] [-o OUT] [IN]",
       "UTF-8 text into one of the save forms (FORM: bytes-crlf, utf16, utf8, bytes-lf, "
       "html, or 0 to 4; default bytes-crlf)",
       RunEncode},
      {"decode", "decode [-o OUT] [IN]",
       "a saved file (byte form, UTF-16 or UTF-8 with a mark) into UTF-8 display text", RunDecode},
      {"font", "font [--edition N] [--format ttf|woff] [-o OUT] | font --web DIR",
       "one member of the display font family (edition 0 to 4, default 0; default ttf), or "
       "DIR/ij/font/ with every member as .ttf and .woff and the font information page",
       RunFont},
#ifdef MAMEDOT_CONV_DEVICE
      {"send", "send --port PORT [--baud N] [--pace-ms N] [--no-reset] [IN]",
       "types the text into the device over its serial port, line by line as it echoes "
       "(exit 0 sent, 1 port or device error, 3 check found problems and nothing was sent)",
       RunSend},
      {"check", "check [IN]",
       "what the device would not take: long lines, control codes, lines without a "
       "number, a program too large (exit 3 when anything is found)",
       RunCheck},
#endif
  };
  return kCommands;
}

}  // namespace conv
