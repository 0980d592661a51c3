// encode: UTF-8 text, as the working field holds it, into the bytes the save step writes.
#include <array>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "command.h"
#include "core/text_cuts.h"
#include "files/load_forms.h"
#include "files/save_forms.h"
#include "losses.h"
#include "options.h"
#include "piece_pool.h"
#include "quote.h"
#include "streams.h"

namespace mamedot::cli {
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

int RunEncode(const Parsed& args) {
  SaveOptions options;
  LossPolicy policy;
  const std::string in = args.Operand(0);
  std::string out = "-";
  for (const auto& [name, value] : args.options) {
    if (name == "form") {
      options.formType = FormOf(value);
      if (options.formType < 0) return UsageError("unknown form " + Quoted(value));
    } else if (name == "edition") {
      options.fontIndex = DigitUpTo(value, 4);
      if (options.fontIndex < 0) return UsageError("edition must be 0 to 4, not " + Quoted(value));
    } else if (name == "output") {
      out = value;
    } else if (name == "ascii-space") {
      options.asciiSpace = true;
    } else {
      policy.Take({name, value});
    }
  }

  Input input;
  if (!input.Open(in)) return kExitFileError;
  // With --strict they are found before anything is written, so that OUT stays as it was.
  // Otherwise the encoder counts what it drops, and the text is searched only as far as
  // the message needs: most programs lose nothing, and would pay a second pass for it.
  MDOTModule::Losses losses;
  if (policy.strict) {
    losses = FindLossesOf(input.bytes());
    if (TellLosses(losses, TextKind::Utf8, policy)) return kExitLeftOut;
  }
  Output output;
  if (!output.Open(out)) return kExitFileError;

  const mamedot::files::FormEncoder encoder(options);
  // The first two bytes written, for a byte form that would load back as another kind.
  std::string start;
  const auto write = [&](std::string_view bytes) {
    if (start.size() < 2) start.append(bytes.substr(0, 2 - start.size()));
    return output.Write(bytes);
  };
  std::mutex droppedLock;
  MDOTModule::Dropped dropped;
  // A piece's bytes stay where they are while later ones arrive (a pipe): each piece is
  // encoded as soon as it is there.
  const auto encodePiece = [&](std::size_t begin, std::size_t end) {
    PieceBytes bytes = PieceBytes::Uninitialised(encoder.PieceBound(end - begin));
    MDOTModule::Dropped lost;
    bytes.SetSize(encoder.PieceInto(std::string_view(input.data() + begin, end - begin),
                                    bytes.data(), &lost));
    if (lost.any()) {
      const std::lock_guard lock(droppedLock);
      dropped.Add(lost);
    }
    return bytes;
  };
  bool written = write(encoder.Head());
  if (written && input.arriving()) {
    written = ForEachArrivingPiece(
        [&](std::size_t n) { return input.WaitFor(n); }, kArrivingPieceBytes,
        [&](std::size_t at, std::size_t limit) {
          return MDOTModule::NextCut(std::string_view(input.data(), limit), at);
        },
        encodePiece, write);
  } else if (written) {
    const std::string_view whole = input.bytes();
    written = ForEachPiece(
        whole.size(), kPieceBytes,
        [whole](std::size_t at) { return MDOTModule::NextCut(whole, at); }, encodePiece, write);
  }
  written = written && write(encoder.Tail());
  if (written && !policy.strict) {
    const std::string_view whole = input.bytes();
    losses = dropped.malformed ? FindLossesOf(whole) : MDOTModule::LossesOfDropped(whole, dropped);
  }
  const bool readWhole = input.Release();
  if (!(written && readWhole && output.Finish())) return kExitFileError;
  TellLosses(losses, TextKind::Utf8, policy);
  const bool byteForm = options.formType == mamedot::files::kFormBytesCrLf ||
                        options.formType == mamedot::files::kFormBytesLf;
  if (const auto kind = mamedot::files::KindOf(start);
      byteForm && kind != mamedot::files::FileKind::ByteForm) {
    Warn(policy, DisplayName(out, false) + " begins with the bytes of the mark of " +
                     (kind == mamedot::files::FileKind::Utf8 ? "UTF-8" : "UTF-16") +
                     ", so decode and the app's load button read it as that, not as these "
                     "device codes");
  }
  return kExitOk;
}

}  // namespace mamedot::cli
