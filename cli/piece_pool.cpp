#include "piece_pool.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace mamedot::cli {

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

  const auto threads =
      static_cast<unsigned>(std::min<std::size_t>({UsableProcessors(), 16, pieces}));
  if (threads <= 1) {
    for (std::size_t i = 0; i < pieces; ++i) {
      if (!consume(produce(bounds[i], bounds[i + 1]).view())) return false;
    }
    return true;
  }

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
  std::vector<std::jthread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);

  bool ok = true;
  for (std::size_t i = 0; i < pieces && ok; ++i) {
    PieceBytes out;
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return results[i].has_value(); });
      out = std::move(*results[i]);
      results[i].reset();
    }
    ok = consume(out.view());
    {
      std::lock_guard lock(mutex);
      consumed = i + 1;
      if (!ok) stop = true;
    }
    changed.notify_all();
  }
  return ok;
}

}  // namespace mamedot::cli
