// The loader on any file content: the display form of each kind of file, the byte form
// read back to the very same bytes and straight into UTF-8 on every path, and the pieces the
// command-line tool cuts a large file into joining to the whole, both as display form and as
// converted UTF-8.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/cpu_features.h"
#include "core/mdot_module.h"
#include "core/transforms.h"
#include "files/load_forms.h"
#include "files/save_load.h"
#include "fuzz_check.h"

using mamedot::files::FileKind;

namespace {

std::string gScratch;  // a file for the sampled whole-file loads

void CheckByteForm(std::string_view bytes, std::string_view form) {
  std::size_t pairs = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string_view::npos;
       at = bytes.find("\r\n", at + 2))
    ++pairs;
  FUZZ_CHECK(form.size() == 2 + 2 * (bytes.size() - pairs));
  FUZZ_CHECK(form.substr(0, 2) == "\xFF\xFE");
  for (std::size_t i = 2; i < form.size(); i += 2) {
    const unsigned u = mamedot::fuzz::UnitAt(form, i);
    FUZZ_CHECK(u == 0x000A || (u >= 0x0100 && u <= 0x01FF));
  }
  // Straight into the field's UTF-8, along every path, it is what the display form gives.
  const std::string text = MDOTModule::U16toU8(mamedot::Utf16Text(form), true).bytes().substr(3);
  for (const mamedot::cpu::Isa isa : mamedot::cpu::kAllIsas) {
    if (!mamedot::cpu::Has(isa)) continue;
    std::string direct;
    MDOTModule::AppendByteFormToU8(bytes, pairs > 0, direct, isa);
    FUZZ_CHECK(direct == text);
  }
  // Saved again with the file's own line ends, it is the same file.
  const mamedot::AsciiText back = MDOTModule::U16toASCII(mamedot::Utf16Text(form), pairs > 0);
  FUZZ_CHECK(back.view() == bytes);
}

// Cuts every `step` bytes or as soon after as NextCut allows.
void CheckPieces(std::string_view bytes, std::string_view whole, std::size_t step) {
  const mamedot::files::DisplayPieces pieces(bytes);
  std::string joined, joinedUtf8;
  std::size_t begin = 0;
  while (begin < bytes.size()) {
    const std::size_t end = pieces.NextCut(std::min(bytes.size(), begin + step));
    FUZZ_CHECK(end > begin && end <= bytes.size());
    const mamedot::Utf16Text piece = pieces.Piece(begin, end);
    joined += piece.view();
    joinedUtf8 += MDOTModule::U16toU8(piece, true).view();
    FUZZ_CHECK(pieces.Utf8Piece(begin, end) == MDOTModule::U16toU8(piece, true).view());
    begin = end;
  }
  if (bytes.empty()) {
    joined = pieces.Piece(0, 0).bytes();
    joinedUtf8 = MDOTModule::U16toU8(mamedot::Utf16Text(joined), true).bytes();
  }
  FUZZ_CHECK(joined == whole);
  FUZZ_CHECK(joinedUtf8 == MDOTModule::U16toU8(mamedot::Utf16Text(whole), true).view());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MDOTModule::Init();
  const char* dir = std::getenv("TMPDIR");
  gScratch = std::string(dir ? dir : "/tmp") + "/mamedot-fuzz-loader-" + std::to_string(getpid());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = mamedot::fuzz::Bytes(data, size);
  const mamedot::Utf16Text whole = mamedot::files::DisplayFormOf(std::string(bytes));
  const std::string_view form = whole.view();
  switch (mamedot::files::KindOf(bytes)) {
    case FileKind::ByteForm: CheckByteForm(bytes, form); break;
    case FileKind::Utf16LE: FUZZ_CHECK(form == bytes); break;
    case FileKind::Utf16BE:
      FUZZ_CHECK(form.size() == bytes.size());
      for (std::size_t i = 0; i + 1 < size; i += 2)
        FUZZ_CHECK(form[i] == bytes[i + 1] && form[i + 1] == bytes[i]);
      if (size % 2 == 1) FUZZ_CHECK(form.back() == bytes.back());
      break;
    case FileKind::Utf8: FUZZ_CHECK(whole == MDOTModule::U8toMDOT(mamedot::Utf8Text(bytes))); break;
  }
  CheckPieces(bytes, form, 1 + (size > 0 ? data[size - 1] % 17 : 0));

  if (mamedot::fuzz::Sampled(bytes, 256)) {
    FILE* f = std::fopen(gScratch.c_str(), "wb");
    FUZZ_CHECK(f && std::fwrite(data, 1, size, f) == size && std::fclose(f) == 0);
    const mamedot::files::LoadResult loaded = mamedot::files::LoadTextFile(gScratch);
    FUZZ_CHECK(loaded.ok() && loaded.text == whole);
    std::remove(gScratch.c_str());
  }
  return 0;
}
