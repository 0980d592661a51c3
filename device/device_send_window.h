// The window that types the working text into the device: the ports (one or a classroom's
// boards at once, one row each), rate, what the check finds, progress by lines, Stop, and
// what the device answers as it arrives. The same window receives the devices' programs
// back (Device > Receive from device…): one into the working field, several into a folder
// chosen once, a file each named after its port.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

#include "device_check.h"
#include "device_group.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMessageBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace mamedot::device {

class PortChooser;
class SendSource;

class DeviceSendWindow : public QWidget {
  Q_OBJECT

 public:
  // A window of its own, over parent when one is given.
  explicit DeviceSendWindow(QWidget* parent = nullptr);

  // The text to send, as the working field holds it; checks it at once. A program file
  // may be chosen in the window instead (SendSource).
  void SetText(const QString& text);
  // SetText, then show the window in front, ready to send.
  void DeviceSendShow(const QString& text);
  // Show the window in front, ready to receive: one device's program into the working
  // field, or with intoFolder (and whenever several ports are ticked) every ticked device's
  // into a folder chosen once.
  void DeviceReceiveShow(bool intoFolder = false);
  bool Receiving() const { return receiving_; }
  // Stops a send or a receive under way without asking, and closes the window once it has
  // ended (the main window, closing, takes the program with it).
  void StopAndClose();

  DeviceGroup* Group() { return &group_; }
  PortChooser* Ports() { return PortsCC; }
  // The folder several devices' programs go into, instead of asking (for a test).
  void SetReceiveFolder(const QString& folder) { folder_ = folder; }
  // The device's frame; shorter only for a simulated device.
  void SetFrameUs(int frameUs) { frameUs_ = frameUs; }
  // How late an answer may be; longer only for a simulated device, whose thread waits its
  // turn on a busy machine.
  void SetAnswerTimeoutMs(int ms) { answerTimeoutMs_ = ms; }
  const std::vector<Finding>& Findings() const { return findings_; }

 signals:
  // A receive ended well: the program as LIST showed it, the byte form with LF line ends.
  void programReceived(const QByteArray& bytes);

 protected:
  // Closing the window while a send runs asks first, and then stops the send: nobody
  // would see how it ends.
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildControls();
  void AreaPM_Change();
  void SendPB_Action();
  void ReceivePB_Action();
  void ShowMode(bool receiving);
  bool ChosenPorts(QStringList& ports);
  void Begin(const QStringList& ports);
  bool ChooseFolder(const QStringList& ports);
  void WriteProgram(int device);
  SendOptions Options() const;
  void StopPB_Action();
  void ShowLines(int linesSent, int lineCount);
  void Group_Progress(int device, int linesSent, int lineCount);
  void Group_Echo(int device, const QByteArray& bytes);
  void Group_DeviceFinished(int device, SendStatus status, const QString& message);
  void Group_Finished();
  void PortsCC_Current(const QString& port);
  void RunCheck();
  void SourceCC_Change();
  QString FindingLine(const Finding& f) const;
  void ShowBusy(bool busy);
  void AskToStopAndClose();
  void CloseQuestion_Answer(QAbstractButton* button);
  void FitFindings();

  // Lines of text the status keeps room for, and that the check's list grows to.
  static constexpr int kStatusLines = 3;
  static constexpr int kFindingsLines = 10;
  // The width the window opens at, in letters M.
  static constexpr int kWidthEms = 56;

  DeviceGroup group_;
  std::vector<QString> echoes_;  // each device's answers, as EchoTA shows them
  int echoShown_ = 0;            // the device whose answers EchoTA shows
  std::vector<int> linesSent_;   // each device's, for the bar of them all
  QString folder_;               // where several devices' programs go
  bool intoFolder_ = false;      // this receive writes into folder_
  bool folderAlways_ = false;    // receives go into a folder even from one device
  int frameUs_ = kDeviceFrameUs;
  int answerTimeoutMs_ = SendOptions{}.answerTimeoutMs;
  bool receiving_ = false;
  QByteArray bytes_;
  std::vector<Finding> findings_;

  PortChooser* PortsCC = nullptr;
  QComboBox* BaudPM = nullptr;
  QComboBox* AreaPM = nullptr;
  QSpinBox* PaceSB = nullptr;
  QCheckBox* ResetCB = nullptr;
  QCheckBox* EchoCB = nullptr;
  QCheckBox* VerifyCB = nullptr;
  QSpinBox* SaveSB = nullptr;
  QLabel* FindingsLV = nullptr;
  QListWidget* FindingsLB = nullptr;
  QProgressBar* SendPrB = nullptr;
  QLabel* StatusLV = nullptr;
  QPlainTextEdit* EchoTA = nullptr;
  QScrollArea* BodySA = nullptr;  // everything above the buttons
  QPushButton* SendPB = nullptr;
  QPushButton* ReceivePB = nullptr;
  QPushButton* StopPB = nullptr;
  QPushButton* ClosePB = nullptr;
  SendSource* SourceCC = nullptr;
  QMessageBox* closeQuestion_ = nullptr;
  QPushButton* stopAndClosePB_ = nullptr;
  QPushButton* keepGoingPB_ = nullptr;
  bool closeWhenStopped_ = false;  // the user chose to stop the send and close
};

}  // namespace mamedot::device
