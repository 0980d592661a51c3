// The one thread fan-out of mamedot-conv: a large input cut into pieces, each turned into
// output on a worker thread, the results handed on in input order; and independent parts
// of a search run side by side. Whatever a worker throws (memory that cannot be had) is
// thrown again on the calling thread once every worker has stopped, and where the system
// gives fewer threads than asked for (a tight memory limit), fewer do the work, down to the
// calling thread alone.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace mamedot::cli {

// What one piece gives: a string, or a buffer that the producer writes in place without
// its being cleared first (the bound of a piece's output is far larger than the output).
class PieceBytes {
 public:
  PieceBytes() = default;
  // Not explicit: a producer may simply return its string.
  PieceBytes(std::string bytes) : string_(std::move(bytes)), size_(string_.size()) {}
  static PieceBytes Uninitialised(std::size_t capacity);

  char* data() { return buffer_ ? buffer_.get() : string_.data(); }
  void SetSize(std::size_t size) { size_ = size; }
  std::string_view view() const { return {buffer_ ? buffer_.get() : string_.data(), size_}; }

 private:
  std::string string_;
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
};

// Cuts [0, size) into pieces of about pieceBytes where cutAt allows (cutAt(at) gives the
// first allowed cut at or after at), runs produce on each piece and hands the results to
// consume in input order. Always at least one piece, even when size is 0. A single piece
// is produced on the calling thread, with no thread started; more go to worker threads,
// and only a bounded number of results wait at any time. Stops at the first false from
// consume and returns false.
bool ForEachPiece(std::size_t size, std::size_t pieceBytes,
                  const std::function<std::size_t(std::size_t)>& cutAt,
                  const std::function<PieceBytes(std::size_t, std::size_t)>& produce,
                  const std::function<bool(std::string_view)>& consume);

// The same for an input that is still arriving (a pipe): arrived(n) blocks until at least
// n bytes are there or the input has ended, and returns how many are there (fewer than n:
// the end); it may throw, which ends the pass as a worker's exception does. cutAt(at,
// limit) gives the first allowed cut at or after at, judged from the bytes before limit
// alone; limit itself where it cannot tell yet. Pieces are produced as their bytes arrive,
// and fewer results wait at a time, as the whole input stays in memory meanwhile.
bool ForEachArrivingPiece(const std::function<std::size_t(std::size_t)>& arrived,
                          std::size_t pieceBytes,
                          const std::function<std::size_t(std::size_t, std::size_t)>& cutAt,
                          const std::function<PieceBytes(std::size_t, std::size_t)>& produce,
                          const std::function<bool(std::string_view)>& consume);

// Runs task(i) for every i in [0, count), on at most `threads` threads at once.
void ForEachPart(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& task);

inline constexpr std::size_t kPieceBytes = 1u << 20;
// Smaller for an input that arrives: it stays in memory whole beside the pieces under way,
// which are then a quarter of the memory.
inline constexpr std::size_t kArrivingPieceBytes = 256u << 10;

// The processors this process may run on (taskset and cgroups narrow it), not all the
// machine has: more threads than that only take turns.
unsigned UsableProcessors();

}  // namespace mamedot::cli
