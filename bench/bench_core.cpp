#include <benchmark/benchmark.h>

#include "core/mdot_module.h"
#include "mixed_text.h"

namespace {

const mdot::Utf8Text& Input() {
  static const mdot::Utf8Text text = [] {
    MDOTModule::Init();
    return mdot::Utf8Text(benchdata::MixedText(benchdata::kBenchBytes));
  }();
  return text;
}

const mdot::Utf16Text& DisplayForm() {
  static const mdot::Utf16Text form = MDOTModule::U8toMDOT(Input());
  return form;
}

void BM_U8toMDOT(benchmark::State& state) {
  const auto& in = Input();
  for (auto _ : state) benchmark::DoNotOptimize(MDOTModule::U8toMDOT(in));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * in.size());
}
BENCHMARK(BM_U8toMDOT)->Unit(benchmark::kMillisecond);

void BM_U16toASCII(benchmark::State& state) {
  const auto& form = DisplayForm();
  for (auto _ : state) benchmark::DoNotOptimize(MDOTModule::U16toASCII(form, true));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * form.size());
}
BENCHMARK(BM_U16toASCII)->Unit(benchmark::kMillisecond);

void BM_U16toU8(benchmark::State& state) {
  const auto& form = DisplayForm();
  for (auto _ : state) benchmark::DoNotOptimize(MDOTModule::U16toU8(form, true));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * form.size());
}
BENCHMARK(BM_U16toU8)->Unit(benchmark::kMillisecond);

}  // namespace
