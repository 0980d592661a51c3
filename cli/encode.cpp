// encode: UTF-8 text, as the working field holds it, into the bytes the save step writes.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "command.h"
#include "files/save_forms.h"
#include "options.h"
#include "streams.h"

namespace conv {
namespace {

using mamedot::files::SaveOptions;

constexpr std::array<std::pair<std::string_view, int>, 5> kForms = {{
    {"bytes-crlf", mamedot::files::kFormBytesCrLf},
    {"utf16", mamedot::files::kFormUtf16},
    {"utf8", mamedot::files::kFormUtf8},
    {"bytes-lf", mamedot::files::kFormBytesLf},
    {"html", mamedot::files::kFormWebPage},
}};

// A single digit from 0 to last, or none.
int DigitUpTo(std::string_view s, int last) {
  if (s.size() == 1 && s[0] >= '0' && s[0] <= '0' + last) return s[0] - '0';
  return -1;
}

int FormOf(std::string_view name) {
  for (const auto& [formName, number] : kForms) {
    if (name == formName) return number;
  }
  return DigitUpTo(name, 4);
}

}  // namespace

int RunEncode(Args args) {
  SaveOptions options;
  std::string in = "-", out = "-";
  OptionScanner scan(args);
  std::string_view value;
  while (scan.error().empty() && scan.Next()) {
    if (scan.Value("--form", value)) {
      options.formType = FormOf(value);
      if (options.formType < 0) scan.Fail("unknown form '" + std::string(value) + "'");
    } else if (scan.Value("--edition", value)) {
      options.fontIndex = DigitUpTo(value, 4);
      if (options.fontIndex < 0)
        scan.Fail("edition must be 0 to 4, not '" + std::string(value) + "'");
    } else if (scan.Value("-o", value) || scan.Value("--output", value)) {
      out = value;
    } else if (scan.Flag("--ascii-space")) {
      options.asciiSpace = true;
    } else if (!scan.Input(in)) {
      scan.Unexpected();
    }
  }
  if (!scan.error().empty()) return UsageError(scan.error());

  Input input;
  if (!input.Open(in)) return kExitFileError;
  Output output;
  if (!output.Open(out)) return kExitFileError;

  const mamedot::files::FormEncoder encoder(options);
  const std::string_view whole = input.bytes();
  const bool written = output.Write(encoder.Head()) &&
                       ForEachPiece(
                           whole.size(), kPieceBytes,
                           [whole](std::size_t at) { return mamedot::files::NextCut(whole, at); },
                           [&](std::size_t begin, std::size_t end) {
                             return encoder.Piece(whole.substr(begin, end - begin));
                           },
                           [&](std::string_view bytes) { return output.Write(bytes); }) &&
                       output.Write(encoder.Tail());
  const bool readWhole = input.Release();
  return written && readWhole && output.Finish() ? kExitOk : kExitFileError;
}

}  // namespace conv
