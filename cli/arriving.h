// An input that is not a regular file (a pipe, a terminal, a socket, /dev/zero), read as
// it arrives into memory that only grows: one reservation of address space whose pages
// are taken as bytes come, so that nothing is copied or cleared as the input grows, and
// the bytes already there stay where they are while the rest is read beside their
// conversion.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string_view>
#include <thread>

namespace mamedot::cli {

class ArrivingBytes {
 public:
  // Reads fd, which stays the caller's. What arrives at once is read here; the rest, on a
  // thread of its own. Throws std::bad_alloc when not even a first reservation is had.
  explicit ArrivingBytes(int fd);
  ~ArrivingBytes();
  ArrivingBytes(const ArrivingBytes&) = delete;
  ArrivingBytes& operator=(const ArrivingBytes&) = delete;

  // Blocks until at least n bytes are there or the input has ended; how many are there.
  // Throws std::bad_alloc when memory for the bytes asked for cannot be had.
  std::size_t WaitFor(std::size_t n);
  // Everything, once the input has ended (same exceptions).
  std::string_view Whole();
  const char* data() const { return base_; }
  bool ended();
  // The system's error number of a read that failed (the input then ended there), or 0.
  int error();

 private:
  // One read into the reservation, growing it first where it is full; false at the end.
  bool ReadOnce(bool wait);
  void ReadInBackground();

  int fd_;
  char* base_ = nullptr;
  std::size_t reserved_ = 0;
  int cancel_[2] = {-1, -1};  // written to stop the background reader
  std::mutex mutex_;
  std::condition_variable grown_;
  std::size_t size_ = 0;  // under mutex_ once the reader runs
  bool ended_ = false;
  bool outOfMemory_ = false;
  int error_ = 0;
  std::thread reader_;
};

}  // namespace mamedot::cli
