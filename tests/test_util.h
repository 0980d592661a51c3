// Helpers shared by the tests of the core and of the file work: byte and UTF-8 literals,
// hex for messages, files read and written whole, a scratch folder per test, and the
// reference model of the encoder, which follows the slow textbook algorithm (a search
// over 256 entries per character, one replacement pass per folding pair) that the fast
// core must equal.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "core/mdot_module.h"
#include "core/utf8.h"

namespace mamedot::testutil {

inline std::string Bytes(std::initializer_list<unsigned> bytes) {
  std::string s;
  for (unsigned b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

inline std::string Str(std::u8string_view s) { return std::string(s.begin(), s.end()); }
inline mamedot::Utf8Text U8(std::u8string_view s) { return mamedot::Utf8Text(Str(s)); }
inline mamedot::Utf16Text U16(std::initializer_list<unsigned> bytes) {
  return mamedot::Utf16Text(Bytes(bytes));
}

inline std::string Hex(std::string_view s) {
  static const char* d = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (!out.empty()) out += ' ';
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

inline std::string Utf8Of(char32_t cp) {
  unsigned char buf[4];
  return std::string(reinterpret_cast<const char*>(buf), mamedot::utf8::Write(cp, buf));
}

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { MDOTModule::Init(); }
};

// Linear search over the two tables, first equal entry wins.
inline int ReferenceLookup(std::string_view ch) {
  for (int code = 0; code < 256; ++code)
    if (!MDOTModule::gIJKana[code].empty() && MDOTModule::gIJKana[code] == ch) return code;
  for (int code = 0; code < 256; ++code)
    if (MDOTModule::gMDOTU8[code] == ch) return code;
  return -1;
}

inline std::string ReferenceFold(std::string text) {
  for (const auto& pair : MDOTModule::FoldingList()) {
    const std::string from = Utf8Of(pair.search);
    std::string to;
    for (char32_t c : pair.replacement) to += Utf8Of(c);
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  }
  return text;
}

// For well-formed text only: normalise line ends, fold, look every character up.
inline std::string ReferenceEncode(const std::string& text) {
  std::string normal;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      normal += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      normal += text[i];
    }
  }
  const std::string folded = ReferenceFold(normal);
  std::string out = Bytes({0xFF, 0xFE});
  const auto* p = reinterpret_cast<const unsigned char*>(folded.data());
  const auto* end = p + folded.size();
  while (p < end) {
    const auto step = mamedot::utf8::Read(p, end);
    const std::string ch(reinterpret_cast<const char*>(p), step.length);
    p += step.length;
    if (ch == "\n") {
      out += Bytes({0x0A, 0x00});
      continue;
    }
    const int code = ReferenceLookup(ch);
    if (code >= 0) {
      out += static_cast<char>(code);
      out += '\x01';
    }
  }
  return out;
}

// Random text mixing everything a user may type or paste. With malformed set, it also
// throws in bytes that are not UTF-8 at all.
inline std::string RandomText(std::mt19937& rng, std::size_t chars, bool malformed) {
  static const char32_t ranges[][2] = {
      {0x20, 0x7E},     {0x0A, 0x0A},     {0x0D, 0x0D},       {0x00, 0x1F},
      {0x3041, 0x3096}, {0x30A1, 0x30FC}, {0xFF01, 0xFF9F},   {0x3000, 0x3002},
      {0x0100, 0x01FF}, {0x4E00, 0x4E20}, {0x1F600, 0x1F64F}, {0x00A0, 0x00FF},
      {0x2018, 0x201D}, {0x309B, 0x309C}, {0xFEFF, 0xFEFF},   {0x301C, 0x301C},
  };
  std::uniform_int_distribution<std::size_t> pick(0, std::size(ranges) - 1 + (malformed ? 2 : 0));
  std::string out;
  for (std::size_t i = 0; i < chars; ++i) {
    const std::size_t r = pick(rng);
    if (r >= std::size(ranges)) {
      out += static_cast<char>(std::uniform_int_distribution<int>(0x80, 0xFF)(rng));
      continue;
    }
    std::uniform_int_distribution<char32_t> cp(ranges[r][0], ranges[r][1]);
    out += Utf8Of(cp(rng));
  }
  return out;
}

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

#ifdef MAMEDOT_TEST_DATA
// A file of tests/data, whose folder the build passes in.
inline std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(MAMEDOT_TEST_DATA) / name;
}
#endif

// Initialises the core and gives each test an empty folder of its own.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MDOTModule::Init();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("mamedot-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
};

}  // namespace mamedot::testutil
