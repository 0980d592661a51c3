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
      {"send",
       "send --port PORT [--baud N] [--pace-ms N] [--echo auto|on|off] [--no-reset] "
       "[--no-verify] [--save N] [--program-size N] [IN]",
       "types the text into the device over its serial port at the pace it takes keys, "
       "after Break and NEW, then compares LIST with what was sent and, with --save, "
       "stores it in slot N (exit 0 sent, 1 port or device error, 3 check found problems "
       "and nothing was sent)",
       RunSend},
      {"receive", "receive --port PORT [--baud N] [--echo auto|on|off] [-o OUT] [--readable]",
       "stops the device's program and writes what LIST shows as the LF byte form, or "
       "with --readable as plain text with half-width katakana; the program stays",
       RunReceive},
      {"check", "check [--program-size N] [IN]",
       "what the device would not take: long lines, editing keys, lines without a number "
       "or with one it reads otherwise, a program too large for its area (1024 bytes "
       "unless --program-size; exit 3 when anything is found)",
       RunCheck},
  };
  return kCommands;
}

}  // namespace conv
