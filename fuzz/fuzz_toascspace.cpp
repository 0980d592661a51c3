// toASCspace on any bytes: same length, and only whole units 0x0120 (counted from the
// start, the mark included) become 0x0020; every other byte stays.
#include <cstddef>
#include <cstdint>

#include "core/mdot_module.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MDOTModule::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const mamedot::Utf16Text text{mamedot::fuzz::Bytes(data, size)};
  const mamedot::Utf16Text out = MDOTModule::toASCspace(text);
  const std::string_view in = text.view();
  const std::string_view got = out.view();
  FUZZ_CHECK(got.size() == in.size());
  for (std::size_t i = 0; i + 1 < in.size(); i += 2) {
    const unsigned want =
        mamedot::fuzz::UnitAt(in, i) == 0x0120 ? 0x0020 : mamedot::fuzz::UnitAt(in, i);
    FUZZ_CHECK(mamedot::fuzz::UnitAt(got, i) == want);
  }
  if (in.size() % 2 == 1) FUZZ_CHECK(got.back() == in.back());
  return 0;
}
