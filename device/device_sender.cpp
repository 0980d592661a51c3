#include "device_sender.h"

#include <QEventLoop>
#include <algorithm>

#include "device_check.h"

namespace mamedot::device {

namespace {

// A timer that fires later than asked is harmless (the pacer counts from the real time);
// one that waits longer than this would make a lost answer late to notice.
constexpr std::int64_t kLongestWaitUs = 250'000;

QString Shown(std::string_view text) {
  const std::string shown = PlainText(text.substr(0, 40));
  return QString::fromStdString(shown) + (text.size() > 40 ? QStringLiteral("...") : QString());
}

QString Str(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

DeviceSender::DeviceSender(QObject* parent) : QObject(parent) {
  wake_.setTimerType(Qt::PreciseTimer);  // the frame is a few milliseconds
  wake_.setSingleShot(true);
  connect(&link_.port(), &QSerialPort::readyRead, this, &DeviceSender::Advance);
  connect(&link_.port(), &QSerialPort::errorOccurred, this, &DeviceSender::Port_Error);
  connect(&wake_, &QTimer::timeout, this, &DeviceSender::Advance);
}

DeviceSender::~DeviceSender() {
  // Leaving quietly: whoever destroys a busy sender is no longer listening; the device
  // still gets its half-typed line cleared.
  if (busy_ && protocol_) protocol_->Stop(NowUs());
  busy_ = false;
  link_.Close();
}

void DeviceSender::Start(const QString& portName, const QByteArray& bytes,
                         const SendOptions& options) {
  if (!busy_) Begin(portName, options, &bytes);
}

void DeviceSender::StartReceive(const QString& portName, const SendOptions& options) {
  if (!busy_) Begin(portName, options, nullptr);
}

void DeviceSender::Begin(const QString& portName, const SendOptions& options,
                         const QByteArray* bytes) {
  protocol_.emplace(link_, options);
  busy_ = true;
  shownLines_ = -1;
  const std::string_view text =
      bytes ? std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size()))
            : std::string_view();
  // The options are checked before the port opens: nothing is sent with ones the device
  // cannot follow.
  portName_ = portName.toStdString();
  if (!IsSupportedBaud(options.baud) || (options.paceMs != 0 && options.paceMs < kShortestPaceMs)) {
    if (bytes)
      protocol_->StartSend(text, 0);
    else
      protocol_->StartReceive(0);
    emit progress(0, protocol_->LineCount());
    return Finish(*protocol_->outcome());
  }
  QString error;
  if (!link_.Open(portName, options.baud, &error)) {
    Outcome o;
    o.reason = Reason::PortNotOpened;
    o.sending = bytes != nullptr;
    o.port = portName.toStdString();
    o.detail = error.toStdString();
    if (bytes) o.lineCount = static_cast<int>(DeviceLines(text).size());
    emit progress(0, o.lineCount);
    return Finish(o);
  }
  clock_.start();
  if (bytes)
    protocol_->StartSend(text, NowUs());
  else
    protocol_->StartReceive(NowUs());
  AfterStep();
}

SendStatus DeviceSender::Send(const QString& portName, const QByteArray& bytes,
                              const SendOptions& options, QString* message) {
  QEventLoop loop;
  connect(this, &DeviceSender::finished, &loop, &QEventLoop::quit);
  Start(portName, bytes, options);
  if (busy_) loop.exec();
  if (message) *message = lastMessage_;
  return StatusOf(outcome_.reason);
}

SendStatus DeviceSender::Receive(const QString& portName, const SendOptions& options,
                                 QByteArray* program, QString* message) {
  QEventLoop loop;
  connect(this, &DeviceSender::finished, &loop, &QEventLoop::quit);
  StartReceive(portName, options);
  if (busy_) loop.exec();
  if (message) *message = lastMessage_;
  const SendStatus status = StatusOf(outcome_.reason);
  if (program) *program = status == SendStatus::Done ? Program() : QByteArray();
  return status;
}

QByteArray DeviceSender::Program() const {
  if (!protocol_) return {};
  const std::string program = protocol_->Program();
  return QByteArray(program.data(), static_cast<qsizetype>(program.size()));
}

void DeviceSender::Stop() {
  if (!busy_ || !protocol_) return;
  protocol_->Stop(NowUs());
  AfterStep();
}

void DeviceSender::Advance() {
  if (!busy_ || !protocol_) return;
  protocol_->Advance(NowUs());
  AfterStep();
}

void DeviceSender::Port_Error(QSerialPort::SerialPortError error) {
  if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError) return;
  if (!busy_ || !protocol_->Running()) return;  // opening reports its own failure
  link_.Failed(link_.port().errorString());
  Advance();
}

// What the protocol did shows (the device's output, the lines taken), and it is woken
// again when it asks, or it has ended.
void DeviceSender::AfterStep() {
  const std::string heard = protocol_->TakeHeard();
  if (!heard.empty())
    emit echoReceived(QByteArray(heard.data(), static_cast<qsizetype>(heard.size())));
  if (protocol_->LinesSent() != shownLines_) {
    shownLines_ = protocol_->LinesSent();
    emit progress(shownLines_, protocol_->LineCount());
  }
  if (!protocol_->Running()) return Finish(*protocol_->outcome());
  const std::int64_t waitUs =
      std::clamp<std::int64_t>(protocol_->WakeUs() - NowUs(), 0, kLongestWaitUs);
  wake_.start(static_cast<int>((waitUs + 999) / 1000));
}

void DeviceSender::Finish(const Outcome& outcome) {
  if (!busy_) return;
  busy_ = false;
  wake_.stop();
  link_.Close();
  outcome_ = outcome;
  if (outcome_.port.empty()) outcome_.port = portName_;
  if (StatusOf(outcome.reason) == SendStatus::Done && outcome.sending)
    emit progress(outcome.lineCount, outcome.lineCount);
  lastMessage_ = Describe(outcome_);
  emit finished(StatusOf(outcome.reason), lastMessage_);
}

QString DeviceSender::Describe(const Outcome& o) {
  const auto timeout = [&o] { return tr(" (no answer within %1 ms)").arg(o.timeoutMs); };
  // How far the lines got, where the end came while they went in.
  const QString reached = tr("Stopped after line %1 of %2; the device holds lines up to %1.")
                              .arg(o.linesHeld)
                              .arg(o.lineCount);
  QString text;
  switch (o.reason) {
    case Reason::Sent: return tr("Sent %1 lines; LIST shows them as sent.").arg(o.lineCount);
    case Reason::SentAndSaved:
      return tr("Sent %1 lines; LIST shows them as sent; saved in slot %2 (the device said "
                "\"%3\").")
          .arg(o.lineCount)
          .arg(o.slot)
          .arg(Str(o.deviceSaid));
    case Reason::SentUnverified: return tr("Sent %1 lines.").arg(o.lineCount);
    case Reason::SentUnconfirmed:
      return tr("Sent %1 lines, unconfirmed: nothing came back from the device, so neither its "
                "prompt nor its answers were seen.")
          .arg(o.lineCount);
    case Reason::Received: return tr("Received %n lines.", nullptr, o.lineCount);
    case Reason::Stopped: return o.sending ? reached : tr("Stopped.");
    case Reason::UnsupportedBaud:
      return tr("The rate %1 is not one the device uses (115200, 57600, 38400, 19200, 9600).")
          .arg(o.value);
    case Reason::PaceTooFast:
      return tr("A pace of %1 ms is faster than the device takes keys (one a frame, %2 ms or "
                "more).")
          .arg(o.value)
          .arg(kShortestPaceMs);
    case Reason::PortNotOpened:
      return tr("Cannot open the port %1: %2").arg(Str(o.port), Str(o.detail));
    case Reason::PortFailed:
      text = tr("The port %1 failed: %2").arg(Str(o.port), Str(o.detail));
      break;
    case Reason::NotAtPrompt:
      return tr("The device is not at its prompt: it answered \"%1\".").arg(Shown(o.deviceSaid));
    case Reason::NoAnswerAtPrompt:
      return tr("The device did not answer at its prompt (asked %1, expected %2).")
                 .arg(QStringLiteral("?12345+54321"), QStringLiteral("1130")) +
             timeout();
    case Reason::KeepsPrinting:
      return tr(
          "The device keeps printing and did not stop at ESC (its program may have turned "
          "Break off with UART); stop it on the device and try again.");
    case Reason::LineRefused:
      if (o.line == 0) return tr("The device answered \"%1\".").arg(Shown(o.deviceSaid));
      return tr("The device answered \"%1\" to line %2 (\"%3\").")
          .arg(Shown(o.deviceSaid))
          .arg(o.line)
          .arg(Shown(o.sent));
    case Reason::AnsweredAfterLines:
      return tr("The device answered \"%1\" after the last line.").arg(Shown(o.deviceSaid));
    case Reason::AnsweredList:
      return tr("The device answered \"%1\" to LIST.").arg(Shown(o.deviceSaid));
    case Reason::NoAnswerAfterLines:
      return tr("The device did not answer after the last line.") + timeout();
    case Reason::ListUnfinished: return tr("The device did not finish LIST.") + timeout();
    case Reason::EchoStopped:
      text = tr("The device stopped echoing at line %1.").arg(o.line) + timeout();
      break;
    case Reason::ListMissing:
    case Reason::ListUnsent:
    case Reason::ListMoved:
    case Reason::ListDiffers: {
      QString what;
      if (o.reason == Reason::ListMissing)
        what = tr("line %1 is missing (sent \"%2\")").arg(o.number).arg(Shown(o.sent));
      else if (o.reason == Reason::ListUnsent)
        what = tr("it lists \"%1\", which was not sent").arg(Shown(o.shown));
      else if (o.reason == Reason::ListMoved)
        what = tr("line %1 is missing (sent \"%2\"; LIST shows \"%3\" there)")
                   .arg(o.number)
                   .arg(Shown(o.sent), Shown(o.shown));
      else
        what = tr("line %1 differs: sent \"%2\", LIST shows \"%3\"")
                   .arg(o.number)
                   .arg(Shown(o.sent), Shown(o.shown));
      return tr("The device holds another program: %1.").arg(what);
    }
    case Reason::SaveRefused:
      return tr("The device answered \"%1\" to SAVE %2.").arg(Shown(o.deviceSaid)).arg(o.slot);
    case Reason::NoAnswerToSave:
      return tr("The device did not answer SAVE %1.").arg(o.slot) + timeout();
    case Reason::TookTooLong:
      text = tr("The device took longer than %1 s, more than a program of this size needs.")
                 .arg((o.value + 999) / 1000);
      break;
  }
  if (o.sending && o.midLines) text += QLatin1Char(' ') + reached;
  return text;
}

}  // namespace mamedot::device
