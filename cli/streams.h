// Input and output of mamedot-conv: a named file or "-" for the standard streams.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "arriving.h"
#include "files/file_io.h"

namespace mamedot::cli {

// The name shown in messages: the file's name, quoted, or "standard input" / "standard
// output".
std::string DisplayName(std::string_view name, bool input);

// The input the running subcommand reads, as DisplayName gives it, once it has opened
// one; for the message when memory runs out.
const std::string& CurrentInputName();

// Writes bytes to standard output; on failure says so ("cannot write standard output:
// No space left on device") and returns false.
bool WriteStandardOutput(std::string_view bytes);

// All of IN ("-" is standard input). A regular file is mapped rather than copied (large
// inputs would otherwise cost a second copy and a fresh page per page); anything else (a
// pipe) is read as it arrives (ArrivingBytes), and may be converted meanwhile.
class Input {
 public:
  Input() = default;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  ~Input() { Release(); }

  // On failure prints the message and returns false.
  bool Open(std::string_view name);
  // All of it; waits for the end of an input still arriving.
  std::string_view bytes();
  // An input that may still be arriving (a pipe), for a pass over it as it arrives:
  // WaitFor(n) blocks until n bytes are there or the input has ended and gives how many
  // are, all of them at data(). A mapped file is there whole at once.
  bool arriving() const { return stream_ != nullptr; }
  std::size_t WaitFor(std::size_t n);
  const char* data() const { return stream_ ? stream_->data() : view_.data(); }
  // Gives the memory back before the output is finished. False, after a message, when
  // another program cut the mapped file short while it was being read: what was read
  // then is not the file, and the output must not be kept.
  bool Release();

 private:
  std::string name_;
  std::unique_ptr<ArrivingBytes> stream_;
  int fd_ = -1;  // open while stream_ reads it
  void* map_ = nullptr;
  std::size_t mapSize_ = 0;
  std::string_view view_;
};

// OUT: standard output, or a file replaced atomically, so that a failed run leaves
// nothing partial behind.
class Output {
 public:
  // On failure prints the message and returns false.
  bool Open(std::string_view name);
  bool Write(std::string_view bytes);
  bool Finish();

 private:
  bool Report(const mamedot::files::IoResult& result);

  std::string name_;
  bool toStdout_ = true;
  mamedot::files::AtomicFileWriter file_;
};

}  // namespace mamedot::cli
