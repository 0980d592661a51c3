// Device > Console…: the device's screen in a window, drawn with the edition's glyphs at a
// whole-number scale, and the keyboard as the device's. The mirror and the paced typing
// are the command line's (console_session.h); this window adds the port, the drawing, the
// keys and input method, Copy screen and Save screen as PNG.
#pragma once

#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "console_session.h"
#include "data/glyph_bitmaps.h"
#include "serial_transport.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace mamedot::device {

// The 32 by 24 cells at the largest whole scale that fits, white on black as the device's
// video draws them, the cursor as an inverted cell. Takes the keyboard and the input
// method for the window.
class ConsoleScreen : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kCellPixels = 8;
  static constexpr int kDefaultScale = 3;

  explicit ConsoleScreen(QWidget* parent = nullptr);
  void SetGlyphs(const data::GlyphBitmaps& glyphs);
  void Show(const ScreenModel& screen);
  int Scale() const;
  // The screen as a picture of its own pixels, at the scale shown.
  QImage Picture() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // Device codes to type.
  void typed(const std::string& keys);
  void pasteAsked();
  // Characters the device cannot show were typed and left out.
  void leftOut(const QString& characters);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  bool focusNextPrevChild(bool next) override;

 private:
  void TypeText(const QString& text);
  QRect ScreenRect() const;

  data::GlyphBitmaps glyphs_{};
  QImage pixels_;
  int cursorX_ = 0, cursorY_ = 0;
};

// The device codes a key press sends, as the device's keyboard sends them; empty for a key
// it has not. Text keys give their text, folded by the caller.
std::string DeviceKeysOfKey(int key, Qt::KeyboardModifiers modifiers);

class ConsoleWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ConsoleWindow(QWidget* parent = nullptr);
  ~ConsoleWindow() override;

  // The edition whose glyphs the screen is drawn with (the main window's popup index).
  void SetEdition(int edition);
  void ConsoleShow(int edition);
  // The device's frame; shorter only for a simulated device.
  void SetFrameUs(int frameUs) { frameUs_ = frameUs; }
  const ConsoleSession& Session() const { return *session_; }
  bool Connected() const { return connected_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void FitScreen();
  void RefreshPB_Action();
  void ConnectPB_Action();
  void CopyPB_Action();
  void SavePB_Action();
  void Screen_Typed(const std::string& keys);
  void Screen_Paste();
  void Screen_LeftOut(const QString& characters);
  void Port_ReadyRead();
  void Port_Error();
  void Tick_Timeout();
  void Disconnect(const QString& why);
  void ShowStatus();
  void Pump();
  std::int64_t NowUs() const;

  std::unique_ptr<ConsoleSession> session_;
  SerialTransport transport_;
  QTimer tick_;
  int frameUs_ = 16667;
  bool connected_ = false;
  QString portName_;
  QString note_;     // for a moment: what typing left out
  QString message_;  // while not connected: why
  std::int64_t noteUntilUs_ = 0;
  std::uint64_t shownVersion_ = ~0ull;

  QComboBox* PortPM = nullptr;
  QPushButton* RefreshPB = nullptr;
  QComboBox* BaudPM = nullptr;
  QPushButton* ConnectPB = nullptr;
  QPushButton* CopyPB = nullptr;
  QPushButton* SavePB = nullptr;
  ConsoleScreen* ScreenCV = nullptr;
  QLabel* StatusLV = nullptr;
};

}  // namespace mamedot::device
