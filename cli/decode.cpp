// decode: a file read as the load button reads it, written as the UTF-8 text the working
// field then shows (device code 32 as an ordinary space), or with --readable as the text
// people type and share.
#include <string>
#include <string_view>

#include "command.h"
#include "core/mdot_module.h"
#include "core/readable.h"
#include "files/load_forms.h"
#include "losses.h"
#include "options.h"
#include "piece_pool.h"
#include "streams.h"

namespace mamedot::cli {

int RunDecode(const Parsed& args) {
  const std::string in = args.Operand(0);
  std::string out = "-";
  bool readable = false;
  LossPolicy policy;
  for (const Given& option : args.options) {
    if (option.name == "output") {
      out = option.value;
    } else if (option.name == "readable") {
      readable = true;
    } else {
      policy.Take(option);
    }
  }

  Input input;
  if (!input.Open(in)) return kExitFileError;
  const std::string_view bytes = input.bytes();
  const mamedot::files::DisplayPieces pieces(bytes);
  const TextKind kind =
      pieces.kind() == mamedot::files::FileKind::Utf8 ? TextKind::Utf8 : TextKind::Utf16;
  // Found before anything is written, so that --strict leaves OUT as it was.
  const MDOTModule::Losses losses =
      kind == TextKind::Utf8 ? FindLossesOf(bytes) : mamedot::files::FindLoadLosses(bytes);
  if (policy.strict && TellLosses(losses, kind, policy)) return kExitLeftOut;
  const bool looksLikeUtf8 = !policy.quiet && mamedot::files::LooksLikeUtf8(bytes);
  Output output;
  if (!output.Open(out)) return kExitFileError;

  const bool byteForm = pieces.kind() == mamedot::files::FileKind::ByteForm;
  const auto decodePiece = [&](std::size_t begin, std::size_t end) -> PieceBytes {
    if (readable && byteForm) {
      // Straight into the piece's buffer, which nothing clears first.
      PieceBytes text = PieceBytes::Uninitialised(MDOTModule::ReadableBound(end - begin));
      text.SetSize(MDOTModule::ReadableOfByteFormInto(bytes.substr(begin, end - begin),
                                                      pieces.crlfLineEnds(), text.data()));
      return text;
    }
    if (readable) return pieces.ReadablePiece(begin, end);
    if (byteForm) {
      PieceBytes text = PieceBytes::Uninitialised(pieces.Utf8PieceBound(end - begin));
      text.SetSize(pieces.Utf8PieceInto(begin, end, text.data()));
      return text;
    }
    return pieces.Utf8Piece(begin, end);
  };
  const auto write = [&](std::string_view text) { return output.Write(text); };
  // The whole input is in memory either way (the kind and the line ends depend on all of
  // it); one read from a pipe is held to the smaller pass, which keeps fewer results
  // waiting beside it.
  const bool written =
      input.arriving()
          ? ForEachArrivingPiece(
                [&](std::size_t n) { return input.WaitFor(n); }, kArrivingPieceBytes,
                [&](std::size_t at, std::size_t) { return pieces.NextCut(at); }, decodePiece, write)
          : ForEachPiece(
                bytes.size(), kPieceBytes, [&](std::size_t at) { return pieces.NextCut(at); },
                decodePiece, write);
  const bool readWhole = input.Release();
  if (!(written && readWhole && output.Finish())) return kExitFileError;
  TellLosses(losses, kind, policy);
  if (looksLikeUtf8) {
    Warn(policy, DisplayName(in, true) +
                     " looks like UTF-8 text; without a byte-order mark it was read as one "
                     "device code per byte, as the app reads it. 'mamedot-conv encode' "
                     "converts such text.");
  }
  return kExitOk;
}

}  // namespace mamedot::cli
