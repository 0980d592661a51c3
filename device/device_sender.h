// Types a byte form into the device over its serial port, and reads its program back: the
// serial port and Qt's event loop around a SendProtocol, which does the talking. The port
// is a SerialTransport; the protocol is advanced when bytes arrive and by a timer at the
// time it asks for.
//
// One class for both fronts: the window calls Start() and follows the signals; mamedot-send
// calls Send() or Receive(), which run a local event loop until the end. Either turns the
// outcome into words with Describe(), the one place a reason is worded.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>
#include <optional>

#include "send_options.h"
#include "send_outcome.h"
#include "send_protocol.h"
#include "serial_transport.h"

namespace mamedot::device {

class DeviceSender : public QObject {
  Q_OBJECT

 public:
  explicit DeviceSender(QObject* parent = nullptr);
  ~DeviceSender() override;

  // Opens the port and starts; returns at once. finished() follows exactly once, possibly
  // before Start() returns (a port that cannot be opened). bytes: a byte form, LF line ends.
  void Start(const QString& portName, const QByteArray& bytes, const SendOptions& options);
  // Reads the stored program back; when finished() says Done, Program() holds it.
  void StartReceive(const QString& portName, const SendOptions& options);

  // Start() or StartReceive() and wait for the end. message receives finished()'s text.
  SendStatus Send(const QString& portName, const QByteArray& bytes, const SendOptions& options,
                  QString* message = nullptr);
  SendStatus Receive(const QString& portName, const SendOptions& options, QByteArray* program,
                     QString* message = nullptr);

  bool IsBusy() const { return busy_; }
  int LineCount() const { return protocol_ ? protocol_->LineCount() : 0; }
  int LinesSent() const { return protocol_ ? protocol_->LinesSent() : 0; }
  bool EchoSeen() const { return protocol_ && protocol_->EchoSeen(); }
  // The program as LIST showed it, a byte form with LF line ends.
  QByteArray Program() const;
  // How the last send or receive ended.
  const Outcome& LastOutcome() const { return outcome_; }

  // An outcome in the program's words (translated where the window's language asks).
  static QString Describe(const Outcome& outcome);

 public slots:
  // Ends at once; the device's half-typed line is cleared.
  void Stop();

 signals:
  void progress(int linesSent, int lineCount);
  // Everything the device sends, as it arrives.
  void echoReceived(const QByteArray& bytes);
  void finished(mamedot::device::SendStatus status, const QString& message);

 private:
  void Begin(const QString& portName, const SendOptions& options, const QByteArray* bytes);
  void Advance();
  void Port_Error(QSerialPort::SerialPortError error);
  void AfterStep();
  void Finish(const Outcome& outcome);
  std::int64_t NowUs() const { return clock_.nsecsElapsed() / 1000; }

  SerialTransport link_;
  std::optional<SendProtocol> protocol_;
  QTimer wake_;
  QElapsedTimer clock_;
  std::string portName_;
  bool busy_ = false;
  int shownLines_ = -1;
  Outcome outcome_;
  QString lastMessage_;
};

}  // namespace mamedot::device
