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

namespace {

// The cuts of an input as its bytes arrive: the end of the piece that starts at begin.
class Cutter {
 public:
  Cutter(const std::function<std::size_t(std::size_t)>& arrived, std::size_t pieceBytes,
         const std::function<std::size_t(std::size_t, std::size_t)>& cutAt)
      : arrived_(arrived), pieceBytes_(std::max<std::size_t>(pieceBytes, 1)), cutAt_(cutAt) {}

  // The end of the piece starting at begin, or none where the input ended at begin (the
  // empty input is still one empty piece).
  std::optional<std::size_t> EndOf(std::size_t begin) const {
    const std::size_t want = begin + pieceBytes_;
    std::size_t ask = want + 1;  // the byte at want, and one after it to judge the cut by
    for (;;) {
      const std::size_t there = arrived_(ask);
      const bool ended = there < ask;
      if (ended && there <= want) {
        if (there == begin && begin > 0) return std::nullopt;
        return there;
      }
      const std::size_t cut = std::max(cutAt_(want, there), begin + 1);
      if (cut < there || ended) return std::min(cut, there);
      ask = there + pieceBytes_;  // no cut yet in what is there: wait for more
    }
  }

 private:
  const std::function<std::size_t(std::size_t)>& arrived_;
  std::size_t pieceBytes_;
  const std::function<std::size_t(std::size_t, std::size_t)>& cutAt_;
};

// The ordered pass over the pieces the cutter gives, on up to `threads` threads with at
// most `window` results waiting.
bool RunPieces(const Cutter& cutter, unsigned threads, std::size_t window,
               const std::function<PieceBytes(std::size_t, std::size_t)>& produce,
               const std::function<bool(std::string_view)>& consume) {
  const auto sequentially = [&] {
    for (std::size_t begin = 0;;) {
      const auto end = cutter.EndOf(begin);
      if (!end) return true;
      if (!consume(produce(begin, *end).view())) return false;
      if (*end == begin) return true;  // the empty input's one piece
      begin = *end;
    }
  };
  if (threads <= 1) return sequentially();

  // Workers take pieces in order but stay at most `window` pieces ahead of the writer, so
  // the results waiting in memory stay bounded whatever the input's size. The window is
  // wide because one late piece (its thread preempted) holds up every piece after it.
  // Cutting is one worker at a time (cutMutex), as each cut starts where the last ended
  // and may wait for the input.
  std::vector<std::optional<PieceBytes>> results(window);
  std::mutex mutex, cutMutex;
  std::condition_variable changed;
  std::size_t nextPiece = 0, consumed = 0, cutEnd = 0;
  std::optional<std::size_t> pieces;  // known once the last cut is made
  bool stop = false;

  auto work = [&] {
    for (;;) {
      std::size_t i = 0, begin = 0, end = 0;
      {
        const std::lock_guard cut(cutMutex);
        {
          std::unique_lock lock(mutex);
          changed.wait(lock, [&] { return stop || pieces || nextPiece < consumed + window; });
          if (stop || pieces) return;
          i = nextPiece;
          begin = cutEnd;
        }
        const auto next = cutter.EndOf(begin);
        const std::lock_guard lock(mutex);
        if (!next || *next == begin) pieces = next ? i + 1 : i;  // the last cut is made
        if (!next) {
          changed.notify_all();
          return;
        }
        end = *next;
        nextPiece = i + 1;
        cutEnd = end;
      }
      PieceBytes out = produce(begin, end);
      const std::lock_guard lock(mutex);
      results[i % window] = std::move(out);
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
    for (std::size_t i = 0; ok; ++i) {
      PieceBytes out;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] {
          return stop || results[i % window].has_value() || (pieces && i >= *pieces);
        });
        if (!results[i % window].has_value()) break;  // the end, or a worker failed
        out = std::move(*results[i % window]);
        results[i % window].reset();
        consumed = i + 1;
      }
      changed.notify_all();
      ok = consume(out.view());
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

}  // namespace

bool ForEachPiece(std::size_t size, std::size_t pieceBytes,
                  const std::function<std::size_t(std::size_t)>& cutAt,
                  const std::function<PieceBytes(std::size_t, std::size_t)>& produce,
                  const std::function<bool(std::string_view)>& consume) {
  const std::function<std::size_t(std::size_t)> arrived = [size](std::size_t) { return size; };
  const std::function<std::size_t(std::size_t, std::size_t)> cut =
      [&](std::size_t at, std::size_t) { return cutAt(at); };
  const std::size_t pieces =
      std::max<std::size_t>(1, (size + pieceBytes - 1) / std::max<std::size_t>(pieceBytes, 1));
  const auto threads =
      static_cast<unsigned>(std::min<std::size_t>({UsableProcessors(), 16, pieces}));
  return RunPieces(Cutter(arrived, pieceBytes, cut), threads, 4 * threads, produce, consume);
}

bool ForEachArrivingPiece(const std::function<std::size_t(std::size_t)>& arrived,
                          std::size_t pieceBytes,
                          const std::function<std::size_t(std::size_t, std::size_t)>& cutAt,
                          const std::function<PieceBytes(std::size_t, std::size_t)>& produce,
                          const std::function<bool(std::string_view)>& consume) {
  // A short input (a program piped in) is done on this thread alone, as a short file is.
  const std::size_t early = arrived(2 * pieceBytes);
  const unsigned threads = early < 2 * pieceBytes ? 1u : std::min(UsableProcessors(), 16u);
  // The input stays in memory whole meanwhile; the results waiting are held to a few.
  return RunPieces(Cutter(arrived, pieceBytes, cutAt), threads, std::min(4u * threads, 8u), produce,
                   consume);
}

}  // namespace mamedot::cli
