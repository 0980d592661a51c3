// mamedot: the desktop program. Takes no arguments.
#include "app/app.h"
#include "app/first_show.h"
#include "app/main_menu_bar.h"
#include "app/main_window.h"
#include "fonts/qt/register_fonts.h"

int main(int, char** argv) {
  // 1. Module state holds its initial values already: the modules' globals are built
  //    empty before main runs.
  // 2. The file types "TXT" and "HTML" (FileTypes1) are constant records, complete
  //    before main runs: every dialog can filter by them.
  // 3. The application object.
  App app(argv[0]);
  // 4. The shared menu bar.
  app.InstallMenuBar(MainMenuBar::Instance());
  // 5. The glyph pictures, then the converters and code tables; then the members of the
  //    display font family that the system lacks, for the fields that show them.
  app.Open();
  mamedot::fonts::RegisterMissingFamilyMembers();
  // 6. The main window fills its fields and shows itself.
  TestWin window;
  QuitAfterFirstShowIfAsked(window);
  // 7. Every later action is a user event.
  return App::exec();
}
