#include "device_send_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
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
#include <QScrollBar>
#include <QSerialPortInfo>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "core/mdot_module.h"
#include "device/send_source.h"

namespace mamedot::device {

namespace {

template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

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
  connect(&sender_, &DeviceSender::progress, this, &DeviceSendWindow::Sender_Progress);
  connect(&sender_, &DeviceSender::echoReceived, this, &DeviceSendWindow::Sender_Echo);
  connect(&sender_, &DeviceSender::finished, this, &DeviceSendWindow::Sender_Finished);
  RefreshPB_Action();
  ShowMode(false);
  ShowBusy(false);
  // Wide enough that a finding or an advice takes two or three lines, not six; never
  // taller than the screen, which would hide the buttons at the bottom.
  const int width =
      std::max(sizeHint().width(), fontMetrics().horizontalAdvance(QLatin1Char('M')) * kWidthEms);
  int height = sizeHint().height();
  if (const QScreen* shown = screen())
    height = std::min(height, shown->availableGeometry().height() * 9 / 10);
  resize(width, height);
}

void DeviceSendWindow::BuildControls() {
  PortPM = Named(new QComboBox(this), "PortPM");
  PortPM->setEditable(true);  // ports the system does not list (pseudo-terminals) by path
  PortPM->setMinimumContentsLength(24);
  RefreshPB = Named(new QPushButton(tr("Refresh"), this), "RefreshPB");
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

  auto* portRow = new QHBoxLayout;
  portRow->addWidget(PortPM, 1);
  portRow->addWidget(RefreshPB);
  auto* form = new QFormLayout;
  form->addRow(Caption(tr("Program"), "SourceCaptionLV", this), SourceCC);
  form->addRow(Caption(tr("Port"), "PortLV", this), portRow);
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
  auto* column = new QVBoxLayout(this);
  column->addLayout(form);
  FindingsLV = Caption(tr("Check"), "FindingsLV", this);
  column->addWidget(FindingsLV);
  column->addWidget(FindingsLB);
  column->addWidget(SendPrB);
  column->addWidget(StatusLV);
  column->addWidget(Caption(tr("What the device answers"), "EchoLV", this));
  column->addWidget(EchoTA, 1);
  column->addLayout(buttons);

  connect(RefreshPB, &QPushButton::clicked, this, &DeviceSendWindow::RefreshPB_Action);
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
  if (!sender_.IsBusy()) ShowMode(false);
  SetText(text);
  show();
  raise();
  activateWindow();
}

void DeviceSendWindow::DeviceReceiveShow() {
  if (!sender_.IsBusy()) ShowMode(true);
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
  StatusLV->clear();
  EchoTA->clear();
}

void DeviceSendWindow::closeEvent(QCloseEvent* event) {
  if (sender_.IsBusy()) {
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
  if (!sender_.IsBusy()) {
    close();
    return;
  }
  closeWhenStopped_ = true;  // Sender_Finished closes the window once the send has ended
  sender_.Stop();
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

void DeviceSendWindow::RefreshPB_Action() {
  const QString typed = PortPM->currentText();
  PortPM->clear();
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    const QString label =
        info.description().isEmpty()
            ? info.systemLocation()
            : info.systemLocation() + QStringLiteral(" (") + info.description() + QLatin1Char(')');
    PortPM->addItem(label, info.systemLocation());
  }
  if (!typed.isEmpty()) PortPM->setCurrentText(typed);
}

void DeviceSendWindow::AreaPM_Change() { RunCheck(); }

bool DeviceSendWindow::ChosenPort(QString& port) {
  // A listed port carries its path as data; a typed one is the path itself.
  const int index = PortPM->findText(PortPM->currentText());
  port = index >= 0 ? PortPM->itemData(index).toString() : PortPM->currentText().trimmed();
  if (port.isEmpty()) StatusLV->setText(tr("Choose a port first."));
  return !port.isEmpty();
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
  return options;
}

void DeviceSendWindow::SendPB_Action() {
  QString port;
  if (!ChosenPort(port)) return;
  EchoTA->clear();
  StatusLV->setText(tr("Sending to %1...").arg(port));
  ShowBusy(true);
  sender_.Start(port, bytes_, Options());
}

void DeviceSendWindow::ReceivePB_Action() {
  QString port;
  if (!ChosenPort(port)) return;
  EchoTA->clear();
  StatusLV->setText(tr("Receiving from %1...").arg(port));
  ShowBusy(true);
  sender_.StartReceive(port, Options());
}

void DeviceSendWindow::StopPB_Action() { sender_.Stop(); }

void DeviceSendWindow::Sender_Progress(int linesSent, int lineCount) {
  SendPrB->setRange(0, std::max(lineCount, 1));
  SendPrB->setValue(linesSent);
}

void DeviceSendWindow::Sender_Echo(const QByteArray& bytes) {
  EchoTA->moveCursor(QTextCursor::End);
  EchoTA->insertPlainText(EchoText(bytes));
  EchoTA->ensureCursorVisible();
}

void DeviceSendWindow::Sender_Finished(SendStatus status, const QString& message) {
  StatusLV->setText(message);
  ShowBusy(false);
  if (receiving_ && status == SendStatus::Done) emit programReceived(sender_.Program());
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
  if (sender_.IsBusy()) return;  // the bar shows the text being sent
  const int lines = static_cast<int>(
      DeviceLines(std::string_view(bytes_.constData(), static_cast<std::size_t>(bytes_.size())))
          .size());
  Sender_Progress(0, lines);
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
  for (QWidget* w : {static_cast<QWidget*>(PortPM), static_cast<QWidget*>(RefreshPB),
                     static_cast<QWidget*>(BaudPM), static_cast<QWidget*>(AreaPM),
                     static_cast<QWidget*>(PaceSB), static_cast<QWidget*>(ResetCB),
                     static_cast<QWidget*>(EchoCB), static_cast<QWidget*>(VerifyCB),
                     static_cast<QWidget*>(SaveSB), static_cast<QWidget*>(SourceCC)})
    w->setEnabled(!busy);
}

}  // namespace mamedot::device
