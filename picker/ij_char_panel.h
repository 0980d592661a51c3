// The character picker: the device's 256 glyphs in a 16 by 16 grid with hexadecimal
// rulers, the hovered glyph enlarged with its code, and a press telling the host which
// code was picked.
#pragma once

#include <QPlainTextEdit>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <array>

class ChrWin;
class NumCV;
class QLabel;
class QPushButton;

namespace mamedot::picker {
class PictureCanvas;
}

class IJCharPanel : public QWidget {
  Q_OBJECT

 public:
  explicit IJCharPanel(QWidget* parent = nullptr);

  // Tells the host that a device code was picked (codePicked); a code outside 0 to 255 is
  // no pick.
  void DoSend(int code);

  // The text area that the picks go to, set once by the host window after the panel is
  // built: every codePicked from then on is appended to it (AppendDeviceChar).
  void SetTarget(QPlainTextEdit* target);
  void SetHost(ChrWin* host);
  QPlainTextEdit* Target() const { return mEF; }
  ChrWin* Host() const;

  // The last hovered code, or -1 before the first hover.
  int HoveredCode() const { return mOver; }

 signals:
  // One device code, 0 to 255, for every press in the grid after the first hover.
  void codePicked(int code);

 private slots:
  void CharCV_MouseMove(QPoint position);
  void CharCV_MouseDown(QPoint position);
  void CharCV_DoubleClick(QPoint position);
  void BwPB_Action();
  void Close_Action();

 private:
  void BuildControls();
  void Open();
  void NumCV_Open(NumCV* member);
  void ShowGrid();
  void FrameCell(int code, QColor colour);
  void ShowEnlarged(int code);
  void ShowCodeLabels(int code);

  int mOver = -1;
  QPointer<QPlainTextEdit> mEF;
  QMetaObject::Connection mEFPicks;
  QPointer<ChrWin> mCw;

  mamedot::picker::PictureCanvas* mCharCV = nullptr;
  QLabel* mCharIW = nullptr;
  QLabel* mAscLV = nullptr;
  std::array<NumCV*, 2> mNumCV{};
  QLabel* mHexLV = nullptr;
  QPushButton* mClose = nullptr;
  QPushButton* mBwPB = nullptr;
  QLabel* mLabel1 = nullptr;
};

namespace mamedot::picker {

// What the host does with a pick: appends the display-form character of the device code
// (U+0100 + code) at the end of the target's text, as one undoable edit; the target's
// caret, selection and scroll position stay where they are.
void AppendDeviceChar(QPlainTextEdit& target, int code);

}  // namespace mamedot::picker
