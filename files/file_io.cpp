#include "file_io.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <random>
#include <utility>

namespace mamedot::files {
namespace {

IoResult Failure(FileStatus status, int error) {
  return {status, {FileReasonCode::SystemError, error, {}, 0, 0}};
}

IoResult TooLarge(std::uint64_t size, std::uint64_t limit) {
  return {FileStatus::TooLarge, {FileReasonCode::LargerThanLimit, 0, {}, size, limit}};
}

IoResult NotAFile(FileReasonCode what) { return {FileStatus::NotAFile, {what, 0, {}, 0, 0}}; }

// What stands at a path that is not a regular file; None for a regular file.
FileReasonCode NotAFileCode(mode_t mode) {
  if (S_ISREG(mode)) return FileReasonCode::None;
  if (S_ISDIR(mode)) return FileReasonCode::IsAFolder;
  if (S_ISFIFO(mode)) return FileReasonCode::IsAPipe;
  if (S_ISSOCK(mode)) return FileReasonCode::IsASocket;
  return FileReasonCode::IsADevice;
}

// The filesystems whose files the kernel makes up as they are read.
bool IsKernelFilesystem(std::uint32_t type) {  // the magic numbers are 32 bits wide
  switch (type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case EFIVARFS_MAGIC: return true;
    default: return false;
  }
}

// The folder holding path, as something open() accepts.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
  const auto parent = path.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

bool IsRefusal(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// The folder refuses a new file. When the file itself may be written, the plain refusal
// would point at the file; the reason names the folder, and says why a save needs more
// than that.
IoResult FolderRefused(const std::filesystem::path& folder, int error, bool replacing) {
  return {
      FileStatus::CannotWrite,
      {replacing ? FileReasonCode::FolderRefusesReplacement : FileReasonCode::FolderRefusesNewFile,
       error, folder.string(), 0, 0}};
}

// Follows symbolic links to the file they finally name, which need not exist yet.
IoResult FollowLinks(std::filesystem::path path, std::filesystem::path& end) {
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      end = path;
      return {};
    }
    char to[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), to, sizeof to);
    if (n < 0) return Failure(FileStatus::CannotWrite, errno);
    if (static_cast<std::size_t>(n) == sizeof to)
      return Failure(FileStatus::CannotWrite, ENAMETOOLONG);
    const std::filesystem::path next(std::string(to, static_cast<std::size_t>(n)));
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return Failure(FileStatus::CannotWrite, ELOOP);
}

// The descriptor of this process that path names (/dev/stdout, /dev/fd/N, /proc/self/fd/N
// and links to them), or -1. Such a name is a window onto a descriptor, not a file's path:
// following it as text gives "pipe:[N]" or "NAME (deleted)".
int OwnDescriptorNamed(std::filesystem::path path) {
  const std::string own = "/proc/" + std::to_string(::getpid()) + "/";
  for (int depth = 0; depth < 40; ++depth) {
    char* real = ::realpath(FolderOf(path).c_str(), nullptr);
    if (real == nullptr) return -1;
    const std::filesystem::path folder(real);
    std::free(real);
    const std::string name = path.filename().string();
    const std::string where = folder.string();
    // /proc/PID/fd, or a thread's /proc/PID/task/TID/fd.
    const bool descriptors =
        where.starts_with(own) && where.ends_with("/fd") &&
        (where.size() == own.size() + 2 || where.find("/task/") == own.size() - 1);
    if (descriptors && !name.empty() && name.size() < 10 &&
        name.find_first_not_of("0123456789") == std::string::npos)
      return std::stoi(name);
    struct stat st {};
    const std::filesystem::path at = folder / name;
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return -1;
    char to[PATH_MAX];
    const ssize_t n = ::readlink(at.c_str(), to, sizeof to);
    if (n < 0 || static_cast<std::size_t>(n) == sizeof to) return -1;
    const std::filesystem::path next(std::string(to, static_cast<std::size_t>(n)));
    path = next.is_absolute() ? next : folder / next;
  }
  return -1;
}

// The umask, read without changing it: setting it to read it back would give files that
// other threads create meanwhile the wrong mode.
mode_t CurrentUmask() {
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status) != nullptr)
      found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(status);
    if (found) return static_cast<mode_t>(mask);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// Hidden temporaries to remove when SIGINT, SIGTERM or SIGHUP ends the program. The
// handler may only make async-signal-safe calls, so each name is laid down in a slot
// beforehand and the handler does no more than unlink the armed ones, put the signal's
// previous action back and raise it again. A signal the program ignores stays ignored.
struct CleanupSlot {
  std::atomic<bool> armed{false};
  int dir = -1;
  char name[NAME_MAX + 1] = {};
};

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSlots = 8;
CleanupSlot gSlots[kSlots];
struct sigaction gPrevious[std::size(kEndingSignals)];
std::atomic<bool> gCaught[std::size(kEndingSignals)];
int gArmed = 0;
std::mutex gSlotsMutex;

void OnEndingSignal(int signal) {
  const int savedErrno = errno;
  for (CleanupSlot& slot : gSlots) {
    if (slot.armed.load()) ::unlinkat(slot.dir, slot.name, 0);
  }
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (kEndingSignals[i] == signal && gCaught[i].exchange(false))
      ::sigaction(signal, &gPrevious[i], nullptr);
  }
  ::raise(signal);  // blocked until this handler returns, then acts as it would have
  errno = savedErrno;
}

// Arms a slot before the name is created, so that no moment is left in which the file
// exists unarmed, whichever thread the signal reaches; the name is disarmed again if it
// turns out to be taken, and as it carries this process's id, only a stale file of a
// dead process of the same id could be lost in that instant. Returns the slot, or -1 when
// all are taken (the name is then only removed by Discard).
int ArmCleanup(int dir, const std::string& name) {
  if (name.size() > NAME_MAX) return -1;
  std::lock_guard lock(gSlotsMutex);
  for (int i = 0; i < kSlots; ++i) {
    CleanupSlot& slot = gSlots[i];
    if (slot.armed.load()) continue;
    slot.dir = dir;
    std::memcpy(slot.name, name.c_str(), name.size() + 1);
    slot.armed.store(true);
    if (gArmed++ == 0) {
      for (std::size_t s = 0; s < std::size(kEndingSignals); ++s) {
        struct sigaction action {};
        action.sa_handler = OnEndingSignal;
        sigemptyset(&action.sa_mask);
        for (int other : kEndingSignals) sigaddset(&action.sa_mask, other);
        if (::sigaction(kEndingSignals[s], nullptr, &gPrevious[s]) == 0 &&
            gPrevious[s].sa_handler != SIG_IGN)
          gCaught[s].store(::sigaction(kEndingSignals[s], &action, nullptr) == 0);
      }
    }
    return i;
  }
  return -1;
}

void DisarmCleanup(int& slot) {
  if (slot < 0) return;
  std::lock_guard lock(gSlotsMutex);
  gSlots[slot].armed.store(false);
  slot = -1;
  if (--gArmed == 0) {
    for (std::size_t s = 0; s < std::size(kEndingSignals); ++s) {
      if (gCaught[s].exchange(false)) ::sigaction(kEndingSignals[s], &gPrevious[s], nullptr);
    }
  }
}

// A fresh hidden name beside the target: ".NAME.<pid>-<n>".
std::string TemporaryName(const std::string& base) {
  static std::atomic<unsigned> counter{0};
  std::random_device entropy;
  std::string name = ".";
  name.append(base).append(".").append(std::to_string(::getpid())).append("-");
  name.append(std::to_string(entropy() ^ counter.fetch_add(1)));
  if (name.size() > NAME_MAX) name.erase(1, name.size() - NAME_MAX);  // a long base's tail
  return name;
}

// Writing back to the disk is started every this many bytes. 4 MiB came out best for 64 MiB
// saves here (bench/write_back.sh): smaller steps cost more calls, larger ones leave more
// for the final flush.
constexpr std::uint64_t kWriteBackStep = 4u << 20;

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

IoResult OpenFileToRead(const std::filesystem::path& path, int& fd) {
  fd = -1;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Failure(FileStatus::CannotRead, errno);
  if (const FileReasonCode what = NotAFileCode(st.st_mode); what != FileReasonCode::None)
    return NotAFile(what);
  struct statfs fs {};
  if (::statfs(path.c_str(), &fs) == 0 && IsKernelFilesystem(static_cast<std::uint32_t>(fs.f_type)))
    return NotAFile(FileReasonCode::IsAKernelFile);
  // Without waiting all the same: the name may stand for a pipe by the time it is opened.
  UniqueFd opened(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!opened.valid()) return Failure(FileStatus::CannotRead, errno);
  if (::fstat(opened.get(), &st) != 0) return Failure(FileStatus::CannotRead, errno);
  if (const FileReasonCode what = NotAFileCode(st.st_mode); what != FileReasonCode::None)
    return NotAFile(what);
  fd = opened.release();
  return {};
}

IoResult ReadWholeFile(const std::filesystem::path& path, std::string& out,
                       std::uint64_t sizeLimit) {
  out.clear();
  int fd = -1;
  if (IoResult opened = OpenFileToRead(path, fd); !opened.ok()) return opened;
  const UniqueFd owner(fd);
  return ReadAllFrom(fd, out, sizeLimit);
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
  fd_.reset();
  if (!temp_.empty()) ::unlinkat(dirFd_.get(), temp_.c_str(), 0);
  DisarmCleanup(cleanup_);
  temp_.clear();
  dirFd_.reset();
}

IoResult AtomicFileWriter::Open(const std::filesystem::path& target) {
  Discard();
  written_ = handedOver_ = 0;
  direct_ = unnamed_ = replacing_ = false;
  // One of this process's own descriptors, as the shell opened it, is written through a
  // copy of it: its position and append mode hold (">> log" keeps appending, after
  // whatever else goes there), and the file behind it, which may have no name, is not
  // replaced.
  if (const int own = OwnDescriptorNamed(target); own >= 0) {
    fd_.reset(::fcntl(own, F_DUPFD_CLOEXEC, 0));
    if (!fd_.valid()) return Failure(FileStatus::CannotWrite, errno);
    target_ = target;
    direct_ = true;
    return {};
  }
  if (IoResult r = FollowLinks(target, target_); !r.ok()) return r;
  name_ = target_.filename().string();
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Failure(FileStatus::CannotWrite, EISDIR);
    if (!S_ISREG(st.st_mode)) {
      // A device or a pipe (-o /dev/null) is written as it is; renaming over it would
      // replace the device node with a plain file.
      fd_.reset(::open(target_.c_str(), O_WRONLY | O_CLOEXEC));
      if (!fd_.valid()) return Failure(FileStatus::CannotWrite, errno);
      direct_ = true;
      return {};
    }
    // Renaming would replace a file that may not be written: keep the old refusal.
    if (::access(target_.c_str(), W_OK) != 0) return Failure(FileStatus::CannotWrite, errno);
    replacing_ = true;
    mode_ = static_cast<unsigned>(st.st_mode) & 07777u;
    uid_ = st.st_uid;
    gid_ = st.st_gid;
  } else if (errno != ENOENT) {
    return Failure(FileStatus::CannotWrite, errno);
  }
  if (name_.empty() || name_ == "." || name_ == "..")
    return Failure(FileStatus::CannotWrite, EISDIR);

  // The folder is held open: every later step names files relative to it, and it is what
  // is flushed once the new name is in place. A folder that may be searched but not
  // listed can still take files, only not be flushed.
  const std::filesystem::path folder = FolderOf(target_);
  dirFd_.reset(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dirFd_.valid() && errno == EACCES)
    dirFd_.reset(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!dirFd_.valid()) return Failure(FileStatus::CannotWrite, errno);
  IoResult created = CreateTemporary();
  if (!created.ok()) Discard();
  return created;
}

IoResult AtomicFileWriter::CreateTemporary() {
  const char* forceNamed = std::getenv("MAMEDOT_NAMED_TEMPORARY");
  if (forceNamed == nullptr || std::strcmp(forceNamed, "1") != 0) {
#ifdef O_TMPFILE
    // A new file starts with the mode any new file gets here (umask, default ACLs); a
    // replacement starts private and takes the old file's mode at the end. Without a
    // name, nobody but this process can open it meanwhile either way.
    fd_.reset(
        ::openat(dirFd_.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, replacing_ ? 0600 : 0666));
    if (fd_.valid()) {
      // The name is given through /proc (linkat with AT_EMPTY_PATH needs a capability
      // that ordinary users lack); without /proc the named temporary has to do.
      const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
      if (::access(self.c_str(), F_OK) == 0) {
        unnamed_ = true;
        return {};
      }
      fd_.reset();
    } else if (IsRefusal(errno)) {
      return FolderRefused(FolderOf(target_), errno, replacing_);
    }
    // Anything else (EOPNOTSUPP, EISDIR from an older kernel): the filesystem has no
    // unnamed files.
#endif
  }
  return CreateNamedTemporary();
}

IoResult AtomicFileWriter::CreateNamedTemporary() {
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    const std::string name = TemporaryName(name_);
    cleanup_ = ArmCleanup(dirFd_.get(), name);
    // 0600 from the first byte: others may read the file only once it is complete.
    fd_.reset(::openat(dirFd_.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd_.valid()) {
      temp_ = name;
      return {};
    }
    error = errno;
    DisarmCleanup(cleanup_);
  }
  if (IsRefusal(error)) return FolderRefused(FolderOf(target_), error, replacing_);
  return Failure(FileStatus::CannotWrite, error);
}

IoResult AtomicFileWriter::Write(std::string_view bytes) {
  if (!fd_.valid()) return Failure(FileStatus::CannotWrite, EBADF);
  while (!bytes.empty()) {
    // Cut at the write-back steps, so that a large buffer starts going to disk early too.
    const auto toStep = static_cast<std::size_t>(kWriteBackStep - written_ % kWriteBackStep);
    const std::string_view part = bytes.substr(0, std::min(bytes.size(), toStep));
    IoResult result = WriteAllTo(fd_.get(), part);
    if (!result.ok()) {
      Discard();
      return result;
    }
    written_ += part.size();
    bytes.remove_prefix(part.size());
    if (!direct_ && written_ - handedOver_ >= kWriteBackStep) {
#ifdef SYNC_FILE_RANGE_WRITE
      // Only starts the writing: waiting is left to Commit's flush, which then finds
      // little still to do. A failure here only loses the head start.
      ::sync_file_range(fd_.get(), static_cast<off_t>(handedOver_),
                        static_cast<off_t>(written_ - handedOver_), SYNC_FILE_RANGE_WRITE);
#endif
      handedOver_ = written_;
    }
  }
  return {};
}

// Owner and group first, as changing them clears the set-user-ID and set-group-ID bits;
// the mode after. Where the old group cannot be kept, the file's group is one the old
// file did not trust, and gets no more than everybody else.
void AtomicFileWriter::TakeOwnerAndMode() {
  mode_t mode = 0;
  if (replacing_) {
    struct stat now {};
    ::fstat(fd_.get(), &now);
    const auto uid = static_cast<uid_t>(uid_);
    const auto gid = static_cast<gid_t>(gid_);
    if (now.st_uid != uid || now.st_gid != gid) {
      // Only root gives a file away; a member of the group may still keep the group.
      const bool changed = ::fchown(fd_.get(), uid, gid) == 0 ||
                           ::fchown(fd_.get(), static_cast<uid_t>(-1), gid) == 0;
      if (changed) ::fstat(fd_.get(), &now);
    }
    mode = static_cast<mode_t>(mode_);
    if (now.st_uid != uid) mode &= static_cast<mode_t>(~S_ISUID);
    if (now.st_gid != gid)
      mode = static_cast<mode_t>((mode & ~(S_ISGID | S_IRWXG)) | ((mode & S_IRWXO) << 3));
  } else if (!unnamed_) {
    mode = static_cast<mode_t>(0666 & ~CurrentUmask());
  } else {
    return;  // created with the mode a new file gets
  }
  (void)::fchmod(fd_.get(), mode);
}

IoResult AtomicFileWriter::GiveName() {
  if (!unnamed_) {
    if (::renameat(dirFd_.get(), temp_.c_str(), dirFd_.get(), name_.c_str()) != 0)
      return Failure(FileStatus::CannotWrite, errno);
    temp_.clear();
    DisarmCleanup(cleanup_);
    return {};
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
  // A new file takes its name in one step; EEXIST means another program made the file
  // meanwhile, which is then replaced as any old file is.
  if (!replacing_) {
    if (::linkat(AT_FDCWD, self.c_str(), dirFd_.get(), name_.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return {};
    if (errno != EEXIST) return Failure(FileStatus::CannotWrite, errno);
  }
  // A name can only be given where there is none, so the complete file is linked under a
  // hidden name first and renamed over the target, which swaps the two in one step.
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    const std::string name = TemporaryName(name_);
    cleanup_ = ArmCleanup(dirFd_.get(), name);
    if (::linkat(AT_FDCWD, self.c_str(), dirFd_.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp_ = name;
      error = 0;
    } else {
      error = errno;
      DisarmCleanup(cleanup_);
    }
  }
  if (error != 0) return Failure(FileStatus::CannotWrite, error);
  unnamed_ = false;
  return GiveName();
}

IoResult AtomicFileWriter::Commit() {
  if (!fd_.valid()) return Failure(FileStatus::CannotWrite, EBADF);
  if (direct_) {
    const int error = fd_.Close();
    return error == 0 ? IoResult{} : Failure(FileStatus::CannotWrite, error);
  }
  TakeOwnerAndMode();
  IoResult result;
  if (::fsync(fd_.get()) != 0) result = Failure(FileStatus::CannotWrite, errno);
  // The unnamed file is linked through its descriptor, so it is closed only afterwards;
  // its data is on disk by then, and a failing close changes nothing about that.
  if (result.ok() && !unnamed_) {
    if (const int error = fd_.Close(); error != 0) result = Failure(FileStatus::CannotWrite, error);
  }
  if (result.ok()) result = GiveName();
  if (!result.ok()) {
    Discard();
    return result;
  }
  // The new name is durable only once the folder is flushed; a failure here leaves the
  // new file in place, so it is not reported.
  ::fsync(dirFd_.get());
  Discard();
  return {};
}

IoResult WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  AtomicFileWriter writer;
  if (IoResult r = writer.Open(target); !r.ok()) return r;
  if (IoResult r = writer.Write(bytes); !r.ok()) return r;
  return writer.Commit();
}

}  // namespace mamedot::files
