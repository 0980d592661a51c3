// The bytes of the five output forms. No files, no dialogs: the save step and the
// command-line tool both start here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/form_encoding.h"
#include "core/labelled_text.h"
#include "core/left_out.h"

namespace mamedot::files {

// Output form numbers, also the indexes of the main window's save buttons.
enum OutputForm : int {
  kFormBytesCrLf = 0,  // one byte per device code, CR LF line ends
  kFormUtf16 = 1,      // the display form itself
  kFormUtf8 = 2,
  kFormBytesLf = 3,  // one byte per device code, LF line ends
  kFormWebPage = 4,  // sample web page in the display font
};

struct SaveOptions {
  int formType = kFormBytesCrLf;  // outside 0 to 4: the display form, as form 1
  bool asciiSpace = false;        // device code 32 as U+0020 in forms 1, 2 and 4
  int fontIndex = 0;              // firmware edition; only the web page uses it
};

// Encodes a text into one output form. The text may be handed over whole or in pieces
// cut where MDOTModule::NextCut allows: Head(), then Piece() of every piece in order, then Tail()
// are exactly the bytes of the whole text's form. Piece() only reads shared state, so
// pieces may be encoded on several threads at once (after MDOTModule::Init). Each piece
// goes straight from UTF-8 to the form's bytes; the head holds what the form makes of
// the display form's mark.
class FormEncoder {
 public:
  explicit FormEncoder(const SaveOptions& options);

  const std::string& Head() const { return head_; }
  std::string Piece(const mamedot::Utf8Text& piece) const;
  std::string Piece(std::string_view piece) const;
  // The piece's bytes appended to out; where dropped is given, what the piece lost.
  void AppendPiece(std::string_view piece, std::string& out,
                   MDOTModule::Dropped* dropped = nullptr) const;
  // The piece's bytes written to out, which holds PieceBound(piece.size()) bytes; returns
  // how many were written. For callers that keep their own buffers and do not want them
  // cleared first.
  // Where dropped is given, it tells what the piece lost (see U8toFormInto).
  std::size_t PieceBound(std::size_t pieceBytes) const;
  std::size_t PieceInto(std::string_view piece, char* out,
                        MDOTModule::Dropped* dropped = nullptr) const;
  const std::string& Tail() const { return tail_; }

 private:
  MDOTModule::FormSpec spec_;
  std::string head_;
  std::string tail_;
};

// The bytes SaveMDOT writes for text in that form. Where dropped is given, it tells what
// the encoding dropped (see U8toFormInto), so that no second pass need search for it.
std::string FormBytes(const mamedot::Utf8Text& text, const SaveOptions& options,
                      MDOTModule::Dropped* dropped = nullptr);

// Every line end (CR LF, lone CR, lone LF) as "<BR />" and LF.
std::string LineEndsToBreaks(std::string_view utf8Text);

}  // namespace mamedot::files
