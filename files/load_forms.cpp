/*
 * Turns a file's bytes into display form, UTF-8 or readable text, whole or in pieces. KindOf picks
 * the kind, and DisplayFormOf converts UTF-16 LE and UTF-8 directly and treats the other kinds as
 * one piece spanning the file. For piecewise work the caller takes the end of each range from
 * NextCut and hands the range to one of the piece methods, which rely on cuts that split no line
 * end or character. FindLoadLosses and LooksLikeUtf8 stand apart: they only examine the bytes.
 */
#include "load_forms.h"

#include <utility>

#include "core/mdot_module.h"
#include "core/readable.h"
#include "core/utf16.h"
#include "core/utf8.h"
#include "save_forms.h"

namespace mamedot::files {
namespace {

constexpr unsigned char kCR = 0x0D, kLF = 0x0A;

// The casts matter where char is signed: a byte such as 0xEF would be negative and never equal the
// mark's.
bool StartsWith(std::string_view bytes, unsigned char a, unsigned char b) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == a &&
         static_cast<unsigned char>(bytes[1]) == b;
}

// Byte form: every byte b is the unit 0x0100 + b, except the line ends, which are CR LF
// pairs in a file that holds one anywhere, else every LF.
void AppendByteForm(std::string_view in, bool crlfFile, std::string& out) {
  const std::size_t start = out.size();
  // Room for the largest result, two bytes per input byte; the last resize trims it. In a CR LF
  // file, "A\r\nB" gives 41 01 0A 00 42 01, so 6 of the 8 bytes stay.
  out.resize(start + 2 * in.size());
  auto* o = reinterpret_cast<unsigned char*>(out.data()) + start;
  auto* const first = o;
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  const auto* const end = p + in.size();
  for (; p < end; ++p) {
    const unsigned char b = *p;
    // In a CR LF file a lone CR becomes the unit 0x010D and a lone LF 0x010A. A CR at the end of
    // the input counts as lone, which is why a cut must not fall inside a pair.
    const bool lineEnd = crlfFile ? (b == kCR && p + 1 < end && p[1] == kLF) : b == kLF;
    if (lineEnd) {
      *o++ = kLF;
      *o++ = 0x00;
      if (crlfFile) ++p;
    } else {
      *o++ = b;
      *o++ = 0x01;
    }
  }
  out.resize(start + static_cast<std::size_t>(o - first));
}

}  // namespace

// Two bytes decide, so EF BB counts as a mark whatever the third byte is. Anything shorter is the
// byte form.
FileKind KindOf(std::string_view bytes) {
  if (StartsWith(bytes, 0xEF, 0xBB)) return FileKind::Utf8;
  if (StartsWith(bytes, 0xFF, 0xFE)) return FileKind::Utf16LE;
  if (StartsWith(bytes, 0xFE, 0xFF)) return FileKind::Utf16BE;
  return FileKind::ByteForm;
}

mamedot::Utf16Text DisplayFormOf(std::string bytes) {
  // Judged in a statement of its own, before the move: as arguments of one call the two could be
  // evaluated in either order, and KindOf might see an emptied string.
  const FileKind kind = KindOf(bytes);
  return DisplayFormOf(std::move(bytes), kind);
}

mamedot::Utf16Text DisplayFormOf(std::string bytes, FileKind kind) {
  switch (kind) {
    // The file's own FF FE serves as the display form's mark.
    case FileKind::Utf16LE: return mamedot::Utf16Text(std::move(bytes));
    case FileKind::Utf8: return MDOTModule::U8toMDOT(mamedot::Utf8Text(std::move(bytes)));
    default: break;
  }
  const DisplayPieces pieces(bytes, kind);
  return pieces.Piece(0, bytes.size());
}

DisplayPieces::DisplayPieces(std::string_view bytes) : DisplayPieces(bytes, KindOf(bytes)) {}

DisplayPieces::DisplayPieces(std::string_view bytes, FileKind kind) : bytes_(bytes), kind_(kind) {
  // Searched once over the whole file, so that all pieces agree: an LF in the first piece is a
  // code if a CR LF occurs only in the last.
  if (kind_ == FileKind::ByteForm) crlfFile_ = bytes.find("\r\n") != std::string_view::npos;
}

std::size_t DisplayPieces::NextCut(std::size_t at) const {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data());
  const std::size_t size = bytes_.size();
  switch (kind_) {
    case FileKind::Utf8: return MDOTModule::NextCut(bytes_, at);
    case FileKind::ByteForm:
      // Keeps b[at - 1] inside the file and makes sure that a walk starting at 0 advances.
      if (at == 0) at = 1;
      while (crlfFile_ && at < size && b[at - 1] == kCR && b[at] == kLF) ++at;
      return at < size ? at : size;
    default: {
      // Whole units only, and never after a CR unit (the UTF-8 conversion joins CR LF)
      // or a high surrogate (it joins the pair).
      const bool le = kind_ == FileKind::Utf16LE;
      // Rounds up to a whole unit, at least past the mark: 0 becomes 2 and 7 becomes 8.
      at = at < 2 ? 2 : at + (at & 1);
      for (; at < size; at += 2) {
        // The unit that would end the piece. If a cut at 4 would follow the unit 0xD83D, the loop
        // moves on to 6.
        const unsigned unit = le ? b[at - 2] | (b[at - 1] << 8) : (b[at - 2] << 8) | b[at - 1];
        if (unit != kCR && (unit < 0xD800 || unit > 0xDBFF)) return at;
      }
      return size;
    }
  }
}

mamedot::Utf16Text DisplayPieces::Piece(std::size_t begin, std::size_t end) const {
  const std::string_view in = bytes_.substr(begin, end - begin);
  switch (kind_) {
    case FileKind::Utf8: {
      std::string form = MDOTModule::U8toMDOT(mamedot::Utf8Text(in)).bytes();
      // U8toMDOT begins each result with a two-byte mark, which inside the joined text would be a
      // stray unit.
      if (begin != 0) form.erase(0, 2);
      return mamedot::Utf16Text(std::move(form));
    }
    case FileKind::Utf16LE: return mamedot::Utf16Text(in);
    case FileKind::Utf16BE: {
      std::string form(in);
      // In the first piece this also turns the mark FE FF into FF FE.
      mamedot::utf16::SwapByteOrder(form);
      return mamedot::Utf16Text(std::move(form));
    }
    case FileKind::ByteForm:
    default: {
      std::string form;
      if (begin == 0) form = "\xFF\xFE";
      AppendByteForm(in, crlfFile_, form);
      return mamedot::Utf16Text(std::move(form));
    }
  }
}

std::string DisplayPieces::Utf8Piece(std::size_t begin, std::size_t end) const {
  if (kind_ != FileKind::ByteForm) return MDOTModule::U16toU8(Piece(begin, end), true).bytes();
  std::string text(Utf8PieceBound(end - begin), '\0');
  // The buffer has the size of the bound; the count returned cuts it to what was written.
  text.resize(Utf8PieceInto(begin, end, text.data()));
  return text;
}

std::size_t DisplayPieces::Utf8PieceInto(std::size_t begin, std::size_t end, char* out) const {
  // The mark, as U16toU8 carries it.
  const std::string_view mark = begin == 0 ? "\xEF\xBB\xBF" : "";
  mark.copy(out, mark.size());
  // The flag comes from the whole file, since this range alone may hold no CR LF.
  return mark.size() + MDOTModule::ByteFormToU8Into(bytes_.substr(begin, end - begin), crlfFile_,
                                                    out + mark.size());
}

std::string DisplayPieces::ReadablePiece(std::size_t begin, std::size_t end) const {
  if (kind_ == FileKind::ByteForm) {
    std::string text;
    MDOTModule::AppendReadableOfByteForm(bytes_.substr(begin, end - begin), crlfFile_, text);
    return text;
  }
  // Only the first piece carries the mark that the transform skips; the others get one,
  // so that none of their units is taken for it.
  const mamedot::Utf16Text piece = Piece(begin, end);
  if (begin == 0) return MDOTModule::U16toReadable(piece).bytes();
  return MDOTModule::U16toReadable(mamedot::Utf16Text("\xFF\xFE" + piece.bytes())).bytes();
}

MDOTModule::Losses FindLoadLosses(std::string_view bytes) {
  const FileKind kind = KindOf(bytes);
  if (kind == FileKind::Utf8) return MDOTModule::FindLosses(bytes);
  MDOTModule::Losses result;
  if (kind == FileKind::ByteForm) return result;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const bool le = kind == FileKind::Utf16LE;
  // An odd last byte belongs to no unit; it is left out here and reported by cutShort.
  const std::size_t units = bytes.size() / 2;
  auto unitAt = [&](std::size_t i) -> unsigned {
    return le ? b[2 * i] | (b[2 * i + 1] << 8) : (b[2 * i] << 8) | b[2 * i + 1];
  };
  for (std::size_t i = 1; i < units; ++i) {  // unit 0 is the mark
    const unsigned u = unitAt(i);
    if (u < 0xD800 || u > 0xDFFF) continue;
    // A high surrogate followed by anything but a low one is counted alone, and the next unit is
    // then judged for itself.
    if (u <= 0xDBFF && i + 1 < units && unitAt(i + 1) >= 0xDC00 && unitAt(i + 1) <= 0xDFFF) {
      ++i;  // a whole pair
      continue;
    }
    // A byte offset into the file, mark included: a lone surrogate at unit 3 gives 6.
    if (result.malformedBytes == 0) result.firstMalformed = 2 * i;
    result.malformedBytes += 2;
  }
  result.cutShort = bytes.size() % 2 != 0;
  return result;
}

bool LooksLikeUtf8(std::string_view bytes) {
  if (KindOf(bytes) != FileKind::ByteForm) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  bool beyondAscii = false;
  while ((p = mamedot::utf8::SkipAscii(p, end)) < end) {
    const mamedot::utf8::Step step = mamedot::utf8::Read(p, end);
    if (!step.valid) return false;
    // SkipAscii has passed the ASCII bytes, so a valid step here is a character beyond them.
    beyondAscii = true;
    p += step.length;
  }
  return beyondAscii;
}

}  // namespace mamedot::files
