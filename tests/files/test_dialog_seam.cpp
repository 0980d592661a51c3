// SaveMDOT and LoadMDOT through a replaced dialog seam: the path chosen or a cancel.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "files/file_dialogs.h"
#include "files/mdot_files.h"
#include "files/scoped_override.h"
#include "tests/test_util.h"

using namespace mamedot::testutil;
using namespace mamedot::files;

namespace {

class DialogSeam : public FilesTest {};

TEST_F(DialogSeam, SaveAsksWithTheFilterAndTheProposedName) {
  const QString chosen = QString::fromStdString((dir_ / "Chosen.TXT").string());
  // The callback writes to these by reference, so they are declared before the override and
  // outlive it.
  QString askedType, askedName;
  const ScopedOverride<FileDialogs> dialogs(CurrentFileDialogs(),
                                            {[&](const QString& type, const QString& name) {
                                               askedType = type;
                                               askedName = name;
                                               return std::optional<QString>(chosen);
                                             },
                                             {}});
  // The empty path is what makes SaveMDOT ask. The device has no single code for ガ: it is written
  // as 0xB6 and the voiced sound mark 0xDE, so two characters give the three bytes checked below.
  const SaveResult result = SaveMDOT(QString(), QStringLiteral("Aガ"), "HTML", 0, false, 0);
  ASSERT_TRUE(result.ok()) << result.reason.error;
  EXPECT_EQ(askedType, "HTML");
  // The proposed name ends in TXT even though the type asked for is HTML; the type reaches the
  // dialog as its own argument.
  EXPECT_EQ(askedName, "Sample.TXT");
  EXPECT_EQ(ReadAll(chosen.toStdString()), Bytes({0x41, 0xB6, 0xDE}));
}

TEST_F(DialogSeam, CancelledDialogsTouchNothing) {
  // Both callbacks share this counter: one save and one load without a path must bring it to
  // exactly 2, so neither may skip its dialog or ask twice.
  int asked = 0;
  const ScopedOverride<FileDialogs> dialogs(CurrentFileDialogs(),
                                            {[&](const QString&, const QString&) {
                                               ++asked;
                                               return std::optional<QString>();
                                             },
                                             [&](const QString& type) {
                                               ++asked;
                                               EXPECT_EQ(type, "TXT");
                                               return std::optional<QString>();
                                             }});
  const SaveResult save = SaveMDOT(QString(), "A", "TXT", 1, false, 0);
  EXPECT_EQ(save.status, FileStatus::Cancelled);
  // Without a path the load asks for one, and the callback checks that it does so with the type
  // TXT.
  const LoadResult load = LoadMDOT();
  EXPECT_EQ(load.status, FileStatus::Cancelled);
  EXPECT_TRUE(load.text.empty());
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(DialogSeam, GivenFileNeedsNoDialog) {
  const ScopedOverride<FileDialogs> dialogs(CurrentFileDialogs(),
                                            {[](const QString&, const QString&) {
                                               // ADD_FAILURE only records the failure and lets the
                                               // lambda run on, so it still has to return
                                               // something; an empty optional reads as a cancel.
                                               ADD_FAILURE() << "no dialog expected";
                                               return std::optional<QString>();
                                             },
                                             [](const QString&) {
                                               ADD_FAILURE() << "no dialog expected";
                                               return std::optional<QString>();
                                             }});
  const QString file = QString::fromStdString((dir_ / "x.TXT").string());
  ASSERT_TRUE(SaveMDOT(file, QStringLiteral("ｱ"), "TXT", 1, false, 0).ok());
  const LoadResult load = LoadMDOT(file);
  ASSERT_TRUE(load.ok());
  // Form 1 is UTF-16 with the low byte first: the mark FF FE, then ｱ as its device code 0xB1 with
  // 0x01 as the high byte. The load gives the same four bytes back.
  EXPECT_EQ(load.text.bytes(), Bytes({0xFF, 0xFE, 0xB1, 0x01}));
  EXPECT_EQ(DialogFilterOf("TXT"), "TXT (*.TXT *.txt)");
}

// Qt's own dialog, cancelled as soon as it shows: it leaves nothing in the user's settings
// for a later use or a later run.
TEST_F(DialogSeam, StandardDialogsKeepNothingInTheUsersSettings) {
  const std::filesystem::path config = dir_ / "config";
  std::filesystem::create_directories(config);
  // A variable that is not set comes back as a null array and one set to nothing as an empty
  // array; the restore at the end needs that difference to choose between unsetting and setting.
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.string()));
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
  });
  // Each path call below blocks in the dialog's own event loop, so the closing has to come from a
  // timer started beforehand. It repeats because two dialogs open one after the other, and a tick
  // that finds no modal window does nothing.
  closer.start(20);
  const FileDialogs standard = StandardFileDialogs();
  EXPECT_EQ(standard.openPath("TXT"), std::nullopt);
  EXPECT_EQ(standard.savePath("HTML", "SampleWeb.html"), std::nullopt);
  closer.stop();
  if (saved.isNull())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", saved);
  // The folder was made empty and stood in for the user's settings while both dialogs ran, so a
  // single entry here means that something was stored.
  EXPECT_TRUE(std::filesystem::is_empty(config));
}

}  // namespace

int main(int argc, char** argv) {
  // Test discovery runs the binary outside CTest's environment, so no display there either.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt reads the platform name while the application object is built, so the variable is set
  // before this line, and the object has to exist before a test makes a widget or runs a timer.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
