// The reference models the direct encoder is held to, shared by its tests and its fuzz
// target: the display form transformed into each output form, and what encoding drops,
// counted one character at a time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/cpu_features.h"
#include "core/form_encoding.h"
#include "core/mdot_module.h"
#include "core/utf8.h"

namespace mamedot::formref {

// The display form transformed, without what the transform makes of the display form's
// mark.
inline std::string ViaDisplayForm(const mamedot::Utf16Text& form,
                                  const MDOTModule::FormSpec& formSpec) {
  using namespace MDOTModule;
  switch (formSpec.width) {
    case CodeWidth::kByte: return U16toASCII(form, formSpec.lineEnd == "\r\n").bytes();
    case CodeWidth::kUtf16:
      return (formSpec.asciiSpace ? toASCspace(form) : form).bytes().substr(2);
    case CodeWidth::kUtf8: break;
  }
  const std::string utf8 = U16toU8(form, formSpec.asciiSpace).bytes().substr(3);
  std::string out;
  for (const char c : utf8) out += c == '\n' ? std::string(formSpec.lineEnd) : std::string(1, c);
  return out;
}

// What encoding drops, one character at a time: every character without a device code
// (line ends have one of their own), and whether any bytes were malformed.
inline MDOTModule::Dropped DroppedOneByOne(std::string_view text) {
  MDOTModule::Dropped d;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  for (const auto* const end = p + text.size(); p < end;) {
    const mamedot::utf8::Step step = mamedot::utf8::Read(p, end);
    if (!step.valid) d.malformed = true;
    if (step.valid && step.codePoint != '\n' && step.codePoint != '\r' &&
        MDOTModule::DeviceCodesOf(step.codePoint).count == 0) {
      ++d.characters;
    }
    p += step.length;
  }
  return d;
}

// The paths this processor can take.
inline std::vector<mamedot::cpu::Isa> AvailablePaths() {
  std::vector<mamedot::cpu::Isa> paths;
  for (const mamedot::cpu::Isa isa : mamedot::cpu::kAllIsas) {
    if (mamedot::cpu::Has(isa)) paths.push_back(isa);
  }
  return paths;
}

}  // namespace mamedot::formref
