#include "screen_model.h"

#include <algorithm>

#include "core/readable.h"

namespace mamedot::device {

namespace {

constexpr int kW = kScreenWidth;
constexpr int kH = kScreenHeight;
constexpr int kLastCell = kScreenCells - 1;

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

void ScreenModel::Reset() {
  cells_.fill(0);
  x_ = y_ = 0;
  locateBytes_ = 0;
  editorOverwrites_ = false;
}

void ScreenModel::Print(std::string_view bytes) {
  for (const char c : bytes) Put(static_cast<std::uint8_t>(c), true);
}

void ScreenModel::TypeKey(char key) {
  // The editor runs only after a command has ended, and a command that left the cursor
  // hidden has it put back on the top row.
  if (y_ == -1) y_ = 0;
  if (key == kCodeEsc) return;
  // The Insert key switches the editor's own mode; while a command prints, the firmware
  // puts the mode back when the command ends, so printed 0x11 changes nothing.
  if (key == kCodeInsert && locateBytes_ == 0) {
    editorOverwrites_ = !editorOverwrites_;
    return;
  }
  Put(static_cast<std::uint8_t>(key), editorOverwrites_);
}

std::string ScreenModel::LineBeforeCursor() const {
  int p = (y_ - 1) * kW;
  // The cursor's row follows a full row: the line began on the row above that.
  if (p > 0 && CellAt(p) == 0 && CellAt(p - 1) != 0) p -= kW;
  while (p >= 0 && CellAt(p) != 0) --p;
  std::string line;
  for (int i = p + 1; i < kScreenCells && cells_[static_cast<std::size_t>(i)] != 0; ++i)
    line += static_cast<char>(cells_[static_cast<std::size_t>(i)]);
  return line;
}

void ScreenModel::Put(std::uint8_t c, bool overwrite) {
  if (locateBytes_ > 0) return LocateByte(c);
  if (y_ == -1) return;
  switch (c) {
    case '\r': return;
    case '\n': return LineEnd();
    case kCodeSplitLine: return SplitLine();
    case '\b': return EraseBack(true);
    case kCodeDelete: return EraseBack(false);
    case kCodeLeft:
    case kCodeRight:
    case kCodeUp:
    case kCodeDown:
    case kCodeHome:
    case kCodeEnd:
    case kCodePageUp:
    case kCodePageDown: return MoveCursor(c, overwrite);
    case '\t':  // two spaces
      Put(' ', overwrite);
      return Put(' ', overwrite);
    case kCodeDeleteLine: return DeleteLine();
    case kCodeClearAfter: return ClearCells(At(), kScreenCells - At());
    case kCodeShiftSpace:  // a space under the cursor, which stays
      Put(' ', true);
      return Put(kCodeLeft, true);
    case kCodeKana: kana_ = !kana_; return;
    case kCodeInsert: return;  // see TypeKey
    case kCodeLocate: locateBytes_ = 2; return;
    default: return PutPrintable(c, overwrite);
  }
}

// The byte after 0x15 is x + 32, or a SCROLL direction below 32; then y + 32. The firmware
// takes the bytes as signed, so codes from 0x80 count as below 32 (and scroll nowhere).
void ScreenModel::LocateByte(std::uint8_t c) {
  const int value = static_cast<std::int8_t>(c);
  if (locateBytes_ == 2) {
    if (value < 32) {
      Scroll(value);
      locateBytes_ = 0;
      return;
    }
    Locate(value - 32, y_);
    locateBytes_ = 1;
    return;
  }
  Locate(x_, value - 32);
  locateBytes_ = 0;
}

void ScreenModel::Locate(int x, int y) {
  x_ = std::clamp(x, 0, kW - 1);
  y_ = y < 0 ? -1 : std::min(y, kH - 1);
}

void ScreenModel::Scroll(int direction) {
  auto row = [this](int y) { return cells_.begin() + y * kW; };
  switch (direction) {
    case 0:
    case 30: return ScrollUp();
    case 2:
    case 31:  // down
      std::copy_backward(row(0), row(kH - 1), row(kH));
      std::fill(row(0), row(1), 0);
      return;
    case 1:
    case 29:  // right
      for (int y = 0; y < kH; ++y) {
        std::copy_backward(row(y), row(y) + kW - 1, row(y) + kW);
        *row(y) = 0;
      }
      return;
    case 3:
    case 28:  // left
      for (int y = 0; y < kH; ++y) {
        std::copy(row(y) + 1, row(y) + kW, row(y));
        row(y)[kW - 1] = 0;
      }
      return;
    default: return;
  }
}

void ScreenModel::ScrollUp() {
  std::copy(cells_.begin() + kW, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kW, cells_.end(), 0);
}

void ScreenModel::NextRow() {
  if (y_ == kH - 1)
    ScrollUp();
  else
    ++y_;
  x_ = 0;
}

// A line end below a long line: down over the rows it continues on, so that the next line
// starts after all of it.
void ScreenModel::LineEnd() {
  while (CellAt((y_ + 1) * kW - 1) != 0) {
    if (y_ == kH - 1) {
      NextRow();
      break;
    }
    ++y_;
  }
  NextRow();
}

// A row made free below the row of lastCell, the rows under it moving down (the bottom one
// is lost).
void ScreenModel::OpenRowBelow(int lastCell) {
  const int free = lastCell / kW + 1;
  if (free >= kH) return;
  auto row = [this](int y) { return cells_.begin() + y * kW; };
  std::copy_backward(row(free), row(kH - 1), row(kH));
  std::fill(row(free), row(free + 1), 0);
}

void ScreenModel::ClearCells(int from, int count) {
  for (int i = 0; i < count; ++i) SetCell(from + i, 0);
}

void ScreenModel::PutPrintable(std::uint8_t c, bool overwrite) {
  if (overwrite) {
    SetCell(At(), c);
    if (++x_ == kW) NextRow();
    return;
  }
  int at = At();
  int last = at;  // the empty cell that ends the text under the cursor
  while (last < kScreenCells && CellAt(last) != 0) ++last;
  if (last == kScreenCells) {
    // The text runs to the end of the screen: it scrolls up to make room, unless it
    // starts on the top row, where its last character is pushed out.
    if (y_ > 0) {
      ScrollUp();
      --y_;
      at -= kW;
      last -= kW;
    } else {
      --last;
    }
  }
  for (int i = last - 1; i >= at; --i) SetCell(i + 1, CellAt(i));
  SetCell(at, c);
  ++x_;
  if (at == last) {
    if (x_ == kW) {
      NextRow();
      // A line typed to the end of its row must not join the text on the next row.
      if (CellAt(at + 1) != 0) OpenRowBelow(last);
    }
    return;
  }
  if (x_ == kW) NextRow();
  // Inserting pushed the text to the end of a row: the row below is kept apart.
  if (last % kW == kW - 1 && CellAt(last + 1) != 0) OpenRowBelow(last);
}

void ScreenModel::EraseBack(bool moveFirst) {
  if (moveFirst) {
    if (x_ > 0) {
      --x_;
    } else if (y_ > 0 && CellAt(y_ * kW - 1) != 0) {
      --y_;
      x_ = kW - 1;
    } else {
      return;
    }
  }
  for (int i = At(); CellAt(i) != 0; ++i) {
    if (i == kLastCell) {
      SetCell(i, 0);
      break;
    }
    SetCell(i, CellAt(i + 1));
  }
}

void ScreenModel::MoveCursor(std::uint8_t code, bool overwrite) {
  // Up and down in the inserting editor leave the cursor no further right than the end
  // of the text on the row it lands on.
  auto toTextEnd = [this, overwrite] {
    if (overwrite || CellAt(At()) != 0) return;
    while (x_ > 0 && CellAt(At() - 1) == 0) --x_;
  };
  switch (code) {
    case kCodeLeft:
      if (x_ > 0) {
        --x_;
      } else if (y_ > 0 && (CellAt(y_ * kW - 1) != 0 || overwrite)) {
        --y_;
        x_ = kW - 1;
      }
      return;
    case kCodeRight:
      if (At() == kLastCell) return;
      if (CellAt(At()) != 0 || overwrite) {
        if (++x_ == kW) {
          x_ = 0;
          ++y_;
        }
      }
      return;
    case kCodeUp:
      if (y_ == 0) return;
      --y_;
      return toTextEnd();
    case kCodeDown:
      if (y_ == kH - 1) return;
      ++y_;
      return toTextEnd();
    case kCodeHome: {
      int at = At();
      while (at > 0) {
        if (CellAt(--at) == 0) {
          ++at;
          break;
        }
      }
      return SetCursor(at);
    }
    case kCodeEnd: {
      int at = At();
      while (at < kLastCell && CellAt(at) != 0) ++at;
      return SetCursor(at);
    }
    case kCodePageUp: x_ = y_ = 0; return;
    case kCodePageDown:
      x_ = 0;
      y_ = kH - 1;
      return;
    default: return;
  }
}

// Ctrl+X: the text the cursor is in (or just after) is emptied, the cursor at its start.
void ScreenModel::DeleteLine() {
  int end = At();
  while (end < kScreenCells && CellAt(end) != 0) ++end;
  int at = end - 1;
  for (; at >= 0 && CellAt(at) != 0; --at) SetCell(at, 0);
  SetCursor(at + 1);
}

// 0x10 cuts the line at the cursor: what follows the cursor goes to the start of a new row
// below, the rows under it moving down, or, with the screen full to the bottom, the rows
// above moving up.
void ScreenModel::SplitLine() {
  int at = At();
  int last = at;
  while (CellAt(last) != 0 && last != kLastCell) ++last;
  const int rest = kW - x_;
  if (y_ == kH - 1 || last % kW >= x_) {
    if ((y_ > 0 && CellAt(kW * (kH - 1)) != 0) || (y_ == kH - 1 && x_ == 0)) {
      for (int i = kW; i <= at; ++i) SetCell(i - kW, CellAt(i));
      ClearCells(at - kW, rest);
      while (last >= at) {
        SetCell(at - x_, CellAt(at));
        ++at;
      }
      const int used = (at - x_) % kW;
      if (used != 0) ClearCells(at - x_, kW - used);
      x_ = 0;
      return;
    }
    OpenRowBelow(last);
  }
  while (last >= at) {
    --last;
    SetCell(last + rest, CellAt(last));
  }
  ClearCells(at, rest);
  x_ = 0;
  if (y_ < kH - 1) ++y_;
}

std::string ReadableCell(std::uint8_t code) {
  std::string out;
  AppendUtf8(out, code == 0 ? U' ' : MDOTModule::ReadableUnit(code));
  return out;
}

std::string ReadableScreen(const ScreenCells& cells) {
  std::string out;
  out.reserve(kScreenCells * 3 + kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) out += ReadableCell(cells[static_cast<std::size_t>(y * kW + x)]);
    out += '\n';
  }
  return out;
}

}  // namespace mamedot::device
