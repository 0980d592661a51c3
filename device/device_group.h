// Several devices at once: a class's boards on one hub, each sent the same program or each
// asked for its own.
//
// Each port gets a DeviceSender of its own, with its own pacing, echo detection, deadlines
// and answers, and all of them run on the one event loop of the thread that starts them:
// a device takes one key a frame whatever the PC does, so forty ports together are about
// 2,400 keys a second and a few thousand timer ticks, far below what one thread handles
// between two frames. A thread or a process per port would add start-up and locking for
// nothing, and one loop means a slow or failing device can hold up nobody: every step of
// every sender returns at once, and a port that fails ends only its own sender.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "device_sender.h"

namespace mamedot::device {

class DeviceGroup : public QObject {
  Q_OBJECT

 public:
  explicit DeviceGroup(QObject* parent = nullptr);
  ~DeviceGroup() override;

  // Starts every port at once; returns at once. deviceFinished() follows once for each
  // port and finished() once after the last, possibly before Start returns (ports that
  // cannot be opened). The ports are taken as given: the caller has made them distinct.
  void Start(const QStringList& ports, const QByteArray& bytes, const SendOptions& options);
  void StartReceive(const QStringList& ports, const SendOptions& options);
  // Start or StartReceive, and wait for every device.
  void Send(const QStringList& ports, const QByteArray& bytes, const SendOptions& options);
  void Receive(const QStringList& ports, const SendOptions& options);
  // Runs the event loop until every device has ended.
  void Wait();

  bool IsBusy() const { return running_ > 0 || starting_; }
  bool Receiving() const { return receiving_; }
  int Count() const { return static_cast<int>(devices_.size()); }
  const QString& Port(int device) const { return devices_[Index(device)].port; }
  const DeviceSender& Sender(int device) const { return *devices_[Index(device)].sender; }
  bool Ended(int device) const { return devices_[Index(device)].ended; }
  // Ended, and not well.
  bool Failed(int device) const;
  SendStatus Status(int device) const { return devices_[Index(device)].status; }
  const QString& Message(int device) const { return devices_[Index(device)].message; }
  // Why a device failed, in a few words for the summary ("did not answer at its prompt",
  // "the port was lost after line 12"); empty for a device that succeeded.
  QString Reason(int device) const;
  int Succeeded() const;
  // A device that ended well counts as failed for a reason outside it (its program could
  // not be written).
  void FailAfterwards(int device, const QString& reason);
  bool AllSucceeded() const { return Succeeded() == Count(); }
  // "28 of 30 devices hold the program; failed: /dev/ttyUSB3 (did not answer at its
  // prompt), ..." in the words of a single send or receive.
  QString Summary() const;

 public slots:
  // Stops every device still running; each clears the line it was typing.
  void Stop();

 signals:
  void progress(int device, int linesSent, int lineCount);
  void echoReceived(int device, const QByteArray& bytes);
  void deviceFinished(int device, mamedot::device::SendStatus status, const QString& message);
  void finished();

 private:
  struct Device {
    QString port;
    std::unique_ptr<DeviceSender> sender;
    bool ended = false;
    SendStatus status = SendStatus::Done;
    QString message;
    QString failedAfterwards;
  };

  static std::size_t Index(int device) { return static_cast<std::size_t>(device); }
  void Begin(const QStringList& ports, const SendOptions& options, bool receiving);
  void Sender_Finished(int device, SendStatus status, const QString& message);

  std::vector<Device> devices_;
  SendOptions options_;
  bool receiving_ = false;
  bool starting_ = false;
  int running_ = 0;
};

}  // namespace mamedot::device
