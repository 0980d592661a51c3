// A canvas that shows a backdrop picture and reports the pointer. It never keeps a mouse
// press, so no drag or release events follow one; a double click reports its second press
// like any other press and then reports the double click itself.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

namespace mamedot::picker {

class PictureCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit PictureCanvas(QWidget* parent = nullptr);

  // The shown picture. Drawing into Backdrop() is for the owner, who then updates the
  // rectangle it changed.
  void SetBackdrop(const QImage& picture);
  QImage& Backdrop() { return mBackdrop; }
  const QImage& Backdrop() const { return mBackdrop; }

 signals:
  void MouseMove(QPoint position);
  void MouseDown(QPoint position);
  void DoubleClick(QPoint position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QImage mBackdrop;
};

}  // namespace mamedot::picker
