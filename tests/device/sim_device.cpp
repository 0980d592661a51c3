#include "sim_device.h"

#include "device/device_rules.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>

namespace mamedot::devicetest {

namespace {

constexpr std::size_t kLineBuffer = 200;

bool Digit(char c) { return c >= '0' && c <= '9'; }

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// A whole number or a sum of them, in the device's 16-bit arithmetic; false if malformed.
bool Sum(const std::string& text, int& value) {
  std::int16_t total = 0;
  std::size_t i = 0;
  const std::string t = Trim(text);
  if (t.empty()) return false;
  while (i < t.size()) {
    if (!Digit(t[i])) return false;
    std::uint16_t term = 0;
    while (i < t.size() && Digit(t[i]))
      term = static_cast<std::uint16_t>(term * 10 + (t[i++] - '0'));
    total = static_cast<std::int16_t>(total + term);
    if (i < t.size() && t[i++] != '+') return false;
    if (i == t.size() && t.back() == '+') return false;
  }
  value = total;
  return true;
}

}  // namespace

DeviceModel::DeviceModel(Options options) : options_(std::move(options)) {
  std::string program = options_.program;
  for (std::size_t at = 0; at < program.size();) {
    std::size_t end = program.find('\n', at);
    if (end == std::string::npos) end = program.size();
    StoreLine(program.substr(at, end - at));
    at = end + 1;
  }
  screen_.SetMemory(options_.screen);
  if (options_.running && !program_.empty()) {
    running_ = true;
    line_ = program_.begin();
    statement_ = 0;
    // RUN was typed a while ago: its first statements (a UART, say) have run.
    for (int i = 0; i < 8; ++i) Frame();
    output_.clear();
  }
}

std::string DeviceModel::Listing() const {
  std::string out;
  for (const auto& [number, text] : program_) out += std::to_string(number) + " " + text + "\n";
  return out;
}

std::string DeviceModel::CursorLine() const {
  const std::string memory = screen_.Memory();
  const auto row = memory.begin() + screen_.Y() * kW;
  return std::string(row, std::find(row, row + kW, '\0'));
}

std::string DeviceModel::TakeOutput() {
  std::string out;
  out.swap(output_);
  return out;
}

void DeviceModel::Arrive(std::string_view bytes) {
  if (hungUp_) return;
  for (char c : bytes) {
    // The serial interrupt raises Break before the buffer, unless the program said not to.
    if (c == 0x1B && !deafToEsc_) esc_ = true;
    if (keys_.size() < kKeyBuffer) {
      keys_.push_back(c);
      mostHeld_ = std::max(mostHeld_, keys_.size());
    } else {
      ++dropped_;
    }
  }
}

void DeviceModel::Frame() {
  if (hungUp_) return;
  if (options_.holdAfter != 0 && typed_.size() >= options_.holdAfter) return;
  if (waitFrames_ > 0) {
    --waitFrames_;
    return;
  }
  if (listing_) return ListStep();
  if (running_) {
    if (esc_) return Error("Break");
    if (!inputting_) return Step();
    if (keys_.empty()) return;
    const char c = keys_.front();
    keys_.pop_front();
    if (c == '\n') {
      inputting_ = false;
      NewScreenLine();
      ++statement_;
    } else {
      PutScreen(c);
    }
    return;
  }
  if (keys_.empty()) return;
  const char c = keys_.front();
  keys_.pop_front();
  TakeKey(c);
}

void DeviceModel::TakeKey(char c) {
  typed_ += c;
  if (options_.uartMode & 4) Send(std::string(1, c));
  if (options_.vanishAfter != 0 && typed_.size() >= options_.vanishAfter) {
    hungUp_ = true;  // the cable is pulled: the other end sees the line hang up
    return;
  }
  if (c == 0x1B) return;
  if (c == 0x11) {  // Insert: the editor switches between inserting and overwriting
    keyOverwrites_ = !keyOverwrites_;
    return;
  }
  // Every other key is drawn as the firmware draws it: editing keys edit, the codes with
  // glyphs are stored.
  screen_.Put(c, keyOverwrites_);
  if (c == '\n') Enter();
}

// After the line end has moved the cursor down past the rows the line runs on: the line is
// read back from the screen, from the start of its run of characters to the first empty
// cell, however those came onto the screen.
void DeviceModel::Enter() {
  const std::string line = screen_.EnteredLine();
  if (line.empty() || line[0] == '\'') return;
  if (line.size() > kLineBuffer) return Print("Too long\n");
  esc_ = false;
  const std::string trimmed = Trim(line);
  if (!trimmed.empty() && Digit(trimmed[0])) return StoreLine(line);
  const bool ok = DirectCommand(trimmed);
  screen_.ShowCursor();  // a command that hid the cursor leaves it on the top row
  if (ok) Print("OK\n");
}

void DeviceModel::StoreLine(const std::string& line) {
  std::size_t i = line.find_first_not_of(' ');
  std::uint16_t value = 0;
  while (i < line.size() && Digit(line[i])) {
    value = static_cast<std::uint16_t>(value * 10 + (line[i++] - '0'));
    while (i < line.size() && line[i] == ' ') ++i;
  }
  const int number = static_cast<std::int16_t>(value);
  if (number <= 0) return Error("Syntax error");
  if (i > 0 && line[i - 1] == ' ')
    while (i >= 2 && line[i - 2] == ' ') --i;
  const std::string text = line.substr(i);
  const auto old = program_.find(number);
  std::string previous;
  if (old != program_.end()) {
    previous = old->second;
    program_.erase(old);
  }
  if (text.empty()) return;
  program_[number] = text;
  if (ProgramBytes() > options_.programArea) {
    program_.erase(number);
    return Error("Out of memory");
  }
}

std::size_t DeviceModel::ProgramBytes() const {
  std::size_t total = 0;
  for (const auto& [number, text] : program_) total += 4 + text.size() + (text.size() & 1);
  return total;
}

bool DeviceModel::DirectCommand(const std::string& line) {
  const std::string upper = Upper(line);
  auto word = [&](const char* w) {
    const std::string s(w);
    return upper.compare(0, s.size(), s) == 0;
  };
  if (upper == "NEW") {
    program_.clear();
    return true;
  }
  if (word("LIST")) {
    const std::string args = Trim(line.substr(4));
    int from = 1, to = 16384;
    if (!args.empty()) {
      const std::size_t comma = args.find(',');
      if (!Sum(args.substr(0, comma), from)) return Error("Syntax error"), false;
      to = from;
      if (comma != std::string::npos && !Sum(args.substr(comma + 1), to))
        return Error("Syntax error"), false;
      if (to == 0) to = from > 16384 ? 32767 : 16384;
    }
    StartListing(from, to);
    return false;  // "OK" when the listing ends
  }
  if (upper == "RUN") {
    keys_.clear();
    if (program_.empty()) return true;
    running_ = true;
    line_ = program_.begin();
    statement_ = 0;
    return false;
  }
  if (upper == "CLS") {
    screen_.Clear();
    if ((options_.uartMode & 3) == 2) Send("\x13\x0C");
    return true;
  }
  if (word("LOCATE")) return Locate(line.substr(6));
  if (word("SAVE")) {
    int slot = 0;
    if (!Sum(line.substr(4), slot)) return Error("Syntax error"), false;
    saved_.push_back(slot);
    Print("Saved " + std::to_string(ProgramBytes()) + "byte\n");
    return true;
  }
  if (word("UART")) {
    if (!Uart(line.substr(4))) return Error("Syntax error"), false;
    return true;
  }
  std::string what;
  if (word("PRINT"))
    what = line.substr(5);
  else if (word("?"))
    what = line.substr(1);
  else
    return Error("Syntax error"), false;
  what = Trim(what);
  int value = 0;
  if (what.size() >= 2 && what.front() == '"' && what.back() == '"')
    Print(what.substr(1, what.size() - 2) + "\n");
  else if (Sum(what, value))
    Print(std::to_string(value) + "\n");
  else
    return Error("Syntax error"), false;
  return true;
}

void DeviceModel::Step() {
  if (line_ == program_.end()) {
    running_ = false;
    keys_.clear();
    return Print("OK\n");
  }
  std::vector<std::string> statements;
  std::string rest = line_->second;
  for (std::size_t at; (at = rest.find(':')) != std::string::npos; rest.erase(0, at + 1))
    statements.push_back(rest.substr(0, at));
  statements.push_back(rest);
  if (statement_ >= statements.size()) {
    ++line_;
    statement_ = 0;
    return;
  }
  const std::string s = Trim(statements[statement_]);
  const std::string upper = Upper(s);
  if (upper.rfind("GOTO", 0) == 0) {
    int target = 0;
    if (!Sum(s.substr(4), target) || !program_.count(target)) return Error("Line error");
    line_ = program_.find(target);
    statement_ = 0;
    return;
  }
  if (upper.rfind("INPUT", 0) == 0) {
    Print("?");
    inputting_ = true;
    return;
  }
  if (upper == "END") {
    line_ = program_.end();
    return;
  }
  if (upper.rfind("UART", 0) == 0) {
    if (!Uart(s.substr(4))) return Error("Syntax error");
    ++statement_;
    return;
  }
  if (upper.rfind("LOCATE", 0) == 0) {
    if (Locate(s.substr(6))) ++statement_;
    return;
  }
  std::string what = upper.rfind("PRINT", 0) == 0 ? s.substr(5) : s[0] == '?' ? s.substr(1) : "";
  what = Trim(what);
  if (what.size() >= 2 && what.front() == '"' && what.back() == '"') {
    Print(what.substr(1, what.size() - 2) + "\n");
    ++statement_;
    return;
  }
  Error("Syntax error");
}

void DeviceModel::StartListing(int from, int to) {
  listing_ = true;
  listNext_ = program_.lower_bound(from);
  listTo_ = to;
  listRows_ = 0;
}

// As many lines as fit the screen, then the device's pause of 40 frames before the next.
void DeviceModel::ListStep() {
  while (listNext_ != program_.end() && listNext_->first <= listTo_) {
    if (esc_) break;
    const std::string line = std::to_string(listNext_->first) + " " + listNext_->second;
    // The device counts the digits, the text and two more: one cell less than the line.
    const int rows = static_cast<int>(line.size() + 1) / kW + 1;
    listRows_ += rows;
    if (listRows_ >= kH - 1) {
      listRows_ = rows;
      waitFrames_ = 40;
      Print(line + "\n");
      ++listNext_;
      return;
    }
    Print(line + "\n");
    ++listNext_;
  }
  listing_ = false;
  Print("OK\n");
}

// What a command prints goes out over the serial line and onto the screen, overwriting.
void DeviceModel::Print(const std::string& text) {
  if (options_.uartMode & 3) Send(text);
  for (char c : text) screen_.Put(c, true);
}

// A key INPUT takes, drawn in the editor's mode.
void DeviceModel::PutScreen(char c) { screen_.Put(c, keyOverwrites_); }

void DeviceModel::NewScreenLine() { screen_.Put('\n', keyOverwrites_); }

// LOCATE x,y: the cursor moves, clamped as the device clamps it, and in the modes that send
// screen codes the device says where.
bool DeviceModel::Locate(const std::string& args) {
  const std::size_t comma = args.find(',');
  int x = 0, y = 0;
  if (comma == std::string::npos || !Sum(args.substr(0, comma), x))
    return Error("Syntax error"), false;
  const std::string rest = Trim(args.substr(comma + 1));
  const bool negative = !rest.empty() && rest[0] == '-';
  if (!Sum(negative ? rest.substr(1) : rest, y)) return Error("Syntax error"), false;
  if (negative) y = -y;
  screen_.Locate(x, y);
  if ((options_.uartMode & 3) == 2)
    Send(std::string{0x15, static_cast<char>(screen_.X() + 32),
                     static_cast<char>(screen_.Y() + 32)});
  return true;
}

void DeviceModel::Error(const std::string& message) {
  std::string text = message;
  if (running_) {
    text += " in " + std::to_string(line_->first) + "\n" + std::to_string(line_->first) + " " +
            line_->second;
    running_ = false;
    inputting_ = false;
  }
  keys_.clear();
  esc_ = false;
  Print(text + "\n");
}

void DeviceModel::Send(const std::string& bytes) {
  if (!hungUp_) output_ += bytes;
}

bool DeviceModel::Uart(const std::string& args) {
  const std::size_t comma = args.find(',');
  int mode = 0, receive = 1;
  if (!Sum(args.substr(0, comma), mode)) return false;
  if (comma != std::string::npos && !Sum(args.substr(comma + 1), receive)) return false;
  options_.uartMode = mode;
  deafToEsc_ = (receive & 2) != 0;
  return true;
}

SimDevice::SimDevice() : SimDevice(Options{}) {}

SimDevice::SimDevice(Options options) : frame_(options.frame), model_(std::move(options)) {
  char name[256] = {};
  termios raw{};
  cfmakeraw(&raw);
  if (openpty(&master_, &slave_, name, &raw, nullptr) != 0)
    throw std::runtime_error("openpty failed");
  slavePath_ = name;
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  // Programs a test starts must not hold the device's end: a pulled cable would not hang
  // up while they keep it open.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  thread_ = std::thread(&SimDevice::Run, this);
}

SimDevice::~SimDevice() {
  stop_ = true;
  thread_.join();
  if (master_ >= 0) close(master_);
  close(slave_);
}

void SimDevice::Run() {
  auto next = std::chrono::steady_clock::now();
  while (!stop_ && master_ >= 0) {
    {
      std::lock_guard lock(mutex_);
      Pump(next);
    }
    next += frame_;
    std::this_thread::sleep_until(next);
  }
}

// The frame due at `due`. What waits in the terminal came some time between then and now:
// a late frame takes its share of it, spread over the frames still to catch up. How late
// is measured after reading, so that a pause before the read counts as lateness.
void SimDevice::Pump(std::chrono::steady_clock::time_point due) {
  char buf[4096];
  for (ssize_t n; (n = read(master_, buf, sizeof buf)) > 0;)
    waiting_.append(buf, static_cast<std::size_t>(n));
  const auto behind = static_cast<std::size_t>(std::max(std::chrono::steady_clock::duration::zero(),
                                                        std::chrono::steady_clock::now() - due) /
                                               frame_);
  const std::size_t share = (waiting_.size() + behind) / (behind + 1);
  model_.Arrive(std::string_view(waiting_).substr(0, share));
  waiting_.erase(0, share);
  model_.Frame();
  const std::string out = model_.TakeOutput();
  if (!out.empty() && write(master_, out.data(), out.size()) < 0) {
    // A full pseudo-terminal loses output, as a disconnected adapter would.
  }
  if (model_.HungUp()) {
    close(master_);
    master_ = -1;
  }
}

}  // namespace mamedot::devicetest
