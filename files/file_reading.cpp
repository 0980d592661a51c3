/*
 * Judges a file's bytes in one step and converts them in another. ReadAsLoaded and ReadAsProgram
 * return the kind and its losses, and ProgramBytesOf later takes the same bytes together with that
 * reading. The reading holds no copy of the bytes, so the caller must keep them and pass the two
 * as a pair. The conversion follows reading.kind without judging the bytes again.
 */
#include "file_reading.h"

#include <utility>

#include "core/mdot_module.h"
#include "core/utf8.h"

namespace mamedot::files {
namespace {

bool IsUtf16(FileKind kind) { return kind == FileKind::Utf16LE || kind == FileKind::Utf16BE; }

// A UTF-16 file as the text it holds, display-form units and ordinary characters alike:
// what the working field would show, to be folded and encoded as a save would.
mamedot::Utf8Text TextOfUtf16(std::string_view bytes, FileKind kind) {
  return MDOTModule::U16toU8(DisplayFormOf(std::string(bytes), kind), /*asciiSpace=*/true);
}

// Empty and pure ASCII input count as well-formed, so Auto takes both as UTF-8 text.
bool WellFormedUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while ((p = mamedot::utf8::SkipAscii(p, end)) < end) {
    const mamedot::utf8::Step step = mamedot::utf8::Read(p, end);
    if (!step.valid) return false;
    p += step.length;
  }
  return true;
}

}  // namespace

FileReading ReadAsLoaded(std::string_view bytes) {
  FileReading reading;
  reading.kind = KindOf(bytes);
  reading.marked = reading.kind != FileKind::ByteForm;
  reading.looksLikeUtf8 = LooksLikeUtf8(bytes);
  reading.losses = FindLoadLosses(bytes);
  return reading;
}

FileReading ReadAsProgram(std::string_view bytes, ProgramInput input) {
  FileReading reading;
  const FileKind marked = KindOf(bytes);
  reading.marked = marked != FileKind::ByteForm;
  reading.looksLikeUtf8 = LooksLikeUtf8(bytes);
  switch (input) {
    case ProgramInput::Bytes: reading.kind = FileKind::ByteForm; break;
    case ProgramInput::Text: reading.kind = reading.marked ? marked : FileKind::Utf8; break;
    case ProgramInput::Auto:
      reading.kind = reading.marked          ? marked
                     : WellFormedUtf8(bytes) ? FileKind::Utf8
                                             : FileKind::ByteForm;
      break;
  }
  if (reading.kind == FileKind::Utf8) {
    // FindLoadLosses would not do here: it judges by the mark, and for text without one it reports
    // no losses.
    reading.losses = MDOTModule::FindLosses(bytes);
  } else if (IsUtf16(reading.kind)) {
    reading.losses = FindLoadLosses(bytes);
    // Set after the assignment above, which replaces the whole struct.
    reading.losses.leftOut = MDOTModule::FindLeftOut(TextOfUtf16(bytes, reading.kind).view());
  }
  return reading;
}

mamedot::AsciiText ProgramBytesOf(std::string_view bytes, const FileReading& reading) {
  if (!MDOTModule::gU8toU16) MDOTModule::Init();
  mamedot::Utf16Text form;
  if (reading.kind == FileKind::Utf8) {
    form = MDOTModule::U8toMDOT(mamedot::Utf8Text(bytes));
  } else if (IsUtf16(reading.kind)) {
    form = MDOTModule::U8toMDOT(TextOfUtf16(bytes, reading.kind));
  } else {
    // The kind is passed explicitly because under ProgramInput::Bytes a file may begin with EF BB
    // and must still give one code for each of those bytes.
    form = DisplayFormOf(std::string(bytes), FileKind::ByteForm);
  }
  return MDOTModule::U16toASCII(form, /*crlf=*/false);
}

}  // namespace mamedot::files
