// The app's console window: its controls, its keys, and a session against the model of the
// device behind a pseudo-terminal, typed through the keyboard, kana included.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "device/console_window.h"
#include "sim_device.h"
#include "window_children.h"

namespace {

using mamedot::device::ConsoleWindow;

using mamedot::devicetest::Child;

TEST(ConsoleWindow, EveryChildWidgetHasAName) {
  ConsoleWindow window;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    // Widgets that Qt makes for itself carry names with this prefix and are not the window's own
    // to name.
    if (w->objectName().startsWith(QLatin1String("qt_"))) continue;
    // Only direct children count; the inner parts of a combo box, for example, have another
    // parent.
    if (w->parentWidget() != &window) continue;
    EXPECT_FALSE(w->objectName().isEmpty()) << w->metaObject()->className();
  }
  for (const char* name :
       {"PortPM", "RefreshPB", "BaudPM", "ConnectPB", "CopyPB", "SavePB", "ScreenCV", "StatusLV"})
    Child<QWidget>(window, name);
}

TEST(ConsoleWindow, KeysAreTheDeviceKeyboardsCodes) {
  struct Case {
    int key;
    std::string codes;
  };
  // F5 and F1 send sequences: 0x18 clears the typed line before RUN is entered, and 0x13 then 0x0C
  // goes to the top left and clears from there. A plain letter gives no codes here.
  const Case cases[] = {
      {Qt::Key_Return, "\n"},    {Qt::Key_Backspace, "\b"}, {Qt::Key_Delete, "\x7f"},
      {Qt::Key_Left, "\x1c"},    {Qt::Key_Up, "\x1e"},      {Qt::Key_Home, "\x12"},
      {Qt::Key_End, "\x17"},     {Qt::Key_Insert, "\x11"},  {Qt::Key_Escape, "\x1b"},
      {Qt::Key_F5, "\x18RUN\n"}, {Qt::Key_F1, "\x13\x0c"},  {Qt::Key_A, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mamedot::device::DeviceKeysOfKey(c.key, Qt::NoModifier), c.codes) << c.key;
}

TEST(ConsoleWindow, MirrorsTheDeviceTypedThroughTheKeyboard) {
  // Declared before the window, so it is destroyed after it and the port outlasts the session.
  mamedot::devicetest::SimDevice device;
  ConsoleWindow window;
  window.SetFrameUs(1000);
  window.show();
  Child<QComboBox>(window, "PortPM")->setCurrentText(QString::fromStdString(device.SlavePath()));
  Child<QPushButton>(window, "ConnectPB")->click();
  ASSERT_TRUE(window.Connected()) << Child<QLabel>(window, "StatusLV")->text().toStdString();
  QWidget* screen = Child<QWidget>(window, "ScreenCV");
  // Kana as a keyboard layout types it and as an input method commits it, folded to ｶﾅ.
  QTest::keyClicks(screen, QStringLiteral("PRINT \""));
  // The key code says nothing; the character is carried by the event's text alone.
  QKeyEvent kana(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("カ"));
  QApplication::sendEvent(screen, &kana);
  QInputMethodEvent committed;
  committed.setCommitString(QStringLiteral("ナ"));
  QApplication::sendEvent(screen, &committed);
  QTest::keyClicks(screen, QStringLiteral("\""));
  QTest::keyClick(screen, Qt::Key_Return);
  QTest::keyClicks(screen, QStringLiteral("LOCATE 3,5"));
  QTest::keyClick(screen, Qt::Key_Return);
  // Equal screens are not enough, since both could agree while keys are still to be sent or drawn;
  // the device must be idle and the queue empty as well.
  auto same = [&] {
    const auto& cells = window.Session().Screen().Cells();
    return device.Idle() && window.Session().KeysWaiting() == 0 &&
           device.ScreenMemory() == std::string(cells.begin(), cells.end());
  };
  // qWaitFor keeps the event loop running, which the window needs to go on working while the test
  // waits.
  EXPECT_TRUE(QTest::qWaitFor(same, 20000));
  // Cell 32 starts row 1, where PRINT wrote its output. The two empty cells show that nothing
  // follows the kana; they are added as a sized string because zeros inside the literal would end
  // it early.
  EXPECT_EQ(device.ScreenMemory().substr(32, 4), "\xB6\xC5" + std::string(2, '\0'));

  Child<QPushButton>(window, "CopyPB")->click();
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith(QStringLiteral("PRINT \"ｶﾅ\""))) << copied.toStdString();
  // One line end for each of the 24 rows, empty ones included.
  EXPECT_EQ(copied.count(QLatin1Char('\n')), 24);
}

}  // namespace
