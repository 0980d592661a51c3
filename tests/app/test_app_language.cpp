// The window's own messages and Qt's file dialogs in the user's language: Japanese for a
// Japanese locale, English for the C locale and for a language without a translation.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <functional>
#include <memory>

#include "app/main_window.h"
#include "app_test_util.h"
#include "core/mdot_module.h"
#include "files/file_dialogs.h"
#include "tests/app/window_seams.h"
#include "translations/translations.h"

namespace files = mamedot::files;
using mamedot::apptest::U;

namespace {

// The texts of the buttons of the file dialog that ask() opens, sorted; the dialog is
// cancelled as soon as it shows.
QStringList DialogButtons(const std::function<void()>& ask) {
  QStringList texts;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    poll.stop();
    for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons())
      texts << button->text();
    dialog->reject();
  });
  poll.start(10);
  ask();
  texts.sort();
  return texts;
}

}  // namespace

class LanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { MDOTModule::Init(); }

  void cleanup() {
    QLocale::setDefault(QLocale::c());
    mamedot::InstallTranslations(QLocale());
  }

  void messagesAndDialogs_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("failedSave");  // %1: the path
    QTest::addColumn<QString>("leftOut");     // %1: the path
    QTest::addColumn<QStringList>("openButtons");
    QTest::addColumn<QStringList>("saveButtons");
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << U("ja")
                              << U("「%1」を保存できませんでした。")
                              << U("IchigoJam にない文字 1 個を省いて保存しました：漢（%1、")
                              << QStringList{U("キャンセル"), U("開く(&O)")}
                              << QStringList{U("キャンセル"), U("保存(&S)")};
    const QString failed = U("Could not save “%1”: ");
    const QString leftOut = U("1 character the device cannot show was left out: 漢 (saved %1, ");
    const QStringList open{U("&Open"), U("Cancel")};
    const QStringList save{U("&Save"), U("Cancel")};
    QTest::newRow("C") << QLocale::c() << QString() << failed << leftOut << open << save;
    // No translation of ours: English throughout, Qt's dialogs too, though Qt has German.
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << QString() << failed
                            << leftOut << open << save;
  }

  void messagesAndDialogs() {
    QFETCH(QLocale, locale);
    QFETCH(QString, language);
    QFETCH(QString, failedSave);
    QFETCH(QString, leftOut);
    QFETCH(QStringList, openButtons);
    QFETCH(QStringList, saveButtons);
    QLocale::setDefault(locale);
    QCOMPARE(mamedot::InstallTranslations(QLocale()), language);

    mamedot::apptest::SeamedWindow seams;
    seams.answer = seams.dir.filePath(U("missing/out.TXT"));
    QTest::mouseClick(seams.win->SaveBtb(2), Qt::LeftButton);
    QCOMPARE(seams.messages.size(), 1);
    QVERIFY2(seams.messages[0].startsWith(failedSave.arg(*seams.answer)),
             qPrintable(seams.messages[0]));

    seams.answer = seams.dir.filePath(U("out.TXT"));
    seams.win->TextArea1->setPlainText(U("ア漢"));
    QTest::mouseClick(seams.win->SaveBtb(2), Qt::LeftButton);
    const QString status = seams.win->statusBar()->currentMessage();
    QVERIFY2(status.startsWith(leftOut.arg(*seams.answer)), qPrintable(status));

    const files::FileDialogs standard = files::StandardFileDialogs();
    QCOMPARE(DialogButtons([&] { (void)standard.openPath(U("TXT")); }), openButtons);
    QCOMPARE(DialogButtons([&] { (void)standard.savePath(U("TXT"), U("SampleUTF8.TXT")); }),
             saveButtons);
  }

  // In Japanese the open dialog lists a folder's type in Japanese, and opens wide enough
  // for its size, type and date columns, and for its places, to show whole.
  void openDialogColumnsShowWhole() {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QCOMPARE(mamedot::InstallTranslations(QLocale()), U("ja"));
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(U("サブフォルダ")));
    QFile file(dir.filePath(U("prog.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("10 PRINT 1\n") > 0);
    file.close();
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());

    QStringList cut;
    QString folderType;
    bool listed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      auto* tree = dialog ? dialog->findChild<QTreeView*>(U("treeView")) : nullptr;
      if (tree == nullptr || tree->model()->rowCount(tree->rootIndex()) < 2) return;
      poll.stop();
      listed = true;
      QCoreApplication::processEvents();     // the columns take their contents' width
      const QAbstractItemView* view = tree;  // where the width a column needs is public
      for (int column = 1; column < tree->header()->count(); ++column) {
        if (view->sizeHintForColumn(column) > tree->columnWidth(column))
          cut << tree->model()->headerData(column, Qt::Horizontal).toString();
      }
      auto* places = dialog->findChild<QListView*>(U("sidebar"));
      if (places && places->sizeHintForColumn(0) > places->viewport()->width()) cut << U("places");
      for (int row = 0; row < 2; ++row) {
        const QModelIndex name = tree->model()->index(row, 0, tree->rootIndex());
        if (name.data().toString() == U("サブフォルダ"))
          folderType = name.siblingAtColumn(2).data().toString();
      }
      dialog->reject();
    });
    poll.start(10);
    (void)files::StandardFileDialogs().openPath(U("TXT"));
    QDir::setCurrent(before);
    QVERIFY(listed);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(U(", "))));
    QCOMPARE(folderType, U("フォルダ"));
  }
};

QTEST_MAIN(LanguageTest)
#include "test_app_language.moc"
