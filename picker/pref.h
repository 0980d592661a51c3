// The picker's settings, one set for the whole run; nothing is saved.
#pragma once

#include <QColor>
#include <QPointer>

class ChrWin;

namespace mamedot::picker {

struct PickerPref {
  int mChrBW = 1;                        // colour mode of the picker: 1 normal, 0 inverted
  QColor mChrSelFrm = QColor(0x0000FF);  // grid lines, and a cell's frame once the hover leaves
  QPointer<ChrWin> gCw;                  // the one open character window, if any
};

}  // namespace mamedot::picker

extern mamedot::picker::PickerPref gPref;
