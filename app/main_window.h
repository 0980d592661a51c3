// TestWin: the main window. The working field TextArea1 with the buttons that save, load
// and pick characters for it, and the fields that show the device's codes in the display
// font and in an ordinary one.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <string>

#include "device/console_window.h"
#include "device/device_send_window.h"
#include "files/save_load.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
namespace mamedot::app {
class ReadingBar;
}

class TestWin : public QMainWindow {
  Q_OBJECT

 public:
  TestWin();
  ~TestWin() override;

  // The one main window, while it exists.
  static TestWin* Instance();

  // The controls, by their names (SaveBtb by index).
  QPushButton* PushButton1 = nullptr;
  QPlainTextEdit* TextArea1 = nullptr;
  QPlainTextEdit* TextArea3 = nullptr;
  QPlainTextEdit* TextArea2 = nullptr;
  QPlainTextEdit* TextArea4 = nullptr;
  QPlainTextEdit* TextArea5 = nullptr;
  QPlainTextEdit* TextArea6 = nullptr;
  QToolButton* BevelButton1 = nullptr;
  QLineEdit* TextField1 = nullptr;
  QLabel* Label18 = nullptr;
  QPushButton* PushButton2 = nullptr;
  QPushButton* SaveBtb(int index) const;
  QPushButton* PushButton4 = nullptr;
  QPushButton* PushButton5 = nullptr;
  QComboBox* LangPM = nullptr;
  // Over the captions above TextArea1 while it shows: a file that looks like UTF-8 text
  // was read as device codes.
  mamedot::app::ReadingBar* ReadingBar1 = nullptr;

  // Handlers.
  void PushButton1_Action();
  void BevelButton1_Action();
  void PushButton2_Action();
  void SaveBtb_Action(int index);
  void PushButton4_Action();
  // The load step of PushButton4 for a file already chosen (the command line's).
  void LoadFile(const QString& file);
  // The bar's button: the last loaded file's bytes again, read as UTF-8 text.
  void ReadAsTextPB_Action();
  void PushButton5_Action();
  void LangPM_Change(int index);
  // Device > Send to device…: the sending window, one at a time, with TextArea1's text.
  void DeviceSend_Action();
  // Device > Receive from device…: the same window, receiving; the program it brings
  // replaces TextArea1's text as a load does.
  void DeviceReceive_Action();
  // Device > Receive from devices…: the same window, every ticked device's program into a
  // folder chosen once, a file each.
  void DeviceReceiveAll_Action();
  // Device > Console…: the device's screen and keyboard, one window, drawn with the
  // edition's glyphs.
  void DeviceConsole_Action();
  void DeviceWin_ProgramReceived(const QByteArray& bytes);

  // The items of the window's menu bar, found by name.
  QMenu* EditMenu() const;
  QAction* EditSelectAll() const;
  QAction* EditSeparator2() const;
  QAction* EditClear() const;
  QAction* EditPaste() const;
  QAction* EditCopy() const;
  QAction* EditCut() const;
  QAction* EditSeparator1() const;
  QAction* EditUndo() const;
  QMenu* FileMenu() const;
  QAction* FileQuit() const;
  QMenu* DeviceMenu() const;
  QAction* DeviceSend() const;
  QAction* DeviceReceive() const;
  QAction* DeviceReceiveAll() const;
  QAction* DeviceConsole() const;

  // Fills TextArea1 to TextArea5 with their opening texts.
  void DoReset();

  // Files larger than this are refused before they are read (see main_window_files.cpp).
  static const std::uint64_t kLoadSizeLimit;
  // Lines longer than this are refused too (see main_window_files.cpp).
  static const qsizetype kLongestLoadLine;

  // What the user is told when a save or a load fails, the reason in the user's language.
  static QString SaveFailedText(const mamedot::files::SaveResult& result);
  static QString LoadFailedText(const mamedot::files::LoadResult& result);

  // The code table's lines, all in view in TextArea2, whose font may shrink down to this
  // size for that (see main_window_controls.cpp).
  static constexpr int kCodeTableLines = 16;
  static constexpr int kSmallestCodeTablePixels = 8;

  // The content area below the menu bar, where the controls sit.
  static constexpr int kContentWidth = 1081;
  static constexpr int kContentHeight = 596;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Open();
  void FitCodeTableFont();
  void CreateControls();
  void BindControls();
  void WireHandlers();
  void ReportSave(const mamedot::files::SaveResult& result);
  void ShowLoaded(const mamedot::files::LoadResult& loaded);
  void ReportLoadFailure(const mamedot::files::LoadResult& result);
  // A loaded display form into TextArea1, in the display font, its start in view and the
  // caret before it; the number of lines shown, or -1 after a warning naming source when
  // a line is too long for the field (which is then unchanged).
  qsizetype ShowDisplayForm(const mamedot::Utf16Text& text, const QString& source);
  mamedot::device::DeviceSendWindow* DeviceWindow();

  QWidget* content_ = nullptr;
  QButtonGroup* saveBtb_ = nullptr;
  QPointer<mamedot::device::DeviceSendWindow> deviceWin_;
  QPointer<mamedot::device::ConsoleWindow> consoleWin_;
  // The last loaded file, while the bar offers to read it again.
  std::string barBytes_;
  QString barName_;
};
