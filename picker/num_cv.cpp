/*
 * Draws a hexadecimal ruler as long as the glyph grid's side, stepping by the grid's own cell
 * pitch so that each digit lines up with its column or row. Index 0 gives the horizontal ruler,
 * any other index the vertical one. NumCV keeps only its index; a picture reaches the screen
 * through SetBackdrop.
 */
#include "picker/num_cv.h"

#include <QFontMetrics>
#include <QPainter>

#include "picker/grid_geometry.h"

namespace {

constexpr int kRulerThickness = 20;
// drawText places text by its baseline, so this is measured down to the foot of a digit.
constexpr int kBaseline = 15;
constexpr QRgb kRulerBackground = 0xFFCCCCCC;

}  // namespace

NumCV::NumCV(int index, QWidget* parent) : PictureCanvas(parent), mIndex(index) {}

namespace mamedot::picker {

QImage RulerPicture(int index) {
  using namespace CharModule;
  const bool columns = index == 0;
  QImage picture(columns ? kGridSide : kRulerThickness, columns ? kRulerThickness : kGridSide,
                 QImage::Format_RGB32);
  picture.fill(kRulerBackground);
  QPainter painter(&picture);
  painter.setPen(Qt::black);
  const QFontMetrics metrics(painter.font());
  for (int i = 0; i < kGridColumns; ++i) {
    const QString digit = QString::number(i, 16).toUpper();
    const int w = metrics.horizontalAdvance(digit);
    // A column digit is centred over its glyph area and the grid line after it.
    if (columns)
      painter.drawText(QPoint(i * kCellPitch + kGridGap + (kCellPitch - w) / 2, kBaseline), digit);
    else
      painter.drawText(QPoint((kRulerThickness - w) / 2, i * kCellPitch + kGridGap + kBaseline),
                       digit);
  }
  return picture;
}

}  // namespace mamedot::picker
