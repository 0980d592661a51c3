#include "device_group.h"

#include <QEventLoop>
#include <string>

namespace mamedot::device {

namespace {

QString Str(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

DeviceGroup::DeviceGroup(QObject* parent) : QObject(parent) {}

DeviceGroup::~DeviceGroup() = default;

void DeviceGroup::Begin(const QStringList& ports, const SendOptions& options, bool receiving) {
  devices_.clear();
  options_ = options;
  receiving_ = receiving;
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
  if (d.ended) return;
  d.ended = true;
  d.status = status;
  d.message = message;
  --running_;
  emit deviceFinished(device, status, message);
  if (running_ == 0 && !starting_) emit finished();
}

bool DeviceGroup::Failed(int device) const {
  const Device& d = devices_[Index(device)];
  return d.ended && (d.status != SendStatus::Done || !d.failedAfterwards.isEmpty());
}

int DeviceGroup::Succeeded() const {
  int n = 0;
  for (int i = 0; i < Count(); ++i) n += Ended(i) && !Failed(i) ? 1 : 0;
  return n;
}

void DeviceGroup::FailAfterwards(int device, const QString& reason) {
  devices_[Index(device)].failedAfterwards = reason;
}

// The few words of each reason; the device's line holds the rest.
QString DeviceGroup::Reason(int device) const {
  const Device& d = devices_[Index(device)];
  if (!d.failedAfterwards.isEmpty()) return d.failedAfterwards;
  if (!d.ended || d.status == SendStatus::Done) return {};
  const Outcome& o = d.sender->LastOutcome();
  using R = device::Reason;
  switch (o.reason) {
    case R::Sent:
    case R::SentAndSaved:
    case R::SentUnverified:
    case R::SentUnconfirmed:
    case R::Received: return {};
    case R::Stopped:
      if (!o.sending) return tr("stopped");
      return tr("stopped after line %1 of %2").arg(o.linesHeld).arg(o.lineCount);
    case R::UnsupportedBaud:
    case R::PaceTooFast: return d.message;
    case R::PortNotOpened: return tr("the port could not be opened: %1").arg(Str(o.detail));
    case R::PortFailed:
      if (o.sending && o.midLines) return tr("the port was lost after line %1").arg(o.linesHeld);
      return tr("the port was lost");
    case R::NotAtPrompt: return tr("was not at its prompt");
    case R::NoAnswerAtPrompt: return tr("did not answer at its prompt");
    case R::KeepsPrinting: return tr("kept printing through ESC");
    case R::LineRefused:
      return o.line > 0 ? tr("refused line %1").arg(o.line) : tr("refused a line");
    case R::AnsweredAfterLines: return tr("answered an error after the last line");
    case R::AnsweredList: return tr("answered an error to LIST");
    case R::NoAnswerAfterLines: return tr("did not answer after the last line");
    case R::ListUnfinished: return tr("did not finish LIST");
    case R::EchoStopped: return tr("stopped echoing at line %1").arg(o.line);
    case R::ListMissing:
    case R::ListUnsent:
    case R::ListMoved:
    case R::ListDiffers: return tr("holds another program");
    case R::SaveRefused: return tr("did not save");
    case R::NoAnswerToSave: return tr("did not answer SAVE");
    case R::TookTooLong: return tr("took too long");
  }
  return {};
}

QString DeviceGroup::Summary() const {
  QString head;
  const int ok = Succeeded(), all = Count();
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
  return tr("%1; failed: %2").arg(head, failed.join(tr(", ")));
}

}  // namespace mamedot::device
