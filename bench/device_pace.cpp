// How close sending comes to the device's own limit: it takes one key a frame, 60 keys a
// second, so a program of K keys in L lines cannot go in faster than L * 60 / K lines a
// second. Sent to the model of the device at its real frame (1/60 s) in its default
// serial mode (no echo). The limit counts every key the device took, questions and LIST
// included; of_limit is the share of it reached.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "device/device_sender.h"
#include "tests/device/device_test_util.h"
#include "tests/device/sim_device.h"

namespace {

void BM_SendAtTheFrameRate(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "mamedot-bench-device";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  const QByteArray program = mamedot::devicetest::DeviceBytes(
      mamedot::devicetest::ShortLines(static_cast<int>(state.range(0))));
  const auto lines = static_cast<double>(program.count('\n'));
  mamedot::device::SendOptions options;  // the device's frame
  options.reset = state.range(1) != 0;
  options.verify = state.range(1) != 0;
  double seconds = 0, keys = 0;
  for (auto _ : state) {
    mamedot::devicetest::SimDevice device({.frame = std::chrono::microseconds(16667)});
    mamedot::device::DeviceSender sender;
    QElapsedTimer clock;
    clock.start();
    const auto status = sender.Send(QString::fromStdString(device.SlavePath()), program, options);
    seconds += static_cast<double>(clock.nsecsElapsed()) / 1e9;
    keys += static_cast<double>(device.Typed().size());
    if (status != mamedot::device::SendStatus::Done || device.Dropped() != 0)
      state.SkipWithError("the device did not take the program");
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["lines_per_s"] = lines * n / seconds;
  state.counters["limit_lines_per_s"] = lines * 60.0 / (keys / n);
  state.counters["of_limit"] = (lines * n / seconds) / (lines * 60.0 / (keys / n));
}
// Args: program lines; 0 the lines alone (with one question at each end), 1 the whole send
// as the command line does it (Break, NEW, the lines, LIST compared).
BENCHMARK(BM_SendAtTheFrameRate)
    ->Args({64, 0})
    ->Args({64, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
