// Loading a byte-form file into the working field: the load button's handler from its
// start to the text shown, against the text widget alone taking the same final text the
// same way (one undoable replacement) and showing it. The conversion should be noise next
// to the widget. Also prints the handler's time for larger files, which is where the
// load size limit of the main window comes from.
//   bench_app_load [MiB of the main measurement, default 4] [runs, default 7]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/main_window.h"
#include "app/text_edits.h"
#include "core/mdot_module.h"
#include "files/file_dialogs.h"
#include "files/mdot_files.h"
#include "files/scoped_override.h"
#include "fonts/qt/register_fonts.h"
#include "text_qt/text_bridge.h"

namespace {

// Device codes 0x20 to 0xFF in 32-character lines, as a program listing for the device
// would be: many short lines, the widget's slowest case for text with line ends.
QByteArray ByteFormFile(qsizetype size) {
  QByteArray bytes(size, '\0');
  for (qsizetype i = 0; i < size; ++i) {
    const int code = 0x20 + static_cast<int>((i * 37) % 224);
    bytes[i] = i % 33 == 32 ? '\n' : static_cast<char>(code);
  }
  return bytes;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::unique_ptr<TestWin> FreshWindow() {
  auto win = std::make_unique<TestWin>();
  if (!QTest::qWaitForWindowExposed(win.get())) std::fprintf(stderr, "window not exposed\n");
  return win;
}

double HandlerMillis(const QString& path, QString* finalText) {
  const mamedot::files::ScopedOverride<mamedot::files::FileDialogs> dialogs(
      mamedot::files::CurrentFileDialogs(),
      {{}, [&](const QString&) { return std::optional(path); }});
  auto win = FreshWindow();
  QElapsedTimer timer;
  timer.start();
  win->PushButton4_Action();
  win->TextArea1->repaint();
  const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  if (finalText) *finalText = win->TextArea1->toPlainText();
  return ms;
}

// The handler's steps without its size limit, to see how the time grows past it.
double UnlimitedLoadMillis(const QString& path) {
  auto win = FreshWindow();
  QElapsedTimer timer;
  timer.start();
  const mamedot::files::LoadResult loaded = mamedot::files::LoadMDOT(path);
  mamedot::app::ReplaceAllText(*win->TextArea1,
                               mamedot::DisplayFormToQString(loaded.text, true, true).text);
  win->TextArea1->repaint();
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double WidgetMillis(const QString& finalText) {
  auto win = FreshWindow();
  QElapsedTimer timer;
  timer.start();
  mamedot::app::ReplaceAllText(*win->TextArea1, finalText);
  win->TextArea1->repaint();
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  mamedot::fonts::RegisterMissingFamilyMembers();
  MDOTModule::Init();
  const double mib = argc > 1 ? std::atof(argv[1]) : 4.0;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 7;

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("load.TXT"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(ByteFormFile(static_cast<qsizetype>(mib * 1024 * 1024)));
  }

  QString finalText;
  HandlerMillis(path, &finalText);  // warm-up, and the text the field ends with
  std::vector<double> handler, widget;
  for (int i = 0; i < runs; ++i) {
    handler.push_back(HandlerMillis(path, nullptr));
    widget.push_back(WidgetMillis(finalText));
  }
  std::printf("%.1f MiB byte-form file, median of %d runs:\n", mib, runs);
  std::printf("  load handler, start to text shown: %8.1f ms\n", Median(handler));
  std::printf("  text widget alone, same final text: %8.1f ms\n", Median(widget));
  std::printf("  ratio: %.3f (limit 1.2)\n", Median(handler) / Median(widget));

  std::fflush(stdout);
  std::printf(
      "load and show by file size, without the limit (where the window stays responsive):\n");
  for (int size : {8, 16, 24, 32}) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    file.write(ByteFormFile(qsizetype(size) << 20));
    file.close();
    std::printf("  %2d MiB: %8.1f ms\n", size, UnlimitedLoadMillis(path));
    std::fflush(stdout);
  }
  return 0;
}
