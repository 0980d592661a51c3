#include "app/app.h"

#include <QMenuBar>
#include <QTimer>

#include "app/focus_frames.h"
#include "app/main_window.h"
#include "core/mdot_module.h"
#include "data/glyph_data.h"
#include "picker/char_module.h"
#include "translations/translations.h"

namespace {
// The toolkit keeps references to these for the life of the application object.
int gArgc = 1;
char* gArgv[2] = {nullptr, nullptr};

int& ProgramNameOnly(char* programName) {
  gArgv[0] = programName;
  return gArgc;
}
}  // namespace

// The translators go in first: windows and menus take their texts once, as they are built.
App::App(char* programName) : QApplication(ProgramNameOnly(programName), gArgv) {
  mamedot::InstallTranslations(QLocale());
  mamedot::app::InstallFocusFrames(*this);
}

void App::InstallMenuBar(QMenuBar* bar) { menuBar_ = bar; }

void App::Open() {
  CharModule::InitChar(mamedot::data::GlyphDataText(mamedot::data::GlyphTable::Japanese));
  MDOTModule::Init();
}

void App::OpenAtStart(TestWin& window, const QString& file) {
  QTimer::singleShot(0, &window, [&window, file] { window.LoadFile(file); });
}
