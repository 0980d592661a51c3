/*
 * Carries a text to a file and back, gathering each outcome in a result for the caller. Saving
 * encodes the whole text in memory before it touches the file, so what was left out is reported
 * even when the write fails. Loading returns early on a failed read; otherwise the kind found in
 * the bytes decides how they become the display form.
 */
#include "save_load.h"

#include <utility>

#include "core/left_out.h"

namespace mamedot::files {

SaveResult SaveTextToFile(const std::filesystem::path& file, const mamedot::Utf8Text& text,
                          const SaveOptions& options) {
  SaveResult result;
  result.path = file.string();
  // One pass: the encoder counts what it drops, and the text is searched only as far as
  // the characters to name, as mamedot-conv does.
  MDOTModule::Dropped dropped;
  const std::string bytes = FormBytes(text, options, &dropped);
  MDOTModule::LeftOut leftOut = MDOTModule::LeftOutOfDropped(text.view(), dropped);
  result.leftOutCount = leftOut.count;
  result.leftOut = std::move(leftOut.first);
  if (options.formType == kFormBytesCrLf || options.formType == kFormBytesLf)
    result.loadsBackAs = KindOf(bytes);
  IoResult io = WriteFileAtomically(file, bytes);
  result.status = io.status;
  result.reason = std::move(io.reason);
  // Stays 0 after a failed write, whatever size was encoded.
  if (io.ok()) result.bytesWritten = bytes.size();
  return result;
}

LoadResult LoadTextFile(const std::filesystem::path& file, std::uint64_t sizeLimit) {
  LoadResult result;
  result.path = file.string();
  std::string bytes;
  IoResult io = ReadWholeFile(file, bytes, sizeLimit);
  result.status = io.status;
  result.reason = std::move(io.reason);
  if (!io.ok()) return result;
  result.reading = ReadAsLoaded(bytes);
  // Copied before the next statement moves the bytes away.
  if (result.reading.looksLikeUtf8) result.bytes = bytes;
  result.text = DisplayFormOf(std::move(bytes), result.reading.kind);
  return result;
}

}  // namespace mamedot::files
