#include "reasons/reason_words.h"

#include <cerrno>
#include <cstring>
#include <iterator>

// lupdate reads the texts from this macro; the table itself needs no Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace mamedot::reasons {
namespace {

using files::FileReasonCode;

// The errors a user meets with files and ports, in the system's own English (glibc's), so
// that the command line says what it always said; the window says them in its language.
// An error not listed here is told by the system alone.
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

const char* TextOf(Kind kind, int code) {
  for (const Row& row : kRows) {
    if (row.kind == kind && row.code == code) return row.english;
  }
  return nullptr;
}

Words Value(std::string value) { return Words{nullptr, std::move(value), {}}; }

}  // namespace

std::span<const Row> AllRows() { return kRows; }

Words WordsOfError(int error) {
  if (error != 0) {
    if (const char* text = TextOf(Kind::SystemError, error)) return Words{text, {}, {}};
  }
  // Unlisted: the system's own English, and its symbolic name for other languages.
  const char* name = error != 0 ? ::strerrorname_np(error) : nullptr;
  return Words{
      TextOf(Kind::SystemError, 0),
      {},
      {Value(name != nullptr ? name : std::to_string(error)), Value(std::strerror(error))}};
}

Words WordsOf(const files::FileReason& reason) {
  switch (reason.code) {
    case FileReasonCode::None: return Value({});
    case FileReasonCode::SystemError: return WordsOfError(reason.error);
    case FileReasonCode::FolderRefusesNewFile:
    case FileReasonCode::FolderRefusesReplacement:
      return Words{TextOf(Kind::File, static_cast<int>(reason.code)),
                   {},
                   {Value(reason.folder), WordsOfError(reason.error)}};
    case FileReasonCode::IsAFolder:
    case FileReasonCode::IsAPipe:
    case FileReasonCode::IsASocket:
    case FileReasonCode::IsADevice:
    case FileReasonCode::IsAKernelFile:
      return Words{TextOf(Kind::File, static_cast<int>(reason.code)), {}, {}};
    case FileReasonCode::LargerThanLimit:
      return Words{TextOf(Kind::File, static_cast<int>(reason.code)),
                   {},
                   {Value(std::to_string(reason.size)), Value(std::to_string(reason.limit))}};
  }
  return WordsOfError(reason.error);
}

std::string English(const Words& words) {
  if (words.text == nullptr) return words.value;
  const std::string_view text = words.text;
  // One pass, so that a detail that itself holds "%2" (a folder's name) stays as it is.
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const auto arg = static_cast<std::size_t>(text[i + 1] - '1');
      if (arg < words.args.size()) {
        out += English(words.args[arg]);
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace mamedot::reasons
