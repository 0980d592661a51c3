// Types a byte form into the device over its serial port, at a pace the device can follow,
// and reads its program back.
//
// The device has no flow control and in its default serial mode echoes nothing: it takes
// one key per video frame from a 126-key buffer that drops what overflows, stores a
// numbered line silently and answers only direct commands ("OK") and errors. So the sender
// keeps an estimate of the buffer's fill: it fills part of it at once, then tops it up at
// the frame rate with a margin for the two clocks drifting apart, counting each line end
// as a few frames of work for storing or running the line. Where the device echoes (serial
// modes with +4) the echo makes that count exact. Everything the device prints is watched:
// an error message ends the send at once.
//
// A send runs: ESC (Break), a pause while the device clears its key buffer, the screen
// cleared with editing keys, NEW, and a question only a device at its prompt answers; then
// the lines; then LIST, compared with what the lines make by the device's rules; then
// SAVE. A receive runs the same start without NEW, then LIST.
//
// One class for both fronts: the window calls Start() and follows the signals; mamedot-send
// calls Send() or Receive(), which run a local event loop until the end.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>
#include <string>
#include <vector>

#include "device_rules.h"

namespace mamedot::device {

inline constexpr std::array<int, 5> kBaudRates = {115200, 57600, 38400, 19200, 9600};
bool IsSupportedBaud(int baud);

// The device's video frame, in which it takes one key: 1/60 s.
inline constexpr int kDeviceFrameUs = 16667;
// A fixed pace faster than one key a frame overflows the key buffer.
inline constexpr int kShortestPaceMs = 17;

enum class SendStatus {
  Done,         // every line taken (and, when verifying, listed back as sent)
  PortError,    // the port could not be opened, or failed or vanished while sending
  DeviceError,  // the device answered an error, did not answer, or holds something else
  Stopped,      // Stop() was called
  BadOptions,   // a rate or pace the device cannot follow; nothing was sent
};

enum class EchoMode { Auto, On, Off };

struct SendOptions {
  int baud = 115200;  // 8 data bits, no parity, one stop bit, no flow control
  int frameUs = kDeviceFrameUs;
  int paceMs = 0;  // 0: by the frame; else one key per paceMs (at least kShortestPaceMs)
  EchoMode echo = EchoMode::Auto;
  bool reset = true;  // Break, clear the screen, NEW before the lines
  bool verify = true;
  int saveSlot = -1;           // SAVE into this slot after a verified send; -1: no SAVE
  int answerTimeoutMs = 3000;  // silence after which a question or LIST counts as lost
};

class DeviceSender : public QObject {
  Q_OBJECT

 public:
  // The steps of a send or receive, in order.
  enum class Phase { Idle, Break, Ask, Lines, Confirm, List, Save };

  // Frames of work kept in the key buffer (a line end counts kLineEndFrames more, for
  // storing the line, which the device does within a frame): below its 126 keys by more
  // than a line end.
  static constexpr double kFillFrames = 96;
  static constexpr int kLineEndFrames = 1;
  // The device's clock may run this much slower than its frame says.
  static constexpr double kClockMargin = 0.03;
  // Keys written ahead of the echo where the device echoes.
  static constexpr int kEchoWindow = 100;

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
  int LineCount() const { return lineCount_; }
  int LinesSent() const { return linesSent_; }
  bool EchoSeen() const { return echo_; }
  // The program as LIST showed it, a byte form with LF line ends.
  QByteArray Program() const;
  // What SAVE answered ("Saved 120byte").
  QString SaveAnswer() const { return saveAnswer_; }
  // How the last send or receive ended: the step it was in (Idle: before the port was
  // open), and whether the device fell silent there.
  Phase EndPhase() const { return endPhase_; }
  bool EndedSilent() const { return endedSilent_; }

 public slots:
  void Stop();

 signals:
  void progress(int linesSent, int lineCount);
  // Everything the device sends, as it arrives.
  void echoReceived(const QByteArray& bytes);
  void finished(mamedot::device::SendStatus status, const QString& message);

 private:
  void Begin(const QString& portName, const SendOptions& options);
  bool OpenPort(const QString& portName, int baud);
  void Enter(Phase phase);
  void Type(const QByteArray& keys);
  void Port_ReadyRead();
  void Port_BytesWritten();
  void Port_Error(QSerialPort::SerialPortError error);
  void UpdateEstimate();
  void Tick();
  void Deadline_Timeout();
  void Drain();
  int WritableNow();
  void TakeLine(const std::string& line);
  void LinesTaken(int lines);
  int LineAtError() const;
  bool LineRefused(const std::string& message);
  void AfterAnswer();
  void AfterListing();
  void ArmDeadline();
  void Finish(SendStatus status, const QString& message);

  QSerialPort port_;
  QTimer tick_;
  QTimer deadline_;
  QElapsedTimer clock_;
  SendOptions options_;
  bool receiving_ = false;
  Phase phase_ = Phase::Idle;

  QByteArray text_;                  // the lines to send, each ending with LF
  std::vector<qsizetype> lineEnds_;  // offset of each line's LF in text_
  QByteArray keys_;                  // what the current phase types
  qsizetype written_ = 0;            // of keys_
  double fill_ = 0;                  // estimated frames of work in the key buffer
  double keysHeld_ = 0;              // estimated keys in it, at the nominal frame
  qint64 lastTickUs_ = 0;
  qint64 lastWriteUs_ = -1;
  qint64 phaseStartUs_ = 0;
  qint64 lastOutputUs_ = 0;
  qsizetype linesWritten_ = 0;  // text_ bytes typed in the Lines phase
  qsizetype linesBase_ = 0;     // where the Lines phase began in typed_

  QByteArray typed_;  // every key typed, for matching the echo
  qsizetype echoed_ = 0;
  bool echo_ = false;
  bool heardAny_ = false;  // anything at all came back in this send
  int echoedLines_ = 0;
  QByteArray raw_;  // output in the current phase, for spotting the echo
  OutputLines output_;

  bool answered_ = false;
  bool listRest_ = false;  // LIST the lines above 16384 once the first LIST has ended
  std::vector<std::string> listing_;
  QString saveAnswer_;

  bool busy_ = false;
  bool opening_ = false;
  int lineCount_ = 0;
  int linesSent_ = 0;
  SendStatus lastStatus_ = SendStatus::Done;
  Phase endPhase_ = Phase::Idle;
  bool endedSilent_ = false;
  QString lastMessage_;
};

}  // namespace mamedot::device
