#include "device_sender.h"

#include <QEventLoop>
#include <algorithm>

#include "device_check.h"

namespace mamedot::device {

namespace {

constexpr int kEchoTailBytes = 2 * static_cast<int>(kLineBufferBytes);

QString Shown(const QByteArray& text) {
  const QByteArray start = text.left(24);
  const QString shown = QString::fromStdString(
      PlainText(std::string_view(start.constData(), static_cast<std::size_t>(start.size()))));
  return text.size() > 24 ? shown + QStringLiteral("...") : shown;
}

}  // namespace

bool IsSupportedBaud(int baud) {
  return std::find(kBaudRates.begin(), kBaudRates.end(), baud) != kBaudRates.end();
}

DeviceSender::DeviceSender(QObject* parent) : QObject(parent) {
  pumpTimer_.setSingleShot(true);
  pumpTimer_.setTimerType(Qt::PreciseTimer);  // the pace is a few milliseconds
  silenceTimer_.setSingleShot(true);
  connect(&port_, &QSerialPort::readyRead, this, &DeviceSender::Port_ReadyRead);
  connect(&port_, &QSerialPort::bytesWritten, this, &DeviceSender::Port_BytesWritten);
  connect(&port_, &QSerialPort::errorOccurred, this, &DeviceSender::Port_Error);
  connect(&pumpTimer_, &QTimer::timeout, this, &DeviceSender::PumpTimer_Timeout);
  connect(&silenceTimer_, &QTimer::timeout, this, &DeviceSender::SilenceTimer_Timeout);
}

DeviceSender::~DeviceSender() {
  // Leaving quietly: whoever destroys a busy sender is no longer listening.
  busy_ = false;
  port_.close();
}

void DeviceSender::Start(const QString& portName, const QByteArray& bytes,
                         const SendOptions& options) {
  if (busy_) return;
  options_ = options;
  BuildItems(bytes, options.reset);
  item_ = 0;
  written_ = 0;
  echoed_ = 0;
  echoTail_.clear();
  sinceWrite_.invalidate();
  linesSent_ = 0;
  busy_ = true;
  emit progress(0, lineCount_);

  if (!IsSupportedBaud(options.baud)) {
    Finish(SendStatus::PortError, QStringLiteral("The rate %1 is not one the device uses (115200, "
                                                 "57600, 38400, 19200, 9600).")
                                      .arg(options.baud));
    return;
  }
  if (!OpenPort(portName, options.baud)) return;
  Pump();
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

void DeviceSender::Stop() {
  Finish(SendStatus::Stopped,
         QStringLiteral("Stopped after %1 of %2 lines.").arg(linesSent_).arg(lineCount_));
}

void DeviceSender::BuildItems(const QByteArray& bytes, bool reset) {
  items_.clear();
  if (reset)
    items_.push_back({QByteArray("\x1B"
                                 "NEW\n"),
                      {"NEW", "OK"},
                      false});
  const std::string_view all(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  for (std::string_view line : DeviceLines(all)) {
    QByteArray lineBytes(line.data(), static_cast<qsizetype>(line.size()));
    if (!lineBytes.endsWith('\n')) lineBytes.append('\n');
    items_.push_back({lineBytes, {lineBytes.chopped(1)}, true});
  }
  lineCount_ = static_cast<int>(items_.size()) - (reset ? 1 : 0);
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
         QStringLiteral("Cannot open the port %1: %2").arg(portName, port_.errorString()));
  return false;
}

// How many characters of the current item may go out now.
int DeviceSender::WritableNow() const {
  const int remaining = static_cast<int>(items_[item_].bytes.size()) - written_;
  if (!options_.waitForEcho && options_.paceMs <= 0) return remaining;
  int n = 0;
  if (options_.waitForEcho) n = std::max(0, echoed_ + kEchoWindow - written_);
  if (n == 0 && options_.paceMs > 0 &&
      (!sinceWrite_.isValid() || sinceWrite_.elapsed() >= options_.paceMs))
    n = 1;
  return std::min(n, remaining);
}

void DeviceSender::Pump() {
  while (busy_ && item_ < items_.size()) {
    const Item& item = items_[item_];
    const int size = static_cast<int>(item.bytes.size());
    if (written_ < size) {
      const int n = WritableNow();
      if (n == 0) {
        // Wait for echo, or for the fallback pace to allow the next character.
        if (options_.paceMs > 0)
          pumpTimer_.start(std::max<qint64>(0, options_.paceMs - sinceWrite_.elapsed()));
        return;
      }
      port_.write(item.bytes.constData() + written_, n);
      written_ += n;
      sinceWrite_.restart();
      if (options_.waitForEcho) silenceTimer_.start(options_.lineTimeoutMs);
      continue;
    }
    if (options_.waitForEcho) return;  // the echo moves on (Port_ReadyRead)
    NextItem();
  }
  if (!busy_) return;
  if (port_.bytesToWrite() > 0) return;  // Port_BytesWritten comes back here
  Finish(SendStatus::Done, QStringLiteral("Sent %1 lines.").arg(lineCount_));
}

void DeviceSender::Port_ReadyRead() {
  const QByteArray bytes = port_.readAll();
  if (bytes.isEmpty()) return;
  emit echoReceived(bytes);
  if (!busy_ || !options_.waitForEcho) return;
  for (char c : bytes) {
    if (item_ >= items_.size()) break;
    TakeEchoByte(c);
  }
  Pump();
}

// A line's echo may come with line ends of its own (the device wraps long lines on its
// screen) and after the output of an earlier line, so the line ends where a line end
// arrives after the line's text, compared without line ends.
void DeviceSender::TakeEchoByte(char c) {
  if (c == '\r' || c == '\n') {
    if (EchoCompletesItem()) NextItem();
    return;
  }
  echoTail_.append(c);
  if (echoTail_.size() > kEchoTailBytes) echoTail_.remove(0, echoTail_.size() - kEchoTailBytes);
  // What arrives before this item went out is no echo of it.
  if (echoed_ < written_) {
    ++echoed_;
    silenceTimer_.start(options_.lineTimeoutMs);
  }
}

bool DeviceSender::EchoCompletesItem() const {
  const Item& item = items_[item_];
  if (written_ < static_cast<int>(item.bytes.size())) return false;
  return std::any_of(item.acks.begin(), item.acks.end(),
                     [this](const QByteArray& ack) { return echoTail_.endsWith(ack); });
}

void DeviceSender::NextItem() {
  silenceTimer_.stop();
  if (items_[item_].isLine) {
    ++linesSent_;
    emit progress(linesSent_, lineCount_);
  }
  ++item_;
  written_ = 0;
  echoed_ = 0;
  echoTail_.clear();
}

void DeviceSender::Port_BytesWritten() {
  if (busy_ && item_ >= items_.size()) Pump();
}

void DeviceSender::Port_Error(QSerialPort::SerialPortError error) {
  if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError) return;
  if (opening_) return;  // OpenPort reports its own failure
  Finish(SendStatus::PortError,
         QStringLiteral("The port %1 failed: %2").arg(port_.portName(), port_.errorString()));
}

void DeviceSender::PumpTimer_Timeout() { Pump(); }

void DeviceSender::SilenceTimer_Timeout() {
  if (!busy_ || item_ >= items_.size()) return;
  const Item& item = items_[item_];
  const QString what =
      item.isLine
          ? QStringLiteral("line %1 (\"%2\")").arg(linesSent_ + 1).arg(Shown(item.bytes.chopped(1)))
          : QStringLiteral("ESC and NEW");
  Finish(SendStatus::DeviceError, QStringLiteral("The device did not echo %1 within %2 ms.")
                                      .arg(what)
                                      .arg(options_.lineTimeoutMs));
}

void DeviceSender::Finish(SendStatus status, const QString& message) {
  if (!busy_) return;
  busy_ = false;
  pumpTimer_.stop();
  silenceTimer_.stop();
  port_.close();
  lastStatus_ = status;
  lastMessage_ = message;
  emit finished(status, message);
}

}  // namespace mamedot::device
