// The shared menu bar: its items, their shortcuts, and the Edit commands on the focused
// text control, enabled only when they can act.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "app/main_menu_bar.h"
#include "app_test_util.h"
#include "core/mdot_module.h"
#include "device/console_window.h"
#include "device/device_check.h"
#include "device/device_send_window.h"
#include "tests/device/sim_device.h"

// Works the menu bar of a real main window by triggering its actions, and checks the outcome in
// the text controls, the clipboard and the device windows. The Edit tests share one pattern: give
// a control the focus, wait until it has it, check which commands are enabled, trigger them and
// compare the text. That depends on an active window, so init() builds one and waits for it, and
// cleanup() destroys it after each test. The device tests look for their windows among the main
// window's children, and the receive test talks to a simulated device.
class MenuTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { MDOTModule::Init(); }
  void init() {
    win_ = std::make_unique<TestWin>();
    win_->activateWindow();
    // Until the window is active QApplication::focusWidget() doesn't name its controls, and the
    // focus checks in the tests would time out.
    QVERIFY(QTest::qWaitForWindowActive(win_.get()));
  }
  void cleanup() { win_.reset(); }

  // The window must use the shared bar, not one of its own. findChildren() searches all levels, so
  // the count of 3 also rules out submenus.
  void oneInstance() {
    QCOMPARE(win_->menuBar(), MainMenuBar::Instance());
    QCOMPARE(MainMenuBar::Instance(), MainMenuBar::Instance());
    QCOMPARE(win_->menuBar()->findChildren<QMenu*>().size(), 3);
  }

  // Separators are actions as well, so they appear in the lists by name.
  void items_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("File") << "FileMenu" << QStringList{"FileQuit"};
    QTest::newRow("Edit") << "EditMenu"
                          << QStringList{"EditUndo",       "EditSeparator1", "EditCut",
                                         "EditCopy",       "EditPaste",      "EditClear",
                                         "EditSeparator2", "EditSelectAll"};
    QTest::newRow("Device") << "DeviceMenu"
                            << QStringList{"DeviceSend", "DeviceReceive", "DeviceReceiveAll",
                                           "DeviceConsole"};
  }

  void items() {
    QFETCH(QString, menu);
    QFETCH(QStringList, names);
    QStringList shown;
    // actions() returns the items in the order shown, so the comparison covers order, missing
    // items and extra ones.
    for (QAction* a : win_->menuBar()->findChild<QMenu*>(menu)->actions()) shown << a->objectName();
    QCOMPARE(shown, names);
    // The three menus also have to stand in this order in the bar: File, Edit, Device.
    QCOMPARE(win_->menuBar()->actions().at(0)->menu(), win_->FileMenu());
    QCOMPARE(win_->menuBar()->actions().at(1)->menu(), win_->EditMenu());
    QCOMPARE(win_->menuBar()->actions().at(2)->menu(), win_->DeviceMenu());
  }

  // Device > Console… opens one console window, drawn with the edition's glyphs.
  void deviceConsoleOpensOneWindow() {
    // The second trigger has to bring back the window from the first, so exactly one is found
    // afterwards. Opening it must not connect to a device.
    win_->DeviceConsole()->trigger();
    win_->DeviceConsole()->trigger();
    const auto windows = win_->findChildren<mamedot::device::ConsoleWindow*>();
    QCOMPARE(windows.size(), 1);
    QVERIFY(windows.front()->isVisible());
    QVERIFY(!windows.front()->Connected());
  }

  // The device menu opens one sending window over the working text, checked already.
  void deviceSendOpensOneWindowOnTheWorkingText() {
    // The second line lacks the line number that the first one has. The one finding is there as
    // soon as the window opens, and its line count starts at 1, so it reads 2.
    win_->TextArea1->setPlainText(QStringLiteral("10 PRINT 1\nPRINT 2\n"));
    win_->DeviceSend()->trigger();
    win_->DeviceSend()->trigger();
    const auto windows = win_->findChildren<mamedot::device::DeviceSendWindow*>();
    QCOMPARE(windows.size(), 1);
    QVERIFY(windows.front()->isVisible());
    // QCOMPARE needs both sides to have the same type, hence the std::size_t.
    QCOMPARE(windows.front()->Findings().size(), std::size_t(1));
    QCOMPARE(windows.front()->Findings().front().line, 2);
  }

  // Receive from device brings the device's program into the working field as a load
  // does, and leaves it in the device.
  void deviceReceivePutsTheProgramIntoTheWorkingField() {
    // The three bytes above 0x7F make the test cover the conversion between device bytes and text,
    // which plain ASCII would pass through unnoticed.
    const std::string program = "10 ?\"\xB6\xDE\xDD\"\n20 GOTO 10\n";
    mamedot::devicetest::SimDevice device({.program = program, .running = true});
    // The same window class serves sending and receiving; this menu item has to open it in its
    // receiving state.
    win_->DeviceReceive()->trigger();
    auto* window = win_->findChild<mamedot::device::DeviceSendWindow*>();
    QVERIFY(window && window->isVisible() && window->Receiving());
    // The timing and the port are set before the click, since the click starts the transfer.
    window->SetFrameUs(1000);
    window->SetAnswerTimeoutMs(10000);
    window->findChild<QLineEdit*>(QStringLiteral("PortTF"))
        ->setText(QString::fromStdString(device.SlavePath()));
    // The spy is connected before the click so that it is in place when the transfer starts.
    // wait() then runs the event loop, which the transfer needs, and returns as soon as the signal
    // comes or after 60 seconds.
    QSignalSpy received(window, &mamedot::device::DeviceSendWindow::programReceived);
    window->findChild<QPushButton*>(QStringLiteral("ReceivePB"))->click();
    QVERIFY(received.wait(60000));
    const std::string shown = win_->TextArea1->toPlainText().toStdString();
    // The field holds Unicode text, so it is converted back to device bytes before it is compared
    // with the program. The device's own listing must be unchanged after the transfer.
    QCOMPARE(mamedot::device::DeviceBytesOf(mamedot::Utf8Text(shown)).bytes(), program);
    QCOMPARE(device.Listing(), program);
    QCOMPARE(win_->TextArea1->font().family(), QStringLiteral("Mamedot"));
  }

  // The & marks the letter that picks an item in the open menu. Within Edit the letters U, t, C,
  // P, D and A all differ, so each key leads to one item. Delete and the separators have no
  // shortcut, which an empty QKeySequence stands for.
  void captionsAndShortcuts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("separator");
    QTest::newRow("FileQuit") << "FileQuit"
                              << "&Quit" << QKeySequence("Ctrl+Q") << false;
    QTest::newRow("EditUndo") << "EditUndo"
                              << "&Undo" << QKeySequence("Ctrl+Z") << false;
    QTest::newRow("EditSeparator1") << "EditSeparator1"
                                    << "" << QKeySequence() << true;
    QTest::newRow("EditCut") << "EditCut"
                             << "Cu&t" << QKeySequence("Ctrl+X") << false;
    QTest::newRow("EditCopy") << "EditCopy"
                              << "&Copy" << QKeySequence("Ctrl+C") << false;
    QTest::newRow("EditPaste") << "EditPaste"
                               << "&Paste" << QKeySequence("Ctrl+V") << false;
    QTest::newRow("EditClear") << "EditClear"
                               << "&Delete" << QKeySequence() << false;
    QTest::newRow("EditSeparator2") << "EditSeparator2"
                                    << "" << QKeySequence() << true;
    QTest::newRow("EditSelectAll") << "EditSelectAll"
                                   << "Select &All" << QKeySequence("Ctrl+A") << false;
  }

  void captionsAndShortcuts() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, separator);
    // The search goes through all levels below the menu bar, so a row needs no menu name.
    QAction* item = win_->menuBar()->findChild<QAction*>(name);
    QVERIFY(item != nullptr);
    QCOMPARE(item->isSeparator(), separator);
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->shortcut(), shortcut);
    QVERIFY(item->isVisible());
  }

  // The & in a title only gives an Alt key for opening the menu; it is not a shortcut of the
  // action. The quit role lets Qt move the item to the application menu on macOS.
  void menuTitlesHaveNoShortcut() {
    QCOMPARE(win_->FileMenu()->title(), QStringLiteral("&File"));
    QCOMPARE(win_->EditMenu()->title(), QStringLiteral("&Edit"));
    QVERIFY(win_->FileMenu()->menuAction()->shortcut().isEmpty());
    QVERIFY(win_->EditMenu()->menuAction()->shortcut().isEmpty());
    QCOMPARE(win_->FileQuit()->menuRole(), QAction::QuitRole);
  }

  void selectAllAndCopyActOnTheFocusedArea() {
    win_->TextArea3->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), win_->TextArea3);
    // Copy needs a selection, while Select All needs only some text, so they differ before
    // anything is selected.
    QVERIFY(!win_->EditCopy()->isEnabled());
    QVERIFY(win_->EditSelectAll()->isEnabled());

    win_->EditSelectAll()->trigger();
    // Only the lengths are compared, because selectedText() has U+2029 where toPlainText() has a
    // line feed. The clipboard text below has line feeds again and can be compared in full.
    QCOMPARE(win_->TextArea3->textCursor().selectedText().size(),
             win_->TextArea3->toPlainText().size());
    QVERIFY(win_->EditCopy()->isEnabled());
    QVERIFY(win_->EditCut()->isEnabled());
    win_->EditCopy()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), win_->TextArea3->toPlainText());
    QVERIFY(!win_->TextArea1->textCursor().hasSelection());
  }

  void itemsFollowTheTextControlWhileTheMenuBarHasTheFocus() {
    win_->TextArea1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), win_->TextArea1);
    QVERIFY(win_->EditSelectAll()->isEnabled());
    // A menu used from the keyboard (Alt, or Escape out of an open menu) holds the focus
    // in the menu bar until it is left.
    win_->menuBar()->setFocus(Qt::MenuBarFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), win_->menuBar());
    QVERIFY(win_->EditSelectAll()->isEnabled());
    // focusWidget() now names the menu bar, so the command has to act on the text control that had
    // the focus before it.
    win_->EditSelectAll()->trigger();
    QCOMPARE(win_->TextArea1->textCursor().selectedText().size(),
             win_->TextArea1->toPlainText().size());
  }

  // Uses key events instead of trigger(), and reads the result from the clipboard, which must hold
  // the area's whole text.
  void keysSelectAllAndCopy() {
    win_->TextArea5->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), win_->TextArea5);
    QTest::keySequence(win_->TextArea5, QKeySequence("Ctrl+A"));
    QTest::keySequence(win_->TextArea5, QKeySequence("Ctrl+C"));
    QCOMPARE(QGuiApplication::clipboard()->text(), win_->TextArea5->toPlainText());
  }

  // The clipboard is filled first because Paste is enabled only with something to paste. The field
  // then goes from empty to "01F0" by Paste, to empty by Delete, and back to "01F0" by a single
  // Undo.
  void pasteUndoAndDeleteOnTheTextField() {
    QGuiApplication::clipboard()->setText(QStringLiteral("01F0"));
    win_->TextField1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), win_->TextField1);
    QVERIFY(win_->EditPaste()->isEnabled());
    QVERIFY(!win_->EditUndo()->isEnabled());
    win_->EditPaste()->trigger();
    QCOMPARE(win_->TextField1->text(), QStringLiteral("01F0"));
    QVERIFY(win_->EditUndo()->isEnabled());

    win_->EditSelectAll()->trigger();
    QVERIFY(win_->EditClear()->isEnabled());
    win_->EditClear()->trigger();
    QCOMPARE(win_->TextField1->text(), QString());
    win_->EditUndo()->trigger();
    QCOMPARE(win_->TextField1->text(), QStringLiteral("01F0"));
  }

  void cutAndUndoInATextArea() {
    win_->TextArea4->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), win_->TextArea4);
    const QString before = win_->TextArea4->toPlainText();
    // The text the area starts with doesn't count as a step that can be undone; only the cut below
    // makes Undo available.
    QVERIFY(!win_->EditUndo()->isEnabled());
    win_->EditSelectAll()->trigger();
    win_->EditCut()->trigger();
    QCOMPARE(win_->TextArea4->toPlainText(), QString());
    QVERIFY(win_->EditUndo()->isEnabled());
    // With the area empty there is nothing to select, so Select All is off until the undo brings
    // the text back.
    QVERIFY(!win_->EditSelectAll()->isEnabled());
    win_->EditUndo()->trigger();
    QCOMPARE(win_->TextArea4->toPlainText(), before);
  }

  // A button with the focus leaves the Edit commands without a target, unlike the menu bar, which
  // keeps the last one. The message names the item, as the loop would otherwise not show which one
  // failed.
  void nothingEnabledWithoutATextControl() {
    win_->PushButton1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), win_->PushButton1);
    for (QAction* item : {win_->EditUndo(), win_->EditCut(), win_->EditCopy(), win_->EditPaste(),
                          win_->EditClear(), win_->EditSelectAll()}) {
      QVERIFY2(!item->isEnabled(), qPrintable(item->objectName()));
    }
  }

 private:
  std::unique_ptr<TestWin> win_;
};

// The main function made here creates a QApplication, which the widgets and the clipboard need
// before any test runs.
QTEST_MAIN(MenuTest)
#include "test_app_menu.moc"
