/*
 * Builds the bar once, hidden, and from then on only swaps its text and button. Both Show methods
 * set the label, settle whether ReadAsTextPB is visible, then show and raise the bar. The class
 * connects only the close button; a click on ReadAsTextPB is left to whoever holds the pointer.
 */
#include "app/reading_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace mamedot::app {

ReadingBar::ReadingBar(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("ReadingBar"));
  setFrameShape(QFrame::StyledPanel);
  // Without this a child widget lets its parent show through, and the Window colour below would
  // not be painted.
  setAutoFillBackground(true);
  // The pale yellow of an information bar, so that it stands apart from the captions
  // it covers while it shows.
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0xFF, 0xF4, 0xC8));
  colours.setColor(QPalette::WindowText, QColor(0x33, 0x2B, 0x00));
  setPalette(colours);

  ReadingLV = new QLabel(this);
  ReadingLV->setObjectName(QStringLiteral("ReadingLV"));
  // Keeps a file name with markup in it, such as "<b>", from being rendered as rich text.
  ReadingLV->setTextFormat(Qt::PlainText);
  ReadingLV->setWordWrap(true);
  ReadAsTextPB = new QPushButton(tr("Read as UTF-8 text"), this);
  ReadAsTextPB->setObjectName(QStringLiteral("ReadAsTextPB"));
  ReadAsTextPB->setAutoDefault(false);
  ReadingClosePB = new QToolButton(this);
  ReadingClosePB->setObjectName(QStringLiteral("ReadingClosePB"));
  ReadingClosePB->setText(QStringLiteral("×"));
  ReadingClosePB->setToolTip(tr("Hide this bar"));
  ReadingClosePB->setAutoRaise(true);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 2, 2, 2);
  row->addWidget(ReadingLV, 1);
  row->addWidget(ReadAsTextPB);
  row->addWidget(ReadingClosePB, 0, Qt::AlignTop);
  connect(ReadingClosePB, &QToolButton::clicked, this, &QWidget::hide);
  // An explicit hide keeps the bar from appearing together with its parent.
  hide();
}

void ReadingBar::ShowReadAsCodes(const QString& fileName) {
  ReadingLV->setText(tr("%1 has no byte-order mark, so it was read as device codes, one per "
                        "byte. It looks like UTF-8 text: if it is, read it again as text.")
                         .arg(fileName));
  // An earlier ShowReadAsText may have hidden it.
  ReadAsTextPB->show();
  show();
  raise();
}

void ReadingBar::ShowReadAsText(const QString& outcome) {
  ReadingLV->setText(outcome);
  ReadAsTextPB->hide();
  show();
  raise();
}

}  // namespace mamedot::app
