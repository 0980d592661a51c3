// The character picker: the device's 256 glyphs in a 16 by 16 grid with hexadecimal
// rulers, the hovered glyph enlarged with its code, and a press appending the hovered
// character to a target text area.
#pragma once

#include <QPlainTextEdit>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <array>

class ChrWin;
class NumCV;
class PictureCanvas;
class QLabel;
class QPushButton;

class IJCharPanel : public QWidget {
  Q_OBJECT

 public:
  explicit IJCharPanel(QWidget* parent = nullptr);

  // Appends the display-form character of a device code (U+0100 + code) at the end of the
  // target's text, as one undoable edit; the target's caret, selection and scroll position
  // stay where they are. Without a target, or for a code outside 0 to 255, nothing happens.
  void DoSend(int code);

  // Set once by the host window after the panel is built.
  void SetTarget(QPlainTextEdit* target) { mEF = target; }
  void SetHost(ChrWin* host);
  QPlainTextEdit* Target() const { return mEF; }
  ChrWin* Host() const;

  // The last hovered code, or -1 before the first hover.
  int HoveredCode() const { return mOver; }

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
  QPointer<ChrWin> mCw;

  PictureCanvas* mCharCV = nullptr;
  QLabel* mCharIW = nullptr;
  QLabel* mAscLV = nullptr;
  std::array<NumCV*, 2> mNumCV{};
  QLabel* mHexLV = nullptr;
  QPushButton* mClose = nullptr;
  QPushButton* mBwPB = nullptr;
  QLabel* mLabel1 = nullptr;
};
