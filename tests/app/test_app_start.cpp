// `mamedot FILE`: the file named on the command line reaches the shown window's load step,
// with what the Load button shows and says.
#include <QPlainTextEdit>
#include <QtTest>

#include "app/app.h"
#include "app_test_util.h"
#include "core/mdot_module.h"
#include "tests/app/window_seams.h"

class StartTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { MDOTModule::Init(); }

  void fileNamedAtStartFillsTheWorkingField() {
    mamedot::apptest::SeamedWindow seams;
    mamedot::apptest::Write(*seams.answer,
                            "A\n\xB6\xDE");  // the byte form of "A", a line end, "ｶﾞ"
    const QString before = seams.win->TextArea1->toPlainText();
    App::OpenAtStart(*seams.win, *seams.answer);
    // Handed over for after the window shows: nothing happens before the event loop runs.
    QCOMPARE(seams.win->TextArea1->toPlainText(), before);
    QTRY_COMPARE(seams.win->TextArea1->toPlainText(),
                 QString(QChar(0xFEFF)) + QChar(0x141) + QChar('\n') + QChar(0x1B6) + QChar(0x1DE));
    QCOMPARE(seams.win->TextArea1->font().family(), QStringLiteral("Mamedot"));
    QVERIFY(seams.asked.isEmpty());  // no dialog: the file is already chosen
    QVERIFY(seams.messages.isEmpty());
  }

  void fileThatCannotBeReadSaysSoAsTheLoadButtonDoes() {
    mamedot::apptest::SeamedWindow seams;
    const QString missing = seams.dir.filePath("missing.TXT");
    const QString before = seams.win->TextArea1->toPlainText();
    App::OpenAtStart(*seams.win, missing);
    QTRY_COMPARE(seams.messages.size(), 1);
    QCOMPARE(seams.messages[0],
             QStringLiteral("Could not read “%1”: No such file or directory.").arg(missing));
    QCOMPARE(seams.win->TextArea1->toPlainText(), before);
  }
};

QTEST_MAIN(StartTest)
#include "test_app_start.moc"
