#include "streams.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "quote.h"
#include "reasons/reason_words.h"

namespace mamedot::cli {
namespace {

using mamedot::files::FileStatus;
using mamedot::files::IoResult;

bool IsStandard(std::string_view name) { return name.empty() || name == "-"; }

void PrintFailure(std::string_view verb, const std::string& name, const IoResult& result) {
  std::cerr << "mamedot-conv: cannot " << verb << " " << name << ": "
            << mamedot::reasons::EnglishOf(result.reason)
            << (result.reason.code == mamedot::files::FileReasonCode::IsAPipe
                    ? " (a pipe is read from standard input)"
                    : "")
            << '\n';
}

// The mapped input, for the bus error handler.
std::atomic<char*> gMapStart{nullptr};
std::atomic<std::size_t> gMapSize{0};
std::atomic<bool> gMapCutShort{false};

// A mapped file that another program truncates raises SIGBUS on the pages past its new
// end. Zero pages laid over the whole mapping let the run go on to its end, where the cut
// is reported as a failed read and the output is thrown away, instead of a crash that
// leaves a temporary file behind. A bus error anywhere else keeps its default action.
void OnBusError(int signal, siginfo_t* info, void*) {
  char* const start = gMapStart.load();
  const std::size_t size = gMapSize.load();
  char* const at = static_cast<char*>(info->si_addr);
  if (start != nullptr && at >= start && at < start + size &&
      ::mmap(start, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
          MAP_FAILED) {
    gMapCutShort.store(true);
    return;
  }
  ::signal(signal, SIG_DFL);  // the fault repeats, now with the default action
}

void WatchMapping(void* start, std::size_t size) {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGBUS, &action, nullptr) == 0;
  }();
  (void)installed;
  gMapCutShort.store(false);
  gMapSize.store(size);
  gMapStart.store(static_cast<char*>(start));
}

std::string gInputName;

}  // namespace

const std::string& CurrentInputName() { return gInputName; }

bool WriteStandardOutput(std::string_view bytes) {
  const IoResult result = mamedot::files::WriteAllTo(STDOUT_FILENO, bytes);
  if (!result.ok()) PrintFailure("write", "standard output", result);
  return result.ok();
}

std::string DisplayName(std::string_view name, bool input) {
  if (IsStandard(name)) return input ? "standard input" : "standard output";
  return Quoted(name);
}

bool Input::Open(std::string_view name) {
  Release();
  name_ = gInputName = DisplayName(name, true);
  int fd = STDIN_FILENO;
  if (!IsStandard(name)) {
    if (const IoResult opened = mamedot::files::OpenFileToRead(std::string(name), fd);
        !opened.ok()) {
      PrintFailure("read", DisplayName(name, true), opened);
      return false;
    }
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    void* map = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ,
                       MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (map != MAP_FAILED) {
      map_ = map;
      mapSize_ = static_cast<std::size_t>(st.st_size);
      WatchMapping(map_, mapSize_);
      view_ = std::string_view(static_cast<const char*>(map), mapSize_);
    }
  }
  int error = 0;
  if (map_ == nullptr) {
    // Anything that cannot be mapped (a pipe; a file too large for a memory limit) is read
    // as it arrives. The descriptor stays open while it is being read.
    fd_ = fd;
    stream_ = std::make_unique<ArrivingBytes>(fd);
    if (stream_->ended()) error = stream_->error();
  } else if (fd != STDIN_FILENO) {
    ::close(fd);
  }
  if (error != 0) {
    PrintFailure(
        "read", name_,
        {FileStatus::CannotRead, {mamedot::files::FileReasonCode::SystemError, error, {}, 0, 0}});
    stream_.reset();  // told once, here
    Release();
    return false;
  }
  return true;
}

std::string_view Input::bytes() {
  if (stream_) return stream_->Whole();
  return view_;
}

std::size_t Input::WaitFor(std::size_t n) {
  if (stream_) return stream_->WaitFor(n);
  return view_.size();
}

bool Input::Release() {
  bool whole = true;
  if (stream_) {
    // A read that failed part-way: what was read is not the input.
    if (const int error = stream_->ended() ? stream_->error() : 0; error != 0) {
      PrintFailure(
          "read", name_,
          {FileStatus::CannotRead, {mamedot::files::FileReasonCode::SystemError, error, {}, 0, 0}});
      whole = false;
    }
    stream_.reset();
  }
  if (fd_ >= 0 && fd_ != STDIN_FILENO) ::close(fd_);
  fd_ = -1;
  if (map_ != nullptr) {
    gMapStart.store(nullptr);
    whole = !gMapCutShort.exchange(false);
    ::munmap(map_, mapSize_);
    if (!whole) {
      std::cerr << "mamedot-conv: cannot read " << name_
                << ": the file was cut short while it was being read\n";
    }
  }
  map_ = nullptr;
  view_ = {};
  return whole;
}

bool Output::Report(const IoResult& result) {
  if (!result.ok()) PrintFailure("write", name_, result);
  return result.ok();
}

bool Output::Open(std::string_view name) {
  toStdout_ = IsStandard(name);
  name_ = DisplayName(name, false);
  if (toStdout_) return true;
  return Report(file_.Open(std::string(name)));
}

bool Output::Write(std::string_view bytes) {
  if (toStdout_) return Report(mamedot::files::WriteAllTo(STDOUT_FILENO, bytes));
  return Report(file_.Write(bytes));
}

bool Output::Finish() {
  if (toStdout_) return true;
  return Report(file_.Commit());
}

}  // namespace mamedot::cli
