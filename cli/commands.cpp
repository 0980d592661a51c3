/*
 * Holds the command line of each subcommand as constant data: lists of options, joined with the
 * handlers' addresses into the one table that Commands() returns. Shared options are constants
 * copied by value into the lists, so an edit to one reaches every subcommand that lists it. Where
 * a subcommand gives a name another meaning or wording, its list has an entry of its own under
 * that name. Nothing here checks a value: the defaults and ranges are help text, and have to be
 * kept in step with the code that reads the options.
 */
#include "command.h"

namespace mamedot::cli {
namespace {

// Options more than one subcommand takes, written once.
constexpr Option kOutput{
    .name = "output",
    .letter = 'o',
    .value = "OUT",
    .help =
        "writes to OUT instead of standard output; a regular file is replaced only once "
        "everything is written"};
// For encode and decode, which write an OUT; kProgramStrict carries the same name for send and
// check. The 4 in both texts is kExitLeftOut.
constexpr Option kStrict{
    .name = "strict",
    .help =
        "anything left out, malformed or cut short is an error (exit 4); OUT is not "
        "created or replaced"};
constexpr Option kQuiet{.name = "quiet", .letter = 'q', .help = "no warnings or hints"};
// Listed by font alone, where the number picks the member to write. encode and console have their
// own edition entries, because the number does something else there, so a change here does not
// reach them.
constexpr Option kEdition{.name = "edition",
                          .value = "N",
                          .help =
                              "the firmware edition 0 to 4 (default 0): 0 Mamedot, "
                              "1 Mamedot-MN, 2 Mamedot-1.2, 3 Mamedot-MN-1.2, "
                              "4 Mamedot-VI-1.2"};
constexpr Option kProgramSize{.name = "program-size",
                              .value = "N",
                              .help = "the device's program area in bytes (default 1024)"};
// The single-port form, listed by console. It has the same name as kDevicePort, so a list holds
// one of the two, not both.
constexpr Option kPort{
    .name = "port", .value = "PORT", .help = "the serial port, such as /dev/ttyUSB0"};
// send and receive take several devices at once.
constexpr Option kDevicePort{.name = "port",
                             .value = "PORT",
                             .help =
                                 "the serial port, such as /dev/ttyUSB0; again for each "
                                 "more device"};
// The quotes in the example keep the shell from expanding the star, so the pattern arrives whole
// as one argument.
constexpr Option kPorts{.name = "ports",
                        .value = "PATTERN",
                        .help = "every port the pattern matches, such as '/dev/ttyUSB*'"};
constexpr Option kBaud{
    .name = "baud", .value = "N", .help = "115200 (default, 8N1), 57600, 38400, 19200 or 9600"};
constexpr Option kEcho{.name = "echo",
                       .value = "MODE",
                       .help =
                           "auto (default) uses the echo where the device sends one; on "
                           "or off forces it"};
// One second is 1,000,000 microseconds, and a 60th of it is 16,666.67, rounded up to 16667. The
// device takes one key a frame, so this value sets the sending speed: 300 keys need about 5
// seconds.
constexpr Option kFrameUs{.name = "frame-us",
                          .value = "N",
                          .help =
                              "the device's frame in microseconds (default 16667, a 60th of a "
                              "second); "
                              "only a simulator wants another"};
// The default of 3000 ms is about 180 frames of 16667 microseconds.
constexpr Option kAnswerMs{.name = "answer-ms",
                           .value = "N",
                           .help =
                               "the longest wait for the device's answer, in ms (default "
                               "3000, 100 to 600000); more for a slow adapter or a busy "
                               "device"};

// The guess in auto can go against a byte-form file. A lone byte B1 is not well-formed UTF-8, so a
// file with it is read as bytes; but the pair C3 A9 is well-formed, so a file whose high bytes all
// pair up like that is read as text, one character for two codes. Such a file needs the value
// bytes.
constexpr Option kInput{.name = "input",
                        .value = "HOW",
                        .help =
                            "auto (the default) reads IN as text when it has a byte-order mark "
                            "or is well-formed UTF-8, and as the byte form (one device code a "
                            "byte) otherwise; text or bytes takes it that way whatever it is"};
constexpr Option kProgramStrict{
    .name = "strict",
    .help = "anything left out or malformed is an error (exit 4); nothing is sent"};
constexpr Option kProgramQuiet{
    .name = "quiet", .letter = 'q', .help = "no warnings about what was left out, and no hints"};

// The edition entry differs from kEdition: only 0 and 1 choose a font for the page, while 2 to 4
// change what is written, leaving the content block without the page around it.
constexpr Option kEncode[] = {
    {.name = "form",
     .value = "FORM",
     .help = "bytes-crlf (0, the default), utf16 (1), utf8 (2), bytes-lf (3) or html (4)"},
    {.name = "ascii-space", .help = "device code 32 as an ordinary space (utf16, utf8, html)"},
    {.name = "edition",
     .value = "N",
     .help = "the web page's font: 0 Mamedot, 1 Mamedot-MN; 2 to 4 write the content block "
             "alone, as the app does"},
    kStrict,
    kQuiet,
    kOutput,
};

// In the display form, device code 65 is U+0141 (0x100 + 0x41); with readable it is a plain A.
// Codes with no such character keep the display form, which is why encode can still get the same
// bytes back.
constexpr Option kDecode[] = {
    {.name = "readable",
     .help = "the text as people type and share it: ASCII and half-width katakana, the "
             "display form (U+0100 + code) only for the codes without them; encode gives "
             "back the same bytes"},
    kStrict,
    kQuiet,
    kOutput,
};

// output has its own entry here because a font is binary and is not written to a terminal. web
// needs no edition or format: it writes each of the five members in both formats, ten font files.
constexpr Option kFont[] = {
    kEdition,
    {.name = "format", .value = "FORMAT", .help = "ttf (default) or woff"},
    {.name = "output",
     .letter = 'o',
     .value = "OUT",
     .help = "the font file; without it standard output, never a terminal"},
    {.name = "web",
     .value = "DIR",
     .help = "writes DIR/ij/font/ with every member as .ttf and .woff and the font "
             "information page, for sample web pages saved into DIR"},
};

// The pace starts at 17 because it is in whole milliseconds and a frame lasts 16.667: at 16, two
// keys could fall into one frame, and the device takes only one. save depends on the comparison
// with LIST, so it belongs with verify and not with no-verify.
constexpr Option kSend[] = {
    kDevicePort,
    kPorts,
    kBaud,
    {.name = "pace-ms",
     .value = "N",
     .help = "a fixed pace of one key every N ms (17 or more) instead of the device's frame"},
    kEcho,
    kAnswerMs,
    kFrameUs,
    {.name = "no-reset", .help = "types into the program the device holds, without Break and NEW"},
    {.name = "no-verify", .help = "does not compare LIST with what was sent"},
    {.name = "verify", .help = "compares LIST with what was sent (the default)"},
    {.name = "save", .value = "N", .help = "after a verified send, SAVE N on the device"},
    kProgramSize,
    kInput,
    kProgramStrict,
    kProgramQuiet,
};

// The meaning of output follows the number of ports: a file for one, a folder for several. force
// concerns only the folder, since a single OUT is replaced without it.
constexpr Option kReceive[] = {
    kDevicePort,
    kPorts,
    kBaud,
    kEcho,
    kAnswerMs,
    kFrameUs,
    {.name = "readable", .help = "ASCII and half-width katakana, as decode --readable writes"},
    {.name = "output",
     .letter = 'o',
     .value = "OUT",
     .help = "writes to OUT instead of standard output, replaced only once everything is "
             "written; from several ports, the folder that gets a file for each"},
    {.name = "force", .help = "replaces the files already in the folder of -o"},
};

// Each of these is also in kSend, so the same flags can be given to check first and then to send.
// An option that changes how the text is read or judged belongs in both lists, or check would
// report on something other than what send types.
constexpr Option kCheck[] = {kProgramSize, kInput, kProgramStrict, kProgramQuiet};

// edition affects only the member named in the title, not the codes sent or shown.
constexpr Option kConsole[] = {
    kPort,
    kBaud,
    {.name = "edition",
     .value = "N",
     .help = "the firmware edition 0 to 4 (default 0) whose display font member the title "
             "names"},
    kFrameUs,
    {.name = "dump-screen",
     .value = "FILE",
     .help = "writes the mirrored screen to FILE at the end, as 24 lines of readable text"},
};

}  // namespace

// Every subcommand: one row here and one file beside this one.
std::span<const Command> Commands() {
  // The table is static because the returned span owns nothing and would dangle over a local
  // array; the option lists it points to live as long, at namespace scope. Initialisers must
  // follow the member order of Command or the row does not compile. Members left out take their
  // defaults: font, receive and console have operands 0 and so accept no file name. run has no
  // default, and a row without it would hold a null pointer.
  static constexpr Command kCommands[] = {
      {.name = "encode",
       .synopsis = "encode [OPTION]... [IN]",
       .summary = "UTF-8 text into one of the save forms, exactly the bytes the app's save "
                  "buttons write.",
       .run = RunEncode,
       .options = kEncode,
       .operands = 1},
      {.name = "decode",
       .synopsis = "decode [OPTION]... [IN]",
       .summary = "a saved file (byte form, UTF-16 or UTF-8 with a mark) into UTF-8 display "
                  "text, as the app's load button reads it.",
       .run = RunDecode,
       .options = kDecode,
       .operands = 1},
      {.name = "font",
       .synopsis = "font [--edition=N] [--format=ttf|woff] [-o OUT]\nfont --web=DIR",
       .summary = "one member of the display font family, or DIR/ij/font/ with every member "
                  "and the font information page.",
       .run = RunFont,
       .options = kFont},
      {.name = "check",
       .synopsis = "check [OPTION]... [IN]",
       .summary = "what the device would not take: long lines, editing keys, lines without "
                  "a number or with one it reads otherwise, a program too large for its "
                  "area (exit 3 when anything is found).",
       .run = RunCheck,
       .options = kCheck,
       .operands = 1},
      {.name = "send",
       .synopsis = "send --port=PORT... [OPTION]... [IN]\nsend --ports=PATTERN [OPTION]... [IN]",
       .summary = "types the text into the device over its serial port at the pace it takes "
                  "keys, after Break and NEW, then compares LIST with what was sent (exit 0 "
                  "sent, 1 port or device error, 3 check found problems and nothing was "
                  "sent).",
       .run = RunSend,
       .options = kSend,
       .operands = 1,
       .notes = "Several ports are sent to together, each device at its own pace: a line "
                "for each as it ends, then a summary; exit 0 only when every device holds "
                "the program."},
      {.name = "receive",
       .synopsis = "receive --port=PORT [OPTION]...\nreceive --port=PORT... -o DIR [OPTION]...\n"
                   "receive --ports=PATTERN -o DIR [OPTION]...",
       .summary = "stops the device's program and writes what LIST shows as the LF byte "
                  "form, or with --readable as plain text; the program stays.",
       .run = RunReceive,
       .options = kReceive,
       .notes = "From several ports together, each device's program goes into DIR named "
                "after its port (/dev/ttyUSB3 into ttyUSB3.txt); files already there are "
                "replaced only with --force."},
      {.name = "console",
       .synopsis = "console --port=PORT [OPTION]...",
       .summary = "the terminal as the device's screen and keyboard: its screen mirrored in "
                  "readable characters, keys and pastes typed as its keyboard sends them; "
                  "Ctrl+] quits and leaves the device as it is.",
       .run = RunConsole,
       .options = kConsole,
       .notes = "Keys: Enter, Backspace, Delete, the arrows, Home, End, Page Up and Down, "
                "Insert, ESC (and Ctrl+C) as the device's keyboard sends them; F1 to F12 as "
                "its function-key texts; typed and pasted kana and full-width letters folded "
                "as encode folds them. The screen shows ASCII, half-width katakana and, for "
                "the other codes, the display form (U+0100 + code), which the Mamedot font "
                "draws."},
  };
  // The span takes its length from the array, so a new row needs no count changed.
  return kCommands;
}

}  // namespace mamedot::cli
