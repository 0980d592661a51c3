// A file's bytes into the display form, the kind decided by the first two bytes.
// No files, no dialogs: the load step and the command-line tool both start here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/labelled_text.h"
#include "core/transforms.h"
#include "save_forms.h"

namespace mamedot::files {

enum class FileKind {
  Utf8,      // begins EF BB: folded and encoded
  Utf16LE,   // begins FF FE: taken as it stands
  Utf16BE,   // begins FE FF: every pair of bytes swapped
  ByteForm,  // anything else: one device code per byte
};

FileKind KindOf(std::string_view fileBytes);

// What reading the file as its kind loses. A UTF-8 file: as FindLosses. UTF-16: lone
// surrogates, which the UTF-8 conversion writes as U+FFFD, count as malformed (two bytes
// each), and an odd length is cut short. The byte form loses nothing.
MDOTModule::Losses FindLoadLosses(std::string_view fileBytes);

// A file without a byte-order mark that is well-formed UTF-8 and holds at least one
// character beyond ASCII: it is read as the byte form all the same, but is most likely
// text that was meant for the encoder.
bool LooksLikeUtf8(std::string_view fileBytes);

// The display form of a whole file. Linear in the file; a UTF-16 LE file is moved, not
// copied.
mamedot::Utf16Text DisplayFormOf(std::string fileBytes);
// The same with the bytes taken as kind: the byte form or UTF-8 whatever their first two
// bytes are; UTF-16 only behind its mark.
mamedot::Utf16Text DisplayFormOf(std::string fileBytes, FileKind kind);

// The same, piece by piece, for files too large to hold twice over. The concatenation
// of Piece() over consecutive ranges cut where NextCut allows equals DisplayFormOf of
// the whole, and converting each piece with U16toU8 gives, joined, the conversion of the
// whole. Only the piece that starts at 0 begins with the mark. Piece() only reads, so
// several threads may cut pieces of one file at once.
class DisplayPieces {
 public:
  explicit DisplayPieces(std::string_view fileBytes);  // keeps a view: the bytes must outlive it
  // The bytes taken as kind, as DisplayFormOf(fileBytes, kind) takes them.
  DisplayPieces(std::string_view fileBytes, FileKind kind);

  FileKind kind() const { return kind_; }
  std::size_t NextCut(std::size_t at) const;
  mamedot::Utf16Text Piece(std::size_t begin, std::size_t end) const;
  // U16toU8(Piece(begin, end), true), as the working field shows it; the byte form
  // straight into it, without the display form between.
  std::string Utf8Piece(std::size_t begin, std::size_t end) const;
  // Byte form only: the same into out, which holds at least Utf8PieceBound(end - begin)
  // bytes and is not cleared first (a large piece's buffer would be written twice);
  // returns how many bytes it wrote.
  std::size_t Utf8PieceInto(std::size_t begin, std::size_t end, char* out) const;
  static constexpr std::size_t Utf8PieceBound(std::size_t codes) {
    return 3 + MDOTModule::ByteFormToU8Bound(codes);
  }
  // The piece as readable text (U16toReadable of Piece); the byte form in one pass.
  std::string ReadablePiece(std::size_t begin, std::size_t end) const;
  // Byte form only: whether its line ends are CR LF (a lone CR or LF is then a code).
  bool crlfLineEnds() const { return crlfFile_; }

 private:
  std::string_view bytes_;
  FileKind kind_;
  bool crlfFile_ = false;  // byte form: does CR LF occur anywhere in the file
};

}  // namespace mamedot::files
