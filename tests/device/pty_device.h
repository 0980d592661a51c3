// A stand-in for the device on a pseudo-terminal pair: the sender opens SlavePath() as its
// serial port. Like the device it takes every arriving byte into a 126-character key
// buffer, dropping what does not fit, and reads one character from it per frame, echoing
// each one; a line "NEW" is answered with "OK". The frame is shorter than the device's
// 1/60 s so that tests stay fast; the buffer is the device's.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace devicetest {

class PtyDevice {
 public:
  struct Options {
    std::chrono::microseconds frame{1000};
    std::size_t keyBuffer = 126;
    bool echo = true;
    std::size_t vanishAfter = 0;  // close the line after reading this many characters; 0: never
  };

  PtyDevice();
  explicit PtyDevice(Options options);
  ~PtyDevice();

  const std::string& SlavePath() const { return slavePath_; }
  std::string Received() const;  // every character the device read, in order
  std::size_t Dropped() const { return dropped_; }
  bool Vanished() const { return vanished_; }

 private:
  void Run();
  void Frame();
  void TakeCharacter(char c);
  void Write(const std::string& bytes);

  Options options_;
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
  std::deque<char> keys_;
  std::string line_;
  mutable std::mutex mutex_;
  std::string received_;
  std::atomic<std::size_t> dropped_{0};
  std::atomic<bool> vanished_{false};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace devicetest
