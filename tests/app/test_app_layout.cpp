// The main window's controls: names, kinds, places, sizes, captions, fonts, tab order.
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "app/focus_frames.h"
#include "app_test_util.h"
#include "core/mdot_module.h"

using mamedot::apptest::U;

// Checks a newly built main window against a fixed table of its controls, then against rules that
// a table row can't hold: growth, focus, tab order and the fit of the code table. init() builds a
// window for each test and cleanup() destroys it, so a test may resize or even replace it without
// touching the next one. everyControl_data() feeds everyControl() one row per control; the row's
// name or index leads to the widget, whose place, caption and font are then compared.
// MDOTModule::Init() has run before the first window is built.
class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { MDOTModule::Init(); }
  void init() { win_ = std::make_unique<TestWin>(); }
  void cleanup() { win_.reset(); }

  void window() {
    QCOMPARE(win_->windowTitle(), QStringLiteral("Test"));
    // The size is the central widget's, so the menu bar and the window frame don't count towards
    // 1081 x 596.
    QCOMPARE(win_->centralWidget()->size(), QSize(1081, 596));
    QVERIFY(win_->isVisible());
  }

  // An index of -1 means the control is found by its name; 0 to 4 picks a member of SaveBtb. For a
  // QLineEdit the caption column holds its placeholder, and for a QComboBox its current item.
  void everyControl_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("family");  // empty: the system font
    QTest::addColumn<int>("points");      // drawn as many pixels high; 0: the default size
    QTest::addColumn<bool>("underline");
    // Names, kinds and families are ASCII and are converted with fromLatin1 below. Captions go
    // through U() instead, because fromLatin1 would turn each byte of a Japanese character into a
    // character of its own.
    struct Row {
      const char* name;
      int index;
      const char* kind;
      int x, y, w, h;
      const char* caption;
      const char* family;
      int points;
      bool underline;
    };
    const Row rows[] = {
        {"PushButton1", -1, "QPushButton", 20, 54, 79, 20, "元に戻す", "", 0, false},
        {"TextArea1", -1, "QPlainTextEdit", 223, 54, 250, 230, "", "Mamedot", 0, false},
        {"TextArea3", -1, "QPlainTextEdit", 524, 54, 250, 230, "", "Mamedot", 0, false},
        {"Label1", -1, "QLabel", 235, 15, 246, 20, "Encode UTF16表示：&h0100-&h01FF", "", 0, false},
        {"Label2", -1, "QLabel", 532, 14, 248, 20, "ASCII表示", "", 0, false},
        {"TextArea2", -1, "QPlainTextEdit", 223, 336, 250, 240, "", "", 11, false},
        {"Label3", -1, "QLabel", 235, 315, 246, 20, "普通のフォントだと", "", 0, false},
        {"Label4", -1, "QLabel", 235, 33, 238, 20, "Mamedotフォント", "", 0, false},
        {"Label5", -1, "QLabel", 235, 292, 246, 20, "Encode UTF16表示：&h0100-&h01FF", "", 0,
         false},
        {"Label6", -1, "QLabel", 532, 33, 238, 20, "Mamedotフォント", "", 0, false},
        {"TextArea4", -1, "QPlainTextEdit", 524, 336, 250, 230, "", "", 11, false},
        {"Label7", -1, "QLabel", 532, 296, 248, 20, "ASCII表示", "", 0, false},
        {"Label8", -1, "QLabel", 532, 315, 238, 20, "普通のフォント", "", 0, false},
        {"TextArea5", -1, "QPlainTextEdit", 803, 106, 250, 180, "", "Mamedot", 0, false},
        {"Label9", -1, "QLabel", 813, 15, 248, 20, "カタカナ：&h30XX", "", 0, false},
        {"Label10", -1, "QLabel", 813, 33, 238, 20, "Mamedotフォント", "", 0, false},
        {"Label11", -1, "QLabel", 823, 59, 238, 20, "濁点：&h309B", "", 11, false},
        {"Label12", -1, "QLabel", 823, 79, 238, 20, "半濁点：&h309C", "", 11, false},
        {"TextArea6", -1, "QPlainTextEdit", 19, 500, 173, 76, "", "Mamedot", 92, false},
        {"BevelButton1", -1, "QToolButton", 112, 473, 60, 22, "表示", "", 14, false},
        {"TextField1", -1, "QLineEdit", 20, 473, 80, 22, "例：01F0", "", 14, false},
        {"Label13", -1, "QLabel", 20, 451, 191, 20, "16進コードを入れる", "", 11, false},
        {"Label18", -1, "QLabel", 20, 364, 191, 20, "ブラウザ表示例", "", 14, true},
        {"PushButton2", -1, "QPushButton", 140, 364, 60, 20, "表示", "", 0, false},
        {"Label19", -1, "QLabel", 20, 90, 191, 20, "右のフィールドの文字を保存", "", 0, true},
        {"SaveBtb", 0, "QPushButton", 20, 123, 182, 20, "ASCII (0-255) CR+LF", "", 11, false},
        {"SaveBtb", 1, "QPushButton", 20, 150, 182, 20, "UTF16 保存", "", 11, false},
        {"SaveBtb", 2, "QPushButton", 20, 179, 182, 20, "UTF8 保存", "", 11, false},
        {"Label20", -1, "QLabel", 20, 427, 191, 20, "コード入力", "", 14, true},
        {"Label21", -1, "QLabel", 13, 284, 191, 20, "右のフィールドに読込み", "", 0, true},
        {"PushButton4", -1, "QPushButton", 20, 309, 182, 20, "読み込み", "", 0, false},
        {"SaveBtb", 3, "QPushButton", 20, 211, 182, 20, "ASCII (0-255) LF", "", 11, false},
        {"SaveBtb", 4, "QPushButton", 20, 243, 182, 20, "html 出力例", "", 11, false},
        {"PushButton5", -1, "QPushButton", 125, 54, 79, 20, "キャラ入力", "", 0, false},
        {"LangPM", -1, "QComboBox", 20, 16, 183, 20, "Japanese v1.1 firm", "", 11, false},
    };
    for (const Row& r : rows) {
      // Five rows share the name SaveBtb, so the index goes into the tag: index 2 gives
      // "SaveBtb(2)". That keeps the tags distinct in a failure report and lets one row be run
      // alone.
      const QByteArray tag = r.index < 0
                                 ? QByteArray(r.name)
                                 : QByteArray(r.name) + "(" + QByteArray::number(r.index) + ")";
      QTest::newRow(tag.constData())
          << QString::fromLatin1(r.name) << r.index << QString::fromLatin1(r.kind)
          << QRect(r.x, r.y, r.w, r.h) << U(r.caption) << QString::fromLatin1(r.family) << r.points
          << r.underline;
    }
  }

  // The variable names and types here must match the columns declared in everyControl_data(), or
  // QFETCH aborts the test.
  void everyControl() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, kind);
    QFETCH(QRect, rect);
    QFETCH(QString, caption);
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(bool, underline);

    // The SaveBtb members all have the object name "SaveBtb", so a search by name could not tell
    // them apart; their rows go through the accessor.
    QWidget* control =
        index < 0 ? win_->centralWidget()->findChild<QWidget*>(name) : win_->SaveBtb(index);
    // A failed check returns from the function, so the lines below can use control without another
    // null test.
    QVERIFY2(control != nullptr, qPrintable(name));
    QCOMPARE(control->objectName(), name);
    // The class name is compared exactly: a subclass with its own Q_OBJECT would report its own
    // name and fail, even though it is still a button or label.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
    // Rows use one coordinate system for the whole content area, whatever the parent. PushButton2
    // is a child of Label18, so its 140, 364 less the label's 20, 364 puts it at 120, 0 inside the
    // label.
    QCOMPARE(mamedot::apptest::ContentRect(*win_, control), rect);

    // These four classes are not derived from one another, so at most one cast succeeds. A
    // QPlainTextEdit matches none and leaves shown empty, which is why the text areas' rows have
    // an empty caption.
    QString shown;
    if (auto* b = qobject_cast<QAbstractButton*>(control)) shown = b->text();
    if (auto* l = qobject_cast<QLabel*>(control)) shown = l->text();
    if (auto* f = qobject_cast<QLineEdit*>(control)) shown = f->placeholderText();
    if (auto* p = qobject_cast<QComboBox*>(control)) shown = p->currentText();
    QCOMPARE(shown, caption);

    const QFont font = control->font();
    QCOMPARE(font.family(), family.isEmpty() ? QApplication::font().family() : family);
    // A QFont holds its size either in points or in pixels, and the getter for the other unit
    // returns -1. A row with 11 therefore passes only if the font was set to 11 pixels; a font of
    // 11 points would fail.
    if (points == 0) {
      QCOMPARE(font.pointSize(), QApplication::font().pointSize());
    } else {
      QCOMPARE(font.pixelSize(), points);
    }
    QCOMPARE(font.underline(), underline);
  }

  // TextArea5 lies near the right edge (803 + 250 = 1053 of 1081), so a layout that stretched or
  // centred the controls would move it. The events are processed before the second reading so that
  // the resize has taken effect.
  void controlsStayWhenTheWindowGrows() {
    const QRect before = mamedot::apptest::ContentRect(*win_, win_->TextArea5);
    win_->resize(1600, 900);
    QCoreApplication::processEvents();
    QCOMPARE(mamedot::apptest::ContentRect(*win_, win_->TextArea5), before);
  }

  // A QLabel takes & as a shortcut mark only when it shows plain text and has a buddy. Plain text
  // without a buddy therefore draws "&h0100" with its ampersand, with no need to double it in the
  // text.
  void labelsShowSingleAmpersands() {
    auto* label = win_->centralWidget()->findChild<QLabel*>("Label1");
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY(label->buddy() == nullptr);
    QCOMPARE(label->text(), U("Encode UTF16表示：&h0100-&h01FF"));
  }

  void pushButton2IsLaidOutOnLabel18() {
    QCOMPARE(win_->PushButton2->parentWidget(), win_->Label18);
  }

  // The areas are found by type, so one added to the central widget later must keep these rules
  // too. Tab has to move on instead of typing a tab, and the scroll bar that is always on keeps
  // the wrapping width the same however long the text is.
  void textAreas() {
    for (QPlainTextEdit* area : win_->centralWidget()->findChildren<QPlainTextEdit*>()) {
      QVERIFY(!area->isReadOnly());
      QVERIFY(area->tabChangesFocus());
      QCOMPARE(area->lineWrapMode(), QPlainTextEdit::WidgetWidth);
      QCOMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
      QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
  }

  // All 16 lines of the code table show in TextArea2, also in a font that spaces its lines
  // as widely as the one a Japanese locale picks.
  void codeTableShowsAllItsLines_data() {
    // An empty family leaves the application font as it is. The CJK row is skipped where that font
    // isn't installed.
    QTest::addColumn<QString>("family");
    QTest::newRow("the system's") << QString();
    QTest::newRow("CJK") << U("Noto Sans CJK JP");
  }

  void codeTableShowsAllItsLines() {
    QFETCH(QString, family);
    if (!family.isEmpty() && !QFontDatabase::hasFamily(family)) QSKIP("font not installed");
    // The window is rebuilt while the changed font is the application's, so that its controls are
    // set up under that font. The old font returns before the first check, because a failing check
    // leaves the function at once and would pass the change on to later tests.
    const QFont old = QApplication::font();
    QFont font = old;
    if (!family.isEmpty()) font.setFamilies({family});
    QApplication::setFont(font);
    win_ = std::make_unique<TestWin>();
    QApplication::setFont(old);
    QPlainTextEdit* area = win_->TextArea2;
    // Each of the 16 lines ends in LF, which gives 17 blocks with the last one empty. Block
    // numbers start at 0, so the last line with text is block 15.
    QCOMPARE(area->document()->blockCount(), TestWin::kCodeTableLines + 1);  // and the last LF's
    const QTextBlock last = area->document()->findBlockByNumber(TestWin::kCodeTableLines - 1);
    const QRect lastLine = area->cursorRect(QTextCursor(last));
    // cursorRect() is in viewport coordinates and bottom() is the last pixel row inside the
    // rectangle, hence the strict comparison: a viewport 230 high has rows 0 to 229.
    QVERIFY2(lastLine.bottom() < area->viewport()->height(),
             qPrintable(U("%1 below %2").arg(lastLine.bottom()).arg(area->viewport()->height())));
    // Without this, a view scrolled down could show the last line while hiding the first. The next
    // check limits how small the font may be to make the lines fit.
    QCOMPARE(area->verticalScrollBar()->value(), 0);
    QVERIFY(area->font().pixelSize() >= TestWin::kSmallestCodeTablePixels);
  }

  // The text area or field that has the focus shows a frame in the highlight colour over
  // its border; the others show none.
  void focusFrameFollowsTheFocus() {
    // The filter sits on the application, so it sees the events of every widget, and it goes in
    // before the first setFocus() so that this change already passes through it.
    mamedot::app::FocusFrames frames;
    qApp->installEventFilter(&frames);
    // A widget has the focus only while its window is active, so hasFocus() below would fail
    // without the wait.
    win_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(win_.get()));
    const QList<QWidget*> framed = {win_->TextArea1, win_->TextArea3, win_->TextField1};
    for (QWidget* focused : framed) {
      focused->setFocus(Qt::TabFocusReason);
      QVERIFY(focused->hasFocus());
      // All three controls are looked at after each change, so a frame left behind on the previous
      // one is caught. A control without a frame child counts as showing none.
      for (QWidget* control : framed) {
        auto* frame = control->findChild<QWidget*>(U("FocusFrame"), Qt::FindDirectChildrenOnly);
        const bool shown = frame != nullptr && frame->isVisible();
        QCOMPARE(shown, control == focused);
      }
      // Samples the middle of the left, top and right edges. The points come from the image's
      // size, not the widget's, because a grab has more pixels on a scaled screen; at scale 1 a
      // 250 x 230 area is read at (0, 115), (125, 1) and (249, 115).
      const QImage image = focused->grab().toImage();
      const QColor highlight = focused->palette().color(QPalette::Active, QPalette::Highlight);
      for (const QPoint at : {QPoint(0, image.height() / 2), QPoint(image.width() / 2, 1),
                              QPoint(image.width() - 1, image.height() / 2)})
        QCOMPARE(image.pixelColor(at), highlight);
    }
    qApp->removeEventFilter(&frames);
  }

  // The order matters as well as the texts: entry 0 is the current one, and its text is the LangPM
  // caption in everyControl_data().
  void popupItems() {
    QStringList items;
    for (int i = 0; i < win_->LangPM->count(); ++i) items << win_->LangPM->itemText(i);
    QCOMPARE(items, (QStringList{"Japanese v1.1 firm", "Mongolian v1.1 firm", "Japanese v1.2 firm",
                                 "Mongolian v1.2 firm", "Vietnamese v1.2 firm"}));
    QCOMPARE(win_->LangPM->currentIndex(), 0);
  }

  void tabOrder() {
    const QStringList expected = {
        "PushButton1", "TextArea1",    "TextArea3",  "TextArea2",   "TextArea4",   "TextArea5",
        "TextArea6",   "BevelButton1", "TextField1", "PushButton2", "SaveBtb0",    "SaveBtb1",
        "SaveBtb2",    "PushButton4",  "SaveBtb3",   "SaveBtb4",    "PushButton5", "LangPM"};
    // The focus chain is a ring of all the window's widgets, including inner parts such as
    // viewports. Only those that Tab stops at, that have a name and that are not hidden in the
    // window are recorded.
    QStringList order;
    QWidget* w = win_->PushButton1;
    do {
      if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty() &&
          w->isVisibleTo(win_.get()))
        order << NameOf(w);
      w = w->nextInFocusChain();
    } while (w != win_->PushButton1 && order.size() < 40);
    QCOMPARE(order, expected);
  }

 private:
  // The control's name, with the index for a member of the SaveBtb array.
  QString NameOf(QWidget* w) const {
    // Compares pointers, since objectName() would give "SaveBtb" for all five; SaveBtb(3) becomes
    // "SaveBtb3".
    for (int i = 0; i < 5; ++i) {
      if (win_->SaveBtb(i) == w) return QString("SaveBtb%1").arg(i);
    }
    return w->objectName();
  }

  std::unique_ptr<TestWin> win_;
};

// The .moc file is included below because the Q_OBJECT class is declared in a .cpp file; without
// it the class would lack its meta-object code.
QTEST_MAIN(LayoutTest)
#include "test_app_layout.moc"
