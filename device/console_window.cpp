/*
 * Shows a live mirror of the device's screen in a Qt window and types into the device over a
 * serial port. Key presses, input method text and pastes become device codes that go into the
 * session's queue; Pump then asks the session which bytes are due and writes them to the port.
 * Bytes read from the port go into the same session, which updates its screen model. A timer
 * running at about the frame rate pumps again and redraws only when the session's screen version
 * has moved. A connection replaces the session with a fresh one, and connected_ decides whether
 * keys are accepted and bytes written.
 */
#include "console_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSerialPortInfo>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "data/editions.h"
#include "data/glyph_data.h"
#include "device/widget_names.h"
#include "files/file_dialogs.h"
#include "reasons/reason_text.h"

namespace mamedot::device {

namespace {

// A port that cannot be opened or is lost, in the words the sender uses for it (the
// system's reason in the user's language, and what to do).
QString PortWords(Reason reason, const QString& port, const QString& detail) {
  Outcome outcome;
  outcome.reason = reason;
  outcome.sending = false;
  outcome.port = port.toStdString();
  outcome.detail = detail.toStdString();
  return reasons::Translated(reasons::WordsOf(outcome));
}

// The first rate is the one selected at the start, since a combo box selects the first item added
// to it.
constexpr int kBauds[] = {115200, 57600, 38400, 19200, 9600};
constexpr int kNoteShownMs = 4000;
constexpr int kStatusLines = 3;
// The device's video: white glyphs on black.
constexpr QRgb kInk = 0xFFFFFFFF;
constexpr QRgb kPaper = 0xFF000000;

// Microseconds since the first call, on one clock shared by every caller. The session and the
// note's expiry compare such times with each other, so they must all come from here.
std::int64_t SteadyUs() {
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  return clock.nsecsElapsed() / 1000;
}

}  // namespace

// Returns an empty string for a key without a fixed device code, which tells keyPressEvent to try
// the key's text instead. Modifiers make no difference: Shift+Enter sends the same line end as
// Enter.
std::string DeviceKeysOfKey(int key, Qt::KeyboardModifiers modifiers) {
  (void)modifiers;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return "\n";
    case Qt::Key_Backspace: return "\b";
    case Qt::Key_Delete: return std::string(1, kCodeDelete);
    case Qt::Key_Left: return std::string(1, kCodeLeft);
    case Qt::Key_Right: return std::string(1, kCodeRight);
    case Qt::Key_Up: return std::string(1, kCodeUp);
    case Qt::Key_Down: return std::string(1, kCodeDown);
    case Qt::Key_Home: return std::string(1, kCodeHome);
    case Qt::Key_End: return std::string(1, kCodeEnd);
    case Qt::Key_PageUp: return std::string(1, kCodePageUp);
    case Qt::Key_PageDown: return std::string(1, kCodePageDown);
    case Qt::Key_Insert: return std::string(1, kCodeInsert);
    case Qt::Key_Escape: return std::string(1, kCodeEsc);
    case Qt::Key_Tab: return "\t";
    default: break;
  }
  // Qt numbers F1 to F12 consecutively, so F5 gives 5 and with it the text that empties the line
  // and types RUN.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
    return std::string(FunctionKeyText(key - Qt::Key_F1 + 1));
  return {};
}

ConsoleScreen::ConsoleScreen(QWidget* parent)
    : QWidget(parent),
      pixels_(kScreenWidth * kCellPixels, kScreenHeight * kCellPixels, QImage::Format_RGB32) {
  setObjectName(QStringLiteral("ScreenCV"));
  setFocusPolicy(Qt::StrongFocus);
  // Without this attribute Qt sends the widget no composed text, and kana entered through an input
  // method would not arrive.
  setAttribute(Qt::WA_InputMethodEnabled);
  // Qt no longer clears the background before painting, so paintEvent has to cover the whole
  // widget, margins included.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // A new QImage holds undefined pixels; this gives it a defined picture until the first Show.
  pixels_.fill(kPaper);
}

// Changes only the table: the picture keeps the old glyphs until the next Show.
void ConsoleScreen::SetGlyphs(const data::GlyphBitmaps& glyphs) { glyphs_ = glyphs; }

// The cells into the device's own 256 by 192 pixels, the cursor's cell inverted.
void ConsoleScreen::Show(const ScreenModel& screen) {
  // The cursor position is also kept for inputMethodQuery, which is asked later without a screen
  // model at hand.
  cursorX_ = screen.CursorX();
  cursorY_ = screen.CursorY();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const data::GlyphRows& rows = glyphs_[screen.Cell(x, y)];
      const bool cursor = x == cursorX_ && y == cursorY_;
      for (int r = 0; r < kCellPixels; ++r) {
        auto* line =
            reinterpret_cast<QRgb*>(pixels_.scanLine(y * kCellPixels + r)) + x * kCellPixels;
        for (int c = 0; c < kCellPixels; ++c) {
          // Bit 7 is the leftmost pixel, hence the shift by 7 - c. Comparing with cursor acts as
          // an exclusive or: a row of 0x81 inks columns 0 and 7, and in the cursor's cell it inks
          // columns 1 to 6 instead.
          const bool ink = ((rows[static_cast<std::size_t>(r)] >> (7 - c)) & 1) != cursor;
          line[c] = ink ? kInk : kPaper;
        }
      }
    }
  }
  update();
}

// The largest whole scale at which both sides fit, and never less than 1. A widget of 800 by 600
// gives min(3, 3) = 3; one of 700 by 600 gives min(2, 3) = 2.
int ConsoleScreen::Scale() const {
  return std::max(1, std::min(width() / (kScreenWidth * kCellPixels),
                              height() / (kScreenHeight * kCellPixels)));
}

// Centres the scaled picture. In a widget of 800 by 600 at scale 3 it is 768 by 576 with its
// corner at (16, 12). Painting and the input method's cursor rectangle both use this, so they stay
// aligned.
QRect ConsoleScreen::ScreenRect() const {
  const QSize size = pixels_.size() * Scale();
  return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

// Scales without smoothing, so each device pixel becomes a solid square. The size follows the
// window's current scale, and the cursor's inverted cell is part of the picture.
QImage ConsoleScreen::Picture() const {
  return pixels_.scaled(pixels_.size() * Scale(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QSize ConsoleScreen::sizeHint() const { return pixels_.size() * kDefaultScale; }
QSize ConsoleScreen::minimumSizeHint() const { return pixels_.size(); }

void ConsoleScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Fills the margins that the centred picture leaves uncovered.
  painter.fillRect(rect(), palette().window());
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(ScreenRect(), pixels_);
}

// The order of the tests matters. Paste comes first because its shortcut may include a key that
// has a device code, such as Shift+Insert. Device keys come before text because Enter, Tab and
// Backspace also carry control characters as their text.
void ConsoleScreen::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    emit pasteAsked();
    return;
  }
  const std::string keys = DeviceKeysOfKey(event->key(), event->modifiers());
  if (!keys.empty()) {
    emit typed(keys);
    return;
  }
  // Keeps out control characters, such as those a Ctrl combination can produce; these fall through
  // to the base class.
  if (!event->text().isEmpty() && event->text().front().isPrint()) {
    TypeText(event->text());
    return;
  }
  QWidget::keyPressEvent(event);
}

void ConsoleScreen::inputMethodEvent(QInputMethodEvent* event) {
  // Only committed text is typed. Text still being composed is not sent, as the device would take
  // each intermediate form as keys.
  if (!event->commitString().isEmpty()) TypeText(event->commitString());
  event->accept();
}

QVariant ConsoleScreen::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImCursorRectangle || query == Qt::ImAnchorRectangle) {
    const QRect screen = ScreenRect();
    const int cell = kCellPixels * Scale();
    // Places the input method's candidate window at the cursor's cell: at scale 3 a cell is 24
    // pixels wide, so column 2 starts 48 pixels into the screen. A negative cursor row is treated
    // as the top row.
    return QRect(screen.x() + cursorX_ * cell, screen.y() + std::max(0, cursorY_) * cell, cell,
                 cell);
  }
  if (query == Qt::ImEnabled) return true;
  return QWidget::inputMethodQuery(query);
}

// Tab is a key of the device, not a way out of the screen.
bool ConsoleScreen::focusNextPrevChild(bool) { return false; }

// Folds the text to device codes. The characters that could not be folded are reported first, then
// the rest is typed; a text with nothing left emits no typed signal.
void ConsoleScreen::TypeText(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  const FoldedKeys folded =
      KeysOfText(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  if (folded.leftOut > 0) {
    QString characters;
    for (const char32_t cp : folded.firstLeftOut) characters += QString::fromUcs4(&cp, 1);
    emit leftOut(characters);
  }
  if (!folded.keys.empty()) emit typed(folded.keys);
}

ConsoleWindow::ConsoleWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), session_(std::make_unique<ConsoleSession>()) {
  setObjectName(QStringLiteral("ConsoleWindow"));
  setWindowTitle(tr("Console"));
  // Must come before the connections and calls below, which use the widgets it creates. The
  // session already exists by then, so SetEdition has a blank mirror to draw before any
  // connection.
  BuildControls();
  connect(ScreenCV, &ConsoleScreen::typed, this, &ConsoleWindow::Screen_Typed);
  connect(ScreenCV, &ConsoleScreen::pasteAsked, this, &ConsoleWindow::Screen_Paste);
  connect(ScreenCV, &ConsoleScreen::leftOut, this, &ConsoleWindow::Screen_LeftOut);
  connect(&transport_.port(), &QSerialPort::readyRead, this, &ConsoleWindow::Port_ReadyRead);
  connect(&transport_.port(), &QSerialPort::errorOccurred, this, &ConsoleWindow::Port_Error);
  connect(&tick_, &QTimer::timeout, this, &ConsoleWindow::Tick_Timeout);
  tick_.setTimerType(Qt::PreciseTimer);
  RefreshPB_Action();
  SetEdition(0);
  ShowStatus();
  // Whole steps of the device's screen: the glyphs keep their pixels square and sharp.
  setSizeIncrement(kScreenWidth * ConsoleScreen::kCellPixels,
                   kScreenHeight * ConsoleScreen::kCellPixels);
}

ConsoleWindow::~ConsoleWindow() { transport_.Close(); }

void ConsoleWindow::BuildControls() {
  PortPM = Named(new QComboBox(this), "PortPM");
  PortPM->setEditable(true);  // ports the system does not list (pseudo-terminals) by path
  PortPM->setMinimumContentsLength(20);
  RefreshPB = Named(new QPushButton(tr("Refresh"), this), "RefreshPB");
  BaudPM = Named(new QComboBox(this), "BaudPM");
  // The rate is stored as the item's data too, from where ConnectPB_Action and ShowStatus read it
  // as a number.
  for (const int baud : kBauds) BaudPM->addItem(QString::number(baud), baud);
  ConnectPB = Named(new QPushButton(tr("Connect"), this), "ConnectPB");
  CopyPB = Named(new QPushButton(tr("Copy screen"), this), "CopyPB");
  SavePB = Named(new QPushButton(tr("Save screen as PNG…"), this), "SavePB");
  ScreenCV = new ConsoleScreen(this);
  StatusLV = Named(new QLabel(this), "StatusLV");
  StatusLV->setWordWrap(true);
  // Room for the mode, a note on the serial mode and one on what typing left out, kept
  // whatever it says, so that the screen's scale never jumps with the status.
  StatusLV->setFixedHeight(StatusLV->fontMetrics().lineSpacing() * kStatusLines);
  StatusLV->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* top = new QHBoxLayout;
  top->addWidget(Named(new QLabel(tr("Port"), this), "PortLV"));
  top->addWidget(PortPM, 1);
  top->addWidget(RefreshPB);
  top->addWidget(Named(new QLabel(tr("Rate"), this), "BaudLV"));
  top->addWidget(BaudPM);
  top->addWidget(ConnectPB);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(StatusLV, 1);
  bottom->addWidget(CopyPB);
  bottom->addWidget(SavePB);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  // The stretch factor gives spare height to the screen rather than to the rows of controls.
  layout->addWidget(ScreenCV, 1);
  layout->addLayout(bottom);

  connect(RefreshPB, &QPushButton::clicked, this, &ConsoleWindow::RefreshPB_Action);
  connect(ConnectPB, &QPushButton::clicked, this, &ConsoleWindow::ConnectPB_Action);
  connect(CopyPB, &QPushButton::clicked, this, &ConsoleWindow::CopyPB_Action);
  connect(SavePB, &QPushButton::clicked, this, &ConsoleWindow::SavePB_Action);
}

// Opens with the screen at three times the device's pixels, or at the largest whole scale
// the desktop has room for.
void ConsoleWindow::FitScreen() {
  // What the window needs besides the screen: the controls, spacing and margins.
  const QSize around = sizeHint() - ScreenCV->sizeHint();
  const QSize device(kScreenWidth * ConsoleScreen::kCellPixels,
                     kScreenHeight * ConsoleScreen::kCellPixels);
  int scale = ConsoleScreen::kDefaultScale;
  if (const QScreen* shown = screen()) {
    // Leaves a tenth of the desktop free. With 800 by 600 available and 20 by 120 taken by the
    // controls, 700 by 420 remains: scale 3 needs a width of 768 and is too large, while scale 2
    // needs 512 by 384 and fits.
    const QSize room = shown->availableGeometry().size() * 9 / 10 - around;
    while (scale > 1 &&
           (device.width() * scale > room.width() || device.height() * scale > room.height()))
      --scale;
  }
  resize(around + device * scale);
}

void ConsoleWindow::SetEdition(int edition) {
  // An edition outside the table is moved to its nearest end, so -1 selects the first and 9 the
  // last of the five.
  const auto index = static_cast<std::size_t>(
      std::clamp(edition, 0, static_cast<int>(data::kFirmwareEditions.size()) - 1));
  ScreenCV->SetGlyphs(
      data::ParseGlyphText(data::GlyphDataText(data::kFirmwareEditions[index].table)));
  // SetGlyphs does not redraw, so the present screen is drawn again with the new glyphs.
  ScreenCV->Show(session_->Screen());
}

void ConsoleWindow::ConsoleShow(int edition) {
  SetEdition(edition);
  // A window that is already open keeps the size the user gave it.
  if (!isVisible()) FitScreen();
  show();
  raise();
  activateWindow();
  ScreenCV->setFocus();
}

// The ports the system lists, as the sending window lists them; a typed path stays.
void ConsoleWindow::RefreshPB_Action() {
  // Saved before clear(), which empties the edit field as well.
  const QString typed = PortPM->currentText();
  PortPM->clear();
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    const QString label =
        info.description().isEmpty()
            ? info.systemLocation()
            : info.systemLocation() + QStringLiteral(" (") + info.description() + QLatin1Char(')');
    // The label is for reading; the item's data holds the plain location that is opened.
    PortPM->addItem(label, info.systemLocation());
  }
  if (!typed.isEmpty()) PortPM->setCurrentText(typed);
}

void ConsoleWindow::ConnectPB_Action() {
  if (connected_) return Disconnect(QString());
  // Looks the text up instead of using the current index, which can still point at another item
  // after a path was typed. "/dev/ttyUSB0 (USB Serial)" in the list gives "/dev/ttyUSB0"; an
  // unlisted "/dev/pts/3" is used as typed.
  const int index = PortPM->findText(PortPM->currentText());
  const QString port =
      index >= 0 ? PortPM->itemData(index).toString() : PortPM->currentText().trimmed();
  if (port.isEmpty()) {
    message_ = tr("Choose a port first.");
    return ShowStatus();
  }
  QString error;
  // On failure nothing else has changed yet: the earlier session and its screen stay, and only the
  // message is new.
  if (!transport_.Open(port, BaudPM->currentData().toInt(), &error)) {
    message_ = PortWords(Reason::PortNotOpened, port, error);
    return ShowStatus();
  }
  // A new connection starts a new mirror: what the device showed before is not known.
  ConsoleOptions options;
  options.frameUs = frameUs_;
  options.settleUs = 3 * frameUs_;
  session_ = std::make_unique<ConsoleSession>(options);
  // A new session counts its versions from 0, so this value cannot match and the next tick draws
  // the empty mirror. Otherwise an equal count would leave the old screen standing.
  shownVersion_ = ~0ull;
  portName_ = port;
  connected_ = true;
  message_.clear();
  ConnectPB->setText(tr("Disconnect"));
  PortPM->setEnabled(false);
  BaudPM->setEnabled(false);
  // A frame of 16667 microseconds gives a 16 ms tick. The lower bound matters because a timer of 0
  // ms would fire continuously. The session's pacing, not the tick, decides when a key may go.
  tick_.start(std::max(1, frameUs_ / 1000));
  ScreenCV->setFocus();
  Pump();
}

// Disconnecting leaves the device as it is; keys still waiting are not typed.
void ConsoleWindow::Disconnect(const QString& why) {
  tick_.stop();
  transport_.Close();
  connected_ = false;
  ConnectPB->setText(tr("Connect"));
  PortPM->setEnabled(true);
  BaudPM->setEnabled(true);
  // An empty reason means the user disconnected, and the status returns to its default text. The
  // session is kept, so the last screen can still be copied or saved.
  message_ = why.isEmpty() ? QString() : PortWords(Reason::PortFailed, portName_, why);
  ShowStatus();
}

void ConsoleWindow::CopyPB_Action() {
  // Reads the session's cells, not the drawn picture, so output that arrived since the last tick
  // is included.
  const std::string text = ReadableScreen(session_->Screen().Cells());
  QApplication::clipboard()->setText(
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void ConsoleWindow::SavePB_Action() {
  const std::optional<QString> chosen = files::AskSavePathFor(
      this, tr("Save screen as PNG"), tr("PNG pictures (*.png)"), QStringLiteral("screen.png"));
  if (!chosen) return;
  const QString file = *chosen;
  if (!ScreenCV->Picture().save(file, "PNG"))
    QMessageBox::warning(this, tr("Save screen as PNG"), tr("Cannot write %1.").arg(file));
}

void ConsoleWindow::Screen_Typed(const std::string& keys) {
  // Keys typed without a connection are dropped, not queued for a later one.
  if (!connected_) {
    message_ = tr("Connect to a port to type into the device.");
    return ShowStatus();
  }
  session_->Type(keys, NowUs());
  // Sends at once what may already go, instead of waiting for the next tick.
  Pump();
}

// A paste goes as the sending window types: one key a frame, each line waiting for the
// device's answer, so that its 126-key buffer never overflows.
void ConsoleWindow::Screen_Paste() {
  const QByteArray utf8 = QApplication::clipboard()->text().toUtf8();
  const FoldedKeys folded =
      KeysOfText(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  if (folded.leftOut > 0) {
    QString characters;
    for (const char32_t cp : folded.firstLeftOut) characters += QString::fromUcs4(&cp, 1);
    Screen_LeftOut(characters);
  }
  Screen_Typed(folded.keys);
}

void ConsoleWindow::Screen_LeftOut(const QString& characters) {
  note_ = tr("Left out, the device cannot show: %1").arg(characters);
  // Milliseconds to microseconds: the note expires 4 seconds from now. A newer note replaces the
  // text and restarts the time.
  noteUntilUs_ = NowUs() + kNoteShownMs * 1000;
  ShowStatus();
}

void ConsoleWindow::Port_ReadyRead() {
  char buf[4096];
  // Reads until nothing is left, because readyRead is not repeated for bytes already waiting.
  while (const std::size_t n = transport_.Read(buf, sizeof buf))
    session_->Received(std::string_view(buf, n), NowUs());
  // The bytes just received may have completed the answer that the next line was waiting for.
  Pump();
}

void ConsoleWindow::Port_Error() {
  const QSerialPort::SerialPortError error = transport_.port().error();
  // Errors raised while opening are skipped here, since connected_ is still false and
  // ConnectPB_Action reports them itself. A timeout does not mean that the port is lost.
  if (!connected_ || error == QSerialPort::NoError || error == QSerialPort::TimeoutError) return;
  Disconnect(transport_.port().errorString());
}

// Every frame: the keys due go out and the screen is drawn if it changed, so drawing never
// runs more often than the device's own video.
void ConsoleWindow::Tick_Timeout() {
  Pump();
  if (session_->ScreenVersion() != shownVersion_) {
    shownVersion_ = session_->ScreenVersion();
    ScreenCV->Show(session_->Screen());
  }
  if (!note_.isEmpty() && NowUs() >= noteUntilUs_) note_.clear();
  ShowStatus();
}

// Due removes the keys it returns from the queue and counts them as sent, so its result must be
// written right away, and it must not be called while disconnected. A failed write ends the
// connection with the transport's reason.
void ConsoleWindow::Pump() {
  if (!connected_) return;
  const std::string out = session_->Due(NowUs());
  if (!out.empty() && !transport_.Write(out))
    Disconnect(QString::fromStdString(transport_.Failure()));
}

void ConsoleWindow::ShowStatus() {
  // message_ is shown only while disconnected; with a connection the text is built from the
  // session's state and the note.
  if (!connected_) {
    StatusLV->setText(
        message_.isEmpty() ? tr("Not connected. Choose the device's port and Connect.") : message_);
    return;
  }
  QString text = tr("%1, %2 baud, UART %3")
                     .arg(portName_)
                     .arg(BaudPM->currentData().toInt())
                     .arg(session_->UartMode());
  if (session_->Echo()) text += tr(", echo");
  if (session_->Running()) text += tr(", a program runs");
  if (session_->KeysWaiting() > 0)
    text += tr(", keys waiting to be typed: %1").arg(session_->KeysWaiting());
  // Looks at the low two bits of the mode: UART 6 (6 & 3 = 2) is exact even though it echoes,
  // while UART 1 is not and adds this line.
  if (!session_->Exact())
    text += QLatin1Char('\n') +
            tr("This serial mode sends no screen codes: the screen cannot be mirrored exactly, "
               "and shows what the device prints.");
  if (!note_.isEmpty()) text += QLatin1Char('\n') + note_;
  // This runs on every tick, so an unchanged text is not set again.
  if (StatusLV->text() != text) StatusLV->setText(text);
}

std::int64_t ConsoleWindow::NowUs() const { return SteadyUs(); }

void ConsoleWindow::closeEvent(QCloseEvent* event) {
  // Closing the window releases the port, so other programs can open it.
  if (connected_) Disconnect(QString());
  event->accept();
}

}  // namespace mamedot::device
