// The key pacer on its own, given the time: what it lets go, and when.
#include <gtest/gtest.h>

#include "device/key_pacer.h"

namespace {

using mamedot::device::KeyPacer;

constexpr int kFrameUs = 16667;

// Writes `keys` as fast as the pacer lets them go, to a device that takes one key a frame
// (the model's clock, stepped a millisecond at a time); returns the frames it took and the
// most the device held.
struct Paced {
  double frames;
  std::size_t mostHeld;
};
Paced PaceTo(KeyPacer& pacer, std::size_t keys, int deviceFrameUs) {
  std::size_t written = 0, taken = 0, mostHeld = 0;
  std::int64_t now = 0, nextFrame = deviceFrameUs;
  while (taken < keys) {
    if (now >= nextFrame) {
      if (taken < written) ++taken;
      nextFrame += deviceFrameUs;
    }
    const std::size_t n = pacer.Writable(keys - written, now);
    pacer.Wrote(n, now);
    written += n;
    mostHeld = std::max(mostHeld, written - taken);
    now += 1000;
  }
  return {static_cast<double>(now) / deviceFrameUs, mostHeld};
}

TEST(KeyPacer, ByTheFrameFillsTheBufferThenKeepsToTheRate) {
  KeyPacer pacer(kFrameUs, 0);
  EXPECT_EQ(pacer.Writable(500, 0), 96u);
  pacer.Wrote(96, 0);
  EXPECT_EQ(pacer.Writable(500, 0), 0u);
  // Ten frames later ten keys are gone, less the clock margin: nine may follow.
  EXPECT_EQ(pacer.Writable(500, 10 * kFrameUs), 9u);
  EXPECT_GT(pacer.NextKeyUs(0), 0);
  EXPECT_LE(pacer.NextKeyUs(0), 2 * kFrameUs);
  // The device has taken them all once the buffer has drained at its nominal rate.
  EXPECT_EQ(pacer.Taken(96 * kFrameUs), 96u);
  EXPECT_EQ(pacer.Taken(48 * kFrameUs), 48u);
}

struct RateCase {
  const char* name;
  int deviceFrameUs;  // the device's real frame: its clock may be slower than the nominal
  std::size_t keys;
};

class Rates : public ::testing::TestWithParam<RateCase> {};

// Within 3 % of the device's rate, and never more in its buffer than it holds, also when
// its clock runs slow by the margin.
TEST_P(Rates, ByTheFrameKeepsNearTheRateWithinTheBuffer) {
  const RateCase& c = GetParam();
  KeyPacer pacer(kFrameUs, 0);
  const Paced paced = PaceTo(pacer, c.keys, c.deviceFrameUs);
  EXPECT_LT(paced.frames, static_cast<double>(c.keys) * 1.03);
  EXPECT_LE(paced.mostHeld, 126u);
}

INSTANTIATE_TEST_SUITE_P(KeyPacer, Rates,
                         ::testing::Values(RateCase{"Nominal", kFrameUs, 2000},
                                           RateCase{"SlowByTheMargin", kFrameUs * 101 / 100, 4000},
                                           RateCase{"Fast", kFrameUs * 98 / 100, 2000}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(KeyPacer, ByTheEchoKeepsAWindowAhead) {
  KeyPacer pacer(kFrameUs, 0);
  pacer.PaceByEcho();
  EXPECT_EQ(pacer.Writable(500, 0), KeyPacer::kEchoWindow);
  pacer.Wrote(KeyPacer::kEchoWindow, 0);
  EXPECT_EQ(pacer.Writable(500, 1'000'000'000), 0u);  // time alone allows nothing
  pacer.Echoed(30);
  EXPECT_EQ(pacer.Writable(500, 0), 30u);
  EXPECT_EQ(pacer.Taken(0), 30u);
  pacer.Emptied(0);  // an error: nothing is held, nothing more will come back
  EXPECT_EQ(pacer.Writable(500, 0), KeyPacer::kEchoWindow);
}

TEST(KeyPacer, AFixedPaceKeepsItsScheduleThroughALateTimer) {
  KeyPacer pacer(kFrameUs, 20);
  EXPECT_EQ(pacer.Writable(10, 0), 1u);
  pacer.Wrote(1, 0);
  EXPECT_EQ(pacer.Writable(10, 19'999), 0u);
  EXPECT_EQ(pacer.NextKeyUs(0), 20'000);
  // Three milliseconds late: the next slot is still at 40 ms, not 43.
  pacer.Wrote(1, 23'000);
  EXPECT_EQ(pacer.NextKeyUs(23'000), 40'000);
  // After a long pause the schedule starts again rather than bursting.
  pacer.Wrote(1, 500'000);
  EXPECT_EQ(pacer.NextKeyUs(500'000), 520'000);
}

}  // namespace
