#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

namespace mamedot::files {
namespace {

IoResult Failure(FileStatus status, int error) { return {status, std::strerror(error)}; }

IoResult TooLarge(std::uint64_t size, std::uint64_t limit) {
  return {FileStatus::TooLarge, "the file is " + std::to_string(size) +
                                    " bytes, more than the limit of " + std::to_string(limit)};
}

// Creates a new, empty file beside the target whose name no one else uses. The kernel
// gives it 0666 & ~umask, the mode a newly created target would have had.
int CreateTemporary(const std::filesystem::path& folder, const std::string& base,
                    std::filesystem::path& created) {
  static std::atomic<unsigned> counter{0};
  std::random_device entropy;
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    std::string name = ".";
    name.append(base).append(".").append(std::to_string(::getpid())).append("-");
    name.append(std::to_string(entropy() ^ counter.fetch_add(1)));
    const std::filesystem::path path = folder / name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      created = path;
      return fd;
    }
    error = errno;
  }
  errno = error;
  return -1;
}

// The folder holding path, as something open() accepts.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
  const auto parent = path.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

}  // namespace

IoResult ReadAllFrom(int fd, std::string& out, std::uint64_t sizeLimit) {
  out.clear();
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > sizeLimit) return TooLarge(size, sizeLimit);
    out.reserve(static_cast<std::size_t>(size) + 1);  // +1: the read that sees the end
  }
  std::size_t used = 0;
  for (;;) {
    if (used == out.capacity()) out.reserve(std::max<std::size_t>(65536, out.capacity() * 2));
    out.resize(out.capacity());
    const ssize_t n = ::read(fd, out.data() + used, out.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      out.clear();
      return Failure(FileStatus::CannotRead, error);
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
    if (used > sizeLimit) {
      out.clear();
      return TooLarge(used, sizeLimit);
    }
  }
  out.resize(used);
  return {};
}

IoResult ReadWholeFile(const std::filesystem::path& path, std::string& out,
                       std::uint64_t sizeLimit) {
  out.clear();
  // Opening a pipe waits for a writer, and a pipe picked in the open dialog would freeze
  // the window that way. Opened without waiting, then read as usual: a pipe that nobody
  // writes to reads as empty, one being written to is read to its end.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Failure(FileStatus::CannotRead, errno);
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    const int error = errno;
    ::close(fd);
    return Failure(FileStatus::CannotRead, error);
  }
  IoResult result = ReadAllFrom(fd, out, sizeLimit);
  ::close(fd);
  return result;
}

IoResult WriteAllTo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failure(FileStatus::CannotWrite, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

IoResult AtomicFileWriter::Open(const std::filesystem::path& target) {
  Discard();
  written_ = 0;
  direct_ = false;
  target_ = target;
  std::error_code ec;
  if (std::filesystem::is_symlink(target_, ec)) {
    const auto resolved = std::filesystem::weakly_canonical(target_, ec);
    if (!ec) target_ = resolved;
  }
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Failure(FileStatus::CannotWrite, EISDIR);
    if (!S_ISREG(st.st_mode)) {
      // A device or a pipe (-o /dev/null) is written as it is; renaming over it would
      // replace the device node with a plain file.
      fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd_ < 0) return Failure(FileStatus::CannotWrite, errno);
      direct_ = true;
      return {};
    }
    // Renaming would replace a file that may not be written: keep the old refusal.
    if (::access(target_.c_str(), W_OK) != 0) return Failure(FileStatus::CannotWrite, errno);
    keepMode_ = true;
    mode_ = static_cast<unsigned>(st.st_mode) & 07777u;
  } else {
    keepMode_ = false;
  }
  fd_ = CreateTemporary(FolderOf(target_), target_.filename().string(), temp_);
  if (fd_ < 0) return Failure(FileStatus::CannotWrite, errno);
  return {};
}

IoResult AtomicFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0) return Failure(FileStatus::CannotWrite, EBADF);
  IoResult result = WriteAllTo(fd_, bytes);
  if (!result.ok()) {
    Discard();
    return result;
  }
  written_ += bytes.size();
  return result;
}

IoResult AtomicFileWriter::Commit() {
  if (fd_ < 0) return Failure(FileStatus::CannotWrite, EBADF);
  if (direct_) {
    const int error = ::close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    return error == 0 ? IoResult{} : Failure(FileStatus::CannotWrite, error);
  }
  int error = 0;
  if (keepMode_ && ::fchmod(fd_, static_cast<mode_t>(mode_)) != 0) error = errno;
  if (error == 0 && ::fsync(fd_) != 0) error = errno;
  if (::close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  if (error == 0 && ::rename(temp_.c_str(), target_.c_str()) != 0) error = errno;
  if (error != 0) {
    Discard();
    return Failure(FileStatus::CannotWrite, error);
  }
  temp_.clear();
  // The rename itself is durable only once the folder is flushed; a failure here leaves
  // the new file in place, so it is not reported.
  const int dir = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

IoResult WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  AtomicFileWriter writer;
  if (IoResult r = writer.Open(target); !r.ok()) return r;
  if (IoResult r = writer.Write(bytes); !r.ok()) return r;
  return writer.Commit();
}

}  // namespace mamedot::files
