// The one reading of a file's bytes that every path shares: how they are taken and what
// that loses. Two rules sit side by side. A loaded file (the load button, `mamedot FILE`,
// decode, a program received from the device) is what the save buttons wrote, so its first
// two bytes alone decide, and a file without a byte-order mark is the byte form. A program
// to check or send is as often typed in an editor as saved here, so it is text when it has
// a mark or is well-formed UTF-8, and the byte form otherwise. No files, no Qt.
#pragma once

#include <string>
#include <string_view>

#include "core/labelled_text.h"
#include "load_forms.h"
#include "save_forms.h"

namespace mamedot::files {

// How a program file is asked to be read: by its bytes, or forced either way.
enum class ProgramInput { Auto, Text, Bytes };

struct FileReading {
  // How the bytes were taken: the byte form, UTF-8 text (Utf8, with or without a mark) or
  // UTF-16 (only behind its mark).
  FileKind kind = FileKind::ByteForm;
  bool marked = false;  // the file begins with the bytes of a byte-order mark
  // No mark, and well-formed UTF-8 holding characters beyond ASCII: read as the byte form
  // and read as text, the same bytes give different codes, so the reading taken may not
  // be the one meant, and the user is told which it was.
  bool looksLikeUtf8 = false;
  MDOTModule::Losses losses;  // what this reading loses
};

// The loader's rule: the kind by the first two bytes alone. Losses as FindLoadLosses: a
// UTF-16 file keeps the characters the device cannot show, as the working field does.
FileReading ReadAsLoaded(std::string_view fileBytes);

// The rule for a program (Auto): UTF-8 or UTF-16 by a mark, else UTF-8 text when the bytes
// are well-formed UTF-8, else the byte form. Text takes a file without a mark as UTF-8
// whatever it holds (malformed bytes are losses); Bytes takes every byte as a device code,
// a mark's included. Losses count what the device will not get: also the characters of a
// UTF-16 file that it cannot show.
FileReading ReadAsProgram(std::string_view fileBytes, ProgramInput input = ProgramInput::Auto);

// The byte form with LF line ends, one byte per device code, that the device is to
// receive for the bytes as reading took them.
mamedot::AsciiText ProgramBytesOf(std::string_view fileBytes, const FileReading& reading);

}  // namespace mamedot::files
