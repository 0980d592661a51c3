#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "basic_text.h"
#include "core/mdot_module.h"
#include "core/readable.h"
#include "core/text_cuts.h"
#include "core/transforms.h"
#include "files/load_forms.h"
#include "files/save_forms.h"
#include "mixed_text.h"

namespace {

const mamedot::Utf8Text& Text() {
  static const mamedot::Utf8Text text = [] {
    MDOTModule::Init();
    return mamedot::Utf8Text(mamedot::benchdata::MixedText(mamedot::benchdata::kBenchBytes));
  }();
  return text;
}

const mamedot::Utf8Text& BasicText() {
  static const mamedot::Utf8Text text = [] {
    MDOTModule::Init();
    return mamedot::Utf8Text(mamedot::benchdata::BasicText(mamedot::benchdata::kBenchBytes));
  }();
  return text;
}

// The text of a benchmark's second argument: 0 the mixed text, 1 the BASIC-like text.
const mamedot::Utf8Text& TextOf(std::int64_t which) { return which == 0 ? Text() : BasicText(); }

// The bytes of one save form, whole, as the desktop app makes them (a fresh result each
// time, as a save has).
void BM_SaveForms(benchmark::State& state) {
  const auto& text = TextOf(state.range(1));
  mamedot::files::SaveOptions options;
  options.formType = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(mamedot::files::FormBytes(text, options));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SaveForms)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->ArgNames({"form", "basic"})
    ->Unit(benchmark::kMillisecond);

// The encoder alone, one piece of mamedot-conv's size after another into one buffer kept
// from piece to piece, as a worker of mamedot-conv encode does.
void BM_EncodePieces(benchmark::State& state) {
  const auto& text = TextOf(state.range(1));
  mamedot::files::SaveOptions options;
  options.formType = static_cast<int>(state.range(0));
  const mamedot::files::FormEncoder encoder(options);
  constexpr std::size_t kPiece = 1u << 20;
  const std::string_view whole = text.view();
  const auto buffer = std::make_unique_for_overwrite<char[]>(encoder.PieceBound(kPiece + 4));
  for (auto _ : state) {
    for (std::size_t at = 0; at < whole.size();) {
      const std::size_t end = MDOTModule::NextCut(whole, std::min(whole.size(), at + kPiece));
      benchmark::DoNotOptimize(encoder.PieceInto(whole.substr(at, end - at), buffer.get()));
      at = end;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_EncodePieces)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->ArgNames({"form", "basic"})
    ->Unit(benchmark::kMillisecond);

// What encoding loses, searched on one thread, as mamedot-conv encode does before it
// writes.
void BM_FindLosses(benchmark::State& state) {
  const auto& text = TextOf(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(MDOTModule::FindLosses(text.view()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_FindLosses)->ArgNames({"basic"})->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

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

// The byte form of a decoding benchmark's text (0 the mixed text, 1 the BASIC-like text,
// 2 random codes, every code alike, so that few words are plain ASCII) with LF or CR LF
// line ends.
std::string ByteFormInput(std::int64_t text, bool crLf) {
  if (text == 2) {
    std::mt19937_64 rng(7);
    std::string codes(mamedot::benchdata::kBenchBytes, '\0');
    for (std::size_t i = 0; i < codes.size(); i += 8) {
      const std::uint64_t word = rng();
      std::memcpy(codes.data() + i, &word, std::min<std::size_t>(8, codes.size() - i));
    }
    return codes;
  }
  return mamedot::files::FormBytes(
      TextOf(text),
      {crLf ? mamedot::files::kFormBytesCrLf : mamedot::files::kFormBytesLf, false, 0});
}

// mamedot-conv's pieces.
constexpr std::size_t kPieceBytes = 1u << 20;

// The byte form (range 0: 0 LF, 1 CR LF line ends; range 1: its text) decoded by
// into(piece, crLf, out) in pieces of mamedot-conv's size, into one buffer of bound bytes
// kept from piece to piece, as mamedot-conv decode does.
template <class Into>
void DecodeInPieces(benchmark::State& state, std::size_t bound, Into into) {
  const bool crLf = state.range(0) != 0;
  const std::string file = ByteFormInput(state.range(1), crLf);
  const auto buffer = std::make_unique_for_overwrite<char[]>(bound);
  const std::string_view whole = file;
  for (auto _ : state) {
    // A piece never ends between a CR and its LF.
    for (std::size_t at = 0; at < whole.size();) {
      std::size_t end = std::min(whole.size(), at + kPieceBytes);
      if (end < whole.size() && whole[end - 1] == '\r') ++end;
      benchmark::DoNotOptimize(into(whole.substr(at, end - at), crLf, buffer.get()));
      at = end;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(file.size()));
}

// decode --readable of the byte form.
void BM_ReadableOfByteForm(benchmark::State& state) {
  DecodeInPieces(state, MDOTModule::ReadableBound(kPieceBytes + 1),
                 [](std::string_view piece, bool crLf, char* out) {
                   return MDOTModule::ReadableOfByteFormInto(piece, crLf, out);
                 });
}
BENCHMARK(BM_ReadableOfByteForm)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"crlf", "text"})
    ->Unit(benchmark::kMillisecond);

// Plain decode of the byte form: the text a field shows.
void BM_ByteFormToU8(benchmark::State& state) {
  DecodeInPieces(state, MDOTModule::ByteFormToU8Bound(kPieceBytes + 1),
                 [](std::string_view piece, bool crLf, char* out) {
                   return MDOTModule::ByteFormToU8Into(piece, crLf, out);
                 });
}
BENCHMARK(BM_ByteFormToU8)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"crlf", "basic"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
