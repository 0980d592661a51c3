// The device's screen memory as the tests' model of the device keeps it: the firmware's
// drawing routine, written down again from its behaviour for the model alone, so that the
// console's mirror is held against a second reading of the same rules.
//
// 32 by 24 bytes, 0 for an empty cell; the cursor; the drawing mode (the line editor
// inserts, a running command overwrites); 0x15 and its argument bytes (LOCATE x+32, y+32;
// SCROLL n); y -1 hides the cursor and stops all drawing until the next LOCATE.
#pragma once

#include <string>

namespace mamedot::devicetest {

class SimScreen {
 public:
  static constexpr int kW = 32, kH = 24, kSize = kW * kH;

  void Put(char c, bool overwrite);
  void Clear();
  // LOCATE as the device clamps it: x to the screen, y to -1 .. 23.
  void Locate(int x, int y);
  int X() const { return cx_; }
  int Y() const { return cy_; }
  void ShowCursor() {
    if (cy_ == -1) cy_ = 0;
  }
  // The line a line end has just left: from the start of its run to the first empty cell.
  std::string EnteredLine() const;
  std::string Memory() const { return std::string(v_, v_ + kSize); }
  void SetMemory(const std::string& text);

 private:
  unsigned char Get(int i) const { return i >= 0 && i < kSize ? v_[i] : 0; }
  void Set(int i, unsigned char c) {
    if (i >= 0 && i < kSize) v_[i] = static_cast<char>(c);
  }
  void Up();  // the whole screen one row up
  void Enter();
  void OpenRow(int last);

  char v_[kSize] = {};
  int cx_ = 0, cy_ = 0;
  int locate_ = 0;
};

}  // namespace mamedot::devicetest
