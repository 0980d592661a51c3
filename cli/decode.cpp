// decode: a file read as the load button reads it, written as the UTF-8 text the working
// field then shows (device code 32 as an ordinary space).
#include <string>
#include <string_view>

#include "command.h"
#include "core/mdot_module.h"
#include "files/load_forms.h"
#include "options.h"
#include "piece_pool.h"
#include "streams.h"

namespace conv {

int RunDecode(Args args) {
  std::string in = "-", out = "-";
  OptionScanner scan(args);
  std::string_view value;
  while (scan.error().empty() && scan.Next()) {
    if (scan.Value("-o", value) || scan.Value("--output", value)) {
      out = value;
    } else if (!scan.Input(in)) {
      scan.Unexpected();
    }
  }
  if (!scan.error().empty()) return UsageError(scan.error());

  Input input;
  if (!input.Open(in)) return kExitFileError;
  const std::string_view bytes = input.bytes();
  Output output;
  if (!output.Open(out)) return kExitFileError;

  const mamedot::files::DisplayPieces pieces(bytes);
  const bool written = ForEachPiece(
      bytes.size(), kPieceBytes, [&](std::size_t at) { return pieces.NextCut(at); },
      [&](std::size_t begin, std::size_t end) {
        return MDOTModule::U16toU8(pieces.Piece(begin, end), true).bytes();
      },
      [&](std::string_view text) { return output.Write(text); });
  const bool readWhole = input.Release();
  return written && readWhole && output.Finish() ? kExitOk : kExitFileError;
}

}  // namespace conv
