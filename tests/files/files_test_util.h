// Shared by the file tests: fixtures, byte literals, a scratch folder per test.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "core/mdot_module.h"

namespace mamedot::filestest {

// Each value is cut to one byte, so 0xB6 keeps its bits even where char is signed, and a zero byte
// counts as content instead of ending the string.
inline std::string Bytes(std::initializer_list<unsigned> bytes) {
  std::string s;
  for (unsigned b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

inline std::string Str(std::u8string_view s) { return std::string(s.begin(), s.end()); }

// A file that can't be opened reads as an empty string, so a comparison with empty content doesn't
// prove that the file exists.
inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller goes on.
inline void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(MAMEDOT_TEST_DATA) / name;
}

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
    // A parameterised test has slashes in its suite and test names, which makes dir_ several
    // levels deep, so the parents are created too.
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
};

}  // namespace mamedot::filestest
