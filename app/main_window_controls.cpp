// The main window's controls as data: one row per control, in creation order, and the
// loop that makes them. Positions are in the content area below the menu bar; every
// control is anchored top-left and keeps its place and size when the window is resized.
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextLayout>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "app/demo_texts.h"
#include "app/firmware_editions.h"
#include "app/main_window.h"
#include "app/text_edits.h"
#include "text_qt/text_bridge.h"

namespace {

enum class Kind { PushButton, BevelButton, TextArea, TextField, Label, PopupMenu };
enum class Face { System, Display };

struct ControlRow {
  const char* name;
  int index;  // member index in a control array, else -1
  Kind kind;
  int left, top, width, height;
  const char* caption;  // for the text field: its placeholder
  Face face;
  int points;  // text height in the table's pixel grid; 0: the toolkit's default size
  bool underline;
  int tab;           // tab index; -1 for labels, which never take the focus
  const char* host;  // the control it is laid out on, else nullptr
};

// One control a line, as the layout table lists them.
// clang-format off
constexpr ControlRow kControls[] = {
    {"PushButton1", -1, Kind::PushButton, 20, 54, 79, 20, "元に戻す", Face::System, 0, false, 0, nullptr},
    {"TextArea1", -1, Kind::TextArea, 223, 54, 250, 230, "", Face::Display, 0, false, 1, nullptr},
    {"TextArea3", -1, Kind::TextArea, 524, 54, 250, 230, "", Face::Display, 0, false, 4, nullptr},
    {"Label1", -1, Kind::Label, 235, 15, 246, 20, "Encode UTF16表示：&h0100-&h01FF", Face::System, 0, false, -1, nullptr},
    {"Label2", -1, Kind::Label, 532, 14, 248, 20, "ASCII表示", Face::System, 0, false, -1, nullptr},
    {"TextArea2", -1, Kind::TextArea, 223, 336, 250, 240, "", Face::System, 11, false, 7, nullptr},
    {"Label3", -1, Kind::Label, 235, 315, 246, 20, "普通のフォントだと", Face::System, 0, false, -1, nullptr},
    {"Label4", -1, Kind::Label, 235, 33, 238, 20, "Mamedotフォント", Face::System, 0, false, -1, nullptr},
    {"Label5", -1, Kind::Label, 235, 292, 246, 20, "Encode UTF16表示：&h0100-&h01FF", Face::System, 0, false, -1, nullptr},
    {"Label6", -1, Kind::Label, 532, 33, 238, 20, "Mamedotフォント", Face::System, 0, false, -1, nullptr},
    {"TextArea4", -1, Kind::TextArea, 524, 336, 250, 230, "", Face::System, 11, false, 12, nullptr},
    {"Label7", -1, Kind::Label, 532, 296, 248, 20, "ASCII表示", Face::System, 0, false, -1, nullptr},
    {"Label8", -1, Kind::Label, 532, 315, 238, 20, "普通のフォント", Face::System, 0, false, -1, nullptr},
    {"TextArea5", -1, Kind::TextArea, 803, 106, 250, 180, "", Face::Display, 0, false, 15, nullptr},
    {"Label9", -1, Kind::Label, 813, 15, 248, 20, "カタカナ：&h30XX", Face::System, 0, false, -1, nullptr},
    {"Label10", -1, Kind::Label, 813, 33, 238, 20, "Mamedotフォント", Face::System, 0, false, -1, nullptr},
    {"Label11", -1, Kind::Label, 823, 59, 238, 20, "濁点：&h309B", Face::System, 11, false, -1, nullptr},
    {"Label12", -1, Kind::Label, 823, 79, 238, 20, "半濁点：&h309C", Face::System, 11, false, -1, nullptr},
    {"TextArea6", -1, Kind::TextArea, 19, 500, 173, 76, "", Face::Display, 92, false, 21, nullptr},
    {"BevelButton1", -1, Kind::BevelButton, 112, 473, 60, 22, "表示", Face::System, 14, false, 22, nullptr},
    {"TextField1", -1, Kind::TextField, 20, 473, 80, 22, "例：01F0", Face::System, 14, false, 23, nullptr},
    {"Label13", -1, Kind::Label, 20, 451, 191, 20, "16進コードを入れる", Face::System, 11, false, -1, nullptr},
    {"Label18", -1, Kind::Label, 20, 364, 191, 20, "ブラウザ表示例", Face::System, 14, true, -1, nullptr},
    {"PushButton2", -1, Kind::PushButton, 140, 364, 60, 20, "表示", Face::System, 0, false, 31, "Label18"},
    {"Label19", -1, Kind::Label, 20, 90, 191, 20, "右のフィールドの文字を保存", Face::System, 0, true, -1, nullptr},
    {"SaveBtb", 0, Kind::PushButton, 20, 123, 182, 20, "ASCII (0-255) CR+LF", Face::System, 11, false, 33, nullptr},
    {"SaveBtb", 1, Kind::PushButton, 20, 150, 182, 20, "UTF16 保存", Face::System, 11, false, 34, nullptr},
    {"SaveBtb", 2, Kind::PushButton, 20, 179, 182, 20, "UTF8 保存", Face::System, 11, false, 35, nullptr},
    {"Label20", -1, Kind::Label, 20, 427, 191, 20, "コード入力", Face::System, 14, true, -1, nullptr},
    {"Label21", -1, Kind::Label, 13, 284, 191, 20, "右のフィールドに読込み", Face::System, 0, true, -1, nullptr},
    {"PushButton4", -1, Kind::PushButton, 20, 309, 182, 20, "読み込み", Face::System, 0, false, 39, nullptr},
    {"SaveBtb", 3, Kind::PushButton, 20, 211, 182, 20, "ASCII (0-255) LF", Face::System, 11, false, 40, nullptr},
    {"SaveBtb", 4, Kind::PushButton, 20, 243, 182, 20, "html 出力例", Face::System, 11, false, 41, nullptr},
    {"PushButton5", -1, Kind::PushButton, 125, 54, 79, 20, "キャラ入力", Face::System, 0, false, 42, nullptr},
    {"LangPM", -1, Kind::PopupMenu, 20, 16, 183, 20, "", Face::System, 11, false, 43, nullptr},
};
// clang-format on

// The table's sizes share its pixel grid: N points is a text N pixels high, which is what
// the geometry was drawn for. As real points at 96 dpi the 14-point headings would grow to
// 19 pixels, push their underline out of the 20-pixel labels and run under PushButton2.
QFont FontOf(const ControlRow& row) {
  QFont font = QApplication::font();
  if (row.face == Face::Display) font.setFamily(mamedot::app::DisplayFamily());
  if (row.points > 0) font.setPixelSize(row.points);
  font.setUnderline(row.underline);
  return font;
}

QPlainTextEdit* NewTextArea() {
  auto* area = new QPlainTextEdit;
  area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setTabChangesFocus(true);
  mamedot::app::HideSelectionWhileUnfocused(*area);
  return area;
}

QWidget* NewControl(const ControlRow& row) {
  const QString caption = QString::fromUtf8(row.caption);
  switch (row.kind) {
    case Kind::PushButton: {
      auto* button = new QPushButton(caption);
      button->setAutoDefault(false);
      return button;
    }
    case Kind::BevelButton: {
      auto* button = new QToolButton;
      button->setText(caption);
      button->setFocusPolicy(Qt::StrongFocus);
      return button;
    }
    case Kind::TextArea: return NewTextArea();
    case Kind::TextField: {
      auto* field = new QLineEdit;
      field->setPlaceholderText(caption);
      return field;
    }
    case Kind::Label: {
      // Plain text and no buddy: an ampersand shows as typed, never as an access key.
      auto* label = new QLabel(caption);
      label->setTextFormat(Qt::PlainText);
      label->setAutoFillBackground(true);
      return label;
    }
    case Kind::PopupMenu: {
      auto* popup = new QComboBox;
      for (const mamedot::data::FirmwareEdition& edition : mamedot::data::kFirmwareEditions) {
        popup->addItem(mamedot::app::PopupLabelOf(edition));
      }
      popup->setCurrentIndex(0);
      return popup;
    }
  }
  return nullptr;
}

}  // namespace

void TestWin::CreateControls() {
  saveBtb_ = new QButtonGroup(this);
  std::vector<std::pair<int, QWidget*>> focusOrder;
  for (const ControlRow& row : kControls) {
    QWidget* control = NewControl(row);
    control->setObjectName(QString::fromLatin1(row.name));
    control->setFont(FontOf(row));
    QWidget* host =
        row.host ? content_->findChild<QWidget*>(QString::fromLatin1(row.host)) : content_;
    control->setParent(host);
    const QPoint origin = host->mapTo(content_, QPoint(0, 0));
    control->setGeometry(row.left - origin.x(), row.top - origin.y(), row.width, row.height);
    if (row.index >= 0) saveBtb_->addButton(static_cast<QPushButton*>(control), row.index);
    if (row.tab >= 0) focusOrder.emplace_back(row.tab, control);
  }
  std::stable_sort(focusOrder.begin(), focusOrder.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < focusOrder.size(); ++i) {
    setTabOrder(focusOrder[i - 1].second, focusOrder[i].second);
  }
}

namespace {

// The height a text area gives these lines, each a block of one line: as QPlainTextEdit
// lays out a block, leading included, with the tallest font any character falls back to.
qreal LinesHeight(const QStringList& lines, const QFont& font) {
  qreal height = 0;
  for (const QString& text : lines) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(1e6);
    layout.endLayout();
    height += line.height();
  }
  return height;
}

}  // namespace

// TextArea2 shows the code table's 16 lines in the ordinary font at the table's 11 pixels.
// The font a Japanese locale picks for it (Noto Sans CJK JP here) spaces its lines wider
// than the one of an English one (16 pixels a line at 11 against DejaVu Sans' 13), which
// left 14 and a half lines in view; there the size comes down a pixel at a time until all
// 16 fit again (9 pixels, 13 a line, for Noto Sans CJK JP).
void TestWin::FitCodeTableFont() {
  const QStringList lines =
      mamedot::DisplayFormToQString(mamedot::app::demotexts::CodeTable(), true, true)
          .text.split(QLatin1Char('\n'))
          .mid(0, kCodeTableLines);
  const auto room = static_cast<qreal>(TextArea2->contentsRect().height()) -
                    TextArea2->document()->documentMargin();
  QFont font = TextArea2->font();
  while (font.pixelSize() > kSmallestCodeTablePixels && LinesHeight(lines, font) > room)
    font.setPixelSize(font.pixelSize() - 1);
  TextArea2->setFont(font);
}
