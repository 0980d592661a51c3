// Starting without a display: Qt's platform plugin would print four lines of its own and
// abort. While the application object is being made, its fatal message becomes one line of
// ours and exit status 1, and the platform's warnings before it are held back.
#pragma once

namespace mamedot::app {

// Holds the platform's start-up messages back until the returned guard goes.
class NoDisplayGuard {
 public:
  NoDisplayGuard();
  ~NoDisplayGuard();
  NoDisplayGuard(const NoDisplayGuard&) = delete;
  NoDisplayGuard& operator=(const NoDisplayGuard&) = delete;
};

}  // namespace mamedot::app
