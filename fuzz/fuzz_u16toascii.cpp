// U16toASCII on any bytes: at most two bytes per unit, and exactly the low byte of every
// unit after the mark, the line-end unit widened to CR LF when asked.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/mdot_module.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MDOTModule::Init();
  return 0;
}

namespace {

std::string Model(std::string_view in, bool crlf) {
  std::string out;
  for (std::size_t i = 2; i + 1 < in.size(); i += 2) {
    if (crlf && mamedot::fuzz::UnitAt(in, i) == 0x000A)
      out += "\r\n";
    else
      out.push_back(in[i]);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const mamedot::Utf16Text text{mamedot::fuzz::Bytes(data, size)};
  const std::size_t units = size > 2 ? (size - 2) / 2 : 0;
  for (const bool crlf : {false, true}) {
    const mamedot::AsciiText out = MDOTModule::U16toASCII(text, crlf);
    FUZZ_CHECK(out.size() <= 2 * units);
    if (!crlf) FUZZ_CHECK(out.size() == units);
    FUZZ_CHECK(out.bytes() == Model(text.view(), crlf));

    mamedot::AsciiText reused{std::string(size % 83, '\x0A')};
    MDOTModule::U16toASCII(text, crlf, reused);
    FUZZ_CHECK(reused == out);
  }

  if (mamedot::fuzz::Sampled(text.view())) {
    const mamedot::Utf16Text wide{
        mamedot::fuzz::AcrossBoundary(text.view(), 2 + 2 * 64 * 1024, "\xFF\xFE", "\x41\x01")};
    for (const bool crlf : {false, true}) {
      FUZZ_CHECK(MDOTModule::U16toASCII(wide, crlf).bytes() == Model(wide.view(), crlf));
    }
  }
  return 0;
}
