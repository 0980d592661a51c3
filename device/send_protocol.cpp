#include "send_protocol.h"

#include <algorithm>
#include <limits>
#include <map>

#include "device_check.h"

namespace mamedot::device {

namespace {

// A question only a device at its prompt answers: 12345+54321 in its 16-bit arithmetic is
// 1130. Each question asked in a send is another (54322 gives 1131, ...), so that the answer
// to one that was asked again (after a late Break, after an error) is never taken for the
// answer to the one that counts.
std::string Question(int asked) { return "?12345+" + std::to_string(54321 + asked) + "\n"; }
std::string Answer(int asked) { return std::to_string(1130 + asked); }
// Clearing the screen with editing keys (page up, clear to the end) rather than CLS, so
// that nothing old on the cursor's line joins a command.
constexpr std::string_view kClearScreen = "\x13\x0C";
// The editor's "delete the line" key: takes away the run of characters the cursor is in,
// however many screen rows it spans, and nothing that has been entered.
constexpr std::string_view kDeleteLine = "\x18";
constexpr char kEsc = 0x1B;
constexpr int kBreakFrames = 12;  // for the Break message and the cleared buffer
constexpr int kQuietFrames = 6;   // of silence after it
constexpr std::int64_t kBreakLongestUs = 2'000'000;
// LIST shows as many lines as fill the 32 by 24 screen, then pauses 40 frames.
constexpr double kListRowsPerPause = 22, kListPauseFrames = 40, kScreenColumns = 32;
// The largest listing a receive allows for, which bounds how long it may take.
constexpr double kLargestListingBytes = 64 * 1024;
constexpr std::int64_t kFar = std::numeric_limits<std::int64_t>::max() / 4;

// The text line a sent program's LIST shows wrongly: the first line sent whose effect (a
// line stored, or a number alone deleting one) is not what LIST shows, leaving out lines
// a later one of the same number replaced. 0 when every line is there as sent.
int FirstLineNotHeld(const std::vector<std::string>& lines,
                     const std::vector<ListedLine>& listing) {
  std::map<int, const ListedLine*> held;
  for (const ListedLine& l : listing) held[l.number] = &l;
  std::map<int, std::size_t> last;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const LineNumber n = ReadLineNumber(lines[i]);
    if (n.numbered && n.number > 0) last[n.number] = i;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const LineNumber n = ReadLineNumber(lines[i]);
    // A number the device refuses, or a line it runs as a command: the likeliest to answer.
    if (!n.numbered || n.number <= 0) return static_cast<int>(i + 1);
    if (last[n.number] != i) continue;
    const auto h = held.find(n.number);
    const bool there = h != held.end() && h->second->text == n.stored;
    const bool gone = h == held.end();
    if (n.stored.empty() ? !gone : !there) return static_cast<int>(i + 1);
  }
  return 0;
}

}  // namespace

SendProtocol::SendProtocol(Transport& link, const SendOptions& options)
    : link_(link), options_(options), pacer_(options.frameUs, options.paceMs) {}

void SendProtocol::StartSend(std::string_view byteForm, std::int64_t nowUs) {
  receiving_ = false;
  for (std::string_view line : DeviceLines(byteForm)) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.emplace_back(line);
    text_ += std::string(line) + '\n';
  }
  Begin(nowUs);
}

void SendProtocol::StartReceive(std::int64_t nowUs) {
  receiving_ = true;
  Begin(nowUs);
}

void SendProtocol::Begin(std::int64_t nowUs) {
  nowUs_ = nowUs;
  if (!IsSupportedBaud(options_.baud)) {
    Outcome o = Make(Reason::UnsupportedBaud);
    o.value = options_.baud;
    return Finish(o);
  }
  if (options_.paceMs != 0 && options_.paceMs < kShortestPaceMs) {
    Outcome o = Make(Reason::PaceTooFast);
    o.value = options_.paceMs;
    return Finish(o);
  }
  if (options_.echo == EchoMode::On) {
    echoSeen_ = true;
    pacer_.PaceByEcho();
  }
  overallLimitUs_ = OverallLimitUs();
  overallUs_ = nowUs + overallLimitUs_;
  Enter(options_.reset ? Phase::Break : Phase::Ask);
  Write();
}

// The longest a whole send can take at the device's rate, twice over, with every answer's
// time and the pauses of LIST: past it something is wrong that no single wait noticed.
std::int64_t SendProtocol::OverallLimitUs() const {
  const double frameUs = options_.frameUs;
  const double keyUs =
      options_.paceMs > 0 ? options_.paceMs * 1000.0 : frameUs * (1 + KeyPacer::kClockMargin);
  const double textBytes = receiving_ ? 0 : static_cast<double>(text_.size());
  const double listBytes = receiving_ ? kLargestListingBytes : textBytes;
  const double keys = textBytes + 80;  // the start, the questions, LIST
  const double rows = listBytes / kScreenColumns + static_cast<double>(lines_.size()) + 4;
  const double listUs = (rows / kListRowsPerPause + 2) * kListPauseFrames * frameUs;
  const double wireUs = (textBytes + listBytes) * 2 * 10e6 / options_.baud;
  const double answersUs = 6.0 * options_.answerTimeoutMs * 1000;
  return static_cast<std::int64_t>(2 * (keys * keyUs + listUs + wireUs) + answersUs) +
         kBreakLongestUs;
}

std::int64_t SendProtocol::WakeUs() const {
  if (!Running()) return kFar;
  std::int64_t wake = overallUs_;
  if (deadlineUs_ >= 0) wake = std::min(wake, deadlineUs_);
  if (phase_ == Phase::Break) {
    const std::int64_t frameUs = options_.frameUs;
    wake = std::min(
        {wake,
         std::max(phaseStartUs_ + kBreakFrames * frameUs, lastOutputUs_ + kQuietFrames * frameUs),
         phaseStartUs_ + kBreakLongestUs});
  } else if (written_ < keys_.size()) {
    wake = std::min(wake, pacer_.NextKeyUs(nowUs_));
  }
  return std::max(wake, nowUs_);
}

std::string SendProtocol::TakeHeard() {
  std::string out;
  out.swap(heard_);
  return out;
}

std::string SendProtocol::Program() const {
  std::string out;
  for (const ListedLine& l : listing_) out += l.Shown() + '\n';
  return out;
}

void SendProtocol::Advance(std::int64_t nowUs) {
  if (!Running()) return;
  nowUs_ = std::max(nowUs_, nowUs);
  char buf[4096];
  while (Running() && link_.BytesAvailable() > 0) {
    const std::size_t n = link_.Read(buf, sizeof buf);
    if (n == 0) break;
    Take(buf, n);
  }
  if (Running() && !link_.Failure().empty()) {
    Outcome o = Make(Reason::PortFailed);
    o.detail = link_.Failure();
    return Finish(o);
  }
  if (!Running()) return;
  if (nowUs_ >= overallUs_) {
    Outcome o = Make(Reason::TookTooLong);
    o.value = static_cast<long>(overallLimitUs_ / 1000);
    WriteDirect(kDeleteLine);
    return Finish(o);
  }
  if (phase_ == Phase::Break) {
    const std::int64_t frameUs = options_.frameUs;
    const bool paused = nowUs_ - phaseStartUs_ >= kBreakFrames * frameUs &&
                        nowUs_ - lastOutputUs_ >= kQuietFrames * frameUs;
    if (paused || nowUs_ - phaseStartUs_ >= kBreakLongestUs) Apply(Transition(Event::Settled, {}));
  }
  if (Running() && deadlineUs_ >= 0 && nowUs_ >= deadlineUs_)
    Apply(Transition(Event::Deadline, {}));
  if (!Running()) return;
  if (!PacedByEcho() && phase_ == Phase::Lines) {
    const std::size_t taken = pacer_.Taken(nowUs_);
    LinesTaken(taken > linesFrom_ ? LinesWithin(taken - linesFrom_) : 0);
  }
  Write();
}

void SendProtocol::Stop(std::int64_t nowUs) {
  if (!Running()) return;
  nowUs_ = std::max(nowUs_, nowUs);
  // What the device has in its buffer it still types; the key after it takes away the
  // half-typed line. A LIST is cut short by ESC instead; SAVE writes flash, and is let be.
  if (phase_ == Phase::List)
    WriteDirect(std::string_view(&kEsc, 1));
  else if (phase_ != Phase::Break && phase_ != Phase::Save)
    WriteDirect(kDeleteLine);
  Finish(Make(Reason::Stopped));
}

// Every transition of a send and a receive. Entering a phase types its keys (Enter); what
// is not here stays where it is.
SendProtocol::Next SendProtocol::Transition(Event event, const std::string& line) {
  const bool isError = event == Event::Line && IsErrorMessage(line);
  switch (phase_) {
    case Phase::Idle: return Stay{};
    case Phase::Break:
      // A running program's last words, and the Break message, are passed over.
      if (event == Event::Settled) return Phase::Ask;
      return Stay{};
    case Phase::Ask:
      if (event == Event::Deadline) {
        // A line that carries nothing back (a cable wired one way, UART 0): with nothing to
        // verify there is nothing to wait for, so the lines go unconfirmed and say so.
        if (!heardAny_ && !options_.verify && !receiving_) return Phase::Lines;
        return NoAnswer(Reason::NoAnswerAtPrompt);
      }
      if (event != Event::Line) return Stay{};
      if (line == answer_) {
        answered_ = true;
        return Stay{};
      }
      // A slow program's answer to our ESC, later than the pause: the Break emptied the key
      // buffer, question and all, so ask again.
      if (line.rfind("Break", 0) == 0) return Phase::Ask;
      if (answered_ && line == "OK") return AfterAnswer();
      if (isError) {
        Outcome o = Make(Reason::NotAtPrompt);
        o.deviceSaid = line;
        return o;
      }
      return Stay{};
    case Phase::Lines:
      if (event == Event::AllWritten) return options_.verify ? Phase::List : Phase::Confirm;
      if (event == Event::Deadline) {
        Outcome o = Make(Reason::EchoStopped);
        o.line = linesSent_ + 1;
        o.timeoutMs = options_.answerTimeoutMs;
        return o;
      }
      if (isError) {
        if (PacedByEcho() || echoSeen_) return RefusedWithEcho(line);
        refusal_ = line;
        return Phase::Resync;
      }
      return Stay{};
    case Phase::Confirm:
      if (event == Event::Deadline) {
        if (!heardAny_ && !options_.verify && !receiving_) {
          LinesTaken(LineCount());
          return Make(Reason::SentUnconfirmed);
        }
        return NoAnswer(Reason::NoAnswerAfterLines);
      }
      if (event != Event::Line) return Stay{};
      if (line == answer_) {
        answered_ = true;
        return Stay{};
      }
      if (answered_ && line == "OK") return AfterAnswer();
      if (isError) {
        if (echoSeen_) return RefusedWithEcho(line);
        refusal_ = line;
        return Phase::Resync;
      }
      return Stay{};
    case Phase::Resync:
      if (event == Event::Deadline) return Refused(0, refusal_);
      if (event != Event::Line) return Stay{};
      if (line == answer_) {
        answered_ = true;
        return Stay{};
      }
      if (answered_ && line == "OK") {
        placing_ = true;
        return Phase::List;
      }
      // A line that came after the error met one of its own, and the question was emptied
      // from the buffer with it: ask again.
      if (isError) return Phase::Resync;
      return Stay{};
    case Phase::List:
      if (event == Event::Deadline) return NoAnswer(Reason::ListUnfinished);
      if (event != Event::Line) return Stay{};
      if (const auto listed = ReadListedLine(line)) {
        listing_.push_back(*listed);
        ArmDeadline();  // a long listing keeps coming; each line gives it more time
        return Stay{};
      }
      if (line == "OK") {
        if (!listRest_) return AfterListing();
        listRest_ = false;
        Type("LIST " + std::to_string(kPlainListLast + 1) + ",0\n");
        return Stay{};
      }
      if (isError) {
        // Before its first line, an error answers what was typed before LIST.
        if (listing_.empty() && !receiving_ && !placing_) {
          if (echoSeen_) return RefusedWithEcho(line);
          refusal_ = line;
          return Phase::Resync;
        }
        Outcome o = Make(Reason::AnsweredList);
        o.deviceSaid = line;
        return o;
      }
      return Stay{};
    case Phase::Save:
      if (event == Event::Deadline) {
        Outcome o = Make(Reason::NoAnswerToSave);
        o.slot = options_.saveSlot;
        o.timeoutMs = options_.answerTimeoutMs;
        return o;
      }
      if (event != Event::Line) return Stay{};
      if (line == "OK") {
        Outcome o = Make(Reason::SentAndSaved);
        o.slot = options_.saveSlot;
        o.deviceSaid = saveAnswer_;
        return o;
      }
      if (isError) {
        Outcome o = Make(Reason::SaveRefused);
        o.slot = options_.saveSlot;
        o.deviceSaid = line;
        return o;
      }
      if (!line.empty() && line.rfind("SAVE", 0) != 0) saveAnswer_ = line;
      return Stay{};
  }
  return Stay{};
}

SendProtocol::Next SendProtocol::AfterAnswer() {
  if (phase_ == Phase::Ask) {
    // The question's own echo tells whether the device echoes keys. Where it does, its echo
    // is read as echo from here on, whether or not it paces.
    if (!echoSeen_ &&
        phaseOutput_.find(question_.substr(0, question_.size() - 1)) != std::string::npos) {
      echoSeen_ = true;
    }
    if (echoSeen_) {
      echoWatched_ = true;
      echoed_ = typed_.size();
      if (options_.echo != EchoMode::Off) pacer_.PaceByEcho();
    }
    return receiving_ ? Phase::List : Phase::Lines;
  }
  LinesTaken(LineCount());
  return Make(Reason::SentUnverified);
}

// The echo names the refused line: the device answers a line after echoing its line end.
// Once the echo has gone past the text, the error answered what came after it.
SendProtocol::Next SendProtocol::RefusedWithEcho(const std::string& said) {
  if (echoed_ > linesFrom_ + text_.size()) {
    Outcome o = Make(Reason::AnsweredAfterLines);
    o.deviceSaid = said;
    return o;
  }
  return Refused(std::clamp(LinesEchoed(), 1, std::max(1, LineCount())), said);
}

Outcome SendProtocol::Refused(int line, const std::string& said) const {
  Outcome o = Make(Reason::LineRefused);
  o.line = line;
  o.deviceSaid = said;
  if (line > 0) o.sent = lines_[static_cast<std::size_t>(line - 1)];
  return o;
}

SendProtocol::Next SendProtocol::NoAnswer(Reason reason) const {
  // Output all through the wait, and no answer in it: the device is not at its prompt but
  // running, and ESC did not stop it.
  const std::int64_t waitUs = nowUs_ - deadlineArmedUs_;
  if (phase_ == Phase::Ask && lastOutputUs_ > deadlineArmedUs_ + waitUs / 2)
    return Make(Reason::KeepsPrinting);
  Outcome o = Make(reason);
  o.timeoutMs = options_.answerTimeoutMs;
  o.slot = options_.saveSlot;
  return o;
}

SendProtocol::Next SendProtocol::AfterListing() {
  if (receiving_) {
    Outcome o = Make(Reason::Received);
    o.lineCount = static_cast<int>(listing_.size());
    return o;
  }
  if (placing_) return Refused(FirstLineNotHeld(lines_, listing_), refusal_);
  const std::vector<ListedLine> expected = ExpectedListing(text_);
  std::optional<ListedLine> sent, shown;
  if (options_.reset) {
    for (std::size_t i = 0; i < std::max(expected.size(), listing_.size()); ++i) {
      const bool haveE = i < expected.size(), haveL = i < listing_.size();
      if (haveE && haveL && expected[i] == listing_[i]) continue;
      if (haveE) sent = expected[i];
      if (haveL) shown = listing_[i];
      break;
    }
  } else {
    // The device may hold lines of its own; each line sent must be there as sent.
    for (const ListedLine& e : expected) {
      const auto l = std::find_if(listing_.begin(), listing_.end(),
                                  [&](const ListedLine& x) { return x.number == e.number; });
      if (l != listing_.end() && *l == e) continue;
      sent = e;
      if (l != listing_.end()) shown = *l;
      break;
    }
  }
  if (sent || shown) {
    Outcome o = Make(!shown                          ? Reason::ListMissing
                     : !sent                         ? Reason::ListUnsent
                     : sent->number != shown->number ? Reason::ListMoved
                                                     : Reason::ListDiffers);
    if (sent) {
      o.number = sent->number;
      o.sent = sent->Shown();
    }
    if (shown) o.shown = shown->Shown();
    return o;
  }
  LinesTaken(LineCount());
  if (options_.saveSlot >= 0) return Phase::Save;
  return Make(Reason::Sent);
}

Outcome SendProtocol::Make(Reason reason) const {
  Outcome o;
  o.reason = reason;
  o.sending = !receiving_;
  o.lineCount = LineCount();
  o.linesHeld = phase_ == Phase::Lines ? LinesWritten()
                : phase_ == Phase::Break || phase_ == Phase::Ask || phase_ == Phase::Idle
                    ? 0
                    : LineCount();
  o.midLines = phase_ == Phase::Lines;
  return o;
}

void SendProtocol::Apply(Next next) {
  if (std::holds_alternative<Stay>(next)) return;
  if (const Outcome* o = std::get_if<Outcome>(&next)) {
    // Whatever the device still holds of a line that will not be finished goes.
    if (o->reason != Reason::SentAndSaved && o->reason != Reason::Sent &&
        o->reason != Reason::Received && o->reason != Reason::SentUnverified &&
        o->reason != Reason::SentUnconfirmed)
      WriteDirect(kDeleteLine);
    return Finish(*o);
  }
  Enter(std::get<Phase>(next));
}

void SendProtocol::Enter(Phase phase) {
  phase_ = phase;
  phaseStartUs_ = nowUs_;
  lastOutputUs_ = nowUs_;
  phaseOutput_.clear();
  answered_ = false;
  deadlineUs_ = -1;
  if (phase == Phase::Ask || phase == Phase::Confirm || phase == Phase::Resync) {
    question_ = Question(asked_);
    answer_ = Answer(asked_++);
  }
  switch (phase) {
    case Phase::Break:
      // Straight out: the device raises Break as the byte arrives, and empties its buffer.
      Type(std::string(1, kEsc));
      WriteDirect(keys_);
      written_ = keys_.size();
      break;
    case Phase::Ask:
      // After Break the buffer is empty, whatever the estimate says; the echo, if any, of
      // what is typed from here on is what will come back.
      if (options_.reset) pacer_.Emptied(nowUs_);
      echoed_ = typed_.size();
      Type(std::string(options_.reset ? kClearScreen : "") +
           (options_.reset && !receiving_ ? "NEW\n" : "") + question_);
      break;
    case Phase::Lines:
      linesFrom_ = typed_.size();
      Type(text_);
      break;
    case Phase::Confirm: Type(question_); break;
    case Phase::Resync:
      // The device emptied its buffer at the error; what came after that is typed, and the
      // line it leaves half done is taken away before the question.
      Type(std::string(kDeleteLine) + question_);
      break;
    case Phase::List: {
      listing_.clear();
      // LIST alone stops at 16384; a receive cannot know, a send knows what it sent. The
      // second LIST goes only after the first has ended, so that where the device echoes,
      // its echo never meets the first one's output.
      const std::vector<ListedLine> expected = ExpectedListing(text_);
      listRest_ =
          receiving_ || placing_ || (!expected.empty() && expected.back().number > kPlainListLast);
      Type("LIST\n");
      break;
    }
    case Phase::Save: Type("SAVE " + std::to_string(options_.saveSlot) + "\n"); break;
    case Phase::Idle: break;
  }
}

void SendProtocol::Type(std::string keys) {
  keys_ = std::move(keys);
  written_ = 0;
  allWritten_ = false;
  deadlineUs_ = -1;
}

void SendProtocol::WriteDirect(std::string_view keys) {
  if (!link_.Write(keys)) return;
  typed_ += keys;
  pacer_.Wrote(keys.size(), nowUs_);
}

void SendProtocol::Write() {
  while (Running() && phase_ != Phase::Break) {
    const std::size_t n = pacer_.Writable(keys_.size() - written_, nowUs_);
    if (n > 0) {
      const std::string_view chunk = std::string_view(keys_).substr(written_, n);
      if (!link_.Write(chunk)) {
        Outcome o = Make(Reason::PortFailed);
        o.detail = link_.Failure();
        return Finish(o);
      }
      typed_ += chunk;
      pacer_.Wrote(n, nowUs_);
      written_ += n;
    }
    if (written_ < keys_.size()) {
      // Where the echo paces, silence means the device stopped taking keys.
      if (PacedByEcho() && n == 0 && deadlineUs_ < 0) ArmDeadline();
      return;
    }
    if (allWritten_) return;
    allWritten_ = true;
    const Phase before = phase_;
    Apply(Transition(Event::AllWritten, {}));
    if (phase_ == before && Running()) {
      ArmDeadline();
      return;
    }
  }
}

// The answer may take as long as the buffer takes to drain, and then the timeout.
void SendProtocol::ArmDeadline() {
  deadlineArmedUs_ = nowUs_;
  deadlineUs_ = nowUs_ + pacer_.DrainUs(nowUs_) + std::int64_t{options_.answerTimeoutMs} * 1000;
}

void SendProtocol::Take(const char* bytes, std::size_t size) {
  heard_.append(bytes, size);
  heardAny_ = true;
  lastOutputUs_ = nowUs_;
  phaseOutput_.append(bytes, size);
  // Each line the device printed is taken with the echo that came before it and none that
  // came after: keys it took after an error are echoed behind the message, and counting
  // them would lay the error at a later line.
  std::string out;
  bool echoHere = false;
  auto takeLines = [&] {
    if (PacedByEcho()) {
      LinesTaken(LinesEchoed());
      // The echo goes on: the device is taking keys, and the wait for it starts again when
      // the keys next stall.
      if (echoHere && phase_ == Phase::Lines && !allWritten_) deadlineUs_ = -1;
    }
    echoHere = false;
    output_.Feed(out);
    out.clear();
    while (Running()) {
      std::optional<std::string> line = output_.Take();
      if (!line) break;
      Apply(Transition(Event::Line, *line));
    }
  };
  for (std::size_t i = 0; i < size && Running(); ++i) {
    const char c = bytes[i];
    if (echoWatched_ && echoed_ < typed_.size() && typed_[echoed_] == c) {
      ++echoed_;
      pacer_.Echoed(1);
      echoHere = true;
      continue;
    }
    out += c;
    if (c == '\n') takeLines();
  }
  if (Running()) takeLines();
}

// The lines of the text whole within its first `keys` keys.
int SendProtocol::LinesWithin(std::size_t keys) const {
  int lines = 0;
  for (std::size_t at = 0, i = 0; i < lines_.size(); ++i) {
    at += lines_[i].size() + 1;
    if (at > keys) break;
    lines = static_cast<int>(i + 1);
  }
  return lines;
}

int SendProtocol::LinesWritten() const {
  return phase_ == Phase::Lines ? LinesWithin(written_) : 0;
}

int SendProtocol::LinesEchoed() const {
  return echoed_ <= linesFrom_ || linesFrom_ == 0 ? 0 : LinesWithin(echoed_ - linesFrom_);
}

bool SendProtocol::PacedByEcho() const { return pacer_.mode() == KeyPacer::Mode::Echo; }

void SendProtocol::LinesTaken(int lines) {
  if (lines > linesSent_) linesSent_ = lines;
}

void SendProtocol::Finish(Outcome outcome) {
  phase_ = Phase::Idle;
  deadlineUs_ = -1;
  outcome_ = std::move(outcome);
}

}  // namespace mamedot::device
