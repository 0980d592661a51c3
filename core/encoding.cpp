/*
 * Both encoders write the mark 0xFF 0xFE and then the units: one through AppendU8toForm, the other
 * through the one-character kernel.
 */
#include "encoding.h"

#include <string>

#include "form_encoding.h"
#include "kernels/kernels.h"

namespace MDOTModule {
namespace {

// The display form after its mark is the form of device units with LF as the unit 0x000A.
const FormSpec kUnits{CodeWidth::kUtf16, false, std::string_view("\x0A\x00", 2)};

}  // namespace

mamedot::Utf16Text U8toMDOT(const mamedot::Utf8Text& text) {
  mamedot::Utf16Text result;
  U8toMDOT(text, result);
  return result;
}

void U8toMDOT(const mamedot::Utf8Text& text, mamedot::Utf16Text& result) {
  std::string& out = result.buffer();
  // Clears the old contents before text is read, which is why the two must not share a buffer.
  out.assign("\xFF\xFE", 2);
  AppendU8toForm(text.bytes(), kUnits, out);
}

mamedot::Utf16Text detail::U8toMDOTOneByOne(const mamedot::Utf8Text& text) {
  using mamedot::kernels::Byte;
  const auto* const begin = reinterpret_cast<const Byte*>(text.bytes().data());
  const auto* const end = begin + text.size();
  // Three bytes of text get 2 + 3 * 2 + 128 = 136 bytes.
  std::string out(2 + FormBound(text.size(), kUnits) + kFormSlack, '\0');
  auto* const first = reinterpret_cast<Byte*>(out.data());
  first[0] = 0xFF;
  first[1] = 0xFE;
  Byte* o = first + 2;
  Dropped dropped;
  // The range to encode and the whole text around it are the same here.
  mamedot::kernels::EncodeOneByOne(begin, end, begin, end, o, mamedot::kernels::TokensOf(kUnits),
                                   dropped, CodeWidth::kUtf16);
  // Cuts the unused room; an empty text leaves just the mark.
  out.resize(static_cast<std::size_t>(o - first));
  return mamedot::Utf16Text(std::move(out));
}

}  // namespace MDOTModule
