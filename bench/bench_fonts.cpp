#include <benchmark/benchmark.h>

#include <string>

#include "core/mdot_module.h"
#include "fonts/family.h"
#include "fonts/woff.h"

namespace {

// What start-up pays when no member is installed: all five TrueType fonts from their
// glyph tables. The counters give each member's file size.
void BM_BuildFontFamily(benchmark::State& state) {
  MDOTModule::Init();
  for (auto _ : state) {
    for (const mamedot::fonts::FamilyMember& member : mamedot::fonts::FamilyMembers()) {
      benchmark::DoNotOptimize(mamedot::fonts::BuildTrueType(member));
    }
  }
  for (const mamedot::fonts::FamilyMember& member : mamedot::fonts::FamilyMembers()) {
    const std::string ttf = mamedot::fonts::BuildTrueType(member);
    state.counters[std::string(member.familyName) + ".ttf"] = static_cast<double>(ttf.size());
  }
}
BENCHMARK(BM_BuildFontFamily)->Unit(benchmark::kMillisecond);

void BM_TrueTypeToWoff(benchmark::State& state) {
  MDOTModule::Init();
  const std::string ttf = mamedot::fonts::BuildTrueType(mamedot::fonts::FamilyMembers()[0]);
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string woff = mamedot::fonts::TrueTypeToWoff(ttf);
    size = woff.size();
    benchmark::DoNotOptimize(woff);
  }
  state.counters["Mamedot.woff"] = static_cast<double>(size);
}
BENCHMARK(BM_TrueTypeToWoff)->Unit(benchmark::kMillisecond);

}  // namespace
