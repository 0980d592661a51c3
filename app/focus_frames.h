// A frame in the highlight colour around the text area or text field that has the keyboard
// focus. The style the program runs with draws none around a text area and only a faint
// one around a field, so that tabbing through a window showed no more than a caret.
#pragma once

#include <QObject>

class QApplication;

namespace mamedot::app {

// Watches the whole application: every multi-line text area and single-line text field,
// in every window and dialog, shows the frame while it has the focus. The frame is drawn
// over the control's own border, so nothing moves and no neighbour is covered.
void InstallFocusFrames(QApplication& app);

class FocusFrames : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  // The frame's width, in pixels.
  static constexpr int kWidth = 2;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace mamedot::app
