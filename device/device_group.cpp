/*
 * Runs one DeviceSender per port on the event loop of the calling thread and gathers their endings
 * into one. Begin makes the senders and connects their signals, Start or StartReceive sets them
 * going, and Sender_Finished records each ending and counts running_ down until finished() can go
 * out. The results, and the senders that Reason asks, stay until the next run clears them.
 */
#include "device_group.h"

#include <QEventLoop>
#include <string>

#include "reasons/reason_text.h"

namespace mamedot::device {

DeviceGroup::DeviceGroup(QObject* parent) : QObject(parent) {}

DeviceGroup::~DeviceGroup() = default;

void DeviceGroup::Begin(const QStringList& ports, const SendOptions& options, bool receiving) {
  devices_.clear();
  options_ = options;
  receiving_ = receiving;
  // Set to the full count before a sender starts, since a port that cannot be opened may end, and
  // count it down, inside its own start.
  running_ = static_cast<int>(ports.size());
  for (const QString& port : ports) {
    Device d;
    d.port = port;
    d.sender = std::make_unique<DeviceSender>();
    devices_.push_back(std::move(d));
  }
  for (int i = 0; i < Count(); ++i) {
    DeviceSender* sender = devices_[Index(i)].sender.get();
    // Each sender's signals, told apart by the device's index.
    connect(sender, &DeviceSender::progress, this,
            [this, i](int sent, int count) { emit progress(i, sent, count); });
    connect(sender, &DeviceSender::echoReceived, this,
            [this, i](const QByteArray& bytes) { emit echoReceived(i, bytes); });
    connect(sender, &DeviceSender::finished, this,
            [this, i](SendStatus status, const QString& message) {
              Sender_Finished(i, status, message);
            });
  }
}

void DeviceGroup::Start(const QStringList& ports, const QByteArray& bytes,
                        const SendOptions& options) {
  if (IsBusy()) return;
  Begin(ports, options, false);
  // Holds finished() back during the loop, where a slot that began another run would clear
  // devices_ under it. If two ports both fail at once, running_ goes 2, 1, 0 inside the loop and
  // finished() goes out once after it; an empty port list ends the same way.
  starting_ = true;
  for (Device& d : devices_) d.sender->Start(d.port, bytes, options);
  starting_ = false;
  if (running_ == 0) emit finished();
}

void DeviceGroup::StartReceive(const QStringList& ports, const SendOptions& options) {
  if (IsBusy()) return;
  Begin(ports, options, true);
  starting_ = true;
  for (Device& d : devices_) d.sender->StartReceive(d.port, options);
  starting_ = false;
  if (running_ == 0) emit finished();
}

void DeviceGroup::Wait() {
  // Once a run has ended, finished() has already gone out and the loop below would wait for it in
  // vain.
  if (!IsBusy()) return;
  QEventLoop loop;
  connect(this, &DeviceGroup::finished, &loop, &QEventLoop::quit);
  loop.exec();
}

void DeviceGroup::Send(const QStringList& ports, const QByteArray& bytes,
                       const SendOptions& options) {
  Start(ports, bytes, options);
  Wait();
}

void DeviceGroup::Receive(const QStringList& ports, const SendOptions& options) {
  StartReceive(ports, options);
  Wait();
}

void DeviceGroup::Stop() {
  for (Device& d : devices_)
    if (d.sender->IsBusy()) d.sender->Stop();
}

void DeviceGroup::Sender_Finished(int device, SendStatus status, const QString& message) {
  Device& d = devices_[Index(device)];
  // A second ending from the same sender must not lower running_ again.
  if (d.ended) return;
  d.ended = true;
  d.status = status;
  d.message = message;
  --running_;
  // Sent after the result is stored and counted, so a slot can already ask Failed, Reason or
  // Succeeded about this device.
  emit deviceFinished(device, status, message);
  if (running_ == 0 && !starting_) emit finished();
}

bool DeviceGroup::Failed(int device) const {
  const Device& d = devices_[Index(device)];
  return d.ended && (d.status != SendStatus::Done || !d.failedAfterwards.isEmpty());
}

int DeviceGroup::Succeeded() const {
  int n = 0;
  // status begins as Done, so without Ended a device still running would count as a success.
  for (int i = 0; i < Count(); ++i) n += Ended(i) && !Failed(i) ? 1 : 0;
  return n;
}

// The sender's own status and message stay as they were; an empty reason takes the mark away
// again.
void DeviceGroup::FailAfterwards(int device, const QString& reason) {
  devices_[Index(device)].failedAfterwards = reason;
}

// The few words of each reason; the device's line holds the rest.
QString DeviceGroup::Reason(int device) const {
  const Device& d = devices_[Index(device)];
  if (!d.failedAfterwards.isEmpty()) return d.failedAfterwards;
  if (!d.ended || d.status == SendStatus::Done) return {};
  return reasons::Translated(reasons::ShortWordsOf(d.sender->LastOutcome()));
}

QString DeviceGroup::Summary() const {
  QString head;
  const int ok = Succeeded(), all = Count();
  // The order decides the wording: a receiving run ignores verify and saveSlot, and a run without
  // verify does not name the slot even if one was set.
  if (receiving_)
    head = tr("%1 of %2 programs received").arg(ok).arg(all);
  else if (!options_.verify)
    head = tr("%1 of %2 devices took the program, not compared with LIST").arg(ok).arg(all);
  else if (options_.saveSlot >= 0)
    head = tr("%1 of %2 devices hold the program, saved in slot %3")
               .arg(ok)
               .arg(all)
               .arg(options_.saveSlot);
  else
    head = tr("%1 of %2 devices hold the program").arg(ok).arg(all);
  QStringList failed;
  for (int i = 0; i < all; ++i)
    if (Failed(i)) failed << tr("%1 (%2)").arg(Port(i), Reason(i));
  if (failed.isEmpty()) return head + tr(".");
  // One arg call fills both places, so a %1 or %2 inside a port name or reason is not taken for a
  // placeholder.
  return tr("%1; failed: %2").arg(head, failed.join(tr(", ")));
}

}  // namespace mamedot::device
