/*
 * Carries bytes over a QSerialPort for a caller that polls: Read takes what has already arrived
 * and Write only queues, so of these methods Close alone waits for bytes to leave. Once failure_
 * has text, Write refuses until Open clears it.
 */
#include "serial_transport.h"

namespace mamedot::device {

namespace {
// How long closing waits for the last keys (the half-typed line's removal) to leave.
constexpr int kCloseWaitMs = 200;
}  // namespace

bool SerialTransport::Open(const QString& portName, int baud, QString* error) {
  failure_.clear();
  port_.setPortName(portName);
  port_.setBaudRate(baud);
  port_.setDataBits(QSerialPort::Data8);
  port_.setParity(QSerialPort::NoParity);
  port_.setStopBits(QSerialPort::OneStop);
  port_.setFlowControl(QSerialPort::NoFlowControl);
  if (port_.open(QIODevice::ReadWrite)) return true;
  if (error) *error = port_.errorString();
  return false;
}

void SerialTransport::Close() {
  if (!port_.isOpen()) return;
  // Queued bytes may not have left yet, and closing drops them; after a failure the wait is
  // skipped.
  if (failure_.empty() && port_.bytesToWrite() > 0) port_.waitForBytesWritten(kCloseWaitMs);
  port_.close();
}

std::size_t SerialTransport::BytesAvailable() {
  return port_.isOpen() ? static_cast<std::size_t>(port_.bytesAvailable()) : 0;
}

std::size_t SerialTransport::Read(char* into, std::size_t most) {
  const qint64 n = port_.read(into, static_cast<qint64>(most));
  // read() gives -1 on error, which as a size_t would be huge.
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

bool SerialTransport::Write(std::string_view bytes) {
  if (!failure_.empty() || !port_.isOpen()) return false;
  const qint64 n = port_.write(bytes.data(), static_cast<qint64>(bytes.size()));
  if (n == static_cast<qint64>(bytes.size())) return true;
  // Text found here was set during write() itself, and is kept.
  if (failure_.empty()) failure_ = port_.errorString().toStdString();
  return false;
}

}  // namespace mamedot::device
