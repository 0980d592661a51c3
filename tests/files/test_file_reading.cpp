#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "files/file_reading.h"
#include "files/save_load.h"
#include "tests/test_util.h"

using namespace mamedot::testutil;
using namespace mamedot::files;

namespace {

class FileReadingTest : public FilesTest {};

// Every kind of file through both rules: what the loader makes of it and what a check or
// a send gives the device.
TEST_F(FileReadingTest, EveryKindByBothRules) {
  struct Case {
    const char* name;
    std::string file;
    FileKind loaded;        // the loader's rule
    bool looksLikeUtf8;     // said in the window's bar and decode's hint
    FileKind program;       // check and send, --input auto
    std::string device;     // what the device gets, LF line ends
    std::uint64_t leftOut;  // by the program's reading
    std::uint64_t malformed;
    bool cutShort;
  };
  const std::string kana = Bytes({0xB2, 0xC1, 0xBA, 0xDE});  // ｲﾁｺﾞ
  const Case cases[] = {
      {"byte form with kana", "10 PRINT \"" + kana + "\"\r\n", FileKind::ByteForm, false,
       FileKind::ByteForm, "10 PRINT \"" + kana + "\"\n", 0, 0, false},
      // ﾂｱ are the bytes of ±: well-formed UTF-8 by chance, read as text unless asked.
      {"byte form that is UTF-8 by chance", Bytes({'1', ' ', 0xC2, 0xB1, '\n'}), FileKind::ByteForm,
       true, FileKind::Utf8, "1 \n", 1, 0, false},
      {"UTF-8 without a mark", Str(u8"10 PRINT \"イチゴ\"\n"), FileKind::ByteForm, true,
       FileKind::Utf8, "10 PRINT \"" + kana + "\"\n", 0, 0, false},
      {"UTF-8 with a mark", Str(u8"\uFEFF1 ?\"ガ漢字\"\r\n"), FileKind::Utf8, false, FileKind::Utf8,
       Bytes({'1', ' ', '?', '"', 0xB6, 0xDE, '"', '\n'}), 2, 0, false},
      {"ASCII", "10 ?1\r\n20 ?2", FileKind::ByteForm, false, FileKind::Utf8, "10 ?1\n20 ?2", 0, 0,
       false},
      {"malformed UTF-8 without a mark", Bytes({'1', ' ', 0xE3, 0x82, '\n'}), FileKind::ByteForm,
       false, FileKind::ByteForm, Bytes({'1', ' ', 0xE3, 0x82, '\n'}), 0, 0, false},
      {"UTF-16 low byte first, ordinary characters",
       Bytes({0xFF, 0xFE, '1', 0, ' ', 0, 0xA4, 0x30, 0x22, 0x6F, 0x0A, 0}), FileKind::Utf16LE,
       false, FileKind::Utf16LE, Bytes({'1', ' ', 0xB2, '\n'}), 1, 0, false},
      {"UTF-16 high byte first, display form, odd length",
       Bytes({0xFE, 0xFF, 0x01, 0x41, 0x01, 0xB2, 0x00, 0x0A, 0x01}), FileKind::Utf16BE, false,
       FileKind::Utf16BE, Bytes({'A', 0xB2, '\n'}), 0, 0, true},
      {"empty", "", FileKind::ByteForm, false, FileKind::Utf8, "", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FileReading loaded = ReadAsLoaded(c.file);
    EXPECT_EQ(loaded.kind, c.loaded);
    EXPECT_EQ(loaded.looksLikeUtf8, c.looksLikeUtf8);
    EXPECT_EQ(loaded.marked, c.loaded != FileKind::ByteForm);
    const FileReading program = ReadAsProgram(c.file);
    EXPECT_EQ(program.kind, c.program);
    EXPECT_EQ(ProgramBytesOf(c.file, program).bytes(), c.device);
    EXPECT_EQ(program.losses.leftOut.count, c.leftOut);
    EXPECT_EQ(program.losses.malformedBytes, c.malformed);
    EXPECT_EQ(program.losses.cutShort, c.cutShort);
  }
}

// --input forces a reading: the byte form keeps every byte, a mark's too; text reads a
// file without a mark as UTF-8 and counts what is malformed.
TEST_F(FileReadingTest, ForcedReadings) {
  const std::string byChance = Bytes({'1', ' ', 0xC2, 0xB1, '\n'});
  const FileReading bytes = ReadAsProgram(byChance, ProgramInput::Bytes);
  EXPECT_EQ(bytes.kind, FileKind::ByteForm);
  EXPECT_EQ(ProgramBytesOf(byChance, bytes).bytes(), byChance);
  EXPECT_FALSE(bytes.losses.any());

  const std::string marked = Bytes({0xFF, 0xFE, 'A', 0x01});
  EXPECT_EQ(ProgramBytesOf(marked, ReadAsProgram(marked, ProgramInput::Bytes)).bytes(), marked);
  EXPECT_EQ(ReadAsProgram(marked, ProgramInput::Text).kind, FileKind::Utf16LE);

  const std::string malformed = Bytes({'1', ' ', 0xB2, 0xC1, '\n'});
  const FileReading text = ReadAsProgram(malformed, ProgramInput::Text);
  EXPECT_EQ(text.kind, FileKind::Utf8);
  EXPECT_EQ(text.losses.malformedBytes, 2u);
  EXPECT_EQ(text.losses.firstMalformed, 2u);
  EXPECT_EQ(ProgramBytesOf(malformed, text).bytes(), "1 \n");
}

// Nothing but a regular file is opened: each is refused at once, naming what it is, and a
// file of the kernel's too, although it calls itself regular.
TEST_F(FileReadingTest, OnlyRegularFilesAreOpened) {
  const auto fifo = dir_ / "fifo.TXT";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto socketPath = dir_ / "s";
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const auto link = dir_ / "link.TXT";
  std::filesystem::create_symlink(fifo, link);
  struct Case {
    std::filesystem::path path;
    FileReasonCode what;
  };
  const Case cases[] = {
      {dir_, FileReasonCode::IsAFolder},
      {fifo, FileReasonCode::IsAPipe},
      {link, FileReasonCode::IsAPipe},
      {socketPath, FileReasonCode::IsASocket},
      {"/dev/null", FileReasonCode::IsADevice},
      {"/proc/self/status", FileReasonCode::IsAKernelFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    if (!std::filesystem::exists(c.path)) continue;
    std::string out = "old";
    const IoResult read = ReadWholeFile(c.path, out);
    EXPECT_EQ(read.status, FileStatus::NotAFile);
    EXPECT_EQ(read.reason.code, c.what);
    EXPECT_TRUE(out.empty());
    const LoadResult load = LoadTextFile(c.path);
    EXPECT_EQ(load.status, FileStatus::NotAFile);
    EXPECT_EQ(load.reason.code, c.what);
    EXPECT_TRUE(load.text.empty());
  }
  ::close(sock);
}

// A load says how it read the file and keeps the bytes where the other reading may be
// the one meant; a byte form saved with the bytes of a mark at its start says it loads
// back as another kind.
TEST_F(FileReadingTest, LoadKeepsWhatTheBarNeedsAndSaveWarnsOfAMark) {
  const auto file = dir_ / "in.TXT";
  WriteAll(file, Str(u8"イ"));
  const LoadResult utf8 = LoadTextFile(file);
  ASSERT_TRUE(utf8.ok());
  EXPECT_EQ(utf8.reading.kind, FileKind::ByteForm);
  EXPECT_TRUE(utf8.reading.looksLikeUtf8);
  EXPECT_EQ(utf8.bytes, Str(u8"イ"));
  WriteAll(file, Bytes({0xB2}));
  EXPECT_TRUE(LoadTextFile(file).bytes.empty());

  struct Case {
    std::u8string text;
    int form;
    FileKind loadsBackAs;
  };
  const Case cases[] = {
      {u8"\u01FF\u01FEA", kFormBytesLf, FileKind::Utf16LE},
      {u8"\u01FE\u01FF", kFormBytesCrLf, FileKind::Utf16BE},
      {u8"\u01EF\u01BB", kFormBytesLf, FileKind::Utf8},
      {u8"\u01FF\u01FE", kFormUtf8, FileKind::ByteForm},  // only byte forms are read by bytes
      {u8"A\u01FF\u01FE", kFormBytesLf, FileKind::ByteForm},
  };
  for (const Case& c : cases) {
    SaveOptions options;
    options.formType = c.form;
    const SaveResult saved = SaveTextToFile(file, mamedot::Utf8Text(Str(c.text)), options);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.loadsBackAs, c.loadsBackAs) << Str(c.text);
  }
}

}  // namespace
