#include "streams.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace conv {
namespace {

using mamedot::files::FileStatus;
using mamedot::files::IoResult;

bool IsStandard(std::string_view name) { return name.empty() || name == "-"; }

void PrintFailure(std::string_view verb, const std::string& name, const IoResult& result) {
  std::cerr << "mamedot-conv: cannot " << verb << " " << name << ": " << result.reason << '\n';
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

}  // namespace

std::string DisplayName(std::string_view name, bool input) {
  if (IsStandard(name)) return input ? "standard input" : "standard output";
  std::string quoted = "'";
  quoted.append(name).append("'");
  return quoted;
}

bool Input::Open(std::string_view name) {
  Release();
  name_ = DisplayName(name, true);
  int fd = STDIN_FILENO;
  if (!IsStandard(name)) {
    fd = ::open(std::string(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      PrintFailure("read", DisplayName(name, true), {FileStatus::CannotRead, std::strerror(errno)});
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
  IoResult result;
  if (map_ == nullptr) {
    result = mamedot::files::ReadAllFrom(fd, read_);
    view_ = read_;
  }
  if (fd != STDIN_FILENO) ::close(fd);
  if (!result.ok()) PrintFailure("read", DisplayName(name, true), result);
  return result.ok();
}

bool Input::Release() {
  bool whole = true;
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
  std::string().swap(read_);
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

bool ForEachPiece(std::size_t size, std::size_t pieceBytes,
                  const std::function<std::size_t(std::size_t)>& cutAt,
                  const std::function<std::string(std::size_t, std::size_t)>& produce,
                  const std::function<bool(std::string_view)>& consume) {
  std::vector<std::size_t> bounds{0};
  while (bounds.back() < size) {
    const std::size_t want = bounds.back() + std::max<std::size_t>(pieceBytes, 1);
    bounds.push_back(want >= size ? size : std::max(cutAt(want), bounds.back() + 1));
  }
  if (bounds.size() == 1) bounds.push_back(0);  // the empty input is one empty piece
  const std::size_t pieces = bounds.size() - 1;

  const unsigned threads =
      std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), 16, pieces});
  if (threads <= 1) {
    for (std::size_t i = 0; i < pieces; ++i) {
      if (!consume(produce(bounds[i], bounds[i + 1]))) return false;
    }
    return true;
  }

  // Workers take pieces in order but stay at most `window` pieces ahead of the writer, so
  // the results waiting in memory stay bounded whatever the input's size. The window is
  // wide because one late piece (its thread preempted) holds up every piece after it.
  const std::size_t window = 4 * threads;
  std::vector<std::optional<std::string>> results(pieces);
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t nextPiece = 0, consumed = 0;
  bool stop = false;

  auto work = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock,
                   [&] { return stop || nextPiece >= pieces || nextPiece < consumed + window; });
      if (stop || nextPiece >= pieces) return;
      const std::size_t i = nextPiece++;
      lock.unlock();
      std::string out = produce(bounds[i], bounds[i + 1]);
      lock.lock();
      results[i] = std::move(out);
      changed.notify_all();
    }
  };
  std::vector<std::jthread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);

  bool ok = true;
  for (std::size_t i = 0; i < pieces && ok; ++i) {
    std::string out;
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return results[i].has_value(); });
      out = std::move(*results[i]);
      results[i].reset();
    }
    ok = consume(out);
    {
      std::lock_guard lock(mutex);
      consumed = i + 1;
      if (!ok) stop = true;
    }
    changed.notify_all();
  }
  return ok;
}

}  // namespace conv
