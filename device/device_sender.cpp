#include "device_sender.h"

#include <QEventLoop>
#include <algorithm>

#include "device_check.h"
#include "reasons/reason_text.h"

namespace mamedot::device {

namespace {

// A timer that fires later than asked is harmless (the pacer counts from the real time);
// one that waits longer than this would make a lost answer late to notice.
constexpr std::int64_t kLongestWaitUs = 250'000;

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
  // Stopped while the lines went in: the device takes what it still holds, so the bar
  // shows the lines the message names.
  else if (outcome.sending && outcome.midLines)
    emit progress(outcome.linesHeld, outcome.lineCount);
  lastMessage_ = Describe(outcome_);
  emit finished(StatusOf(outcome.reason), lastMessage_);
}

QString DeviceSender::Describe(const Outcome& o) {
  return reasons::Translated(reasons::WordsOf(o));
}

}  // namespace mamedot::device
