// A model of the device, for the sender's tests: DeviceModel alone, driven frame by frame
// by a test's fake clock (sim_link.h), and SimDevice, the same model behind a
// pseudo-terminal pair at a real frame rate, whose SlavePath() the sender opens as its port.
//
// What it models, from the device's firmware: arriving bytes go into a 126-key buffer that
// drops what does not fit (ESC also raises the Break flag at once); the main loop takes one
// key per video frame and puts it on a 32 by 24 screen; a line end reads the whole screen
// line the cursor is on (old text there joins it) and stores or runs it. In serial mode 2
// (the default) nothing typed is echoed and a stored line prints nothing; direct commands
// print "OK"; errors print their message and clear the key buffer. Mode 6 echoes each key
// as the loop takes it. The editor stores the control codes that have glyphs (0x01-0x07,
// 0x0B, 0x16, 0x19, 0x1A) as typed, and LIST prints them as stored; 0x18 deletes the run of
// characters the cursor is in. A small interpreter runs what the tests need: NEW, LIST,
// PRINT/? of a string or a sum, RUN, GOTO, INPUT, END, CLS, LOCATE, SAVE, UART (in a
// program too: UART 2,3 makes it deaf to ESC, as the device's "ignore ESC" receive mode
// does). The screen is drawn by the firmware's rules (sim_screen.h): keys in the editor's
// mode (inserting until the Insert key), printing overwriting; in the modes that send
// screen codes, CLS sends 0x13 0x0C and LOCATE 0x15 x+32 y+32.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "sim_screen.h"

namespace mamedot::devicetest {

struct SimOptions {
  std::chrono::microseconds frame{1000};  // the device's is 16667; SimDevice's pace
  int uartMode = 2;
  std::size_t programArea = 1024;
  std::string program{};        // stored before the test starts, one numbered line per LF
  bool running = false;         // and running (RUN typed before the test)
  std::string screen{};         // old text under the cursor, on the cursor's line
  std::size_t vanishAfter = 0;  // hang up after taking this many keys; 0: never
  std::size_t holdAfter = 0;    // take no keys after this many, until Release(); 0: never
};

class DeviceModel {
 public:
  using Options = SimOptions;
  static constexpr std::size_t kKeyBuffer = 126;

  explicit DeviceModel(Options options);

  // Bytes arriving at the serial port: into the key buffer (ESC raises Break at once).
  void Arrive(std::string_view bytes);
  // One video frame of the main loop.
  void Frame();
  // What the device sent since the last call.
  std::string TakeOutput();
  bool HungUp() const { return hungUp_; }
  std::size_t KeysHeld() const { return keys_.size(); }
  // A device held by holdAfter takes keys again.
  void Release() { options_.holdAfter = 0; }

  std::string Listing() const;                  // the stored program as LIST shows it, LF line ends
  std::string Typed() const { return typed_; }  // every key the main loop took, in order
  // The screen row the cursor is on, up to the first empty cell.
  std::string CursorLine() const;
  std::size_t Dropped() const { return dropped_; }
  std::size_t MostKeysHeld() const { return mostHeld_; }
  std::vector<int> Saved() const { return saved_; }  // the slots SAVE wrote
  // The screen memory, 32 by 24 bytes, and the cursor, as {x, y}.
  std::string ScreenMemory() const { return screen_.Memory(); }
  std::pair<int, int> Cursor() const { return {screen_.X(), screen_.Y()}; }
  // Nothing waits in the key buffer and no command or LIST runs.
  bool Idle() const { return keys_.empty() && !running_ && !listing_ && waitFrames_ == 0; }

 private:
  static constexpr int kW = 32, kH = 24;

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
  bool Uart(const std::string& args);
  std::size_t ProgramBytes() const;

  Options options_;
  std::deque<char> keys_;
  bool esc_ = false;
  bool deafToEsc_ = false;
  std::string typed_;
  std::string output_;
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

  std::size_t dropped_ = 0;
  std::size_t mostHeld_ = 0;
  bool hungUp_ = false;
};

// The model on a thread at its frame, behind a pseudo-terminal pair. A thread that falls
// behind (a busy machine) catches up frame by frame, and takes what waits in the terminal
// spread over the frames it catches up: those bytes came while it was late, and would have
// found the real device taking keys in time, so the model's lateness never fills its buffer.
class SimDevice {
 public:
  using Options = SimOptions;

  SimDevice();
  explicit SimDevice(Options options);
  ~SimDevice();
  SimDevice(const SimDevice&) = delete;
  SimDevice& operator=(const SimDevice&) = delete;

  const std::string& SlavePath() const { return slavePath_; }
  // The model's, read between its frames.
  std::string Listing() const { return Locked(&DeviceModel::Listing); }
  std::string Typed() const { return Locked(&DeviceModel::Typed); }
  std::string CursorLine() const { return Locked(&DeviceModel::CursorLine); }
  std::size_t Dropped() const { return Locked(&DeviceModel::Dropped); }
  std::size_t MostKeysHeld() const { return Locked(&DeviceModel::MostKeysHeld); }
  std::size_t KeysHeld() const { return Locked(&DeviceModel::KeysHeld); }
  std::vector<int> Saved() const { return Locked(&DeviceModel::Saved); }
  std::string ScreenMemory() const { return Locked(&DeviceModel::ScreenMemory); }
  std::pair<int, int> Cursor() const { return Locked(&DeviceModel::Cursor); }
  bool Idle() const { return Locked(&DeviceModel::Idle); }
  void Release() {
    std::lock_guard lock(mutex_);
    model_.Release();
  }

 private:
  template <class T>
  T Locked(T (DeviceModel::*get)() const) const {
    std::lock_guard lock(mutex_);
    return (model_.*get)();
  }
  void Run();
  void Pump(std::chrono::steady_clock::time_point due);

  std::chrono::microseconds frame_;
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
  mutable std::mutex mutex_;
  DeviceModel model_;
  std::string waiting_;  // read from the terminal, not yet arrived at the model
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace mamedot::devicetest
