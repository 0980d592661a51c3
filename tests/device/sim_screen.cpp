/*
 * Draws a stream of bytes into a 32 by 24 grid, in which a line of text is a run of filled cells
 * that may go on over several rows and ends at the first empty cell. Put takes one byte at a time,
 * and its overwrite flag chooses between replacing a cell and pushing the rest of the run along.
 * Line ends are found by looking for empty cells, which is why an insert that fills a row opens a
 * blank one before text below it. A 0x15 sequence spans several calls, with locate_ holding what
 * is still expected.
 */
#include "sim_screen.h"

#include <algorithm>
#include <cstring>

namespace mamedot::devicetest {

void SimScreen::Clear() {
  std::memset(v_, 0, sizeof v_);
  cx_ = cy_ = 0;
}

void SimScreen::SetMemory(const std::string& text) {
  for (std::size_t i = 0; i < text.size() && i < sizeof v_; ++i) v_[i] = text[i];
}

void SimScreen::Locate(int x, int y) {
  cx_ = x < 0 ? 0 : x >= kW ? kW - 1 : x;
  cy_ = y < 0 ? -1 : y >= kH ? kH - 1 : y;
}

// The cursor stays where it is, so a caller that must keep pointing at the same text lowers its
// own row and cell indexes.
void SimScreen::Up() {
  std::memmove(v_, v_ + kW, kW * (kH - 1));
  std::memset(v_ + kW * (kH - 1), 0, kW);
}

void SimScreen::Enter() {
  if (cy_ == kH - 1)
    Up();
  else
    ++cy_;
  cx_ = 0;
}

// Makes an empty row below the one that holds cell last. Rows are copied from the bottom up so
// that none is overwritten before it has moved; the bottom row's text is lost. With last in the
// bottom row nothing changes.
void SimScreen::OpenRow(int last) {
  const int row = last / kW + 1;
  for (int y = kH - 1; y > row; --y) std::memcpy(v_ + y * kW, v_ + (y - 1) * kW, kW);
  if (row < kH) std::memset(v_ + row * kW, 0, kW);
}

std::string SimScreen::EnteredLine() const {
  int p = (cy_ - 1) * kW;
  // A line of exactly 32 characters in row 5 leaves the cursor in row 7 with row 6 empty, so the
  // search steps back to row 5.
  if (p > 0 && !Get(p) && Get(p - 1)) p -= kW;
  while (p >= 0 && Get(p)) --p;
  std::string line;
  for (int i = p + 1; Get(i); ++i) line += static_cast<char>(Get(i));
  return line;
}

void SimScreen::Put(char ch, bool overwrite) {
  const auto c = static_cast<unsigned char>(ch);
  if (locate_ == 2) {
    // Read as signed, bytes from 0x80 up are negative: here they match no branch and are
    // swallowed, and as a row argument they hide the cursor.
    const int n = static_cast<signed char>(ch);
    locate_ = 0;
    if (n >= 32) {
      Locate(n - 32, cy_);
      locate_ = 1;
      return;
    }
    // SCROLL: 0/30 up, 1/29 right, 2/31 down, 3/28 left
    if (n == 0 || n == 30) {
      Up();
    } else if (n == 2 || n == 31) {
      std::memmove(v_ + kW, v_, kW * (kH - 1));
      std::memset(v_, 0, kW);
    } else if (n == 1 || n == 29) {
      for (int y = 0; y < kH; ++y) {
        std::memmove(v_ + y * kW + 1, v_ + y * kW, kW - 1);
        v_[y * kW] = 0;
      }
    } else if (n == 3 || n == 28) {
      for (int y = 0; y < kH; ++y) {
        std::memmove(v_ + y * kW, v_ + y * kW + 1, kW - 1);
        v_[y * kW + kW - 1] = 0;
      }
    }
    return;
  }
  if (locate_ == 1) {
    Locate(cx_, static_cast<signed char>(ch) - 32);
    locate_ = 0;
    return;
  }
  if (cy_ == -1) return;
  const int at = cy_ * kW + cx_;
  if (c == '\r' || c == 0x11) return;
  if (c == 0x15) {
    locate_ = 2;
  } else if (c == '\n') {
    // A filled last column means the line goes on in the next row, so the cursor first goes down
    // to where the line ends.
    while (Get((cy_ + 1) * kW - 1)) {
      if (cy_ == kH - 1) {
        Enter();
        break;
      }
      ++cy_;
    }
    Enter();
  } else if (c == '\b' || c == 0x7F) {
    if (c == '\b') {
      if (cx_ > 0) {
        --cx_;
      } else if (cy_ > 0 && Get(cy_ * kW - 1)) {
        --cy_;
        cx_ = kW - 1;
      } else {
        return;
      }
    }
    for (int i = cy_ * kW + cx_; Get(i); ++i) Set(i, i == kSize - 1 ? 0 : Get(i + 1));
  } else if (c == 28) {
    if (cx_ > 0) {
      --cx_;
    } else if (cy_ > 0 && (Get(cy_ * kW - 1) || overwrite)) {
      --cy_;
      cx_ = kW - 1;
    }
  } else if (c == 29) {
    if (at != kSize - 1 && (Get(at) || overwrite) && ++cx_ == kW) {
      cx_ = 0;
      ++cy_;
    }
  } else if (c == 30 || c == 31) {
    if (c == 30 ? cy_ == 0 : cy_ == kH - 1) return;
    cy_ += c == 30 ? -1 : 1;
    if (!overwrite && !Get(cy_ * kW + cx_))
      while (cx_ > 0 && !Get(cy_ * kW + cx_ - 1)) --cx_;
  } else if (c == '\t') {
    Put(' ', overwrite);
    Put(' ', overwrite);
  } else if (c == 0x18) {
    // With the cursor just past the text, end equals at and the walk back still clears the whole
    // run.
    int end = at;
    while (end < kSize && Get(end)) ++end;
    int p = end - 1;
    while (p >= 0 && Get(p)) Set(p--, 0);
    cx_ = (p + 1) % kW;
    cy_ = (p + 1) / kW;
  } else if (c == 0x0C) {
    std::memset(v_ + at, 0, kSize - at);
  } else if (c == 0x12) {
    int p = at;
    while (p > 0 && Get(p - 1)) --p;
    cx_ = p % kW;
    cy_ = p / kW;
  } else if (c == 0x17) {
    int p = at;
    while (p < kSize - 1 && Get(p)) ++p;
    cx_ = p % kW;
    cy_ = p / kW;
  } else if (c == 0x13) {
    cx_ = cy_ = 0;
  } else if (c == 0x14) {
    cx_ = 0;
    cy_ = kH - 1;
  } else if (c == 0x0E) {
    Put(' ', true);
    Put(28, true);
  } else if (c == 0x0F) {
  } else if (c == 0x10) {
    int now = at, last = at;
    while (Get(last) && last != kSize - 1) ++last;
    const int n = kW - cx_;
    if (cy_ == kH - 1 || last % kW >= cx_) {
      // Opening a row would push the bottom row's text off the screen, so the rows down to the
      // cursor move up instead and the tail slides to the start of its row.
      if ((cy_ > 0 && Get(kW * (kH - 1))) || (cy_ == kH - 1 && cx_ == 0)) {
        for (int i = kW; i <= now; ++i) Set(i - kW, Get(i));
        for (int i = 0; i < n; ++i) Set(now - kW + i, 0);
        for (; last >= now; ++now) Set(now - cx_, Get(now));
        const int used = (now - cx_) % kW;
        if (used)
          for (int i = 0; i < kW - used; ++i) Set(now - cx_ + i, 0);
        cx_ = 0;
        return;
      }
      OpenRow(last);
    }
    while (last >= now) {
      --last;
      // Splitting ABCDEF at column 3 of row 0 gives n = 29 and moves DEF to cells 32 to 34, last
      // cell first. The extra pass copies cell 2 to 31, which the clearing below wipes.
      Set(last + n, Get(last));
    }
    for (int i = 0; i < n; ++i) Set(now + i, 0);
    cx_ = 0;
    if (cy_ < kH - 1) ++cy_;
  } else if (overwrite) {
    Set(at, c);
    if (++cx_ == kW) Enter();
  } else {
    int now = at, last = at;
    while (last < kSize && Get(last)) ++last;
    if (last == kSize) {
      if (cy_ > 0) {
        Up();
        --cy_;
        now -= kW;
        last -= kW;
      } else {
        // The run reaches from the top row to the last cell, so scrolling would lose the cursor's
        // row; the run's last character is dropped instead.
        --last;
      }
    }
    for (int i = last - 1; i >= now; --i) Set(i + 1, Get(i));
    Set(now, c);
    ++cx_;
    if (now == last) {
      if (cx_ == kW) {
        Enter();
        // Without an empty row here the full line and the text below it would become one run.
        if (Get(now + 1)) OpenRow(last);
      }
    } else {
      if (cx_ == kW) Enter();
      if (last % kW == kW - 1 && Get(last + 1)) OpenRow(last);
    }
  }
}

}  // namespace mamedot::devicetest
