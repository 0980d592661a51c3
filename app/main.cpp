// mamedot: the desktop program. mamedot [FILE] | --help | --version.
#include <QFile>

#include <cstdio>
#include <optional>

#include "app/app.h"
#include "app/first_show.h"
#include "app/main_menu_bar.h"
#include "app/main_window.h"
#include "app/no_display.h"
#include "app/start_options.h"
#include "core/cpu_features.h"
#include "fonts/qt/register_fonts.h"
#include "mamedot/settings.h"

int main(int argc, char** argv) {
  // The command line is read before any part of the toolkit exists: help and version
  // print and end without a display.
  using Action = mamedot::app::StartOptions::Action;
  const mamedot::app::StartOptions options = mamedot::app::ParseStartOptions(argc, argv);
  switch (options.action) {
    case Action::Help: std::fputs(mamedot::app::StartHelp().c_str(), stdout); return 0;
    case Action::Version:
      std::fputs(mamedot::app::StartVersion(mamedot::settings::Version).c_str(), stdout);
      return 0;
    case Action::Usage:
      std::fprintf(stderr, "mamedot: %s\nTry 'mamedot --help' for more.\n",
                   options.problem.c_str());
      return 2;
    case Action::Run: break;
  }
  // A path forced by MAMEDOT_ISA that this processor lacks is refused, as mamedot-conv
  // refuses it.
  if (const std::string& problem = mamedot::cpu::Requested().problem; !problem.empty()) {
    std::fprintf(stderr, "mamedot: %s\n", problem.c_str());
    return 2;
  }
  std::optional<mamedot::app::NoDisplayGuard> noDisplay(std::in_place);
  App app(argv[0]);
  noDisplay.reset();
  app.InstallMenuBar(MainMenuBar::Instance());
  // The glyph pictures, then the converters and code tables; then the members of the
  // display font family that the system lacks, for the fields that show them.
  app.Open();
  mamedot::fonts::RegisterMissingFamilyMembers();
  // The main window fills its fields through the core, so it comes last; a file named on
  // the command line then replaces the working field's text, as the Load button would.
  TestWin window;
  if (!options.file.empty()) App::OpenAtStart(window, QFile::decodeName(options.file.c_str()));
  mamedot::app::firstshow::QuitAfterFirstShowIfAsked(window);
  return App::exec();
}
