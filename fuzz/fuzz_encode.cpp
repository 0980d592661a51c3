// U8toMDOT on any bytes: the display form it makes, the reference it must equal, and the
// round trip through its own UTF-8 text; and every output form straight from the same
// bytes, along every path this machine has, against the display form transformed, with
// what it dropped.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/mdot_module.h"
#include "core/utf8.h"
#include "fuzz_check.h"
#include "tests/core/form_reference.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MDOTModule::Init();
  return 0;
}

namespace {

void CheckDisplayForm(std::string_view form) {
  FUZZ_CHECK(form.size() >= 2);
  FUZZ_CHECK(form.size() % 2 == 0);
  FUZZ_CHECK(form[0] == '\xFF' && form[1] == '\xFE');
  for (std::size_t i = 2; i < form.size(); i += 2) {
    const unsigned u = mamedot::fuzz::UnitAt(form, i);
    FUZZ_CHECK((u >= 0x0100 && u <= 0x01FF) || u == 0x000A);
  }
}

using mamedot::cpu::Isa;
using MDOTModule::CodeWidth;
using MDOTModule::FormSpec;

constexpr std::string_view kUnitLf = std::string_view("\x0A\x00", 2);
const FormSpec kForms[] = {
    {CodeWidth::kByte, false, "\r\n"},    {CodeWidth::kByte, false, "\n"},
    {CodeWidth::kUtf16, false, kUnitLf},  {CodeWidth::kUtf16, true, kUnitLf},
    {CodeWidth::kUtf8, false, "\n"},      {CodeWidth::kUtf8, true, "\n"},
    {CodeWidth::kUtf8, true, "<BR />\n"},
};

void CheckForms(std::string_view text, const mamedot::Utf16Text& form) {
  const MDOTModule::Dropped drops = mamedot::formref::DroppedOneByOne(text);
  for (const FormSpec& formSpec : kForms) {
    const std::string expected = mamedot::formref::ViaDisplayForm(form, formSpec);
    std::string out(MDOTModule::FormBound(text.size(), formSpec) + MDOTModule::kFormSlack, '\0');
    for (const Isa path : mamedot::formref::AvailablePaths()) {
      MDOTModule::Dropped dropped{3, !drops.malformed};
      const std::size_t n =
          MDOTModule::detail::U8toFormInto(text, formSpec, out.data(), path, &dropped);
      FUZZ_CHECK(n <= MDOTModule::FormBound(text.size(), formSpec));
      FUZZ_CHECK(dropped.characters == drops.characters && dropped.malformed == drops.malformed);
      FUZZ_CHECK(std::string_view(out).substr(0, n) == expected);
    }
    std::string appended = "x";
    MDOTModule::AppendU8toForm(text, formSpec, appended);
    FUZZ_CHECK(std::string_view(appended).substr(1) == expected);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const mamedot::Utf8Text text{mamedot::fuzz::Bytes(data, size)};
  const mamedot::Utf16Text form = MDOTModule::U8toMDOT(text);
  CheckDisplayForm(form.view());
  FUZZ_CHECK(form == MDOTModule::detail::U8toMDOTOneByOne(text));

  // The variant that reuses a caller's buffer must not be swayed by what the buffer held.
  mamedot::Utf16Text reused{std::string(size % 97, '\x5A')};
  MDOTModule::U8toMDOT(text, reused);
  FUZZ_CHECK(reused == form);

  CheckForms(text.view(), form);

  for (const bool asciiSpace : {false, true}) {
    const mamedot::Utf8Text shown = MDOTModule::U16toU8(form, asciiSpace);
    FUZZ_CHECK(MDOTModule::U8toMDOT(shown) == form);
  }

  if (mamedot::fuzz::Sampled(text.view())) {
    const mamedot::Utf8Text wide{mamedot::fuzz::AcrossBoundary(text.view(), 64 * 1024, "", "A")};
    const mamedot::Utf16Text wideForm = MDOTModule::U8toMDOT(wide);
    CheckDisplayForm(wideForm.view());
    FUZZ_CHECK(wideForm == MDOTModule::detail::U8toMDOTOneByOne(wide));
    CheckForms(wide.view(), wideForm);
  }
  return 0;
}
