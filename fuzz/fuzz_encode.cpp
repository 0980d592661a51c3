// U8toMDOT on any bytes: the display form it makes, the reference it must equal, and the
// round trip through its own UTF-8 text.
#include <cstddef>
#include <cstdint>

#include "core/mdot_module.h"
#include "fuzz_check.h"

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
    const unsigned u = fuzz::UnitAt(form, i);
    FUZZ_CHECK((u >= 0x0100 && u <= 0x01FF) || u == 0x000A);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const mdot::Utf8Text text{fuzz::Bytes(data, size)};
  const mdot::Utf16Text form = MDOTModule::U8toMDOT(text);
  CheckDisplayForm(form.view());
  FUZZ_CHECK(form == MDOTModule::detail::U8toMDOTOneByOne(text));

  // The variant that reuses a caller's buffer must not be swayed by what the buffer held.
  mdot::Utf16Text reused{std::string(size % 97, '\x5A')};
  MDOTModule::U8toMDOT(text, reused);
  FUZZ_CHECK(reused == form);

  for (const bool asciiSpace : {false, true}) {
    const mdot::Utf8Text shown = MDOTModule::U16toU8(form, asciiSpace);
    FUZZ_CHECK(MDOTModule::U8toMDOT(shown) == form);
  }

  if (fuzz::Sampled(text.view())) {
    const mdot::Utf8Text wide{fuzz::AcrossBoundary(text.view(), 64 * 1024, "", "A")};
    const mdot::Utf16Text wideForm = MDOTModule::U8toMDOT(wide);
    CheckDisplayForm(wideForm.view());
    FUZZ_CHECK(wideForm == MDOTModule::detail::U8toMDOTOneByOne(wide));
  }
  return 0;
}
