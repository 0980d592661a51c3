// The mirror's screen rules against the device model's own reading of the firmware, and a
// few pictures that show the rules people meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "device/screen_model.h"
#include "sim_screen.h"

namespace mamedot::device {
namespace {

using devicetest::SimScreen;

std::string Memory(const ScreenModel& screen) {
  return std::string(screen.Cells().begin(), screen.Cells().end());
}

// One step: a byte printed (overwriting) or typed (the editor's mode).
struct Step {
  char byte;
  bool typed;
};

void Feed(ScreenModel& mirror, SimScreen& sim, bool& simOverwrites, const Step& step) {
  if (step.typed) {
    // The editor takes a key only once the last command has ended, which unhides the
    // cursor.
    mirror.TypeKey(step.byte);
    sim.ShowCursor();
    if (step.byte == kCodeInsert) {
      simOverwrites = !simOverwrites;
    } else if (step.byte != kCodeEsc) {
      sim.Put(step.byte, simOverwrites);
    }
  } else {
    mirror.Print(step.byte);
    sim.Put(step.byte, true);
  }
}

// Random keys and output weighted towards what fills and edits a screen, every editing
// code among them; both readings must agree cell for cell and on the cursor throughout.
TEST(ScreenModel, AgreesWithTheDeviceModelOnRandomSessions) {
  static constexpr char kControls[] = {'\n', '\b', 0x7F, 28,   29,   30,   31,   0x12, 0x17, 0x13,
                                       0x14, 0x18, 0x0C, 0x0E, 0x10, '\t', '\r', 0x11, 0x1B, 0x0F};
  for (unsigned seed = 1; seed <= 300; ++seed) {
    std::minstd_rand random(seed);
    ScreenModel mirror;
    SimScreen sim;
    bool simOverwrites = false;
    for (int i = 0; i < 3000; ++i) {
      const auto roll = random() % 100;
      Step step{static_cast<char>('A' + random() % 26), random() % 2 == 0};
      if (roll < 15) {
        step.byte = kControls[random() % sizeof kControls];
      } else if (roll < 18) {  // LOCATE or SCROLL, with arguments in and out of range
        Feed(mirror, sim, simOverwrites, {kCodeLocate, false});
        step = {static_cast<char>(random() % 3 == 0 ? random() % 34 : 32 + random() % 40), false};
        Feed(mirror, sim, simOverwrites, step);
        step.byte = static_cast<char>(28 + random() % 30);
      } else if (roll < 20) {
        step.byte = static_cast<char>(0x80 + random() % 0x80);
      }
      Feed(mirror, sim, simOverwrites, step);
      ASSERT_EQ(Memory(mirror), sim.Memory()) << "seed " << seed << " step " << i;
      ASSERT_EQ(mirror.CursorX(), sim.X()) << "seed " << seed << " step " << i;
      ASSERT_EQ(mirror.CursorY(), sim.Y()) << "seed " << seed << " step " << i;
    }
  }
}

struct Picture {
  const char* name;
  std::string printed;  // printed first
  std::string typed;    // then typed
  int row;              // the row to look at
  std::string text;     // its text, empty cells as '.'
  int x, y;             // the cursor
};

std::string Row(const ScreenModel& screen, int row) {
  std::string text;
  for (int x = 0; x < kScreenWidth; ++x) {
    const std::uint8_t c = screen.Cell(x, row);
    text += c == 0 ? '.' : static_cast<char>(c);
  }
  return text;
}

TEST(ScreenModel, DrawsAsTheDevice) {
  const std::string dots(32, '.');
  const Picture pictures[] = {
      {"printing", "HELLO", "", 0, "HELLO" + dots.substr(5), 5, 0},
      {"typed keys insert", "ABC\x13", "xy", 0, "xyABC" + dots.substr(5), 2, 0},
      {"Insert switches to overwriting", "ABC\x13", "\x11xy", 0, "xyC" + dots.substr(3), 2, 0},
      {"LOCATE", "\x15\x25\x22Z", "", 2, dots.substr(0, 5) + "Z" + dots.substr(6), 6, 2},
      {"LOCATE clamps, and the last cell scrolls", "\x15\x7F\x7FZ", "", 22,
       dots.substr(0, 31) + "Z", 0, 23},
      {"CLS codes", "ABC\n\x13\x0C", "", 0, dots, 0, 0},
      {"SCROLL down", "ABC\x15\x02", "", 1, "ABC" + dots.substr(3), 3, 0},
      {"hidden cursor draws nothing", "\x15\x20\x1FXYZ", "", 0, dots, 0, -1},
      {"Backspace joins the text", "ABCD\x1C\x1C", "\b", 0, "ACD" + dots.substr(3), 1, 0},
      {"a line end passes a long line", std::string(40, 'L') + "\x13\n", "", 2, dots, 0, 2},
      {"typing to the end of a row keeps the row below apart", "\nNEXT\x13", std::string(32, 'T'),
       1, dots, 0, 1},
      {"Ctrl+X empties the line", "AB CD\x1C", "\x18", 0, dots, 0, 0},
  };
  for (const Picture& p : pictures) {
    ScreenModel screen;
    screen.Print(p.printed);
    for (const char key : p.typed) screen.TypeKey(key);
    EXPECT_EQ(Row(screen, p.row), p.text) << p.name;
    EXPECT_EQ(screen.CursorX(), p.x) << p.name;
    EXPECT_EQ(screen.CursorY(), p.y) << p.name;
  }
}

TEST(ScreenModel, ReadsTheEnteredLineBackAsTheDevice) {
  ScreenModel screen;
  screen.Print("OLD TEXT\x13");
  for (const char key : std::string("10 ?") + "\n") screen.TypeKey(key);
  EXPECT_EQ(screen.LineBeforeCursor(), "10 ?OLD TEXT");
  ScreenModel wrapped;
  for (const char key : std::string(40, 'W') + "\n") wrapped.TypeKey(key);
  EXPECT_EQ(wrapped.LineBeforeCursor(), std::string(40, 'W'));
}

TEST(ScreenModel, ReadableScreenShowsKanaAndDisplayForm) {
  ScreenModel screen;
  screen.Print("A\xB1\x01");
  const std::string text = ReadableScreen(screen.Cells());
  EXPECT_EQ(text.substr(0, 1 + 3 + 2), "A\xEF\xBD\xB1\xC4\x81");  // A, ｱ, U+0101
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kScreenHeight);
}

}  // namespace
}  // namespace mamedot::device
