// The PC as the device's screen and keyboard: keeps a mirror of the device's screen from
// what it sends and what is typed into it, and paces the typing as the device takes keys.
//
// In its default serial mode the device sends everything it prints together with the
// screen codes of CLS, LOCATE and SCROLL, but none of the keys it is given: those it draws
// itself, one a frame, with its line editor. So the mirror draws each key as it is sent,
// and the order must stay the device's own: after a line end the device runs the line
// and prints its answer before it takes the next key, so the next keys wait until that
// answer is in (a direct command ends with "OK" or an error, a stored line says nothing
// and is done once the line has stayed quiet a little). Where the device echoes (serial
// modes with +4, found when a key comes back at the prompt) the echo is drawn instead,
// as the device draws it. In a serial mode without screen codes (UART 1) the mirror
// shows the printed stream and cannot be exact; the typed UART commands tell the mode.
//
// Standard C++ with the time passed in (microseconds on any steady clock): the command
// line's console and the app's window drive it with their own port and clock.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "device_rules.h"
#include "key_pacer.h"
#include "screen_model.h"

namespace mamedot::device {

struct ConsoleOptions {
  std::int64_t frameUs = 16667;  // the device takes one key a frame
  // Quiet after a line end that expects no answer (a stored line) before the next key.
  std::int64_t settleUs = 3 * 16667;
  // A direct command that has not answered by then is running a program: keys go to it
  // undrawn until it ends with "OK" or an error.
  std::int64_t answerWaitUs = 2'000'000;
  int uartMode = 2;  // the device's serial mode at the start
};

class ConsoleSession {
 public:
  explicit ConsoleSession(ConsoleOptions options = {});

  // Keys to type, as device codes (typed keys and pastes alike): they go as the sender
  // paces them, as many at once as the device's key buffer takes.
  // ESC goes at once, since the device stops on it whatever it is doing, and drops
  // whatever still waits to be typed.
  void Type(std::string_view keys, std::int64_t nowUs);
  // What the device sent.
  void Received(std::string_view bytes, std::int64_t nowUs);
  // The bytes to write to the device now.
  std::string Due(std::int64_t nowUs);
  // When Due may next have something; -1 when nothing waits to be typed.
  std::int64_t NextDueUs() const;

  const ScreenModel& Screen() const { return screen_; }
  // Changes whenever the screen does, for drawing at most once a frame.
  std::uint64_t ScreenVersion() const { return version_; }
  bool Echo() const { return echo_; }
  int UartMode() const { return uartMode_; }
  // The device sends the screen codes, so the mirror is its screen cell for cell.
  bool Exact() const { return (uartMode_ & 3) == 2; }
  // A program runs: typed keys go to it and are not drawn.
  bool Running() const { return phase_ == Phase::Running; }
  std::size_t KeysWaiting() const { return queue_.size(); }

 private:
  enum class Phase { Prompt, AfterLine, Running };

  void SendKey(char key, std::int64_t nowUs);
  void DrawKey(char key, std::int64_t nowUs);
  void LineEntered(const std::string& line, std::int64_t nowUs);
  bool FoundEcho(char byte);
  void FlushHeld();
  void EchoSeen(std::size_t keys);
  void StopEcho();
  void OutputByte(char byte);
  void Advance(std::int64_t nowUs);
  void Changed() { ++version_; }

  ConsoleOptions options_;
  ScreenModel screen_;
  std::uint64_t version_ = 0;
  int uartMode_ = 2;
  int nextUartMode_ = -1;  // a typed UART command, in force once it has answered
  bool echo_ = false;

  std::deque<char> queue_;         // keys still to type
  std::deque<char> unechoed_;      // drawn when sent, not yet seen coming back
  std::deque<char> expectEcho_;    // sent, to be drawn as they come back
  bool printedSinceLine_ = false;  // output drawn since the last line was entered
  std::string held_;               // what came back after a line end, like the line so far
  bool escDue_ = false;
  KeyPacer pacer_;  // the sender's: as many keys as the device's buffer takes
  std::size_t echoes_ = 0;
  std::int64_t lastNowUs_ = 0;

  Phase phase_ = Phase::Prompt;
  bool lineEchoPending_ = false;  // echo mode: the line end sent, its echo not yet in
  bool answerExpected_ = false;
  bool runsProgram_ = false;
  bool answered_ = false;
  bool errorWithLine_ = false;  // "... in N": the line itself follows
  std::int64_t phaseStartUs_ = 0;
  std::int64_t lastRxUs_ = 0;
  OutputLines answer_;
};

// Keys for a text typed or pasted as UTF-8: folded to device codes exactly as `encode`
// folds (full-width letters, hiragana and katakana to the half-width ones), line ends as
// LF; what the device cannot show is left out and counted.
struct FoldedKeys {
  std::string keys;
  std::uint64_t leftOut = 0;
  std::u32string firstLeftOut;  // the first few left out
};
FoldedKeys KeysOfText(std::string_view utf8);

// The texts the device's keyboard sends for its function keys F1 to F12.
std::string_view FunctionKeyText(int number);

}  // namespace mamedot::device
