/*
 * Paints an image unscaled from the top left corner and turns mouse events into signals with
 * whole-pixel positions.
 */
#include "picker/picture_canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace mamedot::picker {

namespace {

QPoint PixelOf(const QMouseEvent* event) {
  // Floor keeps a point just past the left or top edge outside: -0.5 becomes -1, where a plain
  // cast would give 0.
  const QPointF p = event->position();
  return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

}  // namespace

// Mouse tracking stays off, Qt's default, so an owner that wants hover moves must turn it on.
PictureCanvas::PictureCanvas(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void PictureCanvas::SetBackdrop(const QImage& picture) {
  mBackdrop = picture;
  update();
}

void PictureCanvas::paintEvent(QPaintEvent* event) {
  if (mBackdrop.isNull()) return;
  QPainter painter(this);
  const QRect dirty = event->rect();
  painter.drawImage(dirty.topLeft(), mBackdrop, dirty);
}

void PictureCanvas::mouseMoveEvent(QMouseEvent* event) { emit MouseMove(PixelOf(event)); }

void PictureCanvas::mousePressEvent(QMouseEvent* event) {
  emit MouseDown(PixelOf(event));
  event->ignore();
}

void PictureCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  emit MouseDown(PixelOf(event));
  emit DoubleClick(PixelOf(event));
  event->ignore();
}

}  // namespace mamedot::picker
