#include "app/no_display.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace mamedot::app {
namespace {

QtMessageHandler gPrevious = nullptr;

// The one line: what is missing, and where the help is that needs no display.
void SayNoDisplay() {
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && *display != '\0') {
    std::fprintf(stderr,
                 "mamedot: cannot open the display '%s' to show the window; 'mamedot --help' "
                 "for use\n",
                 display);
  } else {
    std::fputs(
        "mamedot: no display to show the window on (DISPLAY is not set); 'mamedot "
        "--help' for use\n",
        stderr);
  }
}

void OnStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    SayNoDisplay();
    std::fflush(stderr);
    std::_Exit(1);  // the toolkit is half made: nothing of it is worth tearing down
  }
  // The platform's complaints that lead up to that end.
  if (context.category != nullptr && std::strncmp(context.category, "qt.qpa", 6) == 0) return;
  if (gPrevious != nullptr) gPrevious(type, context, text);
}

}  // namespace

NoDisplayGuard::NoDisplayGuard() { gPrevious = qInstallMessageHandler(OnStartMessage); }

NoDisplayGuard::~NoDisplayGuard() { qInstallMessageHandler(gPrevious); }

}  // namespace mamedot::app
