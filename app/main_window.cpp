/*
 * Runs the main window: the constructor creates the controls, finds them again by object name,
 * connects their signals and fills the fields with the demonstration texts. After that the
 * handlers mostly work around TextArea1, whose text goes to the device window and whose font
 * follows the chosen edition. The device and console windows are built when first asked for, and
 * closing this window closes them and ends the event loop.
 */
#include "app/main_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

#include "app/code_viewer.h"
#include "app/demo_texts.h"
#include "app/firmware_editions.h"
#include "app/font_page.h"
#include "app/main_menu_bar.h"
#include "app/reading_bar.h"
#include "core/mdot_module.h"
#include "picker/chr_win.h"
#include "picker/pref.h"
#include "text_qt/text_bridge.h"

namespace {

// Set by the constructor and cleared by the destructor, so Instance() gives null before the window
// exists and after it is gone.
TestWin* gTestWin = nullptr;

// The controls' area below the menu bar; its size hint is what makes the window open
// with a content area of exactly 1081 by 596.
class ContentArea : public QWidget {
 public:
  QSize sizeHint() const override { return {TestWin::kContentWidth, TestWin::kContentHeight}; }
};

// Searches the whole tree below the parent. The result is null when the name or the type does not
// match, so renaming a control breaks its lookup at run time, not at compile time.
template <typename T>
T* Child(QWidget* parent, const char* name) {
  return parent->findChild<T*>(QString::fromLatin1(name));
}

}  // namespace

TestWin::TestWin() {
  gTestWin = this;
  // Has to precede WireHandlers, which looks up the Device items in this bar. QMainWindow takes
  // ownership of the bar and deletes it along with the window.
  setMenuBar(MainMenuBar::Instance());
  setWindowTitle(QStringLiteral("Test"));
  content_ = new ContentArea;
  content_->setObjectName(QStringLiteral("Content"));
  setCentralWidget(content_);
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);
  statusBar()->setObjectName(QStringLiteral("StatusBar"));

  // The order matters: BindControls finds what CreateControls has named, WireHandlers dereferences
  // the pointers found, and Open writes into the fields. Open also needs the converters from
  // App::Open to be ready.
  CreateControls();
  BindControls();
  FitCodeTableFont();
  WireHandlers();
  Open();

  // Asked for once the menu bar and status bar are in place, so that their heights are added to
  // that of the content area.
  resize(sizeHint());
  show();
}

TestWin::~TestWin() {
  // The test keeps the pointer intact if a newer window has taken it over.
  if (gTestWin == this) gTestWin = nullptr;
}

TestWin* TestWin::Instance() { return gTestWin; }

void TestWin::BindControls() {
  PushButton1 = Child<QPushButton>(content_, "PushButton1");
  TextArea1 = Child<QPlainTextEdit>(content_, "TextArea1");
  TextArea3 = Child<QPlainTextEdit>(content_, "TextArea3");
  TextArea2 = Child<QPlainTextEdit>(content_, "TextArea2");
  TextArea4 = Child<QPlainTextEdit>(content_, "TextArea4");
  TextArea5 = Child<QPlainTextEdit>(content_, "TextArea5");
  TextArea6 = Child<QPlainTextEdit>(content_, "TextArea6");
  BevelButton1 = Child<QToolButton>(content_, "BevelButton1");
  TextField1 = Child<QLineEdit>(content_, "TextField1");
  Label18 = Child<QLabel>(content_, "Label18");
  PushButton2 = Child<QPushButton>(content_, "PushButton2");
  PushButton4 = Child<QPushButton>(content_, "PushButton4");
  PushButton5 = Child<QPushButton>(content_, "PushButton5");
  LangPM = Child<QComboBox>(content_, "LangPM");
  // Over the captions of the three upper fields, just above TextArea1 (223, 54).
  ReadingBar1 = new mamedot::app::ReadingBar(content_);
  ReadingBar1->setObjectName(QStringLiteral("ReadingBar1"));
  // Ends at 2 + 50 = 52, two pixels above TextArea1, and at 223 + 838 = 1061 across, within the
  // content width of 1081.
  ReadingBar1->setGeometry(223, 2, 838, 50);
}

void TestWin::WireHandlers() {
  connect(PushButton1, &QPushButton::clicked, this, &TestWin::PushButton1_Action);
  connect(BevelButton1, &QToolButton::clicked, this, &TestWin::BevelButton1_Action);
  connect(PushButton2, &QPushButton::clicked, this, &TestWin::PushButton2_Action);
  // The whole group shares one handler, which receives the clicked button's id, the same number
  // SaveBtb takes.
  connect(saveBtb_, &QButtonGroup::idClicked, this, &TestWin::SaveBtb_Action);
  connect(PushButton4, &QPushButton::clicked, this, &TestWin::PushButton4_Action);
  connect(PushButton5, &QPushButton::clicked, this, &TestWin::PushButton5_Action);
  connect(ReadingBar1->ReadAsTextPB, &QPushButton::clicked, this, &TestWin::ReadAsTextPB_Action);
  connect(LangPM, &QComboBox::currentIndexChanged, this, &TestWin::LangPM_Change);
  connect(DeviceSend(), &QAction::triggered, this, &TestWin::DeviceSend_Action);
  connect(DeviceReceive(), &QAction::triggered, this, &TestWin::DeviceReceive_Action);
  connect(DeviceReceiveAll(), &QAction::triggered, this, &TestWin::DeviceReceiveAll_Action);
  connect(DeviceConsole(), &QAction::triggered, this, &TestWin::DeviceConsole_Action);
}

QPushButton* TestWin::SaveBtb(int index) const {
  // Null when no button has this id.
  return qobject_cast<QPushButton*>(saveBtb_->button(index));
}

void TestWin::Open() { DoReset(); }

// Closing the main window, however it happens, ends the application; the character
// window goes with it.
void TestWin::closeEvent(QCloseEvent* event) {
  // Each of these windows may never have been opened, hence the null tests.
  if (gPref.gCw) gPref.gCw->close();
  if (deviceWin_) deviceWin_->StopAndClose();
  if (consoleWin_) consoleWin_->close();
  event->accept();
  // Called outright, because Qt's own quitting waits until the last window is closed and another
  // one may still be open.
  QCoreApplication::exit(0);
}

void TestWin::DoReset() {
  ReadingBar1->hide();
  // setPlainText also clears a field's undo history, so a reset cannot be undone. TextField1,
  // TextArea6 and the chosen edition are left as they are.
  TextArea1->setPlainText(
      mamedot::DisplayFormToQString(mamedot::app::demotexts::CodeTable(), true, true).text);
  TextArea2->setPlainText(TextArea1->toPlainText());

  const QString ascii = mamedot::ToQString(mamedot::app::demotexts::AsciiSample());
  TextArea3->setPlainText(ascii);
  TextArea4->setPlainText(ascii);

  TextArea5->setPlainText(
      mamedot::DisplayFormToQString(mamedot::app::demotexts::KatakanaSample(), false, false).text);
}

void TestWin::PushButton1_Action() { DoReset(); }

void TestWin::BevelButton1_Action() {
  // "3042" shows あ, while "D800", a surrogate, empties the preview. An empty field reads as 0 and
  // gives the character U+0000.
  const std::int32_t code =
      mamedot::app::codeviewer::ReadHexCode(mamedot::ToUtf8Text(TextField1->text()).view());
  const std::u32string preview = mamedot::app::codeviewer::PreviewOf(code);
  // The length is passed along so that U+0000 counts as a character and not as the end of the
  // string.
  TextArea6->setPlainText(
      QString::fromUcs4(preview.data(), static_cast<qsizetype>(preview.size())));
}

void TestWin::PushButton2_Action() { QDesktopServices::openUrl(mamedot::app::FontPageAddress()); }

void TestWin::LangPM_Change(int index) {
  const auto& editions = mamedot::data::kFirmwareEditions;
  // A combo box reports -1 when nothing is selected. Otherwise the index goes straight into the
  // editions table, so the popup's items must keep the table's order.
  if (index < 0 || index >= static_cast<int>(editions.size())) return;
  // Starts from the current font, so the size and style survive the change of family.
  QFont font = TextArea1->font();
  font.setFamily(mamedot::app::FamilyOf(editions[static_cast<std::size_t>(index)]));
  TextArea1->setFont(font);
  if (consoleWin_) consoleWin_->SetEdition(index);  // the console draws the same glyphs
}

void TestWin::PushButton5_Action() { mamedot::picker::OpenCharacterWindow(this, TextArea1); }

// These lookups depend on the object names given in the menu bar's item tables; a name changed
// there makes the matching one return null.
QMenu* TestWin::EditMenu() const { return Child<QMenu>(menuBar(), "EditMenu"); }
QAction* TestWin::EditSelectAll() const { return Child<QAction>(menuBar(), "EditSelectAll"); }
QAction* TestWin::EditSeparator2() const { return Child<QAction>(menuBar(), "EditSeparator2"); }
QAction* TestWin::EditClear() const { return Child<QAction>(menuBar(), "EditClear"); }
QAction* TestWin::EditPaste() const { return Child<QAction>(menuBar(), "EditPaste"); }
QAction* TestWin::EditCopy() const { return Child<QAction>(menuBar(), "EditCopy"); }
QAction* TestWin::EditCut() const { return Child<QAction>(menuBar(), "EditCut"); }
QAction* TestWin::EditSeparator1() const { return Child<QAction>(menuBar(), "EditSeparator1"); }
QAction* TestWin::EditUndo() const { return Child<QAction>(menuBar(), "EditUndo"); }
QMenu* TestWin::FileMenu() const { return Child<QMenu>(menuBar(), "FileMenu"); }
QAction* TestWin::FileQuit() const { return Child<QAction>(menuBar(), "FileQuit"); }
QMenu* TestWin::DeviceMenu() const { return Child<QMenu>(menuBar(), "DeviceMenu"); }
QAction* TestWin::DeviceSend() const { return Child<QAction>(menuBar(), "DeviceSend"); }

QAction* TestWin::DeviceReceive() const { return Child<QAction>(menuBar(), "DeviceReceive"); }
QAction* TestWin::DeviceReceiveAll() const { return Child<QAction>(menuBar(), "DeviceReceiveAll"); }
QAction* TestWin::DeviceConsole() const { return Child<QAction>(menuBar(), "DeviceConsole"); }

mamedot::device::DeviceSendWindow* TestWin::DeviceWindow() {
  if (deviceWin_.isNull()) {
    deviceWin_ = new mamedot::device::DeviceSendWindow(this);
    // Connected only when the window is built; connecting on each call would deliver a received
    // program several times over.
    connect(deviceWin_, &mamedot::device::DeviceSendWindow::programReceived, this,
            &TestWin::DeviceWin_ProgramReceived);
  }
  return deviceWin_;
}

// The text is read at the moment of the command, so later edits are not in what was handed over.
void TestWin::DeviceSend_Action() { DeviceWindow()->DeviceSendShow(TextArea1->toPlainText()); }

void TestWin::DeviceReceive_Action() { DeviceWindow()->DeviceReceiveShow(); }

// Uses the same window as sending and receiving from one device; the argument alone tells this
// command from DeviceReceive_Action.
void TestWin::DeviceReceiveAll_Action() { DeviceWindow()->DeviceReceiveShow(true); }

void TestWin::DeviceConsole_Action() {
  if (consoleWin_.isNull()) consoleWin_ = new mamedot::device::ConsoleWindow(this);
  // The edition is passed at each opening, since LangPM_Change can tell only a console that
  // already exists.
  consoleWin_->ConsoleShow(LangPM->currentIndex());
}
