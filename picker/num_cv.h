// The hexadecimal rulers beside the glyph grid. Member 0 runs above the grid and numbers
// the columns (the low digit of a code), member 1 runs down its left side and numbers the
// rows (the high digit).
#pragma once

#include <QImage>

#include "picker/picture_canvas.h"

class NumCV : public mamedot::picker::PictureCanvas {
  Q_OBJECT

 public:
  NumCV(int index, QWidget* parent = nullptr);
  int Index() const { return mIndex; }

 private:
  int mIndex;
};

namespace mamedot::picker {

// The picture of ruler member 0 (290 by 20) or 1 (20 by 290).
QImage RulerPicture(int index);

}  // namespace mamedot::picker
