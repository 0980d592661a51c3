/*
 * Decides how many keys may go out at a given time, by fixed slots, by the echo, or by an estimate
 * of how full the device's buffer is. The caller asks Writable, writes no more than that and
 * reports it to Wrote; every later answer rests on that report. NextKeyUs tells when asking again
 * can help.
 */
#include "key_pacer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mamedot::device {

namespace {
// A quarter of the range leaves room to add a time to it without overflow.
constexpr std::int64_t kFar = std::numeric_limits<std::int64_t>::max() / 4;
}

KeyPacer::KeyPacer(int frameUs, int paceMs)
    : mode_(paceMs > 0 ? Mode::Fixed : Mode::Frame), frameUs_(frameUs), paceMs_(paceMs) {}

// Keys written before the switch count as echoed, so the echo window starts empty.
void KeyPacer::PaceByEcho() {
  if (mode_ == Mode::Frame) mode_ = Mode::Echo;
  echoed_ = written_;
}

void KeyPacer::Emptied(std::int64_t nowUs) {
  fill_ = held_ = 0;
  fillAtUs_ = nowUs;
  echoed_ = written_;
}

double KeyPacer::FramesSince(std::int64_t thenUs, std::int64_t nowUs) const {
  return static_cast<double>(std::max<std::int64_t>(0, nowUs - thenUs)) / frameUs_;
}

// With a 20000 us frame, 96 keys and 202000 us gone, 10.1 nominal frames count as 10, leaving 86.
double KeyPacer::Fill(std::int64_t nowUs) const {
  return std::max(0.0, fill_ - FramesSince(fillAtUs_, nowUs) / (1 + kClockMargin));
}

std::size_t KeyPacer::Writable(std::size_t pending, std::int64_t nowUs) {
  switch (mode_) {
    case Mode::Fixed: return pending > 0 && (nextPaceUs_ < 0 || nowUs >= nextPaceUs_) ? 1 : 0;
    case Mode::Echo: {
      const std::size_t ahead = written_ - echoed_;
      return ahead >= kEchoWindow ? 0 : std::min(pending, kEchoWindow - ahead);
    }
    case Mode::Frame: {
      // The small addend keeps a rounding error from turning 10 free places into 9.
      const double room = std::floor(kFillKeys - Fill(nowUs) + 1e-9);
      return room <= 0 ? 0 : std::min(pending, static_cast<std::size_t>(room));
    }
  }
  return 0;
}

void KeyPacer::Wrote(std::size_t keys, std::int64_t nowUs) {
  if (keys == 0) return;
  // Both estimates share fillAtUs_, so both are brought up to now before it moves.
  const double nominal = std::max(0.0, held_ - FramesSince(fillAtUs_, nowUs));
  fill_ = Fill(nowUs) + static_cast<double>(keys);
  held_ = nominal + static_cast<double>(keys);
  fillAtUs_ = nowUs;
  written_ += keys;
  if (mode_ == Mode::Fixed) {
    // Slots keep to the schedule, so a late timer is made up at the next key; a pause longer
    // than a slot starts the schedule again instead of bursting.
    const std::int64_t pace = std::int64_t{paceMs_} * 1000;
    // At 50 ms a key, a slot due at 100 ms and used at 130 gives 150 next; used at 160 it gives
    // 210.
    nextPaceUs_ =
        nextPaceUs_ < 0 || nowUs - nextPaceUs_ >= pace ? nowUs + pace : nextPaceUs_ + pace;
  }
}

std::size_t KeyPacer::Taken(std::int64_t nowUs) const {
  if (mode_ == Mode::Echo) return echoed_;
  const double nominal = std::max(0.0, held_ - FramesSince(fillAtUs_, nowUs));
  // A key partly through its frame is still held: 10 written and 2.5 held make 7 taken.
  return written_ - std::min(written_, static_cast<std::size_t>(std::ceil(nominal - 1e-9)));
}

std::int64_t KeyPacer::DrainUs(std::int64_t nowUs) const {
  if (mode_ == Mode::Echo)
    return static_cast<std::int64_t>(static_cast<double>(written_ - echoed_) * (1 + kClockMargin) *
                                     frameUs_);
  return static_cast<std::int64_t>(std::ceil(Fill(nowUs) * (1 + kClockMargin) * frameUs_));
}

std::int64_t KeyPacer::NextKeyUs(std::int64_t nowUs) const {
  switch (mode_) {
    case Mode::Fixed: return nextPaceUs_ < 0 ? nowUs : std::max(nowUs, nextPaceUs_);
    case Mode::Echo: return kFar;
    case Mode::Frame: {
      // The buffer has room for a key once the fill is one below the top.
      const double over = Fill(nowUs) - (kFillKeys - 1);
      if (over <= 0) return nowUs;
      // A fill of 96 is one over, so a 20000 us frame gives a wait of 20200 us.
      return nowUs + static_cast<std::int64_t>(std::ceil(over * (1 + kClockMargin) * frameUs_));
    }
  }
  return kFar;
}

}  // namespace mamedot::device
