#include "app/focus_frames.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace mamedot::app {
namespace {

// The frame itself: a child laid over the whole control, letting every mouse event through.
class FocusFrame : public QWidget {
 public:
  explicit FocusFrame(QWidget* control) : QWidget(control) {
    setObjectName(QStringLiteral("FocusFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(control->rect());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QColor colour = palette().color(QPalette::Active, QPalette::Highlight);
    const int w = FocusFrames::kWidth;
    painter.fillRect(0, 0, width(), w, colour);
    painter.fillRect(0, height() - w, width(), w, colour);
    painter.fillRect(0, w, w, height() - 2 * w, colour);
    painter.fillRect(width() - w, w, w, height() - 2 * w, colour);
  }
};

// The control that shows the frame for the widget that takes the focus, or null: a field
// inside a combo box or a spin box frames the whole box.
QWidget* FramedControl(QObject* watched) {
  if (qobject_cast<QPlainTextEdit*>(watched) || qobject_cast<QTextEdit*>(watched))
    return static_cast<QWidget*>(watched);
  auto* field = qobject_cast<QLineEdit*>(watched);
  if (field == nullptr) return nullptr;
  QWidget* parent = field->parentWidget();
  if (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent)) return parent;
  return field;
}

FocusFrame* FrameOf(QWidget* control) {
  return control->findChild<FocusFrame*>(QStringLiteral("FocusFrame"), Qt::FindDirectChildrenOnly);
}

}  // namespace

void InstallFocusFrames(QApplication& app) { app.installEventFilter(new FocusFrames(&app)); }

bool FocusFrames::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Resize) {
    // The frame covers its control whatever size the control takes.
    if (!watched->isWidgetType()) return false;
    if (FocusFrame* frame = FrameOf(static_cast<QWidget*>(watched)))
      frame->setGeometry(static_cast<QWidget*>(watched)->rect());
    return false;
  }
  if (type != QEvent::FocusIn && type != QEvent::FocusOut) return false;
  QWidget* control = FramedControl(watched);
  if (control == nullptr) return false;
  FocusFrame* frame = FrameOf(control);
  if (type == QEvent::FocusIn) {
    if (frame == nullptr) frame = new FocusFrame(control);
    frame->raise();
    frame->show();
  } else if (frame != nullptr) {
    frame->hide();
  }
  return false;
}

}  // namespace mamedot::app
