// Types a byte form into the device over its serial port, at a pace the device can follow.
//
// The device has no flow control: it reads about one character per video frame from a
// 126-character key buffer and drops what overflows. So the sender keeps the characters
// it has written but the device has not yet echoed below that buffer, and falls back to a
// fixed pace per character where no echo comes; at each line end it waits until the device
// has echoed the line, since storing or running a line can take the device a while.
//
// One class for both fronts: the window calls Start() and follows the signals; the command
// line calls Send(), which runs a local event loop until the end (a QCoreApplication must
// exist).
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>
#include <array>
#include <vector>

namespace mamedot::device {

inline constexpr std::array<int, 5> kBaudRates = {115200, 57600, 38400, 19200, 9600};
bool IsSupportedBaud(int baud);

enum class SendStatus {
  Done,         // every line written and, when waiting for echo, echoed
  PortError,    // the port could not be opened, or failed or vanished while sending
  DeviceError,  // the device did not echo within the timeout
  Stopped,      // Stop() was called
};

struct SendOptions {
  int baud = 115200;  // 8 data bits, no parity, one stop bit, no flow control
  int paceMs = 20;    // one character per paceMs where no echo comes; 0: no fallback pace
  bool waitForEcho = true;
  bool reset = true;         // ESC (stop a running program), then NEW, before the text
  int lineTimeoutMs = 3000;  // silence from the device, after which a line counts as lost
};

class DeviceSender : public QObject {
  Q_OBJECT

 public:
  // Characters written ahead of the echo; below the key buffer, with room for the few
  // characters of output (an "OK") that the echo count may take for echo.
  static constexpr int kEchoWindow = 100;

  explicit DeviceSender(QObject* parent = nullptr);
  ~DeviceSender() override;

  // Opens the port and starts; returns at once. finished() follows exactly once, possibly
  // before Start() returns (a port that cannot be opened). bytes: a byte form, LF line ends.
  void Start(const QString& portName, const QByteArray& bytes, const SendOptions& options);

  // Start() and wait for the end. message (if given) receives finished()'s text.
  SendStatus Send(const QString& portName, const QByteArray& bytes, const SendOptions& options,
                  QString* message = nullptr);

  bool IsBusy() const { return busy_; }
  int LineCount() const { return lineCount_; }
  int LinesSent() const { return linesSent_; }

 public slots:
  void Stop();

 signals:
  void progress(int linesSent, int lineCount);
  void echoReceived(const QByteArray& bytes);
  void finished(mamedot::device::SendStatus status, const QString& message);

 private:
  struct Item {
    QByteArray bytes;              // what to write, ending with LF
    std::vector<QByteArray> acks;  // the echo that completes it (its text, or "OK")
    bool isLine;                   // counts as a line of progress
  };

  void BuildItems(const QByteArray& bytes, bool reset);
  bool OpenPort(const QString& portName, int baud);
  void Port_ReadyRead();
  void Port_BytesWritten();
  void Port_Error(QSerialPort::SerialPortError error);
  void PumpTimer_Timeout();
  void SilenceTimer_Timeout();
  void Pump();
  int WritableNow() const;
  void TakeEchoByte(char c);
  bool EchoCompletesItem() const;
  void NextItem();
  void Finish(SendStatus status, const QString& message);

  QSerialPort port_;
  QTimer pumpTimer_;
  QTimer silenceTimer_;
  QElapsedTimer sinceWrite_;
  SendOptions options_;
  std::vector<Item> items_;
  std::size_t item_ = 0;
  int written_ = 0;      // bytes of the current item written
  int echoed_ = 0;       // echo bytes (not line ends) since the current item began
  QByteArray echoTail_;  // the same echo, kept short, for matching the line
  bool busy_ = false;
  bool opening_ = false;
  int lineCount_ = 0;
  int linesSent_ = 0;
  SendStatus lastStatus_ = SendStatus::Done;
  QString lastMessage_;
};

}  // namespace mamedot::device
