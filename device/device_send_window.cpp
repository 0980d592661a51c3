#include "device_send_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "core/mdot_module.h"
#include "device/port_chooser.h"
#include "device/port_names.h"
#include "device/send_source.h"
#include "device/widget_names.h"
#include "files/file_dialogs.h"
#include "files/file_io.h"
#include "reasons/reason_text.h"

namespace mamedot::device {

namespace {

QLabel* Caption(const QString& text, const char* name, QWidget* parent) {
  return Named(new QLabel(text, parent), name);
}

// The device's answer for people: each code as its plain character where it has one
// (ASCII, katakana), else as its display-form character.
QString EchoText(const QByteArray& bytes) {
  QString text;
  for (char c : bytes) {
    const auto code = static_cast<unsigned char>(c);
    if (code == '\n') {
      text += QLatin1Char('\n');
    } else if (code == '\r') {
      continue;
    } else {
      const std::string& plain = MDOTModule::gIJKana[code];
      const std::string& shown =
          (code >= 0x20 && !plain.empty()) ? plain : MDOTModule::gMDOTU8[code];
      text += QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
    }
  }
  return text;
}

}  // namespace

DeviceSendWindow::DeviceSendWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("DeviceSendWindow"));
  setWindowTitle(tr("Send to device"));  // or "Receive from device", by ShowMode
  if (!MDOTModule::gU8toU16) MDOTModule::Init();
  BuildControls();
  connect(&group_, &DeviceGroup::progress, this, &DeviceSendWindow::Group_Progress);
  connect(&group_, &DeviceGroup::echoReceived, this, &DeviceSendWindow::Group_Echo);
  connect(&group_, &DeviceGroup::deviceFinished, this, &DeviceSendWindow::Group_DeviceFinished);
  connect(&group_, &DeviceGroup::finished, this, &DeviceSendWindow::Group_Finished);
  PortsCC->Refresh();
  ShowMode(false);
  ShowBusy(false);
  // Wide enough that a finding or an advice takes two or three lines, not six; never
  // taller than the screen, which would hide the buttons at the bottom.
  // The scroll area's own size hint is capped at a few dozen lines; the window asks for its
  // whole content instead, and the screen caps that below.
  const int scrollBar = BodySA->verticalScrollBar()->sizeHint().width();
  const int body = BodySA->widget()->sizeHint().height();
  BodySA->setMinimumWidth(BodySA->widget()->minimumSizeHint().width() + scrollBar);
  const int width = std::max(sizeHint().width() + scrollBar,
                             fontMetrics().horizontalAdvance(QLatin1Char('M')) * kWidthEms);
  int height = sizeHint().height() - BodySA->sizeHint().height() + body;
  if (const QScreen* shown = screen())
    height = std::min(height, shown->availableGeometry().height() * 9 / 10);
  resize(width, height);
}

void DeviceSendWindow::BuildControls() {
  PortsCC = Named(new PortChooser(this), "PortsCC");
  BaudPM = Named(new QComboBox(this), "BaudPM");
  for (int baud : kBaudRates) BaudPM->addItem(QString::number(baud), baud);
  AreaPM = Named(new QComboBox(this), "AreaPM");
  // The common boards have 1 KiB; a few have more.
  AreaPM->addItem(tr("1 KiB"), static_cast<int>(kProgramAreaBytes));
  AreaPM->addItem(tr("4 KiB"), 4096);
  PaceSB = Named(new QSpinBox(this), "PaceSB");
  // The lowest value stands for pacing by the device's frame; a fixed pace starts at one
  // frame, since anything faster overflows the device's key buffer.
  PaceSB->setRange(kShortestPaceMs - 1, 500);
  PaceSB->setValue(kShortestPaceMs - 1);
  PaceSB->setSpecialValueText(tr("by the device's frame"));
  PaceSB->setSuffix(tr(" ms per key"));
  ResetCB = Named(new QCheckBox(tr("Stop the running program and clear it first (ESC, NEW)"), this),
                  "ResetCB");
  ResetCB->setChecked(true);
  // The sender finds out by itself whether the device echoes; this forces it off.
  EchoCB = Named(new QCheckBox(tr("Use the device's echo where it comes"), this), "EchoCB");
  EchoCB->setChecked(true);
  VerifyCB =
      Named(new QCheckBox(tr("Compare the device's LIST with what was sent"), this), "VerifyCB");
  VerifyCB->setChecked(true);
  SaveSB = Named(new QSpinBox(this), "SaveSB");
  SaveSB->setRange(-1, 99);
  SaveSB->setValue(-1);
  SaveSB->setSpecialValueText(tr("do not save"));
  SaveSB->setPrefix(tr("slot "));
  FindingsLB = Named(new QListWidget(this), "FindingsLB");
  // Findings are sentences: wrapped whole, never cut at the right.
  FindingsLB->setWordWrap(true);
  FindingsLB->setTextElideMode(Qt::ElideNone);
  FindingsLB->setResizeMode(QListView::Adjust);
  FindingsLB->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  FindingsLB->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The list lays its rows out later than they are added, wrapped at its width then: its
  // height follows whenever that changes what it would scroll.
  connect(FindingsLB->verticalScrollBar(), &QScrollBar::rangeChanged, this,
          &DeviceSendWindow::FitFindings);
  SendPrB = Named(new QProgressBar(this), "SendPrB");
  SendPrB->setFormat(tr("%v of %m lines"));
  StatusLV = Named(new QLabel(this), "StatusLV");
  StatusLV->setWordWrap(true);
  StatusLV->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  StatusLV->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Room for a few lines from the start, so that a message that wraps takes it from the
  // device's answer below and moves nothing above.
  StatusLV->setMinimumHeight(StatusLV->fontMetrics().lineSpacing() * kStatusLines);
  EchoTA = Named(new QPlainTextEdit(this), "EchoTA");
  EchoTA->setReadOnly(true);
  SendPB = Named(new QPushButton(tr("Send"), this), "SendPB");
  ReceivePB = Named(new QPushButton(tr("Receive"), this), "ReceivePB");
  StopPB = Named(new QPushButton(tr("Stop"), this), "StopPB");
  ClosePB = Named(new QPushButton(tr("Close"), this), "ClosePB");
  SourceCC = Named(new SendSource(this), "SourceCC");

  auto* form = new QFormLayout;
  form->addRow(Caption(tr("Program"), "SourceCaptionLV", this), SourceCC);
  form->addRow(Caption(tr("Port"), "PortLV", this), PortsCC);
  form->addRow(Caption(tr("Rate"), "BaudLV", this), BaudPM);
  form->addRow(Caption(tr("Program area"), "AreaLV", this), AreaPM);
  form->addRow(Caption(tr("Pace"), "PaceLV", this), PaceSB);
  form->addRow(Caption(tr("Save"), "SaveLV", this), SaveSB);
  form->addRow(ResetCB);
  form->addRow(EchoCB);
  form->addRow(VerifyCB);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(StopPB);
  buttons->addWidget(ReceivePB);
  buttons->addWidget(SendPB);
  buttons->addWidget(ClosePB);
  // Everything above the buttons scrolls, so that on a low screen the window fits and the
  // buttons stay in sight; on a tall one nothing scrolls.
  auto* body = Named(new QWidget, "SendBodyCC");
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->addLayout(form);
  FindingsLV = Caption(tr("Check"), "FindingsLV", this);
  column->addWidget(FindingsLV);
  column->addWidget(FindingsLB);
  column->addWidget(SendPrB);
  column->addWidget(StatusLV);
  column->addWidget(Caption(tr("What the device answers"), "EchoLV", this));
  column->addWidget(EchoTA, 1);
  BodySA = Named(new QScrollArea(this), "BodySA");
  BodySA->setWidgetResizable(true);
  BodySA->setFrameShape(QFrame::NoFrame);
  BodySA->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  BodySA->setWidget(body);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(BodySA, 1);
  outer->addLayout(buttons);

  connect(PortsCC, &PortChooser::currentPortChanged, this, &DeviceSendWindow::PortsCC_Current);
  connect(SourceCC, &SendSource::changed, this, &DeviceSendWindow::SourceCC_Change);
  connect(AreaPM, &QComboBox::currentIndexChanged, this, &DeviceSendWindow::AreaPM_Change);
  connect(SendPB, &QPushButton::clicked, this, &DeviceSendWindow::SendPB_Action);
  connect(ReceivePB, &QPushButton::clicked, this, &DeviceSendWindow::ReceivePB_Action);
  connect(StopPB, &QPushButton::clicked, this, &DeviceSendWindow::StopPB_Action);
  connect(ClosePB, &QPushButton::clicked, this, &QWidget::close);
  // Escape and Ctrl+W close the window as they close a dialog or a document.
  for (const QKeySequence& keys :
       {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, this, &QWidget::close);
  }
}

void DeviceSendWindow::SetText(const QString& text) { SourceCC->UseText(text); }

// The working text or a program file, as the device is to get it.
void DeviceSendWindow::SourceCC_Change() {
  bytes_ = SourceCC->Bytes();
  RunCheck();
}

void DeviceSendWindow::DeviceSendShow(const QString& text) {
  if (!group_.IsBusy()) ShowMode(false);
  SetText(text);
  show();
  raise();
  activateWindow();
}

void DeviceSendWindow::DeviceReceiveShow(bool intoFolder) {
  if (!group_.IsBusy()) {
    ShowMode(true);
    folderAlways_ = intoFolder;
  }
  show();
  raise();
  activateWindow();
}

// Receiving keeps the device's program: no NEW, nothing to check, pace or save.
void DeviceSendWindow::ShowMode(bool receiving) {
  receiving_ = receiving;
  setWindowTitle(receiving ? tr("Receive from device") : tr("Send to device"));
  for (QWidget* w : {static_cast<QWidget*>(AreaPM), static_cast<QWidget*>(PaceSB),
                     static_cast<QWidget*>(SaveSB), static_cast<QWidget*>(ResetCB),
                     static_cast<QWidget*>(VerifyCB), static_cast<QWidget*>(FindingsLB),
                     static_cast<QWidget*>(FindingsLV), static_cast<QWidget*>(SendPB),
                     static_cast<QWidget*>(SendPrB), static_cast<QWidget*>(SourceCC)})
    w->setVisible(!receiving);
  for (const char* name : {"AreaLV", "PaceLV", "SaveLV", "SourceCaptionLV"})
    findChild<QLabel*>(QString::fromLatin1(name))->setVisible(!receiving);
  ReceivePB->setVisible(receiving);
  PortsCC->ClearResults();
  StatusLV->clear();
  EchoTA->clear();
}

void DeviceSendWindow::closeEvent(QCloseEvent* event) {
  if (group_.IsBusy()) {
    event->ignore();
    AskToStopAndClose();
    return;
  }
  QWidget::closeEvent(event);
}

void DeviceSendWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitFindings();  // a new width wraps the findings anew
}

// Asked without blocking: the send goes on, and its end shows, while the question waits.
// The one box is made at the first question and asked again later.
void DeviceSendWindow::AskToStopAndClose() {
  if (closeQuestion_ == nullptr) {
    closeQuestion_ =
        new QMessageBox(QMessageBox::Question, QString(), QString(), QMessageBox::NoButton, this);
    closeQuestion_->setObjectName(QStringLiteral("CloseQuestion"));
    closeQuestion_->setWindowModality(Qt::WindowModal);
    stopAndClosePB_ = closeQuestion_->addButton(tr("Stop and close"), QMessageBox::AcceptRole);
    stopAndClosePB_->setObjectName(QStringLiteral("StopAndClosePB"));
    keepGoingPB_ = closeQuestion_->addButton(QString(), QMessageBox::RejectRole);
    keepGoingPB_->setObjectName(QStringLiteral("KeepGoingPB"));
    closeQuestion_->setDefaultButton(keepGoingPB_);
    closeQuestion_->setEscapeButton(keepGoingPB_);
    connect(closeQuestion_, &QMessageBox::buttonClicked, this,
            &DeviceSendWindow::CloseQuestion_Answer);
  }
  if (closeQuestion_->isVisible()) return;
  closeQuestion_->setWindowTitle(windowTitle());
  closeQuestion_->setText(
      receiving_ ? tr("The device's program is still being received. Stop and close the window?")
                 : tr("The text is still being sent. Stop sending and close the window?"));
  keepGoingPB_->setText(receiving_ ? tr("Keep receiving") : tr("Keep sending"));
  closeQuestion_->open();
}

void DeviceSendWindow::CloseQuestion_Answer(QAbstractButton* button) {
  if (button == stopAndClosePB_) StopAndClose();
}

void DeviceSendWindow::StopAndClose() {
  if (!group_.IsBusy()) {
    close();
    return;
  }
  closeWhenStopped_ = true;  // Group_Finished closes the window once every device has ended
  group_.Stop();
}

// The list is as tall as its findings, wrapped at its width, up to kFindingsLines lines;
// beyond that it scrolls. The rows' heights are the list's own layout of them, wrapped
// (the rows' size hints are not).
void DeviceSendWindow::FitFindings() {
  int height = 0;
  for (int row = 0; row < FindingsLB->count(); ++row)
    height += FindingsLB->visualRect(FindingsLB->model()->index(row, 0)).height();
  const int most = FindingsLB->fontMetrics().lineSpacing() * kFindingsLines;
  FindingsLB->setFixedHeight(std::min(height, most) + 2 * FindingsLB->frameWidth());
}

void DeviceSendWindow::AreaPM_Change() { RunCheck(); }

bool DeviceSendWindow::ChosenPorts(QStringList& ports) {
  QStringList given;
  for (const QString& port : PortsCC->Ticked()) given << port;
  std::vector<std::string> names;
  for (const QString& port : given) names.push_back(port.toStdString());
  ports.clear();
  for (const std::string& port : DistinctPorts(names)) ports << QString::fromStdString(port);
  if (ports.isEmpty()) StatusLV->setText(tr("Choose a port first."));
  return !ports.isEmpty();
}

SendOptions DeviceSendWindow::Options() const {
  SendOptions options;
  options.baud = BaudPM->currentData().toInt();
  options.paceMs = PaceSB->value() < kShortestPaceMs ? 0 : PaceSB->value();
  options.reset = ResetCB->isChecked();
  options.verify = VerifyCB->isChecked();
  options.saveSlot = options.verify ? SaveSB->value() : -1;
  options.echo = EchoCB->isChecked() ? EchoMode::Auto : EchoMode::Off;
  options.frameUs = frameUs_;
  options.answerTimeoutMs = answerTimeoutMs_;
  return options;
}

void DeviceSendWindow::SendPB_Action() {
  QStringList ports;
  if (!ChosenPorts(ports)) return;
  EchoTA->clear();
  StatusLV->setText(ports.size() == 1
                        ? tr("Sending to %1...").arg(ports.front())
                        : tr("Sending to %n devices...", nullptr, static_cast<int>(ports.size())));
  intoFolder_ = false;
  Begin(ports);
  group_.Start(ports, bytes_, Options());
}

void DeviceSendWindow::ReceivePB_Action() {
  QStringList ports;
  if (!ChosenPorts(ports)) return;
  // One device's program goes into the working field; several go into a folder.
  intoFolder_ = folderAlways_ || ports.size() > 1;
  if (intoFolder_ && !ChooseFolder(ports)) return;
  EchoTA->clear();
  StatusLV->setText(ports.size() == 1 ? tr("Receiving from %1...").arg(ports.front())
                                      : tr("Receiving from %n devices...", nullptr,
                                           static_cast<int>(ports.size())));
  Begin(ports);
  group_.StartReceive(ports, Options());
}

void DeviceSendWindow::Begin(const QStringList& ports) {
  echoes_.assign(static_cast<std::size_t>(ports.size()), QString());
  linesSent_.assign(static_cast<std::size_t>(ports.size()), 0);
  echoShown_ = std::max(0, static_cast<int>(ports.indexOf(PortsCC->CurrentPort())));
  PortsCC->ClearResults();
  ShowBusy(true);
}

// The folder, chosen once for all of them; files of their names already there are
// replaced only when the user says so.
bool DeviceSendWindow::ChooseFolder(const QStringList& ports) {
  if (folder_.isEmpty())
    folder_ = files::AskFolderFor(this, tr("Folder for the devices' programs")).value_or(QString());
  if (folder_.isEmpty()) return false;
  QStringList there;
  for (const QString& port : ports) {
    const QString name = QString::fromStdString(ProgramFileName(port.toStdString()));
    if (QFileInfo::exists(QDir(folder_).filePath(name))) there << name;
  }
  if (there.isEmpty()) return true;
  const auto answer = QMessageBox::question(
      this, windowTitle(),
      tr("The folder %1 already holds %2. Replace them with the devices' programs?")
          .arg(QDir::toNativeSeparators(folder_), there.join(tr(", "))));
  return answer == QMessageBox::Yes;
}

void DeviceSendWindow::StopPB_Action() { group_.Stop(); }

void DeviceSendWindow::ShowLines(int linesSent, int lineCount) {
  SendPrB->setRange(0, std::max(lineCount, 1));
  SendPrB->setValue(linesSent);
}

// The bar counts the lines of every device; each row its own.
void DeviceSendWindow::Group_Progress(int device, int linesSent, int lineCount) {
  PortsCC->ShowProgress(group_.Port(device), linesSent, lineCount);
  linesSent_[static_cast<std::size_t>(device)] = linesSent;
  int all = 0;
  for (int sent : linesSent_) all += sent;
  ShowLines(all, lineCount * group_.Count());
}

void DeviceSendWindow::Group_Echo(int device, const QByteArray& bytes) {
  const QString text = EchoText(bytes);
  echoes_[static_cast<std::size_t>(device)] += text;
  if (device != echoShown_) return;
  EchoTA->moveCursor(QTextCursor::End);
  EchoTA->insertPlainText(text);
  EchoTA->ensureCursorVisible();
}

// Choosing a row shows that device's answers.
void DeviceSendWindow::PortsCC_Current(const QString& port) {
  for (int i = 0; i < group_.Count(); ++i) {
    if (group_.Port(i) != port) continue;
    echoShown_ = i;
    EchoTA->setPlainText(echoes_[static_cast<std::size_t>(i)]);
    EchoTA->moveCursor(QTextCursor::End);
  }
}

void DeviceSendWindow::Group_DeviceFinished(int device, SendStatus status, const QString& message) {
  if (receiving_ && intoFolder_ && status == SendStatus::Done) return WriteProgram(device);
  PortsCC->ShowResult(group_.Port(device), message, status == SendStatus::Done);
}

// A device's program into its file as soon as it has come, atomically as every save.
void DeviceSendWindow::WriteProgram(int device) {
  const QString name = QString::fromStdString(ProgramFileName(group_.Port(device).toStdString()));
  const QString path = QDir(folder_).filePath(name);
  const QByteArray program = group_.Sender(device).Program();
  const files::IoResult written = files::WriteFileAtomically(
      path.toStdString(),
      std::string_view(program.constData(), static_cast<std::size_t>(program.size())));
  if (written.ok()) {
    PortsCC->ShowResult(group_.Port(device),
                        tr("%1 Written to %2.").arg(group_.Message(device), name), true);
    return;
  }
  const QString reason =
      tr("%1 could not be written: %2").arg(name, reasons::TranslatedOf(written.reason));
  group_.FailAfterwards(device, reason);
  PortsCC->ShowResult(group_.Port(device), reason, false);
}

void DeviceSendWindow::Group_Finished() {
  if (receiving_ && intoFolder_)
    StatusLV->setText(
        tr("%1 The programs are in %2.").arg(group_.Summary(), QDir::toNativeSeparators(folder_)));
  else
    StatusLV->setText(group_.Count() == 1 ? group_.Message(0) : group_.Summary());
  ShowBusy(false);
  if (receiving_ && !intoFolder_ && group_.Count() == 1 && group_.Status(0) == SendStatus::Done)
    emit programReceived(group_.Sender(0).Program());
  if (std::exchange(closeWhenStopped_, false)) close();
}

void DeviceSendWindow::RunCheck() {
  const auto area = static_cast<std::size_t>(AreaPM->currentData().toInt());
  findings_ = CheckDeviceText(
      std::string_view(bytes_.constData(), static_cast<std::size_t>(bytes_.size())), area);
  FindingsLB->clear();
  for (const Finding& f : findings_) FindingsLB->addItem(FindingLine(f));
  if (findings_.empty()) FindingsLB->addItem(tr("Nothing found: the text can be sent as it is."));
  FitFindings();
  // Direct commands without a line number are sometimes meant; the user may still send.
  SendPB->setText(findings_.empty() ? tr("Send") : tr("Send anyway"));
  if (group_.IsBusy()) return;  // the bar shows the text being sent
  const int lines = static_cast<int>(
      DeviceLines(std::string_view(bytes_.constData(), static_cast<std::size_t>(bytes_.size())))
          .size());
  ShowLines(0, lines);
}

// One finding in the window's words: the check's numbers, worded here for translation.
QString DeviceSendWindow::FindingLine(const Finding& f) const {
  const auto v = [&f](std::size_t i) { return static_cast<qlonglong>(f.values[i]); };
  switch (f.kind) {
    case FindingKind::LongLine:
      return tr("Line %1: %2 bytes, longer than the device's line of %3.")
          .arg(f.line)
          .arg(v(0))
          .arg(v(1));
    case FindingKind::ControlCode:
      return tr("Line %1: control code 0x%2 at column %3 acts as an editing key on the "
                "device (%4 such codes in the line).")
          .arg(f.line)
          .arg(v(0), 2, 16, QLatin1Char('0'))
          .arg(v(1))
          .arg(v(2));
    case FindingKind::ProgramTooLarge:
      return tr("The program takes %1 bytes; the program area holds %2.").arg(v(0)).arg(v(1));
    case FindingKind::NoLineNumber:
      return tr("Line %1: no line number; the device would run it at once.").arg(f.line);
    case FindingKind::LineNumber:
      if (v(2) == 0)
        return tr("Line %1: the device refuses the line number %2 (it takes 1 to 32767).")
            .arg(f.line)
            .arg(v(0));
      if (v(2) == 1)
        return tr("Line %1: the device stores line number %2 as line %3.")
            .arg(f.line)
            .arg(v(0))
            .arg(v(1));
      return tr("Line %1: the device reads the digits with spaces between them as line %2.")
          .arg(f.line)
          .arg(v(1));
  }
  return QString::fromStdString(FindingText(f));
}

void DeviceSendWindow::ShowBusy(bool busy) {
  SendPB->setEnabled(!busy);
  ReceivePB->setEnabled(!busy);
  StopPB->setEnabled(busy);
  PortsCC->SetBusy(busy);
  for (QWidget* w : {static_cast<QWidget*>(BaudPM), static_cast<QWidget*>(AreaPM),
                     static_cast<QWidget*>(PaceSB), static_cast<QWidget*>(ResetCB),
                     static_cast<QWidget*>(EchoCB), static_cast<QWidget*>(VerifyCB),
                     static_cast<QWidget*>(SaveSB), static_cast<QWidget*>(SourceCC)})
    w->setEnabled(!busy);
}

}  // namespace mamedot::device
