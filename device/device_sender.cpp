#include "device_sender.h"

#include <QEventLoop>
#include <algorithm>

#include "device_check.h"

namespace mamedot::device {

namespace {

// A question only a device at its prompt answers: 12345+54321 in its 16-bit arithmetic.
constexpr char kQuestion[] = "?12345+54321\n";
constexpr char kAnswer[] = "1130";
// Clearing the screen with editing keys (page up, clear to the end) rather than CLS, so
// that nothing old on the cursor's line joins a command.
constexpr char kClearScreen[] = "\x13\x0C";
// The editing key that deletes the whole line under the cursor, however many rows it runs on.
constexpr char kDeleteLine = 0x18;
constexpr int kBreakFrames = 12;  // for the Break message and the cleared buffer
constexpr int kQuietFrames = 6;   // of silence after it
constexpr int kBreakLongestMs = 2000;

QString Shown(std::string_view text) {
  const std::string shown = PlainText(text.substr(0, 40));
  return QString::fromStdString(shown) + (text.size() > 40 ? QStringLiteral("...") : QString());
}

QString Shown(const QByteArray& text) {
  return Shown(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

}  // namespace

bool IsSupportedBaud(int baud) {
  return std::find(kBaudRates.begin(), kBaudRates.end(), baud) != kBaudRates.end();
}

DeviceSender::DeviceSender(QObject* parent) : QObject(parent) {
  tick_.setTimerType(Qt::PreciseTimer);  // the frame is a few milliseconds
  deadline_.setSingleShot(true);
  connect(&port_, &QSerialPort::readyRead, this, &DeviceSender::Port_ReadyRead);
  connect(&port_, &QSerialPort::bytesWritten, this, &DeviceSender::Port_BytesWritten);
  connect(&port_, &QSerialPort::errorOccurred, this, &DeviceSender::Port_Error);
  connect(&tick_, &QTimer::timeout, this, &DeviceSender::Tick);
  connect(&deadline_, &QTimer::timeout, this, &DeviceSender::Deadline_Timeout);
}

DeviceSender::~DeviceSender() {
  // Leaving quietly: whoever destroys a busy sender is no longer listening.
  busy_ = false;
  port_.close();
}

void DeviceSender::Start(const QString& portName, const QByteArray& bytes,
                         const SendOptions& options) {
  if (busy_) return;
  receiving_ = false;
  text_.clear();
  lineEnds_.clear();
  const std::string_view all(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  for (std::string_view line : DeviceLines(all)) {
    text_.append(line.data(), static_cast<qsizetype>(line.size()));
    if (!text_.endsWith('\n')) text_.append('\n');
    lineEnds_.push_back(text_.size() - 1);
  }
  Begin(portName, options);
}

void DeviceSender::StartReceive(const QString& portName, const SendOptions& options) {
  if (busy_) return;
  receiving_ = true;
  text_.clear();
  lineEnds_.clear();
  Begin(portName, options);
}

void DeviceSender::Begin(const QString& portName, const SendOptions& options) {
  options_ = options;
  lineCount_ = static_cast<int>(lineEnds_.size());
  linesSent_ = 0;
  typed_.clear();
  heardAny_ = false;
  linesBase_ = 0;
  echoed_ = 0;
  echo_ = options.echo == EchoMode::On;
  echoedLines_ = 0;
  output_ = OutputLines();
  listing_.clear();
  saveAnswer_.clear();
  fill_ = keysHeld_ = 0;
  lastWriteUs_ = -1;
  endedSilent_ = false;
  busy_ = true;
  phase_ = Phase::Idle;
  emit progress(0, lineCount_);

  if (!IsSupportedBaud(options.baud)) {
    Finish(SendStatus::BadOptions, tr("The rate %1 is not one the device uses (115200, 57600, "
                                      "38400, 19200, 9600).")
                                       .arg(options.baud));
    return;
  }
  if (options.paceMs != 0 && options.paceMs < kShortestPaceMs) {
    Finish(SendStatus::BadOptions,
           tr("A pace of %1 ms is faster than the device takes keys (one a frame, %2 ms or "
              "more).")
               .arg(options.paceMs)
               .arg(kShortestPaceMs));
    return;
  }
  if (!OpenPort(portName, options.baud)) return;
  clock_.start();
  lastTickUs_ = 0;
  const int frameMs = std::max(1, options.frameUs / 2000);
  // A fixed pace is kept to within a few milliseconds; the frame estimate needs no more
  // than half a frame.
  tick_.start(options.paceMs > 0 ? std::max(1, options.paceMs / 8) : frameMs);
  Enter(options.reset ? Phase::Break : Phase::Ask);
}

SendStatus DeviceSender::Send(const QString& portName, const QByteArray& bytes,
                              const SendOptions& options, QString* message) {
  QEventLoop loop;
  connect(this, &DeviceSender::finished, &loop, &QEventLoop::quit);
  Start(portName, bytes, options);
  if (busy_) loop.exec();
  if (message) *message = lastMessage_;
  return lastStatus_;
}

SendStatus DeviceSender::Receive(const QString& portName, const SendOptions& options,
                                 QByteArray* program, QString* message) {
  QEventLoop loop;
  connect(this, &DeviceSender::finished, &loop, &QEventLoop::quit);
  StartReceive(portName, options);
  if (busy_) loop.exec();
  if (message) *message = lastMessage_;
  if (program) *program = lastStatus_ == SendStatus::Done ? Program() : QByteArray();
  return lastStatus_;
}

QByteArray DeviceSender::Program() const {
  QByteArray out;
  for (const std::string& line : listing_) {
    out.append(line.data(), static_cast<qsizetype>(line.size()));
    out.append('\n');
  }
  return out;
}

void DeviceSender::Stop() {
  // The keys already typed stay in the device's buffer and go on arriving on its screen;
  // a line cut short there must not wait under the cursor for the next Enter, so the
  // line-delete key follows them. A device at its prompt takes it as an editing key.
  if (busy_ && port_.isOpen() && !typed_.isEmpty() && !typed_.endsWith('\n')) {
    port_.write(QByteArray(1, kDeleteLine));
    port_.flush();
  }
  Finish(SendStatus::Stopped,
         receiving_ ? tr("Stopped.")
                    : tr("Stopped after %1 of %2 lines.").arg(linesSent_).arg(lineCount_));
}

bool DeviceSender::OpenPort(const QString& portName, int baud) {
  port_.setPortName(portName);
  port_.setBaudRate(baud);
  port_.setDataBits(QSerialPort::Data8);
  port_.setParity(QSerialPort::NoParity);
  port_.setStopBits(QSerialPort::OneStop);
  port_.setFlowControl(QSerialPort::NoFlowControl);
  opening_ = true;
  const bool opened = port_.open(QIODevice::ReadWrite);
  opening_ = false;
  if (opened) return true;
  Finish(SendStatus::PortError,
         tr("Cannot open the port %1: %2").arg(portName, port_.errorString()));
  return false;
}

void DeviceSender::Enter(Phase phase) {
  phase_ = phase;
  phaseStartUs_ = clock_.nsecsElapsed() / 1000;
  lastOutputUs_ = phaseStartUs_;
  raw_.clear();
  answered_ = false;
  deadline_.stop();
  switch (phase) {
    case Phase::Break:
      // Straight out: the device raises Break as the byte arrives, and clears its buffer.
      Type(QByteArray("\x1B"));
      written_ = keys_.size();
      port_.write(keys_);
      typed_ += keys_;
      break;
    case Phase::Ask:
      // After Break the buffer is empty, whatever the estimate says.
      fill_ = keysHeld_ = 0;
      Type(QByteArray(options_.reset ? kClearScreen : "") +
           (options_.reset && !receiving_ ? "NEW\n" : "") + kQuestion);
      break;
    case Phase::Lines:
      linesBase_ = typed_.size();
      linesWritten_ = 0;
      Type(text_);
      break;
    case Phase::Confirm: Type(QByteArray(kQuestion)); break;
    case Phase::List: {
      listing_.clear();
      // LIST alone stops at 16384; a receive cannot know, a send knows what it sent. The
      // second LIST goes only after the first has ended, so that where the device echoes,
      // its echo never meets the first one's output.
      const std::vector<std::string> expected = ExpectedListing(
          std::string_view(text_.constData(), static_cast<std::size_t>(text_.size())));
      listRest_ = receiving_ || (!expected.empty() && std::stoi(expected.back()) > kPlainListLast);
      Type("LIST\n");
      break;
    }
    case Phase::Save: Type("SAVE " + QByteArray::number(options_.saveSlot) + "\n"); break;
    case Phase::Idle: break;
  }
  Drain();
}

void DeviceSender::Type(const QByteArray& keys) {
  keys_ = keys;
  written_ = 0;
}

// The estimate of the device's key buffer: it drains by one frame of work a frame, at the
// slowest clock the margin allows (so the real buffer holds no more than the estimate).
void DeviceSender::UpdateEstimate() {
  const qint64 nowUs = clock_.nsecsElapsed() / 1000;
  const double frames = static_cast<double>(nowUs - lastTickUs_) / options_.frameUs;
  lastTickUs_ = nowUs;
  fill_ = std::max(0.0, fill_ - frames / (1 + kClockMargin));
  keysHeld_ = std::max(0.0, keysHeld_ - frames);
}

void DeviceSender::Tick() {
  if (!busy_) return;
  UpdateEstimate();
  const qint64 nowUs = clock_.nsecsElapsed() / 1000;
  if (phase_ == Phase::Lines && !echo_) {
    const qsizetype taken = linesWritten_ - static_cast<qsizetype>(keysHeld_);
    LinesTaken(static_cast<int>(std::upper_bound(lineEnds_.begin(), lineEnds_.end(), taken - 1) -
                                lineEnds_.begin()));
  }
  if (phase_ == Phase::Break) {
    const qint64 frameUs = options_.frameUs;
    const bool paused = nowUs - phaseStartUs_ >= kBreakFrames * frameUs &&
                        nowUs - lastOutputUs_ >= kQuietFrames * frameUs;
    if (paused || nowUs - phaseStartUs_ >= kBreakLongestMs * 1000) Enter(Phase::Ask);
    return;
  }
  Drain();
}

int DeviceSender::WritableNow() {
  const qsizetype remaining = keys_.size() - written_;
  if (remaining <= 0) return 0;
  const qint64 nowUs = clock_.nsecsElapsed() / 1000;
  if (options_.paceMs > 0) {
    if (lastWriteUs_ < 0) return 1;
    qint64 gap = qint64{options_.paceMs} * 1000;
    if (written_ > 0 && keys_[written_ - 1] == '\n')
      gap += qint64{kLineEndFrames} * options_.frameUs;
    return nowUs - lastWriteUs_ >= gap ? 1 : 0;
  }
  if (echo_) {
    const qsizetype ahead = typed_.size() - echoed_;
    return static_cast<int>(std::clamp<qsizetype>(kEchoWindow - ahead, 0, remaining));
  }
  int n = 0;
  double fill = fill_;
  while (n < remaining) {
    const double cost = keys_[written_ + n] == '\n' ? 1 + kLineEndFrames : 1;
    if (fill + cost > kFillFrames) break;
    fill += cost;
    ++n;
  }
  return n;
}

void DeviceSender::Drain() {
  if (!busy_ || phase_ == Phase::Break) return;
  const int n = WritableNow();
  if (n > 0) {
    const QByteArray chunk = keys_.mid(written_, n);
    port_.write(chunk);
    typed_ += chunk;
    for (char c : chunk) {
      fill_ += c == '\n' ? 1 + kLineEndFrames : 1;
      keysHeld_ += 1;
    }
    written_ += n;
    if (phase_ == Phase::Lines) linesWritten_ += n;
    lastWriteUs_ = clock_.nsecsElapsed() / 1000;
  }
  if (written_ < keys_.size()) {
    // Where the echo paces, silence means the device stopped taking keys.
    if (echo_ && n == 0 && !deadline_.isActive()) ArmDeadline();
    return;
  }
  if (phase_ == Phase::Lines) {
    Enter(options_.verify ? Phase::List : Phase::Confirm);
    return;
  }
  if (!deadline_.isActive()) ArmDeadline();
}

// The answer may take as long as the buffer takes to drain, and then the timeout.
void DeviceSender::ArmDeadline() {
  const double drainMs = fill_ * options_.frameUs * (1 + kClockMargin) / 1000;
  deadline_.start(options_.answerTimeoutMs + static_cast<int>(drainMs));
}

void DeviceSender::Port_ReadyRead() {
  const QByteArray bytes = port_.readAll();
  if (bytes.isEmpty()) return;
  heardAny_ = true;
  emit echoReceived(bytes);
  if (!busy_) return;
  lastOutputUs_ = clock_.nsecsElapsed() / 1000;
  UpdateEstimate();
  if (written_ >= keys_.size() || echo_) ArmDeadline();
  std::string out;
  for (char c : bytes) {
    if (echo_ && echoed_ < typed_.size() && typed_[echoed_] == c) {
      ++echoed_;
      if (c == '\n' && echoed_ > linesBase_ && phase_ == Phase::Lines) {
        ++echoedLines_;
        LinesTaken(std::min(echoedLines_, lineCount_));
      }
      continue;
    }
    out += c;
  }
  raw_.append(bytes);
  output_.Feed(out);
  while (busy_) {
    std::optional<std::string> line = output_.Take();
    if (!line) break;
    TakeLine(*line);
  }
  Drain();
}

void DeviceSender::LinesTaken(int lines) {
  if (lines <= linesSent_) return;
  linesSent_ = lines;
  emit progress(linesSent_, lineCount_);
}

// The line the device answered: exact where it echoes, else the line its frame rate has
// reached; 0 when the device had taken every line before it answered. Without echo the
// estimate may run past the last line into LIST, which itself never fails: then the last
// line is the one.
int DeviceSender::LineAtError() const {
  if (phase_ != Phase::Lines && linesBase_ == 0) return 0;
  const qsizetype taken =
      (echo_ ? echoed_ : typed_.size() - static_cast<qsizetype>(keysHeld_)) - linesBase_;
  if (taken > text_.size() && echo_) return 0;
  const auto ended =
      std::upper_bound(lineEnds_.begin(), lineEnds_.end(), taken - 1) - lineEnds_.begin();
  return static_cast<int>(std::clamp<qsizetype>(ended, 1, lineCount_));
}

// An error message while or just after the lines go in: the send ends with the line it
// answered. False when the device had taken them all.
bool DeviceSender::LineRefused(const std::string& message) {
  if (receiving_ || !listing_.empty()) return false;
  const int at = LineAtError();
  if (at == 0) return false;
  const qsizetype start = at == 1 ? 0 : lineEnds_[static_cast<std::size_t>(at - 2)] + 1;
  const QByteArray text = text_.mid(start, lineEnds_[static_cast<std::size_t>(at - 1)] - start);
  Finish(SendStatus::DeviceError,
         (echo_ ? tr("The device answered \"%1\" to line %2 (\"%3\").")
                : tr("The device answered \"%1\" at about line %2 (\"%3\")."))
             .arg(Shown(message))
             .arg(at)
             .arg(Shown(text)));
  return true;
}

void DeviceSender::TakeLine(const std::string& line) {
  switch (phase_) {
    case Phase::Idle:
    case Phase::Break: return;  // a running program's last words, and the Break message
    case Phase::Ask:
    case Phase::Confirm:
      if (line == kAnswer) {
        answered_ = true;
      } else if (phase_ == Phase::Ask && line.rfind("Break", 0) == 0) {
        // A slow program's answer to our ESC, later than the pause: the Break cleared the
        // key buffer, question and all, so ask again.
        Enter(Phase::Ask);
      } else if (answered_ && line == "OK") {
        AfterAnswer();
      } else if (IsErrorMessage(line) && !LineRefused(line)) {
        Finish(SendStatus::DeviceError,
               phase_ == Phase::Ask
                   ? tr("The device is not at its prompt: it answered \"%1\".").arg(Shown(line))
                   : tr("The device answered \"%1\" after the last line.").arg(Shown(line)));
      }
      return;
    case Phase::Lines:
      if (IsErrorMessage(line) && !LineRefused(line))
        Finish(SendStatus::DeviceError, tr("The device answered \"%1\".").arg(Shown(line)));
      return;
    case Phase::List:
      if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
        listing_.push_back(line);
      } else if (line == "OK") {
        if (!listRest_) return AfterListing();
        listRest_ = false;
        deadline_.stop();
        Type("LIST " + QByteArray::number(kPlainListLast + 1) + ",0\n");
      } else if (IsErrorMessage(line) && !LineRefused(line)) {
        Finish(SendStatus::DeviceError, tr("The device answered \"%1\" to LIST.").arg(Shown(line)));
      }
      return;
    case Phase::Save:
      if (line == "OK") {
        Finish(SendStatus::Done, tr("Sent %1 lines; LIST shows them as sent; saved in slot %2 "
                                    "(the device said \"%3\").")
                                     .arg(lineCount_)
                                     .arg(options_.saveSlot)
                                     .arg(saveAnswer_));
      } else if (IsErrorMessage(line)) {
        Finish(
            SendStatus::DeviceError,
            tr("The device answered \"%1\" to SAVE %2.").arg(Shown(line)).arg(options_.saveSlot));
      } else if (!line.empty() && line.rfind("SAVE", 0) != 0) {
        saveAnswer_ = QString::fromStdString(line);
      }
      return;
  }
}

void DeviceSender::AfterAnswer() {
  if (phase_ == Phase::Ask) {
    // The question's own echo tells whether the device echoes keys.
    if (options_.echo == EchoMode::Auto && !echo_ &&
        raw_.contains(QByteArray(kQuestion).chopped(1))) {
      echo_ = true;
      echoed_ = typed_.size();
    }
    Enter(receiving_ ? Phase::List : Phase::Lines);
    return;
  }
  LinesTaken(lineCount_);
  Finish(SendStatus::Done, tr("Sent %1 lines.").arg(lineCount_));
}

void DeviceSender::AfterListing() {
  if (receiving_) {
    Finish(SendStatus::Done, tr("Received %n lines.", nullptr, static_cast<int>(listing_.size())));
    return;
  }
  const std::vector<std::string> expected =
      ExpectedListing(std::string_view(text_.constData(), static_cast<std::size_t>(text_.size())));
  auto number = [](const std::string& l) { return std::atoi(l.c_str()); };
  std::string sent, shown;
  if (options_.reset) {
    for (std::size_t i = 0; i < std::max(expected.size(), listing_.size()); ++i) {
      const std::string e = i < expected.size() ? expected[i] : "";
      const std::string l = i < listing_.size() ? listing_[i] : "";
      if (e != l) {
        sent = e;
        shown = l;
        break;
      }
    }
  } else {
    // The device may hold lines of its own; each line sent must be there as sent.
    for (const std::string& e : expected) {
      const auto l = std::find_if(listing_.begin(), listing_.end(),
                                  [&](const std::string& x) { return number(x) == number(e); });
      if (l == listing_.end() || *l != e) {
        sent = e;
        shown = l == listing_.end() ? "" : *l;
        break;
      }
    }
  }
  if (!sent.empty() || !shown.empty()) {
    QString what;
    if (shown.empty())
      what = tr("line %1 is missing (sent \"%2\")").arg(number(sent)).arg(Shown(sent));
    else if (sent.empty())
      what = tr("it lists \"%1\", which was not sent").arg(Shown(shown));
    else if (number(sent) != number(shown))
      what = tr("line %1 is missing (sent \"%2\"; LIST shows \"%3\" there)")
                 .arg(number(sent))
                 .arg(Shown(sent), Shown(shown));
    else
      what = tr("line %1 differs: sent \"%2\", LIST shows \"%3\"")
                 .arg(number(sent))
                 .arg(Shown(sent), Shown(shown));
    Finish(SendStatus::DeviceError, tr("The device holds another program: %1.").arg(what));
    return;
  }
  LinesTaken(lineCount_);
  if (options_.saveSlot >= 0) {
    Enter(Phase::Save);
    return;
  }
  Finish(SendStatus::Done, tr("Sent %1 lines; LIST shows them as sent.").arg(lineCount_));
}

void DeviceSender::Port_BytesWritten() {}

void DeviceSender::Port_Error(QSerialPort::SerialPortError error) {
  if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError) return;
  if (opening_) return;  // OpenPort reports its own failure
  Finish(SendStatus::PortError,
         tr("The port %1 failed: %2").arg(port_.portName(), port_.errorString()));
}

void DeviceSender::Deadline_Timeout() {
  if (!busy_) return;
  // A line that carries nothing back (a cable wired one way, UART 0): without LIST there
  // is nothing to wait for, so the send goes on unconfirmed and says so.
  if (!heardAny_ && !options_.verify && !receiving_) {
    if (phase_ == Phase::Ask) {
      Enter(Phase::Lines);
      return;
    }
    if (phase_ == Phase::Confirm) {
      LinesTaken(lineCount_);
      Finish(SendStatus::Done, tr("Sent %1 lines, unconfirmed: nothing came back from the "
                                  "device, so neither its prompt nor its answers were seen.")
                                   .arg(lineCount_));
      return;
    }
  }
  QString what;
  switch (phase_) {
    case Phase::Ask:
      what = tr("The device did not answer at its prompt (asked %1, expected %2).")
                 .arg(QString::fromLatin1(kQuestion).chopped(1), QString::fromLatin1(kAnswer));
      break;
    case Phase::Confirm: what = tr("The device did not answer after the last line."); break;
    case Phase::List: what = tr("The device did not finish LIST."); break;
    case Phase::Save: what = tr("The device did not answer SAVE %1.").arg(options_.saveSlot); break;
    default: what = tr("The device stopped echoing at line %1.").arg(linesSent_ + 1); break;
  }
  endedSilent_ = true;
  Finish(SendStatus::DeviceError,
         what + tr(" (no answer within %1 ms)").arg(options_.answerTimeoutMs));
}

void DeviceSender::Finish(SendStatus status, const QString& message) {
  if (!busy_) return;
  busy_ = false;
  endPhase_ = phase_;
  phase_ = Phase::Idle;
  tick_.stop();
  deadline_.stop();
  port_.close();
  lastStatus_ = status;
  lastMessage_ = message;
  emit finished(status, message);
}

}  // namespace mamedot::device
