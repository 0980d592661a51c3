#include "arriving.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <system_error>

namespace mamedot::cli {
namespace {

// The address space asked for at first: far beyond any input, and free to ask for, as no
// page of it is taken before a byte lands there. Under a limit (ulimit -v) less is had,
// down to a MiB; past what was had, the reservation grows in place where it can.
constexpr std::size_t kFirstReservation = std::size_t{64} << 30;
constexpr std::size_t kLeastReservation = std::size_t{1} << 20;
// What is read here before the rest goes to the background: a program piped in is done
// without a thread.
constexpr std::size_t kReadAtOnce = std::size_t{2} << 20;
constexpr std::size_t kLargestRead = std::size_t{4} << 20;

}  // namespace

ArrivingBytes::ArrivingBytes(int fd) : fd_(fd) {
  for (std::size_t size = kFirstReservation; size >= kLeastReservation; size /= 2) {
    void* at = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (at != MAP_FAILED) {
      base_ = static_cast<char*>(at);
      reserved_ = size;
      break;
    }
  }
  if (base_ == nullptr) throw std::bad_alloc();
  while (size_ < kReadAtOnce && ReadOnce(false)) {
  }
  if (ended_) return;
  if (::pipe2(cancel_, O_CLOEXEC) == 0) {
    try {
      reader_ = std::thread([this] { ReadInBackground(); });
      return;
    } catch (const std::system_error&) {
    }
  }
  // No thread to be had (a tight limit): the rest is read when it is asked for.
}

ArrivingBytes::~ArrivingBytes() {
  if (reader_.joinable()) {
    const char stop = 0;
    while (::write(cancel_[1], &stop, 1) < 0 && errno == EINTR) {
    }
    reader_.join();
  }
  for (const int end : cancel_) {
    if (end >= 0) ::close(end);
  }
  if (base_ != nullptr) ::munmap(base_, reserved_);
}

bool ArrivingBytes::ReadOnce(bool wait) {
  if (size_ == reserved_) {
    // Full: grow in place (what is there may be being read, so it cannot move).
    if (::mremap(base_, reserved_, 2 * reserved_, 0) == MAP_FAILED) {
      const std::lock_guard lock(mutex_);
      outOfMemory_ = ended_ = true;
      return false;
    }
    reserved_ *= 2;
  }
  if (wait) {
    pollfd watch[2] = {{fd_, POLLIN, 0}, {cancel_[0], POLLIN, 0}};
    if (::poll(watch, 2, -1) < 0) return errno == EINTR;
    if (watch[1].revents != 0) {
      const std::lock_guard lock(mutex_);
      ended_ = true;  // stopped: nobody waits for more
      return false;
    }
  }
  const ssize_t n = ::read(fd_, base_ + size_, std::min(reserved_ - size_, kLargestRead));
  const std::lock_guard lock(mutex_);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n <= 0) {
    if (n < 0) error_ = errno;
    ended_ = true;
    return false;
  }
  size_ += static_cast<std::size_t>(n);
  return true;
}

void ArrivingBytes::ReadInBackground() {
  while (ReadOnce(true)) grown_.notify_all();
  grown_.notify_all();
}

std::size_t ArrivingBytes::WaitFor(std::size_t n) {
  if (!reader_.joinable()) {
    while (size_ < n && !ended_ && ReadOnce(false)) {
    }
  }
  std::unique_lock lock(mutex_);
  grown_.wait(lock, [&] { return size_ >= n || ended_; });
  if (size_ < n && outOfMemory_) throw std::bad_alloc();
  return size_;
}

std::string_view ArrivingBytes::Whole() {
  const std::size_t size = WaitFor(static_cast<std::size_t>(-1));
  return {base_, size};
}

bool ArrivingBytes::ended() {
  const std::lock_guard lock(mutex_);
  return ended_;
}

int ArrivingBytes::error() {
  const std::lock_guard lock(mutex_);
  return error_;
}

}  // namespace mamedot::cli
