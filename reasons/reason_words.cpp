/*
 * Turns file reasons and device outcomes into Words: either a text from the table with arguments
 * for its placeholders, or a literal value. WordsOf and ShortWordsOf choose a kind and a code,
 * TextOf finds the matching row, and the arguments are Words themselves, so a system error inside
 * a message is translated on its own. No sentence is put together until English, or Translated for
 * the user's language, walks that tree and fills the placeholders. The table is constant and the
 * functions keep no state between calls, so the order of calls does not matter.
 */
#include "reasons/reason_words.h"

#include <cerrno>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

#include "core/readable.h"
#include "device/send_options.h"

// lupdate reads the texts from this macro; the table itself needs no Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace mamedot::reasons {
namespace {

using device::Reason;
using files::FileReasonCode;

// Rows keep their code as an int so that several enums fit one column. The Kind beside it keeps
// equal numbers apart: Reason::Stopped has a Device row and a DeviceShort row under the same code.
constexpr int Dev(Reason reason) { return static_cast<int>(reason); }
constexpr int Part(DevicePart part) { return static_cast<int>(part); }

// Every reason with its English words, grouped as the layers give them. The system's errors
// a user meets with files and ports are in the system's own English (glibc's), so that the
// command line says what it always said; the window says every row in its language. An
// errno not listed here is told by the system alone.
constexpr Row kRows[] = {
    // What the file layer found.
    {Kind::File, static_cast<int>(FileReasonCode::FolderRefusesNewFile),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "cannot create a file in the folder '%1': %2; choose another folder")},
    {Kind::File, static_cast<int>(FileReasonCode::FolderRefusesReplacement),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "cannot create a file in the folder '%1': %2 (a file is replaced safely by "
                       "a new one made beside it, so the folder must take new files); choose "
                       "another folder")},
    {Kind::File, static_cast<int>(FileReasonCode::LargerThanLimit),
     QT_TRANSLATE_NOOP("mamedot::reasons", "the file is %1 bytes, more than the limit of %2")},
    // What stands at a path that is not a regular file, refused unopened.
    {Kind::File, static_cast<int>(FileReasonCode::IsAFolder),
     QT_TRANSLATE_NOOP("mamedot::reasons", "it is a folder")},
    {Kind::File, static_cast<int>(FileReasonCode::IsAPipe),
     QT_TRANSLATE_NOOP("mamedot::reasons", "it is a pipe, not a file")},
    {Kind::File, static_cast<int>(FileReasonCode::IsASocket),
     QT_TRANSLATE_NOOP("mamedot::reasons", "it is a socket, not a file")},
    {Kind::File, static_cast<int>(FileReasonCode::IsADevice),
     QT_TRANSLATE_NOOP("mamedot::reasons", "it is a device, not a file")},
    {Kind::File, static_cast<int>(FileReasonCode::IsAKernelFile),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "it is one of the system's files under /proc or /sys, not a file")},
    // How a send or a receive ended.
    {Kind::Device, Dev(Reason::Sent),
     QT_TRANSLATE_NOOP("mamedot::reasons", "Sent %1 lines; LIST shows them as sent.")},
    {Kind::Device, Dev(Reason::SentAndSaved),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "Sent %1 lines; LIST shows them as sent; saved in slot %2 (the device "
                       "said \"%3\").")},
    {Kind::Device, Dev(Reason::SentUnverified),
     QT_TRANSLATE_NOOP("mamedot::reasons", "Sent %1 lines.")},
    {Kind::Device, Dev(Reason::SentUnconfirmed),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "Sent %1 lines, unconfirmed: nothing came back from the device, so "
                       "neither its prompt nor its answers were seen.")},
    {Kind::Device, Dev(Reason::Received),
     QT_TRANSLATE_NOOP("mamedot::reasons", "Received %1 lines.")},
    {Kind::Device, Dev(Reason::Stopped),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "Stopped after line %1 of %2; the device holds lines up to %1.")},
    {Kind::Device, Dev(Reason::UnsupportedBaud),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "The rate %1 is not one the device uses (115200, 57600, 38400, 19200, "
                       "9600).")},
    {Kind::Device, Dev(Reason::PaceTooFast),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "A pace of %1 ms is faster than the device takes keys (one a frame, %2 "
                       "ms or more).")},
    {Kind::Device, Dev(Reason::PortNotOpened),
     QT_TRANSLATE_NOOP("mamedot::reasons", "Cannot open the port %1: %2.")},
    {Kind::Device, Dev(Reason::PortFailed),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "The connection to the device on %1 was lost: its cable came out, or it "
                       "was switched off or reset. Connect it again, then try again.")},
    {Kind::Device, Dev(Reason::NotAtPrompt),
     QT_TRANSLATE_NOOP("mamedot::reasons", "The device is not at its prompt: it answered \"%1\".")},
    {Kind::Device, Dev(Reason::NoAnswerAtPrompt),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "The device on %1 did not answer at its prompt within %2 ms (asked %3, "
                       "expected %4). Check, in this order: (1) the cable, and that the device "
                       "is switched on; (2) that %1 is the port the device is on; (3) the "
                       "rate: the device takes 115200 unless its program changed it with BPS; "
                       "(4) a program on the device that turned Break off: stop it there, then "
                       "try again.")},
    {Kind::Device, Dev(Reason::KeepsPrinting),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "The device keeps printing and did not stop at ESC (its program may "
                       "have turned Break off with UART); stop it on the device and try "
                       "again.")},
    {Kind::Device, Dev(Reason::LineRefused),
     QT_TRANSLATE_NOOP("mamedot::reasons", "The device answered \"%1\" to line %2 (\"%3\").")},
    {Kind::Device, Dev(Reason::AnsweredAfterLines),
     QT_TRANSLATE_NOOP("mamedot::reasons", "The device answered \"%1\" after the last line.")},
    {Kind::Device, Dev(Reason::AnsweredList),
     QT_TRANSLATE_NOOP("mamedot::reasons", "The device answered \"%1\" to LIST.")},
    {Kind::Device, Dev(Reason::NoAnswerAfterLines),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "The device did not answer after the last line (no answer within %1 "
                       "ms).")},
    {Kind::Device, Dev(Reason::ListUnfinished),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "The device did not finish LIST (no answer within %1 ms).")},
    {Kind::Device, Dev(Reason::EchoStopped),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "The device stopped echoing at line %1 (no answer within %2 ms).")},
    {Kind::Device, Dev(Reason::ListMissing),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "The device holds another program: line %1 is missing (sent \"%2\").")},
    {Kind::Device, Dev(Reason::ListUnsent),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "The device holds another program: it lists \"%1\", which was not "
                       "sent.")},
    {Kind::Device, Dev(Reason::ListMoved),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "The device holds another program: line %1 is missing (sent \"%2\"; "
                       "LIST shows \"%3\" there).")},
    {Kind::Device, Dev(Reason::ListDiffers),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "The device holds another program: line %1 differs: sent \"%2\", LIST "
                       "shows \"%3\".")},
    {Kind::Device, Dev(Reason::SaveRefused),
     QT_TRANSLATE_NOOP("mamedot::reasons", "The device answered \"%1\" to SAVE %2.")},
    {Kind::Device, Dev(Reason::NoAnswerToSave),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "The device did not answer SAVE %1 (no answer within %2 ms).")},
    {Kind::Device, Dev(Reason::TookTooLong),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "The device took longer than %1 s, more than a program of this size "
                       "needs.")},
    {Kind::DevicePart, Part(DevicePart::Joined), QT_TRANSLATE_NOOP("mamedot::reasons", "%1 %2")},
    {Kind::DevicePart, Part(DevicePart::StoppedReceiving),
     QT_TRANSLATE_NOOP("mamedot::reasons", "Stopped.")},
    {Kind::DevicePart, Part(DevicePart::AnsweredAnyLine),
     QT_TRANSLATE_NOOP("mamedot::reasons", "The device answered \"%1\".")},
    {Kind::DevicePart, Part(DevicePart::PortDenied),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "Cannot open the port %1: %2. Ask whoever looks after this computer to "
                       "let you use serial ports (on most systems: to add you to the group "
                       "dialout; then log in again).")},
    {Kind::DevicePart, Part(DevicePart::PortMissing),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "Cannot open the port %1: %2. Check that the device's cable is in and "
                       "that %1 is its port.")},
    {Kind::DevicePart, Part(DevicePart::PortBusy),
     QT_TRANSLATE_NOOP("mamedot::reasons",
                       "Cannot open the port %1: %2. Another program is using it (a terminal, "
                       "another sender): close that program, then try again.")},
    // The same in a few words, for a list of several devices.
    {Kind::DeviceShort, Dev(Reason::Stopped),
     QT_TRANSLATE_NOOP("mamedot::reasons", "stopped after line %1 of %2")},
    {Kind::DeviceShort, Dev(Reason::PortNotOpened),
     QT_TRANSLATE_NOOP("mamedot::reasons", "the port could not be opened: %1")},
    {Kind::DeviceShort, Dev(Reason::PortFailed),
     QT_TRANSLATE_NOOP("mamedot::reasons", "the port was lost")},
    {Kind::DeviceShort, Dev(Reason::NotAtPrompt),
     QT_TRANSLATE_NOOP("mamedot::reasons", "was not at its prompt")},
    {Kind::DeviceShort, Dev(Reason::NoAnswerAtPrompt),
     QT_TRANSLATE_NOOP("mamedot::reasons", "did not answer at its prompt")},
    {Kind::DeviceShort, Dev(Reason::KeepsPrinting),
     QT_TRANSLATE_NOOP("mamedot::reasons", "kept printing through ESC")},
    {Kind::DeviceShort, Dev(Reason::LineRefused),
     QT_TRANSLATE_NOOP("mamedot::reasons", "refused line %1")},
    {Kind::DeviceShort, Dev(Reason::AnsweredAfterLines),
     QT_TRANSLATE_NOOP("mamedot::reasons", "answered an error after the last line")},
    {Kind::DeviceShort, Dev(Reason::AnsweredList),
     QT_TRANSLATE_NOOP("mamedot::reasons", "answered an error to LIST")},
    {Kind::DeviceShort, Dev(Reason::NoAnswerAfterLines),
     QT_TRANSLATE_NOOP("mamedot::reasons", "did not answer after the last line")},
    {Kind::DeviceShort, Dev(Reason::ListUnfinished),
     QT_TRANSLATE_NOOP("mamedot::reasons", "did not finish LIST")},
    {Kind::DeviceShort, Dev(Reason::EchoStopped),
     QT_TRANSLATE_NOOP("mamedot::reasons", "stopped echoing at line %1")},
    {Kind::DeviceShort, Dev(Reason::ListDiffers),
     QT_TRANSLATE_NOOP("mamedot::reasons", "holds another program")},
    {Kind::DeviceShort, Dev(Reason::SaveRefused),
     QT_TRANSLATE_NOOP("mamedot::reasons", "did not save")},
    {Kind::DeviceShort, Dev(Reason::NoAnswerToSave),
     QT_TRANSLATE_NOOP("mamedot::reasons", "did not answer SAVE")},
    {Kind::DeviceShort, Dev(Reason::TookTooLong),
     QT_TRANSLATE_NOOP("mamedot::reasons", "took too long")},
    {Kind::DeviceShortPart, static_cast<int>(ShortPart::StoppedReceiving),
     QT_TRANSLATE_NOOP("mamedot::reasons", "stopped")},
    {Kind::DeviceShortPart, static_cast<int>(ShortPart::PortLostMidLines),
     QT_TRANSLATE_NOOP("mamedot::reasons", "the port was lost after line %1")},
    {Kind::DeviceShortPart, static_cast<int>(ShortPart::RefusedSomeLine),
     QT_TRANSLATE_NOOP("mamedot::reasons", "refused a line")},
    // The device's own error messages, quoted as it prints them; the translation adds what
    // they mean.
    {Kind::DeviceAnswer, 0, QT_TRANSLATE_NOOP("mamedot::reasons", "Syntax error")},
    {Kind::DeviceAnswer, 1, QT_TRANSLATE_NOOP("mamedot::reasons", "Out of memory")},
    {Kind::DeviceAnswer, 2, QT_TRANSLATE_NOOP("mamedot::reasons", "Stack overflow")},
    {Kind::DeviceAnswer, 3, QT_TRANSLATE_NOOP("mamedot::reasons", "Not match")},
    {Kind::DeviceAnswer, 4, QT_TRANSLATE_NOOP("mamedot::reasons", "Line error")},
    {Kind::DeviceAnswer, 5, QT_TRANSLATE_NOOP("mamedot::reasons", "Divide by 0")},
    {Kind::DeviceAnswer, 6, QT_TRANSLATE_NOOP("mamedot::reasons", "Index out of range")},
    {Kind::DeviceAnswer, 7, QT_TRANSLATE_NOOP("mamedot::reasons", "File error")},
    {Kind::DeviceAnswer, 8, QT_TRANSLATE_NOOP("mamedot::reasons", "Segmentation Fault")},
    {Kind::DeviceAnswer, 9, QT_TRANSLATE_NOOP("mamedot::reasons", "Complex expression")},
    {Kind::DeviceAnswer, 10, QT_TRANSLATE_NOOP("mamedot::reasons", "Illegal argument")},
    {Kind::DeviceAnswer, 11, QT_TRANSLATE_NOOP("mamedot::reasons", "Break")},
    {Kind::DeviceAnswer, 12, QT_TRANSLATE_NOOP("mamedot::reasons", "Too long")},
    // What the system said.
    {Kind::SystemError, EACCES, QT_TRANSLATE_NOOP("mamedot::reasons", "Permission denied")},
    {Kind::SystemError, EPERM, QT_TRANSLATE_NOOP("mamedot::reasons", "Operation not permitted")},
    {Kind::SystemError, EROFS, QT_TRANSLATE_NOOP("mamedot::reasons", "Read-only file system")},
    {Kind::SystemError, ENOSPC, QT_TRANSLATE_NOOP("mamedot::reasons", "No space left on device")},
    {Kind::SystemError, EDQUOT, QT_TRANSLATE_NOOP("mamedot::reasons", "Disk quota exceeded")},
    {Kind::SystemError, ENOENT, QT_TRANSLATE_NOOP("mamedot::reasons", "No such file or directory")},
    {Kind::SystemError, ENOTDIR, QT_TRANSLATE_NOOP("mamedot::reasons", "Not a directory")},
    {Kind::SystemError, EISDIR, QT_TRANSLATE_NOOP("mamedot::reasons", "Is a directory")},
    {Kind::SystemError, ENAMETOOLONG, QT_TRANSLATE_NOOP("mamedot::reasons", "File name too long")},
    {Kind::SystemError, ELOOP,
     QT_TRANSLATE_NOOP("mamedot::reasons", "Too many levels of symbolic links")},
    {Kind::SystemError, EIO, QT_TRANSLATE_NOOP("mamedot::reasons", "Input/output error")},
    {Kind::SystemError, EFBIG, QT_TRANSLATE_NOOP("mamedot::reasons", "File too large")},
    {Kind::SystemError, EMFILE, QT_TRANSLATE_NOOP("mamedot::reasons", "Too many open files")},
    {Kind::SystemError, ENFILE,
     QT_TRANSLATE_NOOP("mamedot::reasons", "Too many open files in system")},
    {Kind::SystemError, ETXTBSY, QT_TRANSLATE_NOOP("mamedot::reasons", "Text file busy")},
    {Kind::SystemError, EBUSY, QT_TRANSLATE_NOOP("mamedot::reasons", "Device or resource busy")},
    {Kind::SystemError, ENXIO, QT_TRANSLATE_NOOP("mamedot::reasons", "No such device or address")},
    {Kind::SystemError, ENODEV, QT_TRANSLATE_NOOP("mamedot::reasons", "No such device")},
    {Kind::SystemError, ENOMEM, QT_TRANSLATE_NOOP("mamedot::reasons", "Cannot allocate memory")},
    {Kind::SystemError, EPIPE, QT_TRANSLATE_NOOP("mamedot::reasons", "Broken pipe")},
    {Kind::SystemError, EAGAIN,
     QT_TRANSLATE_NOOP("mamedot::reasons", "Resource temporarily unavailable")},
    {Kind::SystemError, EINVAL, QT_TRANSLATE_NOOP("mamedot::reasons", "Invalid argument")},
    {Kind::SystemError, EEXIST, QT_TRANSLATE_NOOP("mamedot::reasons", "File exists")},
    {Kind::SystemError, EXDEV, QT_TRANSLATE_NOOP("mamedot::reasons", "Invalid cross-device link")},
    {Kind::SystemError, ESTALE, QT_TRANSLATE_NOOP("mamedot::reasons", "Stale file handle")},
    {Kind::SystemError, EOPNOTSUPP,
     QT_TRANSLATE_NOOP("mamedot::reasons", "Operation not supported")},
    {Kind::SystemError, ENOTTY,
     QT_TRANSLATE_NOOP("mamedot::reasons", "Inappropriate ioctl for device")},
    {Kind::SystemError, EBADF, QT_TRANSLATE_NOOP("mamedot::reasons", "Bad file descriptor")},
    {Kind::SystemError, EINTR, QT_TRANSLATE_NOOP("mamedot::reasons", "Interrupted system call")},
    {Kind::SystemError, 0, QT_TRANSLATE_NOOP("mamedot::reasons", "%2 (error %1)")},
};

// Searches the table from the top and returns the first row's text, or null where no row fits.
// Null has a meaning in Words: it marks a literal value, so a message built from a missing row
// comes out empty and its arguments are dropped. A new reason therefore needs a row of each kind
// it is looked up under. The same row gives the same pointer each time, which the PortNotOpened
// case relies on.
const char* TextOf(Kind kind, int code) {
  for (const Row& row : kRows) {
    if (row.kind == kind && row.code == code) return row.english;
  }
  return nullptr;
}

// The null text marks a literal: English and Translated return the value as it is, without
// translating it or looking for placeholders in it.
Words Value(std::string value) { return Words{nullptr, std::move(value), {}}; }

}  // namespace

// The span points at the constant table, so it stays valid for the whole run.
std::span<const Row> AllRows() { return kRows; }

// Gives a listed error its table text, and any other number the fallback text of the SystemError
// row with code 0.
Words WordsOfError(int error) {
  // Zero must skip the lookup, because code 0 is the fallback row: it would be found and returned
  // without arguments, and "%2 (error %1)" would be shown with its placeholders unfilled.
  if (error != 0) {
    if (const char* text = TextOf(Kind::SystemError, error)) return Words{text, {}, {}};
  }
  // Unlisted: the system's own English, and its symbolic name for other languages.
  const char* name = error != 0 ? ::strerrorname_np(error) : nullptr;
  // The arguments follow the placeholder numbers, not the reading order: first the name for %1,
  // then the description for %2. ECONNREFUSED, which has no row, reads "Connection refused (error
  // ECONNREFUSED)". A number without a symbolic name shows its digits in that place.
  return Words{
      TextOf(Kind::SystemError, 0),
      {},
      {Value(name != nullptr ? name : std::to_string(error)), Value(std::strerror(error))}};
}

// The kind is File for every row used here, and the enum value itself is the row's code, so the
// cases differ only in the arguments they supply. Only the error, folder, size and limit fields
// that a case names are read.
Words WordsOf(const files::FileReason& reason) {
  switch (reason.code) {
    case FileReasonCode::None: return Value({});
    case FileReasonCode::SystemError: return WordsOfError(reason.error);
    // The folder fills %1 and the nested error words fill %2. With the folder /x and EACCES the
    // first text becomes "cannot create a file in the folder '/x': Permission denied; choose
    // another folder".
    case FileReasonCode::FolderRefusesNewFile:
    case FileReasonCode::FolderRefusesReplacement:
      return Words{TextOf(Kind::File, static_cast<int>(reason.code)),
                   {},
                   {Value(reason.folder), WordsOfError(reason.error)}};
    // These texts have no placeholders, so no arguments go with them.
    case FileReasonCode::IsAFolder:
    case FileReasonCode::IsAPipe:
    case FileReasonCode::IsASocket:
    case FileReasonCode::IsADevice:
    case FileReasonCode::IsAKernelFile:
      return Words{TextOf(Kind::File, static_cast<int>(reason.code)), {}, {}};
    case FileReasonCode::LargerThanLimit:
      // The order matters: the file's size is %1 and the limit is %2, both as plain byte counts.
      return Words{TextOf(Kind::File, static_cast<int>(reason.code)),
                   {},
                   {Value(std::to_string(reason.size)), Value(std::to_string(reason.limit))}};
  }
  // Reached only by a code outside the listed cases, which is then told by its error number alone.
  return WordsOfError(reason.error);
}

namespace {

// The device's own bytes, to quote: ASCII and katakana as themselves, any other code as
// "?", and no more than the first 40 codes.
Words DeviceText(std::string_view bytes) {
  // The limit counts the device's bytes, not the bytes of the result: 40 katakana codes become 120
  // bytes of text.
  constexpr std::size_t kMost = 40;
  std::u16string units;
  for (char c : bytes.substr(0, kMost)) {
    // The cast comes first because char may be signed, and a code of 0x80 or more would then reach
    // ReadableUnit as a negative number.
    const char16_t unit = MDOTModule::ReadableUnit(static_cast<unsigned char>(c));
    // Units from kDisplayFormBase up to 0xFEFF have no readable form and become "?". Those from
    // 0xFF00 up are kept, which is where the half-width katakana lie.
    units += unit >= MDOTModule::kDisplayFormBase && unit < 0xFF00 ? u'?' : unit;
  }
  std::string text;
  for (char16_t unit : units) {
    if (unit < 0x80) {
      text += static_cast<char>(unit);
    } else {  // the half-width katakana, three bytes each
      // UTF-8's three-byte form: the top 4 bits, the middle 6 and the low 6. U+FF71 gives 0xEF,
      // 0xBD, 0xB1. The form fits units from 0x0800 up.
      text += static_cast<char>(0xE0 | (unit >> 12));
      text += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  // Tests the length of the input, since the text may be longer or shorter in bytes. Exactly 40
  // codes get no dots. The dots are added before the search for a message, so they can end up in
  // the part after " in ".
  if (bytes.size() > kMost) text += "...";
  // An error message of the device's, alone or " in N" inside a program, with its meaning.
  for (const Row& row : kRows) {
    // The DeviceAnswer rows serve as the list of known messages, so a message added to the table
    // is recognised here without further code.
    if (row.kind != Kind::DeviceAnswer) continue;
    const std::string_view message = row.english;
    // An exact match returns the row's own pointer as text rather than a copy as a value; only a
    // text is translated.
    if (text == message) return Words{row.english, {}, {}};
    // The length test asks for at least one character after " in " and keeps both compares inside
    // the string. For "Syntax error in 20" the message has 12 characters and the whole 18, more
    // than 16, so it matches. The rest is taken from position 13, "in 20", because the Joined text
    // "%1 %2" brings its own space. Only the message is translated; "in 20" stays as the device
    // wrote it.
    if (text.size() > message.size() + 4 && text.compare(0, message.size(), message) == 0 &&
        text.compare(message.size(), 4, " in ") == 0)
      return Words{TextOf(Kind::DevicePart, Part(DevicePart::Joined)),
                   {},
                   {Words{row.english, {}, {}}, Value(text.substr(message.size() + 1))}};
  }
  // Anything that is not a known message is quoted as a literal and stays the same in every
  // language.
  return Value(std::move(text));
}

// Numbers go in as plain decimal digits, without grouping, and are the same in every language.
Words Number(long n) { return Value(std::to_string(n)); }

// The system's words a port failed with, back to the error number they stand for, so that
// they can be said in the user's language; the words themselves where none matches.
Words PortDetail(const std::string& detail) {
  // Tries the errors 1 to 199 and takes the first whose description equals the detail exactly.
  // "Permission denied" leads to EACCES and so to its table row. The comparison works only while
  // the detail is in the language strerror uses in this process; otherwise the detail falls
  // through and is shown as it came.
  for (int error = 1; error < 200; ++error) {
    if (detail == std::strerror(error)) return WordsOfError(error);
  }
  return Value(detail);
}

// The position in args decides the placeholder: args[0] fills %1, args[1] fills %2. A text may use
// one argument twice or leave one unused.
Words Text(Kind kind, int code, std::vector<Words> args) {
  return Words{TextOf(kind, code), {}, std::move(args)};
}

}  // namespace

// Builds the full sentence for an outcome. Most cases return at once; those that assign words and
// break go on to the end of the function, where the progress of the lines may be added. Which
// fields of the outcome are read depends on its reason.
Words WordsOf(const device::Outcome& o) {
  const Words port = Value(o.port);
  const Words timeout = Number(o.timeoutMs);
  // How far the lines went in, where the end came on the way.
  const Words reached =
      Text(Kind::Device, Dev(Reason::Stopped), {Number(o.linesHeld), Number(o.lineCount)});
  // Uses the Device row of the outcome's own reason. A case that needs another row, such as a
  // DevicePart, calls Text directly.
  const auto text = [&o](std::vector<Words> args) {
    return Text(Kind::Device, Dev(o.reason), std::move(args));
  };
  Words words;
  switch (o.reason) {
    // These four differ in their table text only; the line count is %1 in each.
    case Reason::Sent:
    case Reason::SentUnverified:
    case Reason::SentUnconfirmed:
    case Reason::Received: return text({Number(o.lineCount)});
    case Reason::SentAndSaved:
      return text({Number(o.lineCount), Number(o.slot), DeviceText(o.deviceSaid)});
    case Reason::Stopped:
      // The progress sentence makes sense only for a send. A stopped receive has no lines held by
      // the device to report and says just "Stopped."
      return o.sending ? reached : Text(Kind::DevicePart, Part(DevicePart::StoppedReceiving), {});
    case Reason::UnsupportedBaud: return text({Number(o.value)});
    // The second number comes from the constant, so the message follows a change to the shortest
    // pace.
    case Reason::PaceTooFast: return text({Number(o.value), Number(device::kShortestPaceMs)});
    case Reason::PortNotOpened: {
      // The detail is matched to an error first, because the choice of advice below depends on
      // which table row it led to.
      Words why = PortDetail(o.detail);
      // Where the system's words say what to do, the message says it too.
      for (const auto& [error, part] :
           {std::pair{EACCES, DevicePart::PortDenied}, std::pair{EBUSY, DevicePart::PortBusy},
            std::pair{ENOENT, DevicePart::PortMissing}}) {
        // Compares pointers, not characters. Both come from TextOf, so they are equal exactly when
        // they name the same row. A detail that matched no error has a null text and equals none
        // of the three. For "Device or resource busy" the EBUSY row matches, and the message
        // advises closing the other program.
        if (why.text == TextOf(Kind::SystemError, error))
          return Text(Kind::DevicePart, Part(part), {port, std::move(why)});
      }
      // Other errors, such as EIO, get the plain message with the port and the system's words but
      // no advice.
      return text({port, std::move(why)});
    }
    // Breaks instead of returning, so that a connection lost among the lines also tells how far
    // they got.
    case Reason::PortFailed: words = text({port}); break;
    case Reason::NotAtPrompt:
    case Reason::AnsweredAfterLines:
    case Reason::AnsweredList: return text({DeviceText(o.deviceSaid)});
    case Reason::NoAnswerAtPrompt:
      // The question and its answer are fixed here, so the message is true only while the device
      // is asked exactly this. 12345 + 54321 is 66666, and 66666 - 65536 = 1130, the sum as 16-bit
      // arithmetic gives it.
      return text({port, timeout, Value("?12345+54321"), Value("1130")});
    case Reason::KeepsPrinting: return text({});
    case Reason::LineRefused:
      if (o.line == 0)
        return Text(Kind::DevicePart, Part(DevicePart::AnsweredAnyLine),
                    {DeviceText(o.deviceSaid)});
      return text({DeviceText(o.deviceSaid), Number(o.line), DeviceText(o.sent)});
    case Reason::NoAnswerAfterLines:
    case Reason::ListUnfinished: return text({timeout});
    case Reason::EchoStopped: words = text({Number(o.line), timeout}); break;
    // The LIST cases name the line by o.number, while LineRefused and EchoStopped use o.line; the
    // two fields are not interchangeable.
    case Reason::ListMissing: return text({Number(o.number), DeviceText(o.sent)});
    case Reason::ListUnsent: return text({DeviceText(o.shown)});
    // Both texts take the arguments in this order: the number, what was sent, what LIST showed.
    case Reason::ListMoved:
    case Reason::ListDiffers:
      return text({Number(o.number), DeviceText(o.sent), DeviceText(o.shown)});
    // The answer comes before the slot here, but NoAnswerToSave has the slot first, as each text
    // numbers its placeholders.
    case Reason::SaveRefused: return text({DeviceText(o.deviceSaid), Number(o.slot)});
    case Reason::NoAnswerToSave: return text({Number(o.slot), timeout});
    // Adding 999 before dividing rounds up to whole seconds, so the message never names a shorter
    // time than the value: 1500 gives 2, 2000 gives 2 and 2001 gives 3.
    case Reason::TookTooLong: words = text({Number((o.value + 999) / 1000)}); break;
  }
  if (o.sending && o.midLines)
    return Text(Kind::DevicePart, Part(DevicePart::Joined), {std::move(words), reached});
  return words;
}

// Gives the few words for a list of devices, from the DeviceShort and DeviceShortPart rows. It
// follows the same reasons as the full version but leaves out what the device said and the texts
// of lines.
Words ShortWordsOf(const device::Outcome& o) {
  // Takes the reason as a parameter, unlike the helper in WordsOf, so that several reasons can
  // share one row.
  const auto text = [](Reason reason, std::vector<Words> args) {
    return Text(Kind::DeviceShort, Dev(reason), std::move(args));
  };
  const auto part = [](ShortPart which, std::vector<Words> args) {
    return Text(Kind::DeviceShortPart, static_cast<int>(which), std::move(args));
  };
  switch (o.reason) {
    case Reason::Sent:
    case Reason::SentAndSaved:
    case Reason::SentUnverified:
    case Reason::SentUnconfirmed:
    // A success has no short row and gives an empty literal, so there is nothing to print for it.
    case Reason::Received: return Value({});
    case Reason::Stopped:
      if (!o.sending) return part(ShortPart::StoppedReceiving, {});
      return text(o.reason, {Number(o.linesHeld), Number(o.lineCount)});
    case Reason::UnsupportedBaud:
    // These two have no DeviceShort row; looking them up there would give an empty message.
    case Reason::PaceTooFast: return WordsOf(o);  // short already
    // The system's words stand alone here: neither the port's name nor the advice for a denied,
    // busy or missing port is added.
    case Reason::PortNotOpened: return text(o.reason, {PortDetail(o.detail)});
    case Reason::PortFailed:
      // The lost port is told with the last line held only when a send was among its lines; at any
      // other moment there is no such line to name.
      if (o.sending && o.midLines) return part(ShortPart::PortLostMidLines, {Number(o.linesHeld)});
      return text(o.reason, {});
    case Reason::LineRefused:
      if (o.line == 0) return part(ShortPart::RefusedSomeLine, {});
      return text(o.reason, {Number(o.line)});
    case Reason::EchoStopped: return text(o.reason, {Number(o.line)});
    case Reason::ListMissing:
    case Reason::ListUnsent:
    case Reason::ListMoved:
    // All four mismatches are told as "holds another program". The row is named outright because
    // only ListDiffers has one of this kind; passing o.reason would leave the other three empty.
    case Reason::ListDiffers: return text(Reason::ListDiffers, {});
    case Reason::NotAtPrompt:
    case Reason::NoAnswerAtPrompt:
    case Reason::KeepsPrinting:
    case Reason::AnsweredAfterLines:
    case Reason::AnsweredList:
    case Reason::NoAnswerAfterLines:
    case Reason::ListUnfinished:
    case Reason::SaveRefused:
    case Reason::NoAnswerToSave:
    // The short texts of these reasons have no placeholders. What the full sentence adds, such as
    // the timeout or the slot, is left out.
    case Reason::TookTooLong: return text(o.reason, {});
  }
  // Only a reason outside the listed cases gets here, and it is told as nothing.
  return Value({});
}

// Builds the English sentence by the same rules as Translated, so a change to the placeholders has
// to be made in both. A null text returns the value untouched.
std::string English(const Words& words) {
  if (words.text == nullptr) return words.value;
  const std::string_view text = words.text;
  // One pass, so that a detail that itself holds "%2" (a folder's name) stays as it is.
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A placeholder is "%" and one digit from 1 to 9, so "%12" would be read as %1 followed by
    // "2". The length test keeps a "%" at the very end from reading past the text.
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const auto arg = static_cast<std::size_t>(text[i + 1] - '1');
      // A placeholder without an argument is not an error; it falls through and is copied as it
      // stands.
      if (arg < words.args.size()) {
        // The argument may hold placeholders of its own, which the recursive call fills from the
        // argument's own list, not from this one.
        out += English(words.args[arg]);
        // Steps onto the digit; the loop's own increment then moves past it, so the digit is not
        // copied as well.
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace mamedot::reasons
