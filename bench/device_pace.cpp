// How close sending comes to the device's own limit: it takes one key a frame, 60 keys a
// second, so a program of K keys in L lines cannot go in faster than L * 60 / K lines a
// second. The limit counts every key the device took (the questions at either end too);
// of_limit is the share of it reached.
//
// Two programs, as people write them: 128 short lines (10 to 30 keys) and 20 long ones
// (near the 200-byte line); both serial modes, 2 (no echo: paced by the frame) and 6
// (paced by the echo). Each is sent with --no-reset --no-verify, so what is timed is the
// lines and one question after them.
// - BM_SendToTheModel: to the model of the device behind a pseudo-terminal at its real
//   frame, through the serial port, as mamedot-send does it (about 2 minutes in all).
// - BM_SendInMemory: the same protocol against the same model on a fake clock: the pacing
//   alone, without the operating system's share.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "device/device_sender.h"
#include "tests/device/device_test_util.h"
#include "tests/device/sim_device.h"
#include "tests/device/sim_link.h"

namespace {

namespace dt = mamedot::devicetest;

constexpr int kFrameUs = 16667;

QByteArray Program(int kind) {
  return dt::DeviceBytes(kind == 0 ? dt::ShortLines(128) : dt::LongLines(20));
}

mamedot::device::SendOptions LinesOnly() {
  mamedot::device::SendOptions options;  // the device's frame
  options.reset = false;
  options.verify = false;
  return options;
}

void Report(benchmark::State& state, double lines, double seconds, double keys) {
  const double n = static_cast<double>(state.iterations());
  const double rate = lines * n / seconds;
  const double limit = lines * 60.0 / (keys / n);
  state.counters["lines_per_s"] = rate;
  state.counters["limit_lines_per_s"] = limit;
  state.counters["of_limit"] = rate / limit;
}

void BM_SendToTheModel(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "mamedot-bench-device";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  const QByteArray program = Program(static_cast<int>(state.range(0)));
  double seconds = 0, keys = 0;
  for (auto _ : state) {
    dt::SimDevice device({.frame = std::chrono::microseconds(kFrameUs),
                          .uartMode = static_cast<int>(state.range(1)),
                          .programArea = 1 << 16});
    mamedot::device::DeviceSender sender;
    QElapsedTimer clock;
    clock.start();
    const auto status =
        sender.Send(QString::fromStdString(device.SlavePath()), program, LinesOnly());
    seconds += static_cast<double>(clock.nsecsElapsed()) / 1e9;
    keys += static_cast<double>(device.Typed().size());
    if (status != mamedot::device::SendStatus::Done || device.Dropped() != 0)
      state.SkipWithError("the device did not take the program");
  }
  Report(state, static_cast<double>(program.count('\n')), seconds, keys);
}

void BM_SendInMemory(benchmark::State& state) {
  const QByteArray program = Program(static_cast<int>(state.range(0)));
  const std::string bytes = dt::Str(program);
  double seconds = 0, keys = 0;
  for (auto _ : state) {
    dt::DeviceModel model({.uartMode = static_cast<int>(state.range(1)), .programArea = 1 << 16});
    dt::ModelLink link(model);
    mamedot::device::SendProtocol protocol(link, LinesOnly());
    protocol.StartSend(bytes, 0);
    seconds += static_cast<double>(dt::RunInMemory(protocol, model, kFrameUs)) / 1e6;
    keys += static_cast<double>(model.Typed().size());
    if (protocol.outcome()->reason != mamedot::device::Reason::SentUnverified ||
        model.Dropped() != 0)
      state.SkipWithError("the device did not take the program");
  }
  Report(state, static_cast<double>(program.count('\n')), seconds, keys);
}

// Args: 0 128 short lines, 1 20 long lines; the serial mode.
void Programs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"long", "mode"});
  for (int kind : {0, 1})
    for (int mode : {2, 6}) b->Args({kind, mode});
}

BENCHMARK(BM_SendInMemory)->Apply(Programs)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SendToTheModel)
    ->Apply(Programs)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
