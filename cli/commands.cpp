#include "command.h"

namespace mamedot::cli {

// Every subcommand: one row here and one file beside this one.
std::span<const Command> Commands() {
  static constexpr Command kCommands[] = {
      {"encode", "encode [--form FORM] [--ascii-space] [--edition N] [--strict] [-q] [-o OUT] [IN]",
       "UTF-8 text into one of the save forms (FORM: bytes-crlf, utf16, utf8, bytes-lf, "
       "html, or 0 to 4; default bytes-crlf)",
       RunEncode,
       "  --form FORM    bytes-crlf (0), utf16 (1), utf8 (2), bytes-lf (3) or html (4)\n"
       "  --ascii-space  device code 32 as an ordinary space (utf16, utf8, html)\n"
       "  --edition N    the web page's font: 0 Mamedot, 1 Mamedot-MN; 2 to 4 write the\n"
       "                 content block alone, as the app does\n"
       "  --strict       anything left out or malformed is an error (exit 4); OUT is\n"
       "                 not created or replaced\n"
       "  -q, --quiet    no warnings about what was left out\n"
       "  -o OUT         replaces OUT only once everything is written\n"},
      {"decode", "decode [--readable] [--strict] [-q] [-o OUT] [IN]",
       "a saved file (byte form, UTF-16 or UTF-8 with a mark) into UTF-8 display text", RunDecode,
       "  --readable     the text as people type and share it: ASCII and half-width\n"
       "                 katakana, the display form (U+0100 + code) only for the codes\n"
       "                 without them; encode gives back the same bytes\n"
       "  --strict       anything left out, malformed or cut short is an error (exit 4);\n"
       "                 OUT is not created or replaced\n"
       "  -q, --quiet    no warnings or hints\n"
       "  -o OUT         replaces OUT only once everything is written\n"},
      {"font", "font [--edition N] [--format ttf|woff] [-o OUT] | font --web DIR",
       "one member of the display font family (edition 0 to 4, default 0; default ttf), or "
       "DIR/ij/font/ with every member as .ttf and .woff and the font information page",
       RunFont,
       "  --edition N    0 Mamedot, 1 Mamedot-MN, 2 Mamedot-1.2, 3 Mamedot-MN-1.2,\n"
       "                 4 Mamedot-VI-1.2\n"
       "  --format F     ttf or woff\n"
       "  -o OUT         the font file; without it standard output, never a terminal\n"
       "  --web DIR      writes DIR/ij/font/ for sample web pages saved into DIR\n"},
      {"send",
       "send --port PORT [--baud N] [--pace-ms N] [--echo auto|on|off] [--no-reset] "
       "[--no-verify] [--save N] [--program-size N] [IN]",
       "types the text into the device over its serial port at the pace it takes keys, "
       "after Break and NEW, then compares LIST with what was sent and, with --save, "
       "stores it in slot N (exit 0 sent, 1 port or device error, 3 check found problems "
       "and nothing was sent)",
       RunSend,
       "  --port PORT       the serial port, such as /dev/ttyUSB0\n"
       "  --baud N          115200 (default, 8N1), 57600, 38400, 19200 or 9600\n"
       "  --pace-ms N       a fixed pace of one key every N ms (17 or more) instead of the\n"
       "                    device's frame\n"
       "  --echo MODE       auto (default) uses the echo where the device sends one; on\n"
       "                    or off forces it\n"
       "  --no-reset        types into the program the device holds, without Break and NEW\n"
       "  --no-verify       does not compare LIST with what was sent\n"
       "  --save N          after a verified send, SAVE N on the device\n"
       "  --program-size N  the device's program area in bytes (default 1024)\n"},
      {"receive", "receive --port PORT [--baud N] [--echo auto|on|off] [-o OUT] [--readable]",
       "stops the device's program and writes what LIST shows as the LF byte form, or "
       "with --readable as plain text with half-width katakana; the program stays",
       RunReceive,
       "  --port PORT       the serial port, such as /dev/ttyUSB0\n"
       "  --baud N          115200 (default, 8N1), 57600, 38400, 19200 or 9600\n"
       "  --echo MODE       auto (default), on or off\n"
       "  --readable        ASCII and half-width katakana, as decode --readable writes\n"
       "  -o OUT            replaces OUT only once everything is written\n"},
      {"console", "console --port PORT [--baud N] [--edition N] [--dump-screen FILE]",
       "the terminal as the device's screen and keyboard: its screen mirrored in readable "
       "characters, keys and pastes typed as its keyboard sends them (Ctrl+] quits and "
       "leaves the device as it is)",
       RunConsole,
       "  --port PORT         the serial port, such as /dev/ttyUSB0\n"
       "  --baud N            115200 (default, 8N1), 57600, 38400, 19200 or 9600\n"
       "  --edition N         the firmware edition whose display font member the title\n"
       "                      names (0 to 4, as encode --edition)\n"
       "  --dump-screen FILE  writes the mirrored screen at exit as 24 lines of text\n"
       "  Keys: Enter, Backspace, Delete, the arrows, Home, End, Page Up and Down, Insert,\n"
       "  ESC (and Ctrl+C) as the device's keyboard sends them; F1 to F12 as its\n"
       "  function-key texts; typed and pasted kana and full-width letters folded as\n"
       "  encode folds them. The screen shows ASCII, half-width katakana and, for the\n"
       "  other codes, the display form (U+0100 + code), which the Mamedot font draws.\n"},
      {"check", "check [--program-size N] [IN]",
       "what the device would not take: long lines, editing keys, lines without a number "
       "or with one it reads otherwise, a program too large for its area (1024 bytes "
       "unless --program-size; exit 3 when anything is found)",
       RunCheck, "  --program-size N  the device's program area in bytes (default 1024)\n"},
  };
  return kCommands;
}

}  // namespace mamedot::cli
