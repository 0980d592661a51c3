// A value replaced for the lifetime of an object and then put back: the seam through
// which tests (and the benchmarks) put their own file dialogs and message boxes in place
// of Qt's.
#pragma once

#include <utility>

namespace mamedot::files {

template <class T>
class [[nodiscard]] ScopedOverride {
 public:
  ScopedOverride(T& slot, T value)
      : slot_(slot), previous_(std::exchange(slot, std::move(value))) {}
  ~ScopedOverride() { slot_ = std::move(previous_); }
  ScopedOverride(const ScopedOverride&) = delete;
  ScopedOverride& operator=(const ScopedOverride&) = delete;

 private:
  T& slot_;
  T previous_;
};

}  // namespace mamedot::files
