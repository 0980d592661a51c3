// The Transport over a serial port, for the sender's programs (the window, mamedot-send).
// The port's readyRead tells its owner when to advance the protocol; a failure the port
// reports is kept and shown to the protocol as the link's failure.
#pragma once

#include <QSerialPort>
#include <QString>

#include "transport.h"

namespace mamedot::device {

class SerialTransport : public Transport {
 public:
  // Opens the port at the rate, 8N1 without flow control; false with the system's words in
  // *error.
  bool Open(const QString& portName, int baud, QString* error);
  // What is still to go out goes (briefly waited for), then the port closes.
  void Close();
  // The port said it failed; the protocol hears of it at its next step.
  void Failed(const QString& why) { failure_ = why.toStdString(); }

  QSerialPort& port() { return port_; }

  std::size_t BytesAvailable() override;
  std::size_t Read(char* into, std::size_t most) override;
  bool Write(std::string_view bytes) override;
  std::string Failure() const override { return failure_; }

 private:
  QSerialPort port_;
  std::string failure_;
};

}  // namespace mamedot::device
