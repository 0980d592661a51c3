// U16toU8 on any bytes, against a plain unit-by-unit model of the conversion: the fast
// path reads four units at a time and must not differ from it anywhere.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/mdot_module.h"
#include "core/utf8.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MDOTModule::Init();
  return 0;
}

namespace {

void PutUtf8(char32_t c, std::string& out) {
  auto put = [&out](unsigned b) { out.push_back(static_cast<char>(b)); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

// Space replacement on whole units, UTF-16LE to UTF-8 (the mark as U+FEFF, a lone surrogate
// as U+FFFD, a lone last byte left out), then CR LF and lone CR to LF.
std::string Model(std::string_view in, bool asciiSpace) {
  const std::size_t units = in.size() / 2;
  std::u32string chars;
  for (std::size_t i = 0; i < units; ++i) {
    char32_t u = mamedot::fuzz::UnitAt(in, 2 * i);
    if (asciiSpace && u == 0x0120) u = 0x0020;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
      const char32_t low = mamedot::fuzz::UnitAt(in, 2 * i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        chars.push_back(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    chars.push_back(u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
  }
  std::string out;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] == 0x0D) {
      out.push_back('\n');
      if (i + 1 < chars.size() && chars[i + 1] == 0x0A) ++i;
    } else {
      PutUtf8(chars[i], out);
    }
  }
  return out;
}

void CheckWellFormed(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    const mamedot::utf8::Step step = mamedot::utf8::Read(p, end);
    FUZZ_CHECK(step.valid);
    FUZZ_CHECK(step.codePoint != 0x0D);
    p += step.length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const mamedot::Utf16Text text{mamedot::fuzz::Bytes(data, size)};
  for (const bool asciiSpace : {false, true}) {
    const mamedot::Utf8Text out = MDOTModule::U16toU8(text, asciiSpace);
    CheckWellFormed(out.view());
    FUZZ_CHECK(out.size() <= 3 * (size / 2));
    FUZZ_CHECK(out.bytes() == Model(text.view(), asciiSpace));

    mamedot::Utf8Text reused{std::string(size % 89, '\x0D')};
    MDOTModule::U16toU8(text, asciiSpace, reused);
    FUZZ_CHECK(reused == out);
  }

  if (mamedot::fuzz::Sampled(text.view())) {
    const mamedot::Utf16Text wide{
        mamedot::fuzz::AcrossBoundary(text.view(), 2 * 32 * 1024, "\xFF\xFE", "\x41\x01")};
    for (const bool asciiSpace : {false, true}) {
      FUZZ_CHECK(MDOTModule::U16toU8(wide, asciiSpace).bytes() == Model(wide.view(), asciiSpace));
    }
  }
  return 0;
}
