// The bytes of the five output forms. No files, no dialogs: the save step and the
// command-line tool both start here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/labelled_text.h"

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
// cut where NextCut allows: Head(), then Piece() of every piece in order, then Tail()
// are exactly the bytes of the whole text's form. Piece() only reads shared state, so
// pieces may be encoded on several threads at once (after MDOTModule::Init).
class FormEncoder {
 public:
  explicit FormEncoder(const SaveOptions& options);

  const std::string& Head() const { return head_; }
  std::string Piece(const mdot::Utf8Text& piece) const;
  std::string Piece(std::string_view piece) const;
  const std::string& Tail() const { return tail_; }

 private:
  friend std::string FormBytes(const mdot::Utf8Text& text, const SaveOptions& options);
  std::string Transform(mdot::Utf16Text displayForm) const;

  SaveOptions options_;
  std::string head_;
  std::string tail_;
  std::size_t markBytes_ = 0;  // what the form makes of the display form's own mark
};

// The bytes SaveMDOT writes for text in that form.
std::string FormBytes(const mdot::Utf8Text& text, const SaveOptions& options);

// The first position at or after `at` where a UTF-8 text may be cut into pieces that
// encode as the whole does: not inside a character, not between CR and LF.
std::size_t NextCut(std::string_view utf8Text, std::size_t at);

// Every line end (CR LF, lone CR, lone LF) as "<BR />" and LF.
std::string LineEndsToBreaks(std::string_view utf8Text);

// The characters an encoding drops because the device cannot show them. Line ends are
// never left out, nor a byte-order mark at the very start (the working field carries one
// through from a load); a malformed byte sequence counts as one U+FFFD.
struct LeftOut {
  std::uint64_t count = 0;
  std::vector<char32_t> first;  // the first few, in text order
};
inline constexpr std::size_t kLeftOutListed = 8;
LeftOut FindLeftOut(std::string_view utf8Text, std::size_t maxListed = kLeftOutListed);

}  // namespace mamedot::files
