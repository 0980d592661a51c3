// The bar above the working field that says a file was read as device codes although it
// looks like UTF-8 text, with the button that reads the same bytes again as text. A bar,
// not a message box: the field already shows the file, and the user may well have meant
// the device codes.
#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QToolButton;

namespace mamedot::app {

class ReadingBar : public QFrame {
  Q_OBJECT

 public:
  explicit ReadingBar(QWidget* parent = nullptr);

  // Shows the bar for a file read as device codes, with the button.
  void ShowReadAsCodes(const QString& fileName);
  // Shows what reading the file again as text gave, without the button.
  void ShowReadAsText(const QString& outcome);

  QLabel* ReadingLV = nullptr;
  QPushButton* ReadAsTextPB = nullptr;
  QToolButton* ReadingClosePB = nullptr;
};

}  // namespace mamedot::app
