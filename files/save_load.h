// Saving a text to a file in one of the output forms and loading a file into the
// display form, with the outcome for the caller to tell the user. No dialogs, no Qt.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/labelled_text.h"
#include "file_io.h"
#include "file_reading.h"
#include "load_forms.h"
#include "save_forms.h"

namespace mamedot::files {

struct [[nodiscard]] SaveResult {
  FileStatus status = FileStatus::Ok;
  std::string path;   // the file written or tried; empty when cancelled
  FileReason reason;  // why, when status is CannotWrite
  std::uint64_t bytesWritten = 0;
  std::uint64_t leftOutCount = 0;  // characters the device cannot show, dropped
  std::vector<char32_t> leftOut;   // the first few of them, in text order
  // A byte form that happens to begin with the bytes of a byte-order mark (device codes
  // 0xFF 0xFE, 0xFE 0xFF or 0xEF 0xBB) loads back as this other kind; ByteForm otherwise.
  FileKind loadsBackAs = FileKind::ByteForm;
  bool ok() const { return status == FileStatus::Ok; }
};

struct [[nodiscard]] LoadResult {
  FileStatus status = FileStatus::Ok;
  std::string path;
  FileReason reason;        // why, when status is CannotRead, TooLarge or NotAFile
  mamedot::Utf16Text text;  // the display form; no bytes at all unless ok
  FileReading reading;      // how the file was read and what that lost
  std::string bytes;        // the file as read, kept when it looks like UTF-8 text
  bool ok() const { return status == FileStatus::Ok; }
};

// Writes text in the chosen form, replacing the file atomically: on failure the old file
// is left exactly as it was.
SaveResult SaveTextToFile(const std::filesystem::path& file, const mamedot::Utf8Text& text,
                          const SaveOptions& options);

// Reads the whole file and decides its kind from the first two bytes. Anything but a
// regular file is refused unopened, a file larger than sizeLimit unread.
LoadResult LoadTextFile(const std::filesystem::path& file, std::uint64_t sizeLimit = kNoSizeLimit);

}  // namespace mamedot::files
