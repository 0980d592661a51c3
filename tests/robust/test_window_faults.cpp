// Faults behind the main window's save and load buttons, driven through the real handlers
// with the dialogs and the message box replaced: a save that fails part-way or has no
// folder to go to, a file that vanishes or turns into a folder between the dialog and the
// read, and a stream that passes the load size limit. The working field and any old file
// stay as they were, and the message gives the system's reason.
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

#include <cerrno>
#include <cstring>
#include <memory>
#include <future>
#include <optional>
#include <thread>

#include "app/messages.h"
#include "app/test_win.h"
#include "core/mdot_module.h"
#include "files/file_dialogs.h"

namespace files = mamedot::files;

namespace {

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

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
    dir_ = std::make_unique<QTemporaryDir>();
    messages_.clear();
    answer_ = dir_->filePath("target.TXT");
    beforeOpen_ = [] {};
    dialogs_ = std::make_unique<files::ScopedFileDialogs>(files::FileDialogs{
        [this](const QString&, const QString&) { return answer_; },
        [this](const QString&) {
          beforeOpen_();
          return answer_;
        }});
    shower_ = std::make_unique<ScopedMessageShower>(
        [this](QWidget*, const QString& text) { messages_ << text; });
    win_ = std::make_unique<TestWin>();
  }

  void cleanup() {
    win_.reset();
    shower_.reset();
    dialogs_.reset();
    dir_.reset();
  }

  void saveFailingPartWayKeepsTheOldFile_data() {
    QTest::addColumn<int>("form");
    for (int form = 0; form <= 4; ++form) QTest::newRow(qPrintable(QString::number(form))) << form;
  }

  // Every form of a text far larger than the limit: the temporary file stops growing at
  // the limit, the save fails, and the old file is left whole with no temporary beside it.
  void saveFailingPartWayKeepsTheOldFile() {
    QFETCH(int, form);
    Write(*answer_, kOld);
    QString line;
    for (int code = 0; code < 64; ++code) line += QChar(0x100 + code);
    win_->TextArea1->setPlainText(line.repeated(2048));  // 128 Ki device codes
    {
      const FileSizeLimit limit(16 * 1024);
      QTest::mouseClick(win_->SaveBtb(form), Qt::LeftButton);
    }
    QCOMPARE(Read(*answer_), kOld);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"target.TXT"});
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].contains(*answer_) && messages_[0].contains(std::strerror(EFBIG)),
             qPrintable(messages_[0]));
  }

  void saveIntoAMissingFolder() {
    answer_ = dir_->filePath("no-folder/target.TXT");
    QTest::mouseClick(win_->SaveBtb(1), Qt::LeftButton);
    QVERIFY(!QDir(dir_->filePath("no-folder")).exists());
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].contains(*answer_) && messages_[0].contains(std::strerror(ENOENT)),
             qPrintable(messages_[0]));
  }

  void fileGoneBetweenDialogAndRead_data() {
    QTest::addColumn<bool>("folder");
    QTest::addColumn<int>("error");
    QTest::newRow("vanished") << false << ENOENT;
    QTest::newRow("a folder in its place") << true << EISDIR;
  }

  void fileGoneBetweenDialogAndRead() {
    QFETCH(bool, folder);
    QFETCH(int, error);
    Write(*answer_, "AB\r\n");
    beforeOpen_ = [this, folder] {
      QFile::remove(*answer_);
      if (folder) QDir().mkdir(*answer_);
    };
    const QString before = win_->TextArea1->toPlainText();
    QTest::mouseClick(win_->PushButton4, Qt::LeftButton);
    QCOMPARE(win_->TextArea1->toPlainText(), before);
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].contains(*answer_) && messages_[0].contains(std::strerror(error)),
             qPrintable(messages_[0]));
  }

  // A stream has no size to check beforehand: the reading stops at the limit. The writer
  // is connected before the load starts (a pipe without one reads as empty), through a
  // reader end this test holds, and which it closes once the load is done, so that the
  // writer's next write fails and it ends.
  void streamPastTheSizeLimitIsRefused() {
    answer_ = dir_->filePath("stream.TXT");
    const std::string path = answer_->toStdString();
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
    const QString before = win_->TextArea1->toPlainText();
    QTest::mouseClick(win_->PushButton4, Qt::LeftButton);
    ::close(holder);
    QCOMPARE(win_->TextArea1->toPlainText(), before);
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].contains(*answer_) && messages_[0].contains("too large"),
             qPrintable(messages_[0]));
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<files::ScopedFileDialogs> dialogs_;
  std::unique_ptr<ScopedMessageShower> shower_;
  std::unique_ptr<TestWin> win_;
  std::optional<QString> answer_;
  std::function<void()> beforeOpen_;
  QStringList messages_;
};

QTEST_MAIN(WindowFaults)
#include "test_window_faults.moc"
