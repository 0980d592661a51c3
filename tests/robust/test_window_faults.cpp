// Faults behind the main window's save and load buttons, driven through the real handlers
// with the dialogs and the message box replaced: a save that fails part-way or has no
// folder to go to, a file that vanishes or turns into a folder between the dialog and the
// read, a stream that passes the load size limit, and a private file saved over. The
// working field and any old file stay as they were, and the message gives the system's
// reason.
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "app/main_window.h"
#include "app/messages.h"
#include "core/mdot_module.h"
#include "files/file_dialogs.h"
#include "tests/app/window_seams.h"

namespace files = mamedot::files;

namespace {

using mamedot::apptest::Read;
using mamedot::apptest::Write;

// A limit on the size of any file this process writes, for one scope. SIGXFSZ is ignored
// meanwhile, so that a write past the limit fails with EFBIG instead of ending the test.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, old_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_ = SIG_DFL;
};

const QByteArray kOld = "the old file, which no failure may touch\r\n";

}  // namespace

class WindowFaults : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    MDOTModule::Init();
    ::signal(SIGPIPE, SIG_IGN);  // the stream writer below outlives its reader
  }

  void init() {
    seams_ = std::make_unique<mamedot::apptest::SeamedWindow>();
    seams_->answer = seams_->dir.filePath("target.TXT");
  }
  void cleanup() { seams_.reset(); }

  void saveFailingPartWayKeepsTheOldFile_data() {
    QTest::addColumn<int>("form");
    for (int form = 0; form <= 4; ++form) QTest::newRow(qPrintable(QString::number(form))) << form;
  }

  // Every form of a text far larger than the limit: the temporary file stops growing at
  // the limit, the save fails, and the old file is left whole with no temporary beside it.
  void saveFailingPartWayKeepsTheOldFile() {
    QFETCH(int, form);
    Write(*seams_->answer, kOld);
    QString line;
    for (int code = 0; code < 64; ++code) line += QChar(0x100 + code);
    seams_->win->TextArea1->setPlainText(line.repeated(2048));  // 128 Ki device codes
    {
      const FileSizeLimit limit(16 * 1024);
      QTest::mouseClick(seams_->win->SaveBtb(form), Qt::LeftButton);
    }
    QCOMPARE(Read(*seams_->answer), kOld);
    QCOMPARE(QDir(seams_->dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"target.TXT"});
    QCOMPARE(seams_->messages.size(), 1);
    QVERIFY2(seams_->messages[0].contains(*seams_->answer) &&
                 seams_->messages[0].contains(std::strerror(EFBIG)),
             qPrintable(seams_->messages[0]));
  }

  void privateFileStaysPrivate_data() {
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("failing");
    QTest::newRow("unnamed file") << false << false;
    QTest::newRow("named temporary") << true << false;
    QTest::newRow("named temporary, failing part-way") << true << true;
  }

  // Re-saving a file of mode 0600, with a thread looking at the folder all the while: no
  // entry is ever readable by the group or others, the file keeps its mode, and nothing
  // but the file is left, whether the save succeeds or fails.
  void privateFileStaysPrivate() {
    QFETCH(bool, named);
    QFETCH(bool, failing);
    const std::string folder = seams_->dir.path().toStdString();
    const std::string target = seams_->answer->toStdString();
    Write(*seams_->answer, kOld);
    QVERIFY(::chmod(target.c_str(), 0600) == 0);
    QString line;
    for (int code = 0; code < 64; ++code) line += QChar(0x100 + code);
    seams_->win->TextArea1->setPlainText((line + QLatin1Char('\n')).repeated(2048));
    if (named) ::setenv("MAMEDOT_NAMED_TEMPORARY", "1", 1);

    std::atomic<bool> saving{true};
    QStringList readable;
    std::jthread poller([&] {
      while (saving.load()) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
          struct stat st {};
          if (::lstat(entry.path().c_str(), &st) == 0 && (st.st_mode & 077) != 0)
            readable << QString::fromStdString(entry.path().filename().string());
        }
      }
    });
    {
      std::optional<FileSizeLimit> limit;
      if (failing) limit.emplace(16 * 1024);
      QTest::mouseClick(seams_->win->SaveBtb(1), Qt::LeftButton);
    }
    saving.store(false);
    poller.join();
    ::unsetenv("MAMEDOT_NAMED_TEMPORARY");

    QCOMPARE(readable, QStringList{});
    struct stat st {};
    QVERIFY(::stat(target.c_str(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, 0600u);
    QCOMPARE(QDir(seams_->dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("target.TXT")});
    QCOMPARE(seams_->messages.size(), failing ? 1 : 0);
    QCOMPARE(Read(*seams_->answer).size(), failing ? kOld.size() : 2 + 2 * (64 + 1) * 2048);
  }

  void saveIntoAMissingFolder() {
    seams_->answer = seams_->dir.filePath("no-folder/target.TXT");
    QTest::mouseClick(seams_->win->SaveBtb(1), Qt::LeftButton);
    QVERIFY(!QDir(seams_->dir.filePath("no-folder")).exists());
    QCOMPARE(seams_->messages.size(), 1);
    QVERIFY2(seams_->messages[0].contains(*seams_->answer) &&
                 seams_->messages[0].contains(std::strerror(ENOENT)),
             qPrintable(seams_->messages[0]));
  }

  void fileGoneBetweenDialogAndRead_data() {
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("reason");
    QTest::newRow("vanished") << false << QString::fromUtf8(std::strerror(ENOENT));
    QTest::newRow("a folder in its place") << true << QStringLiteral("it is a folder");
  }

  void fileGoneBetweenDialogAndRead() {
    QFETCH(bool, folder);
    QFETCH(QString, reason);
    Write(*seams_->answer, "AB\r\n");
    seams_->beforeOpen = [this, folder] {
      QFile::remove(*seams_->answer);
      if (folder) QDir().mkdir(*seams_->answer);
    };
    const QString before = seams_->win->TextArea1->toPlainText();
    QTest::mouseClick(seams_->win->PushButton4, Qt::LeftButton);
    QCOMPARE(seams_->win->TextArea1->toPlainText(), before);
    QCOMPARE(seams_->messages.size(), 1);
    QVERIFY2(seams_->messages[0].contains(*seams_->answer) && seams_->messages[0].contains(reason),
             qPrintable(seams_->messages[0]));
  }

  // A pipe is refused before it is opened, even with a writer at its other end that would
  // fill the field past the size limit: the user picked it in the open dialog, and reading
  // one may wait for ever. The writer is connected through a reader end this test holds,
  // and which it closes once the load is done, so that the writer's next write fails and it
  // ends.
  void pipeIsRefusedUnread() {
    seams_->answer = seams_->dir.filePath("stream.TXT");
    const std::string path = seams_->answer->toStdString();
    QVERIFY(::mkfifo(path.c_str(), 0600) == 0);
    const int holder = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    QVERIFY(holder >= 0);
    std::promise<void> connected;
    std::jthread writer([path, &connected] {
      const int fd = ::open(path.c_str(), O_WRONLY);
      connected.set_value();
      const std::string chunk(1 << 20, 'A');
      for (std::uint64_t sent = 0; fd >= 0 && sent <= TestWin::kLoadSizeLimit; sent += chunk.size())
        if (::write(fd, chunk.data(), chunk.size()) < 0) break;  // no reader left
      if (fd >= 0) ::close(fd);
    });
    connected.get_future().wait();
    const QString before = seams_->win->TextArea1->toPlainText();
    QTest::mouseClick(seams_->win->PushButton4, Qt::LeftButton);
    ::close(holder);
    QCOMPARE(seams_->win->TextArea1->toPlainText(), before);
    QCOMPARE(seams_->messages.size(), 1);
    QVERIFY2(
        seams_->messages[0].contains(*seams_->answer) && seams_->messages[0].contains("a pipe"),
        qPrintable(seams_->messages[0]));
  }

 private:
  std::unique_ptr<mamedot::apptest::SeamedWindow> seams_;
};

QTEST_MAIN(WindowFaults)
#include "test_window_faults.moc"
