#include <benchmark/benchmark.h>

#include "core/mdot_module.h"
#include "files/load_forms.h"
#include "files/save_forms.h"
#include "mixed_text.h"

namespace {

const mdot::Utf8Text& Text() {
  static const mdot::Utf8Text text = [] {
    MDOTModule::Init();
    return mdot::Utf8Text(benchdata::MixedText(benchdata::kBenchBytes));
  }();
  return text;
}

// The bytes of one save form, whole, as the desktop app makes them.
void BM_SaveForms(benchmark::State& state) {
  const auto& text = Text();
  mamedot::files::SaveOptions options;
  options.formType = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(mamedot::files::FormBytes(text, options));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_SaveForms)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A saved file back into the display form: 0 byte form (CR LF), 1 UTF-16, 2 UTF-8.
void BM_LoadMDOT(benchmark::State& state) {
  static const std::string files[] = {
      mamedot::files::FormBytes(Text(), {mamedot::files::kFormBytesCrLf, false, 0}),
      mamedot::files::FormBytes(Text(), {mamedot::files::kFormUtf16, false, 0}),
      mamedot::files::FormBytes(Text(), {mamedot::files::kFormUtf8, false, 0}),
  };
  const std::string& file = files[state.range(0)];
  for (auto _ : state) {
    std::string copy = file;  // the loader takes the file's bytes over
    benchmark::DoNotOptimize(mamedot::files::DisplayFormOf(std::move(copy)));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * file.size());
}
BENCHMARK(BM_LoadMDOT)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
