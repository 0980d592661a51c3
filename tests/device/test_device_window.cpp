#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "device/device_send_window.h"
#include "device/port_chooser.h"
#include "device/port_names.h"
#include "device_test_util.h"
#include "files/file_dialogs.h"
#include "files/scoped_override.h"
#include "sim_device.h"
#include "window_children.h"

namespace {

using mamedot::device::DeviceGroup;
using mamedot::device::DeviceSendWindow;

using mamedot::devicetest::Child;

TEST(DeviceSendWindow, EveryChildWidgetHasAName) {
  DeviceSendWindow window;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    // The toolkit's own parts of compound widgets (viewports, scroll bars) are not ours.
    if (w->objectName().startsWith(QLatin1String("qt_"))) continue;
    const QWidget* parent = w->parentWidget();
    if (parent != &window && parent->objectName() != QLatin1String("SendBodyCC")) continue;
    EXPECT_FALSE(w->objectName().isEmpty()) << w->metaObject()->className();
  }
  for (const char* name :
       {"PortsTW", "PortTF", "AddPortPB", "RefreshPB", "BaudPM", "AreaPM", "PaceSB", "ResetCB",
        "EchoCB", "FindingsLB", "SendPrB", "StatusLV", "EchoTA", "SendPB", "StopPB", "VerifyCB",
        "SaveSB", "ReceivePB", "ClosePB"})
    Child<QWidget>(window, name);
  EXPECT_EQ(Child<QComboBox>(window, "BaudPM")->currentText(), "115200");
}

TEST(DeviceSendWindow, ShowsTheFindingsOfItsText) {
  DeviceSendWindow window;
  window.SetText(QStringLiteral("10 A\nRUN\n"));
  auto* findings = Child<QListWidget>(window, "FindingsLB");
  ASSERT_EQ(findings->count(), 1);
  EXPECT_TRUE(findings->item(0)->text().startsWith(QLatin1String("Line 2: ")));
  EXPECT_EQ(Child<QPushButton>(window, "SendPB")->text(), "Send anyway");

  // A 1.5 KiB program fits 4 KiB but not the usual 1 KiB.
  window.SetText(QString::fromStdString(mamedot::devicetest::KanaProgram(1500)));
  ASSERT_EQ(window.Findings().size(), 1u);
  EXPECT_EQ(window.Findings()[0].kind, mamedot::device::FindingKind::ProgramTooLarge);
  Child<QComboBox>(window, "AreaPM")->setCurrentIndex(1);
  EXPECT_TRUE(window.Findings().empty());
}

// On a screen too low for the whole form the window opens no taller than the screen; the
// form scrolls and the buttons stay in sight, however low the user makes it.
TEST(DeviceSendWindow, FitsALowScreenWithItsButtonsInSight) {
  DeviceSendWindow window;
  ASSERT_NE(window.screen(), nullptr);
  EXPECT_LE(window.height(), window.screen()->availableGeometry().height());
  window.resize(window.width(), 300);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.height(), 300);
  for (const char* name : {"SendPB", "StopPB", "ClosePB"}) {
    auto* button = Child<QPushButton>(window, name);
    const QRect shown(button->mapTo(&window, QPoint(0, 0)), button->size());
    EXPECT_TRUE(window.rect().contains(shown)) << name;
  }
  QCoreApplication::processEvents();
  EXPECT_GT(Child<QScrollArea>(window, "BodySA")->verticalScrollBar()->maximum(), 0);
}

// The check's list is as tall as its findings, each wrapped whole at the list's width; a
// message that wraps to several lines takes room from the device's answer below it and
// moves nothing above.
TEST(DeviceSendWindow, FindingsAndMessagesWrapInPlace) {
  DeviceSendWindow window;
  window.resize(360, 640);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* findings = Child<QListWidget>(window, "FindingsLB");
  window.SetText(QStringLiteral("10 A\n"));
  QCoreApplication::processEvents();
  const int oneLine = findings->height();
  // An editing key in each of three lines: three findings, each longer than the list is wide.
  window.SetText(QStringLiteral("10 A\bB\n20 A\bB\n30 A\bB\n"));
  QCoreApplication::processEvents();
  ASSERT_EQ(findings->count(), 3);
  EXPECT_GT(findings->height(), oneLine * 2);
  const QFontMetrics metrics(findings->font());
  ASSERT_GT(metrics.horizontalAdvance(findings->item(0)->text()), findings->viewport()->width());
  const QRect first = findings->visualRect(findings->model()->index(0, 0));
  EXPECT_GE(first.height(), 2 * metrics.lineSpacing());    // wrapped, not cut
  EXPECT_EQ(findings->verticalScrollBar()->maximum(), 0);  // all of them in view

  auto* bar = Child<QProgressBar>(window, "SendPrB");
  auto* status = Child<QLabel>(window, "StatusLV");
  QCoreApplication::processEvents();  // the window laid out anew for the list's new height
  const QRect barBefore = bar->geometry();
  const int statusBefore = status->height();
  // A port of a long name, which the message names twice, over many lines; its own, since
  // the serial port library locks a port by its name machine-wide.
  Child<QLineEdit>(window, "PortTF")
      ->setText(QStringLiteral("/dev/no such port ").repeated(6) +
                QString::number(QCoreApplication::applicationPid()));
  Child<QPushButton>(window, "SendPB")->click();  // fails at once: the port is not there
  QCoreApplication::processEvents();
  ASSERT_TRUE(status->text().contains(QLatin1String("Check that"))) << status->text().toStdString();
  EXPECT_EQ(bar->geometry(), barBefore);
  EXPECT_GT(status->height(), statusBefore);
}

TEST(DeviceSendWindow, SendsToTheDeviceAndShowsItsEcho) {
  mamedot::devicetest::SimDevice device({.uartMode = 6});
  DeviceSendWindow window;
  window.SetFrameUs(1000);
  window.SetAnswerTimeoutMs(10000);
  window.SetText(QStringLiteral("10 PRINT \"ガ\"\n20 END\n"));
  Child<QLineEdit>(window, "PortTF")->setText(QString::fromStdString(device.SlavePath()));
  QSignalSpy finished(window.Group(), &DeviceGroup::deviceFinished);
  Child<QPushButton>(window, "SendPB")->click();
  EXPECT_FALSE(Child<QPushButton>(window, "SendPB")->isEnabled());
  EXPECT_TRUE(Child<QPushButton>(window, "StopPB")->isEnabled());
  ASSERT_TRUE(finished.wait(60000));
  auto* bar = Child<QProgressBar>(window, "SendPrB");
  EXPECT_EQ(bar->value(), 2);
  EXPECT_EQ(bar->maximum(), 2);
  EXPECT_TRUE(Child<QPlainTextEdit>(window, "EchoTA")
                  ->toPlainText()
                  .contains(QString::fromUtf8("10 PRINT \"ｶﾞ\"")));
  EXPECT_TRUE(Child<QPushButton>(window, "SendPB")->isEnabled());

  // Closing the window while it sends asks first; keeping on leaves the send running,
  // stopping ends it and closes the window.
  window.show();
  window.SetText(QString::fromStdString(mamedot::devicetest::KanaProgram(2000)));
  Child<QPushButton>(window, "SendPB")->click();
  ASSERT_TRUE(window.Group()->IsBusy());
  for (const char* answer : {"KeepGoingPB", "StopAndClosePB"}) {
    window.close();
    auto* question = window.findChild<QMessageBox*>(QStringLiteral("CloseQuestion"));
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(window.isVisible());
    Child<QPushButton>(*question, answer)->click();
  }
  EXPECT_FALSE(window.Group()->IsBusy());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(finished.last().at(1).value<mamedot::device::SendStatus>(),
            mamedot::device::SendStatus::Stopped);
}

// Escape, Ctrl+W and the Close button close the window when nothing is being sent.
TEST(DeviceSendWindow, ClosesFromTheKeyboardAndItsButton) {
  DeviceSendWindow window;
  for (int way = 0; way < 3; ++way) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    if (way == 0) QTest::keyClick(&window, Qt::Key_Escape);
    if (way == 1) QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
    if (way == 2) Child<QPushButton>(window, "ClosePB")->click();
    EXPECT_FALSE(window.isVisible()) << way;
  }
}

// In the device's default mode nothing is echoed; what it answers still shows, and its
// error ends the send with its message.
TEST(DeviceSendWindow, ShowsTheDevicesRefusal) {
  mamedot::devicetest::SimDevice device({.programArea = 16});
  DeviceSendWindow window;
  window.SetFrameUs(1000);
  window.SetAnswerTimeoutMs(10000);
  window.SetText(QStringLiteral("10 PRINT \"ABC\"\n20 PRINT \"DEF\"\n"));
  Child<QLineEdit>(window, "PortTF")->setText(QString::fromStdString(device.SlavePath()));
  QSignalSpy finished(window.Group(), &DeviceGroup::deviceFinished);
  Child<QPushButton>(window, "SendPB")->click();
  ASSERT_TRUE(finished.wait(60000));
  EXPECT_EQ(finished.last().at(1).value<mamedot::device::SendStatus>(),
            mamedot::device::SendStatus::DeviceError);
  const QString status = Child<QLabel>(window, "StatusLV")->text();
  EXPECT_TRUE(status.contains(QLatin1String("\"Out of memory\""))) << status.toStdString();
  EXPECT_TRUE(status.contains(QLatin1String("line 2"))) << status.toStdString();
  EXPECT_TRUE(Child<QPlainTextEdit>(window, "EchoTA")
                  ->toPlainText()
                  .contains(QLatin1String("Out of memory")));
}

}  // namespace

namespace {

// A program file instead of the working text: read as check and send read one, the reading
// named in the window and chosen there, and its kana stored exactly.
TEST(DeviceSendWindow, SendsAFileByTheReadingChosen) {
  QTemporaryDir dir;
  const QString kana = dir.filePath("k.bin"), chance = dir.filePath("chance.bin");
  const QByteArray program("10 PRINT \"\xB2\xC1\xBA\xDE\"\n20 GOTO 10\n");  // ｲﾁｺﾞ as codes
  const QByteArray byChance("1 ?\"\xC2\xB1\"\n");  // ﾂｱ, the bytes of ±
  for (const auto& [path, bytes] : {std::pair{kana, program}, std::pair{chance, byChance}}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QString answer;
  const mamedot::files::ScopedOverride<mamedot::files::FileDialogs> dialogs(
      mamedot::files::CurrentFileDialogs(),
      {{}, [&answer](const QString&) { return std::optional<QString>(answer); }});
  DeviceSendWindow window;
  window.SetFrameUs(1000);
  window.SetAnswerTimeoutMs(10000);
  window.SetText(QStringLiteral("10 ?1\n"));
  auto* source = Child<QLabel>(window, "SourceLV");
  auto* reading = Child<QComboBox>(window, "ReadingPM");
  EXPECT_FALSE(reading->isEnabled());

  answer = chance;
  Child<QPushButton>(window, "FilePB")->click();
  EXPECT_TRUE(source->text().contains("read as UTF-8 text")) << source->text().toStdString();
  EXPECT_TRUE(source->text().contains("byte-order mark")) << source->text().toStdString();
  EXPECT_TRUE(source->text().contains(": ±")) << source->text().toStdString();
  reading->setCurrentIndex(2);
  EXPECT_TRUE(source->text().endsWith("read as the byte form.")) << source->text().toStdString();

  answer = kana;
  reading->setCurrentIndex(0);
  Child<QPushButton>(window, "FilePB")->click();
  EXPECT_EQ(source->text(), kana + ", read as the byte form.");
  EXPECT_TRUE(window.Findings().empty());
  mamedot::devicetest::SimDevice device;
  Child<QLineEdit>(window, "PortTF")->setText(QString::fromStdString(device.SlavePath()));
  QSignalSpy finished(window.Group(), &DeviceGroup::deviceFinished);
  Child<QPushButton>(window, "SendPB")->click();
  ASSERT_TRUE(finished.wait(60000));
  EXPECT_EQ(device.Listing(), program.toStdString());

  // What cannot be read leaves what was chosen before.
  answer = dir.path();
  Child<QPushButton>(window, "FilePB")->click();
  EXPECT_TRUE(source->text().contains("it is a folder")) << source->text().toStdString();
  window.SetText(QStringLiteral("10 ?1\n"));
  EXPECT_FALSE(reading->isEnabled());
}

// The system's ports, USB adapters first with what the system knows of them and ticked; a
// computer's own serial port listed but not ticked; no adapter at all said so, with how to
// connect one, and nothing ticked.
TEST(PortChooser, ListsUsbAdaptersFirstAndTicksOnlyThem) {
  using mamedot::device::FoundPort;
  mamedot::device::PortChooser chooser;
  for (const std::vector<FoundPort>& none : {std::vector<FoundPort>{}, {{.path = "/dev/ttyS0"}}}) {
    chooser.Show(none);
    EXPECT_FALSE(Child<QLabel>(chooser, "NoPortLV")->isHidden());
    EXPECT_TRUE(chooser.Ticked().isEmpty());
  }

  chooser.Show({{.path = "/dev/ttyS0"},
                {.path = "/dev/ttyUSB10",
                 .description = "FT232R USB UART",
                 .maker = "FTDI",
                 .serialNumber = "A10",
                 .usb = true},
                {.path = "/dev/ttyUSB2", .maker = "QinHeng", .usb = true}});
  EXPECT_TRUE(Child<QLabel>(chooser, "NoPortLV")->isHidden());
  auto* rows = Child<QTreeWidget>(chooser, "PortsTW");
  ASSERT_EQ(rows->topLevelItemCount(), 3);
  const char* expected[][2] = {{"/dev/ttyUSB2", "USB: QinHeng"},
                               {"/dev/ttyUSB10", "USB: FT232R USB UART, FTDI, serial A10"},
                               {"/dev/ttyS0", "serial port of this computer"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rows->topLevelItem(i)->text(0), expected[i][0]);
    EXPECT_EQ(rows->topLevelItem(i)->text(1), expected[i][1]);
  }
  EXPECT_EQ(chooser.Ticked(), QStringList({"/dev/ttyUSB2", "/dev/ttyUSB10"}));
}

// Three devices ticked: one row each with its result and a summary; then their programs
// back, each into its own file in the folder.
TEST(DeviceSendWindow, SendsToSeveralDevicesAndCollectsTheirPrograms) {
  std::vector<std::unique_ptr<mamedot::devicetest::SimDevice>> devices;
  for (int mode : {2, 6, 2})
    devices.push_back(std::make_unique<mamedot::devicetest::SimDevice>(
        mamedot::devicetest::SimOptions{.uartMode = mode}));
  DeviceSendWindow window;
  window.SetFrameUs(1000);
  window.SetAnswerTimeoutMs(10000);
  window.SetText(QStringLiteral("10 PRINT \"ガ\"\n20 END\n"));
  for (const auto& d : devices) window.Ports()->AddPort(QString::fromStdString(d->SlavePath()));
  QSignalSpy finished(window.Group(), &DeviceGroup::finished);
  Child<QPushButton>(window, "SendPB")->click();
  ASSERT_TRUE(finished.wait(60000));
  EXPECT_EQ(Child<QLabel>(window, "StatusLV")->text(), "3 of 3 devices hold the program.");
  auto* rows = Child<QTreeWidget>(window, "PortsTW");
  for (const auto& d : devices) {
    const auto found = rows->findItems(QString::fromStdString(d->SlavePath()), Qt::MatchExactly, 0);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.front()->text(2), "2 of 2 lines");
    EXPECT_TRUE(found.front()->text(3).startsWith("Sent 2 lines"))
        << found.front()->text(3).toStdString();
  }
  for (const auto& d : devices) EXPECT_EQ(d->Listing(), "10 PRINT \"\xB6\xDE\"\n20 END\n");

  QTemporaryDir folder;
  window.SetReceiveFolder(folder.path());
  window.DeviceReceiveShow();
  Child<QPushButton>(window, "ReceivePB")->click();
  ASSERT_TRUE(finished.wait(60000));
  EXPECT_EQ(Child<QLabel>(window, "StatusLV")->text(),
            "3 of 3 programs received. The programs are in " +
                QDir::toNativeSeparators(folder.path()) + ".");
  for (const auto& d : devices) {
    QFile file(
        folder.filePath(QString::fromStdString(mamedot::device::ProgramFileName(d->SlavePath()))));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    EXPECT_EQ(file.readAll().toStdString(), d->Listing());
  }
}

}  // namespace
