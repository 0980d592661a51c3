#include "app/main_menu_bar.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QPointer>

#include "app/edit_commands.h"

namespace {

// One row per item, in display order. A caption of "-" is a separator; the others are
// English, translated as the menu is built. The shortcut is the platform's standard binding
// where Qt has one, otherwise the fallback written here.
struct MenuItemRow {
  const char* name;
  const char* caption;
  QKeySequence::StandardKey standardKey;
  const char* fallbackKey;
};

constexpr MenuItemRow kFileItems[] = {
    {"FileQuit", QT_TRANSLATE_NOOP("MainMenuBar", "&Quit"), QKeySequence::Quit, "Ctrl+Q"},
};

constexpr MenuItemRow kEditItems[] = {
    {"EditUndo", QT_TRANSLATE_NOOP("MainMenuBar", "&Undo"), QKeySequence::Undo, "Ctrl+Z"},
    {"EditSeparator1", "-", QKeySequence::UnknownKey, ""},
    {"EditCut", QT_TRANSLATE_NOOP("MainMenuBar", "Cu&t"), QKeySequence::Cut, "Ctrl+X"},
    {"EditCopy", QT_TRANSLATE_NOOP("MainMenuBar", "&Copy"), QKeySequence::Copy, "Ctrl+C"},
    {"EditPaste", QT_TRANSLATE_NOOP("MainMenuBar", "&Paste"), QKeySequence::Paste, "Ctrl+V"},
    {"EditClear", QT_TRANSLATE_NOOP("MainMenuBar", "&Delete"), QKeySequence::UnknownKey, ""},
    {"EditSeparator2", "-", QKeySequence::UnknownKey, ""},
    {"EditSelectAll", QT_TRANSLATE_NOOP("MainMenuBar", "Select &All"), QKeySequence::SelectAll,
     "Ctrl+A"},
};

// After the File and Edit menus: typing the working text into the device, reading the
// device's program back into it (or a classroom's programs into a folder), and the device's screen
// and keyboard on the PC.
constexpr MenuItemRow kDeviceItems[] = {
    {"DeviceSend", QT_TRANSLATE_NOOP("MainMenuBar", "&Send to device…"), QKeySequence::UnknownKey,
     ""},
    {"DeviceReceive", QT_TRANSLATE_NOOP("MainMenuBar", "&Receive from device…"),
     QKeySequence::UnknownKey, ""},
    {"DeviceReceiveAll", QT_TRANSLATE_NOOP("MainMenuBar", "Receive from &devices…"),
     QKeySequence::UnknownKey, ""},
    {"DeviceConsole", QT_TRANSLATE_NOOP("MainMenuBar", "&Console…"), QKeySequence::UnknownKey, ""},
};

void SetShortcut(QAction* item, const MenuItemRow& row) {
  if (row.standardKey != QKeySequence::UnknownKey &&
      !QKeySequence::keyBindings(row.standardKey).isEmpty()) {
    item->setShortcuts(row.standardKey);
  } else {
    item->setShortcut(QKeySequence(QString::fromLatin1(row.fallbackKey)));
  }
}

template <std::size_t N>
QMenu* AddMenu(QMenuBar* bar, const char* name, const char* caption, const MenuItemRow (&rows)[N]) {
  QMenu* menu = bar->addMenu(MainMenuBar::tr(caption));
  menu->setObjectName(QString::fromLatin1(name));
  for (const MenuItemRow& row : rows) {
    QAction* item = QString::fromLatin1(row.caption) == u"-"
                        ? menu->addSeparator()
                        : menu->addAction(MainMenuBar::tr(row.caption));
    item->setObjectName(QString::fromLatin1(row.name));
    SetShortcut(item, row);
  }
  return menu;
}

QAction* Item(QObject* bar, const char* name) {
  return bar->findChild<QAction*>(QString::fromLatin1(name));
}

}  // namespace

MainMenuBar* MainMenuBar::Instance() {
  static QPointer<MainMenuBar> instance;
  if (instance.isNull()) instance = new MainMenuBar();
  return instance;
}

MainMenuBar::MainMenuBar() {
  setObjectName(QStringLiteral("MainMenuBar"));
  AddMenu(this, "FileMenu", QT_TR_NOOP("&File"), kFileItems);
  AddMenu(this, "EditMenu", QT_TR_NOOP("&Edit"), kEditItems);
  AddMenu(this, "DeviceMenu", QT_TR_NOOP("&Device"), kDeviceItems);

  QAction* quit = Item(this, "FileQuit");
  quit->setMenuRole(QAction::QuitRole);
  connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);

  editCommands_ = new mamedot::app::EditCommands(
      {Item(this, "EditUndo"), Item(this, "EditCut"), Item(this, "EditCopy"),
       Item(this, "EditPaste"), Item(this, "EditClear"), Item(this, "EditSelectAll")},
      this);
}
