// The window that types the working text into the device: port and rate, what the check
// finds, progress, Stop, and the device's echo as it arrives.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

#include "device_check.h"
#include "device_sender.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace mamedot::device {

class DeviceSendWindow : public QWidget {
  Q_OBJECT

 public:
  // A window of its own, over parent when one is given.
  explicit DeviceSendWindow(QWidget* parent = nullptr);

  // The text to send, as the working field holds it; checks it at once.
  void SetText(const QString& text);
  // SetText, then show the window in front.
  void DeviceSendShow(const QString& text);

  DeviceSender* Sender() { return &sender_; }
  // The device's frame; shorter only for a simulated device.
  void SetFrameUs(int frameUs) { frameUs_ = frameUs; }
  const std::vector<Finding>& Findings() const { return findings_; }

 protected:
  // Closing the window stops the sending: nobody would see how it ends.
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void RefreshPB_Action();
  void AreaPM_Change();
  void SendPB_Action();
  void StopPB_Action();
  void Sender_Progress(int linesSent, int lineCount);
  void Sender_Echo(const QByteArray& bytes);
  void Sender_Finished(SendStatus status, const QString& message);
  void RunCheck();
  void ShowBusy(bool busy);

  DeviceSender sender_;
  int frameUs_ = kDeviceFrameUs;
  QByteArray bytes_;
  std::vector<Finding> findings_;

  QComboBox* PortPM = nullptr;
  QPushButton* RefreshPB = nullptr;
  QComboBox* BaudPM = nullptr;
  QComboBox* AreaPM = nullptr;
  QSpinBox* PaceSB = nullptr;
  QCheckBox* ResetCB = nullptr;
  QCheckBox* EchoCB = nullptr;
  QListWidget* FindingsLB = nullptr;
  QProgressBar* SendPrB = nullptr;
  QLabel* StatusLV = nullptr;
  QPlainTextEdit* EchoTA = nullptr;
  QPushButton* SendPB = nullptr;
  QPushButton* StopPB = nullptr;
};

}  // namespace mamedot::device
