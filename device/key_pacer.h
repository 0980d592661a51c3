// How fast keys may go to the device, which has no flow control: it takes one key a video
// frame from a 126-key buffer that drops what does not fit. Standard C++ only, and it owns
// no clock: every call is given the time, so the same pacer runs under a serial port's
// timer and under a test's fake clock.
//
// Three ways to pace:
// - by the frame (the device's default serial mode echoes nothing): an estimate of the
//   buffer's fill, which drains one key a frame at the slowest clock the margin allows, so
//   the real buffer never holds more than the estimate; it is topped up to kFillKeys. A line
//   end is one key like any other: the device stores a typed line within the frame it
//   takes the line end in, so no pause is owed for it.
// - by the echo (serial modes with +4): at most kEchoWindow keys ahead of what has come
//   back, which counts exactly what the device has taken.
// - at a fixed pace, one key every paceMs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mamedot::device {

class KeyPacer {
 public:
  // Keys kept in the buffer by the frame estimate: below its 126 by enough for the keys a
  // stop or an error adds, and for a device clock slower than the margin over a long send.
  static constexpr double kFillKeys = 96;
  // The device's clock may run this much slower than its frame says.
  static constexpr double kClockMargin = 0.01;
  // Keys written ahead of the echo where the device echoes.
  static constexpr std::size_t kEchoWindow = 100;

  enum class Mode { Frame, Echo, Fixed };

  // paceMs 0: by the frame (or the echo, once told); else a fixed pace.
  KeyPacer(int frameUs, int paceMs);

  Mode mode() const { return mode_; }
  // The device echoes: pace by its echo (a fixed pace stays fixed).
  void PaceByEcho();
  // The device has just emptied its buffer (Break, an error): nothing is held any more.
  void Emptied(std::int64_t nowUs);

  // How many of the next keys may be written now.
  std::size_t Writable(std::size_t pending, std::int64_t nowUs);
  void Wrote(std::size_t keys, std::int64_t nowUs);
  // The device sent back this many more of the keys written.
  void Echoed(std::size_t keys) { echoed_ += keys; }

  // Keys the device has taken, as far as can be known: exact by the echo, else at its
  // nominal frame (an upper bound, which is what progress wants).
  std::size_t Taken(std::int64_t nowUs) const;
  // Microseconds until the device has taken every key written, at the slowest clock.
  std::int64_t DrainUs(std::int64_t nowUs) const;
  // When Writable may next allow a key that it does not allow now (by the frame or the
  // pace); a far time where only the echo can allow more.
  std::int64_t NextKeyUs(std::int64_t nowUs) const;

  std::size_t written() const { return written_; }

 private:
  double Fill(std::int64_t nowUs) const;
  double FramesSince(std::int64_t thenUs, std::int64_t nowUs) const;

  Mode mode_;
  int frameUs_;
  int paceMs_;
  std::size_t written_ = 0;
  std::size_t echoed_ = 0;  // of written_, where paced by the echo
  // The frame estimate: keys held when last written (at the slow clock, and at the nominal).
  double fill_ = 0;
  double held_ = 0;
  std::int64_t fillAtUs_ = 0;
  std::int64_t nextPaceUs_ = -1;  // the fixed pace's next slot
};

}  // namespace mamedot::device
