// Whole-file reading and atomic replacement of a file, with the system's reason on failure.
// Standard C++ and POSIX only: the desktop app and the command-line tool share it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace mamedot::files {

enum class FileStatus {
  Ok,
  Cancelled,    // the user closed a dialog without choosing; not an error
  CannotRead,   // the file could not be opened or read
  CannotWrite,  // the file could not be created, written or put in place
  TooLarge,     // the file is larger than the caller's limit; nothing was read
};

// Outcome of one file operation. reason is the system's wording (strerror) or, for
// TooLarge, the size and the limit; empty when status is Ok or Cancelled.
struct [[nodiscard]] IoResult {
  FileStatus status = FileStatus::Ok;
  std::string reason;
  bool ok() const { return status == FileStatus::Ok; }
};

inline constexpr std::uint64_t kNoSizeLimit = std::numeric_limits<std::uint64_t>::max();

// Reads the whole file into out (replacing its content). A regular file larger than
// sizeLimit is refused before anything is read; other files (pipes) are refused as soon
// as they pass the limit.
IoResult ReadWholeFile(const std::filesystem::path& path, std::string& out,
                       std::uint64_t sizeLimit = kNoSizeLimit);

// Reads everything from an open descriptor (standard input) into out.
IoResult ReadAllFrom(int fd, std::string& out, std::uint64_t sizeLimit = kNoSizeLimit);

// Writes bytes to an open descriptor until all are written.
IoResult WriteAllTo(int fd, std::string_view bytes);

// Replaces a file atomically: the bytes go to a temporary file in the target's folder,
// which is flushed to disk and then renamed over the target. Until Commit succeeds the
// target stays exactly as it was; a writer destroyed without a successful Commit removes
// its temporary file. The new file keeps the old one's permissions, or gets
// 0666 & ~umask when it is new. A symbolic link is written through, not replaced; a
// device or a pipe is written directly, as there is nothing to replace.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter();

  IoResult Open(const std::filesystem::path& target);
  IoResult Write(std::string_view bytes);
  IoResult Commit();

  std::uint64_t bytesWritten() const { return written_; }

 private:
  void Discard();

  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
  bool direct_ = false;    // a device or a pipe: written in place
  bool keepMode_ = false;  // replacing a file: give the new one the old one's mode
  unsigned mode_ = 0;
  std::uint64_t written_ = 0;
};

// Open, Write, Commit in one step.
IoResult WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace mamedot::files
