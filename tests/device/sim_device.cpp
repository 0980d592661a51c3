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
  for (std::size_t i = 0; i < options_.screen.size() && i < sizeof vram_; ++i)
    vram_[i] = options_.screen[i];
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
  const int row = cursor_ / kW * kW;
  return std::string(vram_ + row, std::find(vram_ + row, vram_ + row + kW, '\0'));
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
  const int all = kW * kH;
  switch (c) {
    case 0x1B:
    case '\r': return;
    case '\n': return Enter();
    case 0x13:  // page up: the cursor to the top left
      cursor_ = 0;
      return;
    case 0x0C:  // clear from the cursor to the end of the screen
      std::fill(vram_ + cursor_, vram_ + all, '\0');
      return;
    case 0x18: return DeleteLine();
    case '\b':
      if (cursor_ == 0) return;
      --cursor_;
      for (int i = cursor_; i < all - 1 && vram_[i]; ++i) vram_[i] = vram_[i + 1];
      return;
    default:
      // Other editing keys do what the tests do not need; the codes with glyphs are stored.
      if ((static_cast<unsigned char>(c) < 0x20 &&
           !mamedot::device::StoredAsTyped(static_cast<unsigned char>(c))) ||
          c == 0x7F)
        return;
      PutScreen(c);
  }
}

// The line end: the cursor goes down past the rows the line runs on, then the line is
// read back from the screen, from the start of its run of characters to the first empty
// cell, however those came onto the screen.
void DeviceModel::Enter() {
  NewScreenLine();
  int p = cursor_ - kW;
  if (p > 0 && !vram_[p] && vram_[p - 1]) p -= kW;  // the row above was full: start there
  while (p >= 0 && vram_[p]) --p;
  int end = p + 1;
  while (end < kW * kH && vram_[end]) ++end;
  const std::string line(vram_ + p + 1, vram_ + end);
  if (line.empty() || line[0] == '\'') return;
  if (line.size() > kLineBuffer) return Print("Too long\n");
  esc_ = false;
  const std::string trimmed = Trim(line);
  if (!trimmed.empty() && Digit(trimmed[0])) return StoreLine(line);
  if (DirectCommand(trimmed)) Print("OK\n");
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
    std::fill(std::begin(vram_), std::end(vram_), '\0');
    cursor_ = 0;
    if ((options_.uartMode & 3) == 2) Send("\x13\x0C");
    return true;
  }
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
    const int rows = static_cast<int>(line.size() + 2) / kW + 1;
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

void DeviceModel::Print(const std::string& text) {
  if (options_.uartMode & 3) Send(text);
  for (char c : text) {
    if (c == '\n')
      NewScreenLine();
    else
      PutScreen(c);
  }
}

void DeviceModel::PutScreen(char c) {
  vram_[cursor_++] = c;
  if (cursor_ == kW * kH) {
    std::copy(vram_ + kW, vram_ + kW * kH, vram_);
    std::fill(vram_ + kW * (kH - 1), vram_ + kW * kH, '\0');
    cursor_ -= kW;
  }
}

// As the device's screen takes a line end: down over the rows a long line continues on
// (a row whose last cell is taken), then to the start of the next row, scrolling at the
// bottom. What is already on that row stays, and joins what is typed there.
void DeviceModel::NewScreenLine() {
  auto scroll = [this] {
    std::copy(vram_ + kW, vram_ + kW * kH, vram_);
    std::fill(vram_ + kW * (kH - 1), vram_ + kW * kH, '\0');
  };
  int row = cursor_ / kW;
  while (vram_[(row + 1) * kW - 1]) {
    if (row == kH - 1) {
      scroll();
      break;
    }
    ++row;
  }
  if (row == kH - 1)
    scroll();
  else
    ++row;
  cursor_ = row * kW;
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

// The editor's line delete: from the end of the run the cursor is in back to the empty
// cell before it, the cursor left where the run began.
void DeviceModel::DeleteLine() {
  int end = cursor_;
  while (end < kW * kH && vram_[end]) ++end;
  int at = end - 1;
  for (; at >= 0 && vram_[at]; --at) vram_[at] = '\0';
  cursor_ = at + 1;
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
