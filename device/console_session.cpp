#include "console_session.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/left_out.h"
#include "device_check.h"

namespace mamedot::device {

namespace {

std::string UpperTrimmed(std::string_view line) {
  const std::size_t a = line.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  std::string out(line.substr(a));
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Lines that start a program, which may then read the keys itself.
bool StartsProgram(std::string_view upper) {
  for (const std::string_view word : {"RUN", "LRUN", "GOTO", "GSB", "GOSUB", "CONT"})
    if (StartsWith(upper, word)) return true;
  return false;
}

// "UART 6" (also "UART 6,1"): the serial mode the device sends in from now on, or -1.
int UartModeOf(std::string_view upper) {
  if (!StartsWith(upper, "UART")) return -1;
  std::size_t i = 4;
  while (i < upper.size() && upper[i] == ' ') ++i;
  if (i == upper.size() || upper[i] < '0' || upper[i] > '9') return -1;
  int mode = 0;
  while (i < upper.size() && upper[i] >= '0' && upper[i] <= '9' && mode < 1000)
    mode = mode * 10 + (upper[i++] - '0');
  return mode;
}

}  // namespace

ConsoleSession::ConsoleSession(ConsoleOptions options)
    : options_(options), uartMode_(options.uartMode), pacer_(static_cast<int>(options.frameUs), 0) {
  if ((options.uartMode & 4) != 0) EchoSeen(0);
}

void ConsoleSession::Type(std::string_view keys, std::int64_t nowUs) {
  (void)nowUs;
  for (const char key : keys) {
    if (key == kCodeEsc) {
      escDue_ = true;
      queue_.clear();
    } else {
      queue_.push_back(key);
    }
  }
}

std::string ConsoleSession::Due(std::int64_t nowUs) {
  Advance(nowUs);
  std::string out;
  if (escDue_) {
    escDue_ = false;
    out += kCodeEsc;
    pacer_.Wrote(1, nowUs);
    // The device echoes ESC only where its editor takes it, and draws nothing for it.
    if (echo_ && phase_ == Phase::Prompt) expectEcho_.push_back(kCodeEsc);
  }
  if (!queue_.empty() && phase_ != Phase::AfterLine) {
    // As many as the device's buffer takes, up to the next line end: the keys after it
    // wait for the device's answer to the line.
    const auto lineEnd = std::find(queue_.begin(), queue_.end(), '\n');
    const auto line =
        static_cast<std::size_t>(lineEnd - queue_.begin()) + (lineEnd != queue_.end());
    const std::size_t n = pacer_.Writable(line, nowUs);
    bool sentLineEnd = false;
    for (std::size_t i = 0; i < n; ++i) {
      const char key = queue_.front();
      queue_.pop_front();
      out += key;
      SendKey(key, nowUs);
      sentLineEnd = key == '\n';
    }
    pacer_.Wrote(n, nowUs);
    // The line is the device's once it has taken the line end, the keys before it first.
    if (sentLineEnd) phaseStartUs_ = nowUs + pacer_.DrainUs(nowUs);
  }
  lastNowUs_ = nowUs;
  return out;
}

std::int64_t ConsoleSession::NextDueUs() const {
  if (escDue_) return 0;
  if (queue_.empty() && phase_ != Phase::AfterLine) return -1;
  const std::int64_t nextKeyUs = pacer_.NextKeyUs(lastNowUs_);
  if (phase_ != Phase::AfterLine) return nextKeyUs;
  // A line runs: the next moment its end may be decided.
  std::int64_t at = -1;
  if (lineEchoPending_)
    at = phaseStartUs_ + options_.answerWaitUs;
  else if (!answerExpected_)
    at = std::max(phaseStartUs_, lastRxUs_) + options_.settleUs;
  else if (answered_)
    at = lastRxUs_ + options_.frameUs;
  else if (runsProgram_)
    at = phaseStartUs_ + options_.answerWaitUs;
  return at < 0 ? -1 : std::max(at, nextKeyUs);
}

void ConsoleSession::SendKey(char key, std::int64_t nowUs) {
  if (phase_ == Phase::Running) return;  // the program reads it; nothing is drawn
  if (echo_) {
    expectEcho_.push_back(key);
    if (key == '\n') {
      phase_ = Phase::AfterLine;
      phaseStartUs_ = nowUs;
      lineEchoPending_ = true;
    }
    return;
  }
  unechoed_.push_back(key);
  DrawKey(key, nowUs);
}

void ConsoleSession::DrawKey(char key, std::int64_t nowUs) {
  screen_.TypeKey(key);
  Changed();
  if (key == '\n') LineEntered(screen_.LineBeforeCursor(), nowUs);
}

void ConsoleSession::LineEntered(const std::string& line, std::int64_t nowUs) {
  phase_ = Phase::AfterLine;
  phaseStartUs_ = nowUs;
  lineEchoPending_ = false;
  printedSinceLine_ = false;
  answered_ = false;
  errorWithLine_ = false;
  answer_ = OutputLines{};
  const std::string upper = UpperTrimmed(line);
  runsProgram_ = StartsProgram(upper);
  nextUartMode_ = UartModeOf(upper);
  // What the device answers: nothing for an empty line, a comment or a stored line;
  // "Too long" for a line over its buffer; "OK" or an error for a direct command, in the
  // mode the command leaves (none where that sends nothing).
  if (line.size() > kLineBufferBytes)
    answerExpected_ = true;
  else if (line.empty() || line[0] == '\'' || (upper[0] >= '0' && upper[0] <= '9'))
    answerExpected_ = false;
  else
    answerExpected_ = nextUartMode_ < 0 || (nextUartMode_ & 3) != 0;
}

void ConsoleSession::Received(std::string_view bytes, std::int64_t nowUs) {
  for (const char byte : bytes) {
    lastRxUs_ = nowUs;
    if (!unechoed_.empty() && FoundEcho(byte)) continue;
    if (!expectEcho_.empty() && byte == expectEcho_.front() && phase_ != Phase::Running) {
      expectEcho_.pop_front();
      EchoSeen(1);
      DrawKey(byte, nowUs);
      continue;
    }
    OutputByte(byte);
  }
  Advance(nowUs);
}

// A key drawn when it was sent comes back: the device echoes, and the key is not drawn
// again. While a line is typed nothing else comes, so one key back tells; otherwise the device's
// answer could begin like what was typed, so the echo counts only once a whole line, its
// end included, has come back as it was typed. However late the echo comes, the keys it
// confirms stay in the order they were drawn in, which is the device's.
bool ConsoleSession::FoundEcho(char byte) {
  // Only the line being typed counts key by key: what the device prints at its prompt
  // (a reset's banner) could begin like an older line.
  const bool typingLine = phase_ == Phase::Prompt &&
                          std::find(unechoed_.begin(), unechoed_.end(), '\n') == unechoed_.end();
  if (echo_ || (held_.empty() && typingLine)) {
    if (byte != unechoed_.front()) return false;
    unechoed_.pop_front();
    EchoSeen(1);
    return true;
  }
  // The device echoes a line before it runs it: once the line has printed anything, even
  // its own text again (an error lists the line it stopped in), that is no echo.
  if (!printedSinceLine_ && held_.size() < unechoed_.size() && byte == unechoed_[held_.size()]) {
    held_ += byte;
    if (byte == '\n') {
      unechoed_.erase(unechoed_.begin(),
                      unechoed_.begin() + static_cast<std::ptrdiff_t>(held_.size()));
      EchoSeen(held_.size());
      held_.clear();
    }
    return true;
  }
  FlushHeld();
  return false;
}

// From the first echo on, the echo paces the keys: it counts exactly what the device took.
void ConsoleSession::EchoSeen(std::size_t keys) {
  echoes_ += keys;
  if (!echo_) {
    echo_ = true;
    pacer_.PaceByEcho();
    pacer_.Echoed(echoes_);
  } else {
    pacer_.Echoed(keys);
  }
}

void ConsoleSession::FlushHeld() {
  const std::string held = std::move(held_);
  held_.clear();
  for (const char byte : held) OutputByte(byte);
}

void ConsoleSession::OutputByte(char byte) {
  screen_.Print(byte);
  printedSinceLine_ = true;
  Changed();
  if (phase_ == Phase::Prompt) return;
  answer_.Feed(std::string_view(&byte, 1));
  while (const auto line = answer_.Take()) {
    if (errorWithLine_) {
      errorWithLine_ = false;
      answered_ = true;
    } else if (*line == "OK") {
      answered_ = true;
    } else if (IsErrorMessage(*line)) {
      errorWithLine_ = line->find(" in ") != std::string::npos;
      answered_ = !errorWithLine_;
    }
  }
}

void ConsoleSession::Advance(std::int64_t nowUs) {
  if (phase_ == Phase::Prompt) return;
  bool done = false;
  if (phase_ == Phase::Running) {
    done = answered_ && nowUs - lastRxUs_ >= options_.frameUs;
  } else if (lineEchoPending_) {
    // The line end never came back: the device no longer echoes.
    if (nowUs - phaseStartUs_ >= options_.answerWaitUs) {
      StopEcho();
      done = true;
    }
  } else if (!answerExpected_) {
    done = nowUs - std::max(phaseStartUs_, lastRxUs_) >= options_.settleUs;
  } else if (answered_) {
    done = nowUs - lastRxUs_ >= options_.frameUs;
  } else if (runsProgram_ && nowUs - phaseStartUs_ >= options_.answerWaitUs) {
    phase_ = Phase::Running;
    return;
  }
  if (!done) return;
  phase_ = Phase::Prompt;
  // Nothing was sent past the line end, and the device has answered: its buffer is empty.
  pacer_.Emptied(nowUs);
  if (nextUartMode_ >= 0) {
    uartMode_ = nextUartMode_;
    if ((uartMode_ & 4) == 0) StopEcho();
    nextUartMode_ = -1;
  }
  if (!echo_) {
    expectEcho_.clear();
    // Without an echo so far, only the last lines typed may still come back.
    while (held_.empty() && std::count(unechoed_.begin(), unechoed_.end(), '\n') > 2)
      unechoed_.erase(unechoed_.begin(), std::find(unechoed_.begin(), unechoed_.end(), '\n') + 1);
  }
}

void ConsoleSession::StopEcho() {
  if (!echo_) return;
  echo_ = false;
  expectEcho_.clear();
  pacer_ = KeyPacer(static_cast<int>(options_.frameUs), 0);
}

FoldedKeys KeysOfText(std::string_view utf8) {
  FoldedKeys folded;
  const mamedot::AsciiText bytes = DeviceBytesOf(mamedot::Utf8Text(std::string(utf8)));
  folded.keys.assign(bytes.bytes().data(), bytes.size());
  const MDOTModule::LeftOut lost = MDOTModule::FindLeftOut(utf8, 4);
  folded.leftOut = lost.count;
  folded.firstLeftOut.assign(lost.first.begin(), lost.first.end());
  return folded;
}

std::string_view FunctionKeyText(int number) {
  // F2 and the others that type a command first empty the line the cursor is on (0x18).
  static constexpr std::array<std::string_view, 12> kTexts = {
      "\x13\x0C",
      "\x18LOAD",
      "\x18SAVE",
      "\x18LIST\n",
      "\x18RUN\n",
      "\x18?FREE()\n",
      "\x18OUT0\n",
      "\x18VIDEO1\n",
      "\x18"
      "FILES",
      "\x18SWITCH\n",
      "\x0C",
      "\x18",
  };
  if (number < 1 || number > 12) return {};
  return kTexts[static_cast<std::size_t>(number - 1)];
}

}  // namespace mamedot::device
