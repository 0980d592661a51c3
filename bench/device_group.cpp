// Many devices at once against one: a classroom's boards, each the model of the device
// behind its own pseudo-terminal at the device's real frame (1/60 s), all driven by one
// DeviceGroup on this one thread as mamedot-send drives them. A device takes one key a
// frame whatever the PC does, so N devices should take no longer than one: x_one_device is
// a run's time over the time of the run with one device, which goes first (goal: at most
// 1.1 for N up to 40).
// - BM_SendToDevices/N: the whole send as the command line does it: Break, NEW, the lines,
//   LIST compared with what was sent.
// - BM_ReceiveFromDevices/N: every device's program read back by LIST.
// open_s is how long the group took to start them all: each port is opened in turn, and the
// last device starts that much after the first.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>
#include <vector>

#include "device/device_group.h"
#include "tests/device/device_test_util.h"
#include "tests/device/sim_device.h"

namespace {

namespace dt = mamedot::devicetest;
using mamedot::device::DeviceGroup;

constexpr int kFrameUs = 16667;

QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "mamedot-bench-devices";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

// A lesson's program of short lines as people write them, about 300 keys.
QByteArray Lesson() { return dt::DeviceBytes(dt::ShortLines(16)); }

std::vector<std::unique_ptr<dt::SimDevice>> Devices(int n, const std::string& program) {
  std::vector<std::unique_ptr<dt::SimDevice>> devices;
  for (int i = 0; i < n; ++i)
    devices.push_back(std::make_unique<dt::SimDevice>(
        dt::SimOptions{.frame = std::chrono::microseconds(kFrameUs), .program = program}));
  return devices;
}

QStringList Ports(const std::vector<std::unique_ptr<dt::SimDevice>>& devices) {
  QStringList ports;
  for (const auto& d : devices) ports << QString::fromStdString(d->SlavePath());
  return ports;
}

void Report(benchmark::State& state, double seconds, double opening, double& one) {
  const double run = seconds / static_cast<double>(state.iterations());
  if (state.range(0) == 1) one = run;
  state.counters["seconds"] = run;
  state.counters["open_s"] = opening / static_cast<double>(state.iterations());
  if (one > 0) state.counters["x_one_device"] = run / one;
}

void BM_SendToDevices(benchmark::State& state) {
  App();
  static double one = 0;
  const QByteArray program = Lesson();
  double seconds = 0, opening = 0;
  for (auto _ : state) {
    auto devices = Devices(static_cast<int>(state.range(0)), {});
    DeviceGroup group;
    QElapsedTimer clock;
    clock.start();
    group.Start(Ports(devices), program, {});
    opening += static_cast<double>(clock.nsecsElapsed()) / 1e9;
    group.Wait();
    seconds += static_cast<double>(clock.nsecsElapsed()) / 1e9;
    if (!group.AllSucceeded()) state.SkipWithError(group.Summary().toStdString().c_str());
  }
  Report(state, seconds, opening, one);
}

void BM_ReceiveFromDevices(benchmark::State& state) {
  App();
  static double one = 0;
  const std::string program = dt::Str(Lesson());
  double seconds = 0, opening = 0;
  for (auto _ : state) {
    auto devices = Devices(static_cast<int>(state.range(0)), program);
    DeviceGroup group;
    QElapsedTimer clock;
    clock.start();
    group.StartReceive(Ports(devices), {});
    opening += static_cast<double>(clock.nsecsElapsed()) / 1e9;
    group.Wait();
    seconds += static_cast<double>(clock.nsecsElapsed()) / 1e9;
    if (!group.AllSucceeded()) state.SkipWithError(group.Summary().toStdString().c_str());
  }
  Report(state, seconds, opening, one);
}

BENCHMARK(BM_SendToDevices)
    ->Arg(1)
    ->Arg(8)
    ->Arg(40)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_ReceiveFromDevices)
    ->Arg(1)
    ->Arg(8)
    ->Arg(40)
    ->Iterations(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
