#include <benchmark/benchmark.h>

#include "core/mdot_module.h"
#include "mixed_text.h"

// Each converter writes into one result reserved once and reused, as a caller converting
// many texts would; the *_NewBuffer cases show the cost with a fresh result every time,
// where the first touch of each new page of output adds what the system charges for it.
namespace {

const mamedot::Utf8Text& Input() {
  static const mamedot::Utf8Text text = [] {
    MDOTModule::Init();
    return mamedot::Utf8Text(mamedot::benchdata::MixedText(mamedot::benchdata::kBenchBytes));
  }();
  return text;
}

const mamedot::Utf16Text& DisplayForm() {
  static const mamedot::Utf16Text form = MDOTModule::U8toMDOT(Input());
  return form;
}

template <typename In>
void CountInput(benchmark::State& state, const In& in) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(in.size()));
}

void BM_U8toMDOT(benchmark::State& state) {
  const auto& in = Input();
  mamedot::Utf16Text out;
  for (auto _ : state) {
    MDOTModule::U8toMDOT(in, out);
    benchmark::DoNotOptimize(out.view().data());
  }
  CountInput(state, in);
}
BENCHMARK(BM_U8toMDOT)->Unit(benchmark::kMillisecond);

void BM_U16toASCII(benchmark::State& state) {
  const auto& form = DisplayForm();
  mamedot::AsciiText out;
  for (auto _ : state) {
    MDOTModule::U16toASCII(form, true, out);
    benchmark::DoNotOptimize(out.view().data());
  }
  CountInput(state, form);
}
BENCHMARK(BM_U16toASCII)->Unit(benchmark::kMillisecond);

void BM_U16toU8(benchmark::State& state) {
  const auto& form = DisplayForm();
  mamedot::Utf8Text out;
  for (auto _ : state) {
    MDOTModule::U16toU8(form, true, out);
    benchmark::DoNotOptimize(out.view().data());
  }
  CountInput(state, form);
}
BENCHMARK(BM_U16toU8)->Unit(benchmark::kMillisecond);

void BM_U8toMDOT_NewBuffer(benchmark::State& state) {
  const auto& in = Input();
  for (auto _ : state) benchmark::DoNotOptimize(MDOTModule::U8toMDOT(in));
  CountInput(state, in);
}
BENCHMARK(BM_U8toMDOT_NewBuffer)->Unit(benchmark::kMillisecond);

void BM_U16toASCII_NewBuffer(benchmark::State& state) {
  const auto& form = DisplayForm();
  for (auto _ : state) benchmark::DoNotOptimize(MDOTModule::U16toASCII(form, true));
  CountInput(state, form);
}
BENCHMARK(BM_U16toASCII_NewBuffer)->Unit(benchmark::kMillisecond);

void BM_U16toU8_NewBuffer(benchmark::State& state) {
  const auto& form = DisplayForm();
  for (auto _ : state) benchmark::DoNotOptimize(MDOTModule::U16toU8(form, true));
  CountInput(state, form);
}
BENCHMARK(BM_U16toU8_NewBuffer)->Unit(benchmark::kMillisecond);

}  // namespace
