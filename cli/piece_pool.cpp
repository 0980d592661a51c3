#include "piece_pool.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace mamedot::cli {
namespace {

// Up to n threads running work. A worker's exception is kept, the first one only, and
// onFailure is called (under no lock) so that the others can stop; Join rethrows it.
class Workers {
 public:
  Workers(unsigned n, std::function<void()> work, std::function<void()> onFailure)
      : work_(std::move(work)), onFailure_(std::move(onFailure)) {
    for (unsigned t = 0; t < n; ++t) {
      try {
        pool_.emplace_back([this] {
          try {
            work_();
          } catch (...) {
            {
              const std::lock_guard lock(mutex_);
              if (!failure_) failure_ = std::current_exception();
            }
            onFailure_();
          }
        });
      } catch (const std::system_error&) {
        break;  // no more threads to be had: those started do the work
      }
    }
  }
  ~Workers() { pool_.clear(); }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  std::size_t started() const { return pool_.size(); }
  void Join() {
    pool_.clear();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  const std::function<void()> work_, onFailure_;
  std::mutex mutex_;
  std::exception_ptr failure_;
  std::vector<std::jthread> pool_;
};

}  // namespace

PieceBytes PieceBytes::Uninitialised(std::size_t capacity) {
  PieceBytes piece;
  piece.buffer_ = std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(capacity, 1));
  return piece;
}

unsigned UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&set));
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

void ForEachPart(std::size_t count, unsigned threads,
                 const std::function<void(std::size_t)>& task) {
  std::mutex mutex;
  std::size_t next = 0;
  bool stop = false;
  const auto take = [&]() -> std::optional<std::size_t> {
    const std::lock_guard lock(mutex);
    if (stop || next >= count) return std::nullopt;
    return next++;
  };
  const auto work = [&] {
    while (const auto i = take()) task(*i);
  };
  Workers workers(
      static_cast<unsigned>(std::min<std::size_t>(threads, count)) - (count > 0 ? 1 : 0), work,
      [&] {
        const std::lock_guard lock(mutex);
        stop = true;
      });
  try {
    work();  // the calling thread takes its share
  } catch (...) {
    {
      const std::lock_guard lock(mutex);
      stop = true;
    }
    workers.Join();
    throw;
  }
  workers.Join();
}

bool ForEachPiece(std::size_t size, std::size_t pieceBytes,
                  const std::function<std::size_t(std::size_t)>& cutAt,
                  const std::function<PieceBytes(std::size_t, std::size_t)>& produce,
                  const std::function<bool(std::string_view)>& consume) {
  std::vector<std::size_t> bounds{0};
  while (bounds.back() < size) {
    const std::size_t want = bounds.back() + std::max<std::size_t>(pieceBytes, 1);
    bounds.push_back(want >= size ? size : std::max(cutAt(want), bounds.back() + 1));
  }
  if (bounds.size() == 1) bounds.push_back(0);  // the empty input is one empty piece
  const std::size_t pieces = bounds.size() - 1;
  const auto sequentially = [&] {
    for (std::size_t i = 0; i < pieces; ++i) {
      if (!consume(produce(bounds[i], bounds[i + 1]).view())) return false;
    }
    return true;
  };

  const auto threads =
      static_cast<unsigned>(std::min<std::size_t>({UsableProcessors(), 16, pieces}));
  if (threads <= 1) return sequentially();

  // Workers take pieces in order but stay at most `window` pieces ahead of the writer, so
  // the results waiting in memory stay bounded whatever the input's size. The window is
  // wide because one late piece (its thread preempted) holds up every piece after it.
  const std::size_t window = 4 * threads;
  std::vector<std::optional<PieceBytes>> results(pieces);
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
      PieceBytes out = produce(bounds[i], bounds[i + 1]);
      lock.lock();
      results[i] = std::move(out);
      changed.notify_all();
    }
  };
  const auto stopAll = [&] {
    {
      const std::lock_guard lock(mutex);
      stop = true;
    }
    changed.notify_all();
  };
  Workers workers(threads, work, stopAll);
  if (workers.started() == 0) return sequentially();

  bool ok = true;
  try {
    for (std::size_t i = 0; i < pieces && ok; ++i) {
      PieceBytes out;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return stop || results[i].has_value(); });
        if (!results[i].has_value()) break;  // a worker failed; Join tells how
        out = std::move(*results[i]);
        results[i].reset();
      }
      ok = consume(out.view());
      {
        std::lock_guard lock(mutex);
        consumed = i + 1;
      }
      changed.notify_all();
    }
  } catch (...) {
    stopAll();
    workers.Join();
    throw;
  }
  stopAll();
  workers.Join();
  return ok;
}

}  // namespace mamedot::cli
