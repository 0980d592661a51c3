// A model of the device behind a pseudo-terminal pair, for the sender's tests: the sender
// opens SlavePath() as its serial port.
//
// What it models, from the device's firmware: arriving bytes go into a 126-key buffer that
// drops what does not fit (ESC also raises the Break flag at once); the main loop takes one
// key per video frame and puts it on a 32 by 24 screen; a line end reads the whole screen
// line the cursor is on (old text there joins it) and stores or runs it. In serial mode 2
// (the default) nothing typed is echoed and a stored line prints nothing; direct commands
// print "OK"; errors print their message and clear the key buffer. Mode 6 echoes each key
// as the loop takes it. A small interpreter runs what the tests need: NEW, LIST, PRINT/?
// of a string or a sum, RUN, GOTO, INPUT, END, CLS, LOCATE, SAVE, UART. The screen is
// drawn by the firmware's rules (sim_screen.h): keys in the editor's mode (inserting until
// the Insert key), printing overwriting; in the modes that send screen codes, CLS sends
// 0x13 0x0C and LOCATE 0x15 x+32 y+32.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sim_screen.h"

namespace mamedot::devicetest {

class SimDevice {
 public:
  struct Options {
    std::chrono::microseconds frame{1000};  // the device's is 16667
    int uartMode = 2;
    std::size_t programArea = 1024;
    std::string program{};        // stored before the test starts, one numbered line per LF
    bool running = false;         // and running (RUN typed before the test)
    std::string screen{};         // old text under the cursor, on the cursor's line
    std::size_t vanishAfter = 0;  // hang up after taking this many keys; 0: never
  };

  SimDevice();
  explicit SimDevice(Options options);
  ~SimDevice();
  SimDevice(const SimDevice&) = delete;
  SimDevice& operator=(const SimDevice&) = delete;

  const std::string& SlavePath() const { return slavePath_; }
  std::string Listing() const;  // the stored program as LIST shows it, LF line ends
  std::string Typed() const;    // every key the main loop took, in order
  std::size_t Dropped() const { return dropped_; }
  std::size_t MostKeysHeld() const { return mostHeld_; }
  std::vector<int> Saved() const;  // the slots SAVE wrote
  // The screen memory, 32 by 24 bytes, and the cursor, as {x, y}.
  std::string ScreenMemory() const;
  std::pair<int, int> Cursor() const;
  // Nothing waits in the key buffer and no command or LIST runs.
  bool Idle() const;

 private:
  static constexpr int kW = 32, kH = 24;

  void Run();
  void Frame();
  void Arrive(char c);
  void TakeKey(char c);
  void Enter();
  void Exec(const std::string& line);
  bool DirectCommand(const std::string& line);
  void StoreLine(const std::string& line);
  void Step();  // one statement of the running program
  void StartListing(int from, int to);
  void ListStep();
  void Print(const std::string& text);
  void PutScreen(char c);
  void NewScreenLine();
  bool Locate(const std::string& args);
  void Error(const std::string& message);
  void Send(const std::string& bytes);
  std::size_t ProgramBytes() const;

  Options options_;
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;

  mutable std::mutex mutex_;
  std::deque<char> keys_;
  bool esc_ = false;
  std::string typed_;
  std::map<int, std::string> program_;
  std::vector<int> saved_;
  SimScreen screen_;
  bool keyOverwrites_ = false;  // the editor's mode, switched by the Insert key
  int waitFrames_ = 0;
  // A running program: the line and the statement within it.
  bool running_ = false;
  std::map<int, std::string>::iterator line_;
  std::size_t statement_ = 0;
  bool inputting_ = false;
  // A LIST in progress: the next line, the last one, the rows shown since the last pause.
  bool listing_ = false;
  std::map<int, std::string>::iterator listNext_;
  int listTo_ = 0;
  int listRows_ = 0;

  std::atomic<std::size_t> dropped_{0};
  std::atomic<std::size_t> mostHeld_{0};
  std::atomic<bool> vanished_{false};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace mamedot::devicetest
