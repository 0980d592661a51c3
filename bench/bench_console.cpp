// The console's mirror against the device printing without pause: a PRINT loop at 115200
// baud sends at most 11520 bytes a second (8N1: ten bits a byte), all of them drawn by the
// device's rules, scrolling at the bottom. x_115200 is how many such lines the mirror
// keeps up with on one core. A frame's drawing is at most the whole screen as readable
// text (what the terminal console writes when every row changed), once a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "device/console_session.h"
#include "device/screen_model.h"

namespace {

constexpr double kBytesPerSecondAt115200 = 115200.0 / 10;

// What `10 PRINT "HELLO, ｲﾁｺﾞｼﾞｬﾑ";I:I=I+1:GOTO 10` sends: text, kana and a count.
std::string PrintLoopOutput(std::size_t bytes) {
  std::string out;
  for (int i = 0; out.size() < bytes; ++i)
    out += "HELLO, \xB2\xC1\xBA\xDE\xBC\xDE\xAC\xD1" + std::to_string(i) + "\n";
  return out;
}

void BM_MirrorPrintLoop(benchmark::State& state) {
  const std::string output = PrintLoopOutput(1 << 20);
  mamedot::device::ConsoleSession session;
  session.Type("RUN\n", 0);
  (void)session.Due(0);
  std::int64_t now = 0;
  for (auto _ : state) {
    for (std::size_t at = 0; at < output.size(); at += 4096) {
      now += 1000;
      session.Received(std::string_view(output).substr(at, 4096), now);
    }
    benchmark::DoNotOptimize(session.Screen().Cells().data());
  }
  const double bytes = static_cast<double>(output.size()) * static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["x_115200"] =
      benchmark::Counter(bytes / kBytesPerSecondAt115200, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MirrorPrintLoop)->Unit(benchmark::kMillisecond);

void BM_MirrorFrameDrawn(benchmark::State& state) {
  mamedot::device::ScreenModel screen;
  screen.Print(PrintLoopOutput(4096));
  for (auto _ : state) benchmark::DoNotOptimize(mamedot::device::ReadableScreen(screen.Cells()));
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MirrorFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
