/*
 * Checks how the bytes of a file become the display form, which is UTF-16 with the low byte first
 * behind the mark FF FE. A device code there is a unit with the high byte 0x01, and a line end is
 * the plain unit 0x000A. Fixed cases pin the kind and the line-end rules, fixtures show that the
 * saved forms load back alike, and random files show that a conversion in pieces equals the whole
 * one.
 */
#include <random>

#include "core/readable.h"
#include "files/load_forms.h"
#include "tests/test_util.h"

using namespace mamedot::testutil;
using namespace mamedot::files;

namespace {

class LoadForms : public FilesTest {};

TEST_F(LoadForms, KindsAndLineEnds) {
  struct Case {
    std::string file;
    FileKind kind;
    std::string form;
  };
  // Two cases are easy to miss. EF BB without its third byte still makes the file UTF-8, and both
  // bytes vanish from the result. An odd last byte of a UTF-16 file is kept as it is: FE FF 01 41
  // 07 has its one whole unit swapped to 41 01 and ends in 07.
  const Case cases[] = {
      {"", FileKind::ByteForm, Bytes({0xFF, 0xFE})},
      {"A", FileKind::ByteForm, Bytes({0xFF, 0xFE, 0x41, 0x01})},
      {"AB", FileKind::ByteForm, Bytes({0xFF, 0xFE, 0x41, 0x01, 0x42, 0x01})},
      // CR LF anywhere makes CR LF the only line end; a lone LF or CR is a device code.
      {"A\r\nB\nC\r", FileKind::ByteForm,
       Bytes({0xFF, 0xFE, 0x41, 0x01, 0x0A, 0x00, 0x42, 0x01, 0x0A, 0x01, 0x43, 0x01, 0x0D, 0x01})},
      // Without CR LF every LF is a line end and every CR code 13.
      {"A\nB\rC", FileKind::ByteForm,
       Bytes({0xFF, 0xFE, 0x41, 0x01, 0x0A, 0x00, 0x42, 0x01, 0x0D, 0x01, 0x43, 0x01})},
      {Bytes({0x80, 0xFF, 0x00}), FileKind::ByteForm,
       Bytes({0xFF, 0xFE, 0x80, 0x01, 0xFF, 0x01, 0x00, 0x01})},
      {Str(u8"Aガ"), FileKind::ByteForm,  // UTF-8 without a mark is byte form
       Bytes({0xFF, 0xFE, 0x41, 0x01, 0xE3, 0x01, 0x82, 0x01, 0xAC, 0x01})},
      {Str(u8"\uFEFFAガ\r\n"), FileKind::Utf8,
       Bytes({0xFF, 0xFE, 0x41, 0x01, 0xB6, 0x01, 0xDE, 0x01, 0x0A, 0x00})},
      {Bytes({0xEF, 0xBB, 0x41}), FileKind::Utf8, Bytes({0xFF, 0xFE, 0x41, 0x01})},
      {Bytes({0xFF, 0xFE, 0x42, 0x30, 0x41}), FileKind::Utf16LE,
       Bytes({0xFF, 0xFE, 0x42, 0x30, 0x41})},
      {Bytes({0xFE, 0xFF, 0x01, 0x41, 0x00, 0x0A}), FileKind::Utf16BE,
       Bytes({0xFF, 0xFE, 0x41, 0x01, 0x0A, 0x00})},
      {Bytes({0xFE, 0xFF, 0x01, 0x41, 0x07}), FileKind::Utf16BE,
       Bytes({0xFF, 0xFE, 0x41, 0x01, 0x07})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(KindOf(c.file), c.kind);
    EXPECT_EQ(DisplayFormOf(c.file).bytes(), c.form);
  }
}

TEST_F(LoadForms, SavedFormsLoadBack) {
  // Form 1 is already the display form, so it must pass through unchanged; only then can it serve
  // as the expected result for the other three.
  const std::string utf16 = ReadAll(Fixture("sample.form1.bin"));
  EXPECT_EQ(DisplayFormOf(utf16).bytes(), utf16);
  for (const char* name : {"sample.form0.bin", "sample.form2.bin", "sample.form3.bin"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(DisplayFormOf(ReadAll(Fixture(name))).bytes(), utf16);
  }
}

// Pieces cut where allowed join to the whole, as display form, as UTF-8 text and as
// readable text (the byte form's in one pass, against the display form's).
TEST_F(LoadForms, PiecesEqualTheWhole) {
  // The seed is fixed, so a round number in a failure message leads to the same file on the next
  // run.
  std::mt19937 rng(11);
  // The heads take turns by round, so round 7 gets index 2, the mark FF FE, and each head comes up
  // 40 times in 200 rounds.
  const std::string heads[] = {"", Bytes({0xEF, 0xBB, 0xBF}), Bytes({0xFF, 0xFE}),
                               Bytes({0xFE, 0xFF}), "\r\n"};
  // The pairs with a zero byte are a CR in either byte order, and the four-byte entries are a
  // surrogate pair in either order. Entries of odd length shift what follows by one byte, so units
  // and pairs also fall across the places where a cut might land.
  const std::string pool[] = {"A",
                              "\r",
                              "\n",
                              "\r\n",
                              Bytes({0x0D, 0x00}),
                              Bytes({0x00, 0x0D}),
                              Bytes({0x3D, 0xD8, 0x00, 0xDE}),
                              Bytes({0xD8, 0x3D, 0xDE, 0x00}),
                              Str(u8"ガ"),
                              "\xFF",
                              " ",
                              "10 PRINT \"AB\"",
                              "\xB1\x80\xE0\x7F\x1F\xA0\xDF"};
  for (int round = 0; round < 200; ++round) {
    std::string file = heads[round % std::size(heads)];
    const std::size_t n = rng() % 40;
    for (std::size_t i = 0; i < n; ++i) file += pool[rng() % std::size(pool)];
    // Built from the whole file, because a piece alone can't tell how to read its line feeds: one
    // CR LF anywhere changes what a lone LF means everywhere.
    const DisplayPieces pieces(file);
    const mamedot::Utf16Text whole = DisplayFormOf(file);
    std::string joined, joinedText, joinedReadable;
    const std::size_t step = 1 + rng() % 6;
    std::size_t at = 0;
    // The body runs once even for an empty file, whose display form is still the two bytes of the
    // mark; a loop testing first would join nothing and differ from the whole.
    do {
      // The step is only a wish of 1 to 6 bytes; NextCut answers with a place where cutting is
      // allowed. It has to lie beyond at, or the loop would not end.
      const std::size_t next = pieces.NextCut(at + step);
      const mamedot::Utf16Text piece = pieces.Piece(at, next);
      joined += piece.bytes();
      joinedText += MDOTModule::U16toU8(piece, true).bytes();
      joinedReadable += pieces.ReadablePiece(at, next);
      at = next;
    } while (at < file.size());
    ASSERT_EQ(joined, whole.bytes()) << "round " << round;
    ASSERT_EQ(joinedText, MDOTModule::U16toU8(whole, true).bytes()) << "round " << round;
    ASSERT_EQ(joinedReadable, MDOTModule::U16toReadable(whole).bytes()) << "round " << round;
  }
}

}  // namespace
