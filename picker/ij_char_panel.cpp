#include "picker/ij_char_panel.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextCursor>

#include "core/code_tables.h"
#include "mamedot/settings.h"
#include "picker/char_module.h"
#include "picker/chr_win.h"
#include "picker/num_cv.h"
#include "picker/pref.h"

using mamedot::picker::PictureCanvas;

namespace {

const QColor kBackground(0xCCCCCC);
const QColor kHighlight(0xFFFF00);
constexpr int kEnlargedSide = 40;
constexpr int kEnlargedScale = kEnlargedSide / CharModule::kGlyphSide;

// The panel's text sizes share the pixel grid of its geometry, as the main window's do: a
// size of N is a text N pixels high, whatever the screen's dots per inch.
QFont SystemFont(int size) {
  QFont font = QApplication::font();
  font.setPixelSize(size);
  return font;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, const QString& text,
                  int size) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  label->setFont(SystemFont(size));
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(palette);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QRect& geometry,
                        const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(geometry);
  button->setFont(SystemFont(11));
  // Return and Escape belong to the text the user is writing, not to these buttons.
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

}  // namespace

IJCharPanel::IJCharPanel(QWidget* parent) : QWidget(parent) {
  setFixedSize(400, 322);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kBackground);
  setPalette(palette);
  BuildControls();
  Open();
}

// Built in tab order.
void IJCharPanel::BuildControls() {
  mCharCV = new PictureCanvas(this);
  mCharCV->setObjectName(QStringLiteral("CharCV"));
  mCharCV->setGeometry(20, 20, CharModule::kGridSide, CharModule::kGridSide);
  mCharCV->setMouseTracking(true);  // hover is a move with no button held
  connect(mCharCV, &PictureCanvas::MouseMove, this, &IJCharPanel::CharCV_MouseMove);
  connect(mCharCV, &PictureCanvas::MouseDown, this, &IJCharPanel::CharCV_MouseDown);
  connect(mCharCV, &PictureCanvas::DoubleClick, this, &IJCharPanel::CharCV_DoubleClick);

  mCharIW = new QLabel(this);
  mCharIW->setObjectName(QStringLiteral("CharIW"));
  mCharIW->setGeometry(323, 20, 64, 64);
  mCharIW->setAlignment(Qt::AlignCenter);

  mAscLV = MakeLabel(this, "AscLV", QRect(330, 85, 50, 20), QStringLiteral("0"), 11);

  for (int index : {0, 1}) {
    auto* ruler = new NumCV(index, this);
    ruler->setObjectName(QStringLiteral("NumCV%1").arg(index));
    ruler->setGeometry(index == 0 ? QRect(20, 0, CharModule::kGridSide, 20)
                                  : QRect(0, 20, 20, CharModule::kGridSide));
    mNumCV[static_cast<std::size_t>(index)] = ruler;
  }

  mHexLV = MakeLabel(this, "HexLV", QRect(330, 100, 50, 20), QStringLiteral("#00"), 11);

  mClose = MakeButton(this, "Close", QRect(324, 277, 64, 20), QStringLiteral("Close"));
  connect(mClose, &QPushButton::clicked, this, &IJCharPanel::Close_Action);

  mBwPB = MakeButton(this, "BwPB", QRect(322, 156, 64, 20), QStringLiteral("B/W"));
  mBwPB->setToolTip(QStringLiteral("白黒反転"));
  connect(mBwPB, &QPushButton::clicked, this, &IJCharPanel::BwPB_Action);

  mLabel1 = MakeLabel(this, "Label1", QRect(25, 306, 100, 20),
                      QString::fromUtf8(mamedot::settings::GlyphAttribution), 8);
}

void IJCharPanel::SetHost(ChrWin* host) { mCw = host; }

ChrWin* IJCharPanel::Host() const { return mCw; }

void IJCharPanel::Open() {
  ShowGrid();
  for (NumCV* ruler : mNumCV) NumCV_Open(ruler);
}

void IJCharPanel::NumCV_Open(NumCV* member) {
  member->SetBackdrop(mamedot::picker::RulerPicture(member->Index()));
}

void IJCharPanel::CharCV_MouseMove(QPoint position) {
  if (mCharCV->Backdrop().isNull()) return;
  const int v = CharModule::CellAt(position);
  // Off the grid (only while a drag carries the pointer out) the last cell stays chosen.
  if (v < 0 || v == mOver) return;
  if (mOver >= 0) FrameCell(mOver, gPref.mChrSelFrm);
  mOver = v;
  FrameCell(mOver, kHighlight);
  ShowEnlarged(mOver);
  ShowCodeLabels(mOver);
}

// The code sent is that of the last hovered cell; the press position plays no part.
void IJCharPanel::CharCV_MouseDown(QPoint) {
  if (mOver >= 0) DoSend(mOver);
}

void IJCharPanel::CharCV_DoubleClick(QPoint) {}

void IJCharPanel::BwPB_Action() {
  gPref.mChrBW = gPref.mChrBW == 0 ? 1 : 0;
  ShowGrid();
}

void IJCharPanel::Close_Action() {
  if (mCw) mCw->close();
}

void IJCharPanel::DoSend(int code) {
  if (code < 0 || code >= CharModule::kCodeCount) return;
  emit codePicked(code);
}

void IJCharPanel::SetTarget(QPlainTextEdit* target) {
  disconnect(mEFPicks);
  mEF = target;
  if (!target) return;
  // The target is the connection's context: a target that goes away takes its picks along.
  mEFPicks = connect(this, &IJCharPanel::codePicked, target,
                     [target](int code) { mamedot::picker::AppendDeviceChar(*target, code); });
}

namespace mamedot::picker {

void AppendDeviceChar(QPlainTextEdit& target, int code) {
  // A cursor of its own, so the user's caret and selection stay put. The edit block keeps
  // each pick a step of its own on the target's undo stack; without it the document
  // merges neighbouring insertions and one Undo would take back a whole run of picks.
  QTextCursor end(target.document());
  end.movePosition(QTextCursor::End);
  end.beginEditBlock();
  end.insertText(QString(QChar(MDOTModule::DisplayCharOf(static_cast<std::uint8_t>(code)))));
  end.endEditBlock();
}

}  // namespace mamedot::picker

// The grid pictures are shared by every panel and both modes, so the panel frames cells
// on its own copy of the current one; a fresh copy shows the hovered cell's frame only.
void IJCharPanel::ShowGrid() {
  const QImage& shared = CharModule::gCSel(gPref.mChrBW);
  mCharCV->SetBackdrop(shared.isNull() ? QImage() : shared.copy());
  if (mOver >= 0 && !shared.isNull()) FrameCell(mOver, kHighlight);
}

void IJCharPanel::FrameCell(int code, QColor colour) {
  CharModule::DrawCellFrame(mCharCV->Backdrop(), code, colour);
  mCharCV->update(CharModule::CellFrameRect(code));
}

void IJCharPanel::ShowEnlarged(int code) {
  const QImage& glyph = CharModule::gCPic(gPref.mChrBW, code);
  QImage enlarged(kEnlargedSide, kEnlargedSide, QImage::Format_RGB32);
  enlarged.fill(Qt::white);
  if (!glyph.isNull()) CharModule::DrawScaled(enlarged, QPoint(0, 0), glyph, kEnlargedScale);
  mCharIW->setPixmap(QPixmap::fromImage(enlarged));
}

void IJCharPanel::ShowCodeLabels(int code) {
  mAscLV->setText(QString::number(code));
  mHexLV->setText(QLatin1Char('#') + QString::number(code, 16).toUpper());
}
