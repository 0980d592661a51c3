// Whole-file reading and atomic replacement of a file, with the system's reason on failure.
// Standard C++ and POSIX only: the desktop app and the command-line tool share it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

#include "unique_fd.h"

namespace mamedot::files {

enum class FileStatus {
  Ok,
  Cancelled,    // the user closed a dialog without choosing; not an error
  CannotRead,   // the file could not be opened or read
  CannotWrite,  // the file could not be created, written or put in place
  TooLarge,     // the file is larger than the caller's limit; nothing was read
  NotAFile,     // a folder, a pipe, a device, a socket or a file of the kernel's: refused unopened
};

// Why an operation failed, as a code with its details; never words. The table of reasons
// (reasons/) words them: in English for the command line, in the user's language in the
// window.
enum class FileReasonCode {
  None,
  SystemError,               // error: the system's errno
  FolderRefusesNewFile,      // folder: where no new file may be made; error: why
  FolderRefusesReplacement,  // the same, for a file that exists and may itself be written
  LargerThanLimit,           // size: the file's, in bytes; limit: the caller's
  // NotAFile: what stands at the path instead. The kernel's files (/proc, /sys and their
  // kind) call themselves regular, but their size says nothing and a read of one may wait
  // for an event that never comes.
  IsAFolder,
  IsAPipe,
  IsASocket,
  IsADevice,
  IsAKernelFile,
};

struct FileReason {
  FileReasonCode code = FileReasonCode::None;
  int error = 0;
  std::string folder;
  std::uint64_t size = 0;
  std::uint64_t limit = 0;
};

// Outcome of one file operation; reason is None when status is Ok or Cancelled.
struct [[nodiscard]] IoResult {
  FileStatus status = FileStatus::Ok;
  FileReason reason;
  bool ok() const { return status == FileStatus::Ok; }
};

inline constexpr std::uint64_t kNoSizeLimit = std::numeric_limits<std::uint64_t>::max();

// Opens a named file for reading, never waiting: anything but a regular file is refused
// (NotAFile) before it is opened, since opening a pipe waits for a writer, reading a
// device or a file of the kernel's may wait for ever, and opening a serial port may reset
// the board on it. Standard input is the way to read a pipe. On success fd is open.
IoResult OpenFileToRead(const std::filesystem::path& path, int& fd);

// Reads the whole file into out (replacing its content), opened by OpenFileToRead. A file
// larger than sizeLimit is refused before anything is read, and the reading stops at the
// limit should the file grow meanwhile.
IoResult ReadWholeFile(const std::filesystem::path& path, std::string& out,
                       std::uint64_t sizeLimit = kNoSizeLimit);

// Reads everything from an open descriptor (standard input) into out.
IoResult ReadAllFrom(int fd, std::string& out, std::uint64_t sizeLimit = kNoSizeLimit);

// Writes bytes to an open descriptor until all are written.
IoResult WriteAllTo(int fd, std::string_view bytes);

// Replaces a file atomically: the bytes go to a file in the target's folder that has no
// name yet (or, where the filesystem cannot make one, a hidden temporary of mode 0600,
// removed again when SIGINT, SIGTERM or SIGHUP ends the program), which is flushed to disk
// and only then takes the target's name. Until Commit succeeds the target stays exactly as
// it was, and nothing is left behind, not even by a killed process where the unnamed file
// is used. The new file gets the old one's mode, owner and group where the process may
// set them (the group's permissions become the others' where the group cannot be kept), or
// 0666 & ~umask when it is new, before anyone can open it by its name. A symbolic link is
// written through, not replaced, and a dangling one creates the file it points to; a
// device or a pipe is written directly, as there is nothing to replace.
//
// Writing back to the disk starts for each few MiB as they are written, so that Commit's
// flush waits only for the last of them. The environment variable
// MAMEDOT_NAMED_TEMPORARY=1 makes Open take the hidden temporary, for tests of it.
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
  IoResult CreateTemporary();
  IoResult CreateNamedTemporary();
  void TakeOwnerAndMode();
  IoResult GiveName();

  std::filesystem::path target_;  // where the links lead
  std::string name_;              // target_'s name in its folder
  std::string temp_;              // the temporary's name in the folder while it has one
  UniqueFd dirFd_;
  UniqueFd fd_;
  int cleanup_ = -1;        // the signal cleanup slot that holds temp_
  bool direct_ = false;     // a device or a pipe: written in place
  bool unnamed_ = false;    // fd_ is a file without a name
  bool replacing_ = false;  // the target exists: keep its mode, owner and group
  unsigned mode_ = 0;
  std::int64_t uid_ = -1, gid_ = -1;
  std::uint64_t written_ = 0;
  std::uint64_t handedOver_ = 0;  // bytes whose writing back has been started
};

// Open, Write, Commit in one step.
IoResult WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace mamedot::files
