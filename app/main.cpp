// mamedot: the desktop program. Takes no arguments.
#include "app/app.h"
#include "app/first_show.h"
#include "app/main_menu_bar.h"
#include "app/main_window.h"
#include "fonts/qt/register_fonts.h"

int main(int, char** argv) {
  App app(argv[0]);
  app.InstallMenuBar(MainMenuBar::Instance());
  // The glyph pictures, then the converters and code tables; then the members of the
  // display font family that the system lacks, for the fields that show them.
  app.Open();
  mamedot::fonts::RegisterMissingFamilyMembers();
  // The main window fills its fields through the core, so it comes last.
  TestWin window;
  QuitAfterFirstShowIfAsked(window);
  return App::exec();
}
