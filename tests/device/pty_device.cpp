#include "pty_device.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

namespace devicetest {

PtyDevice::PtyDevice() : PtyDevice(Options{}) {}

PtyDevice::PtyDevice(Options options) : options_(options) {
  char name[256] = {};
  termios raw{};
  cfmakeraw(&raw);
  if (openpty(&master_, &slave_, name, &raw, nullptr) != 0)
    throw std::runtime_error("openpty failed");
  slavePath_ = name;
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  thread_ = std::thread(&PtyDevice::Run, this);
}

PtyDevice::~PtyDevice() {
  stop_ = true;
  thread_.join();
  if (master_ >= 0) close(master_);
  close(slave_);
}

std::string PtyDevice::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

void PtyDevice::Run() {
  auto next = std::chrono::steady_clock::now();
  while (!stop_ && !vanished_) {
    Frame();
    next += options_.frame;
    std::this_thread::sleep_until(next);
  }
}

// One frame: the serial line fills the key buffer, then the device reads one key.
void PtyDevice::Frame() {
  char buf[4096];
  ssize_t n;
  while ((n = read(master_, buf, sizeof buf)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      if (keys_.size() < options_.keyBuffer)
        keys_.push_back(buf[i]);
      else
        ++dropped_;
    }
  }
  if (keys_.empty()) return;
  const char c = keys_.front();
  keys_.pop_front();
  TakeCharacter(c);
}

void PtyDevice::TakeCharacter(char c) {
  std::size_t count;
  {
    std::lock_guard lock(mutex_);
    received_ += c;
    count = received_.size();
  }
  if (options_.vanishAfter != 0 && count >= options_.vanishAfter) {
    // The cable is pulled: the other end sees the line hang up.
    close(master_);
    master_ = -1;
    vanished_ = true;
    return;
  }
  if (c == 0x1B) return;  // ESC stops a program; it shows nothing
  if (c == '\n') {
    if (options_.echo) Write(line_ == "NEW" ? "\nOK\n" : "\n");
    line_.clear();
    return;
  }
  line_ += c;
  if (options_.echo) Write(std::string(1, c));
}

void PtyDevice::Write(const std::string& bytes) {
  if (write(master_, bytes.data(), bytes.size()) < 0) {
    // A full pty only loses echo, which the sender then misses; nothing to do here.
  }
}

}  // namespace devicetest
