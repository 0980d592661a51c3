// The device's 32 by 24 text screen as its firmware keeps it, for mirroring on the PC.
//
// Every cell holds one device code (0: empty; the line editor reads a line back up to the
// first empty cell). The same drawing routine takes both what programs print and the keys
// the editor is given; they differ only in the editing mode: the editor inserts (unless
// the Insert key has switched it to overwriting), a running command overwrites. Line
// ends walk down over the rows a long line continues on (a row whose last cell is taken)
// and scroll at the bottom. 0x15 starts LOCATE (two bytes, x + 32 and y + 32) or SCROLL
// (one byte below 32: a direction). A LOCATE above the screen (y -1) hides the cursor,
// and then nothing is drawn until the next LOCATE.
//
// Standard C++ only: the command line's console and the app's console window share it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mamedot::device {

inline constexpr int kScreenWidth = 32;
inline constexpr int kScreenHeight = 24;
inline constexpr int kScreenCells = kScreenWidth * kScreenHeight;

// The device's screen control codes.
inline constexpr char kCodeSplitLine = 0x10;
inline constexpr char kCodeHome = 0x12;
inline constexpr char kCodePageUp = 0x13;  // the cursor to the top left
inline constexpr char kCodePageDown = 0x14;
inline constexpr char kCodeEnd = 0x17;
inline constexpr char kCodeDeleteLine = 0x18;
inline constexpr char kCodeClearAfter = 0x0C;
inline constexpr char kCodeShiftSpace = 0x0E;
inline constexpr char kCodeKana = 0x0F;
inline constexpr char kCodeInsert = 0x11;
inline constexpr char kCodeLocate = 0x15;
inline constexpr char kCodeLeft = 28;
inline constexpr char kCodeRight = 29;
inline constexpr char kCodeUp = 30;
inline constexpr char kCodeDown = 31;
inline constexpr char kCodeEsc = 0x1B;
inline constexpr char kCodeDelete = 0x7F;

using ScreenCells = std::array<std::uint8_t, kScreenCells>;

class ScreenModel {
 public:
  ScreenModel() { cells_.fill(0); }

  // What the device prints (its serial output in the modes that carry screen codes),
  // drawn as a running command draws it: overwriting.
  void Print(std::string_view bytes);
  void Print(char byte) { Put(static_cast<std::uint8_t>(byte), /*overwrite=*/true); }
  // A key the device's line editor takes at its prompt: ESC is passed over, every other
  // key drawn in the editor's mode.
  void TypeKey(char key);

  // The text the device reads back after a line end: from the start of the run of cells
  // the line above the cursor belongs to, up to the first empty cell.
  std::string LineBeforeCursor() const;

  const ScreenCells& Cells() const { return cells_; }
  std::uint8_t Cell(int x, int y) const {
    return cells_[static_cast<std::size_t>(y * kScreenWidth + x)];
  }
  int CursorX() const { return x_; }
  int CursorY() const { return y_; }  // -1: hidden above the screen
  bool Inserting() const { return !editorOverwrites_; }
  bool Kana() const { return kana_; }

  // Empties the screen and puts the cursor top left, the editor inserting.
  void Reset();

 private:
  void Put(std::uint8_t c, bool overwrite);
  void PutPrintable(std::uint8_t c, bool overwrite);
  void LocateByte(std::uint8_t c);
  void Locate(int x, int y);
  void Scroll(int direction);
  void ScrollUp();
  void LineEnd();
  void NextRow();  // the cursor to the start of the next row, scrolling at the bottom
  void SplitLine();
  void EraseBack(bool moveFirst);
  void MoveCursor(std::uint8_t code, bool overwrite);
  void DeleteLine();
  void OpenRowBelow(int lastCell);
  int At() const { return y_ * kScreenWidth + x_; }
  std::uint8_t CellAt(int index) const {
    return index >= 0 && index < kScreenCells ? cells_[static_cast<std::size_t>(index)] : 0;
  }
  void SetCell(int index, std::uint8_t c) {
    if (index >= 0 && index < kScreenCells) cells_[static_cast<std::size_t>(index)] = c;
  }
  void ClearCells(int from, int count);
  void SetCursor(int index) {
    x_ = index % kScreenWidth;
    y_ = index / kScreenWidth;
  }

  ScreenCells cells_;
  int x_ = 0;
  int y_ = 0;
  int locateBytes_ = 0;  // LOCATE or SCROLL arguments still to come: 2, 1 or 0
  bool editorOverwrites_ = false;
  bool kana_ = false;
};

// The screen as text people read: 24 lines of 32 characters with LF ends, each code as
// `decode --readable` writes it (ASCII, half-width katakana, else U+0100 + code), an
// empty cell as a space.
std::string ReadableScreen(const ScreenCells& cells);
// One cell's character in that text, as UTF-8.
std::string ReadableCell(std::uint8_t code);

}  // namespace mamedot::device
