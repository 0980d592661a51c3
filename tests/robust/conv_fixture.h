// Shared by the tests that run mamedot-conv as a child: a folder per test with an old
// target file in it, file helpers, a large mixed input, and a way to see how far the
// child's save has come.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace mamedot::robust {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const fs::path& path, const std::string& bytes, int copies = 1) {
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < copies; ++i)
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A MiB of text with something for every step of the encoder: ASCII, kana to fold,
// full-width letters, kanji to drop, CR LF line ends.
inline std::string MixedMiB() {
  const std::string line = "PRINT \"\xEF\xBD\xB1\" \xE3\x81\x8C \xEF\xBC\xA1 \xE6\xBC\xA2 10\r\n";
  std::string block;
  while (block.size() < (1u << 20)) block += line;
  block.resize(1u << 20);
  return block;
}

// Every name in the folder, hidden ones too, in order.
inline std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Everything in the folder except the names given.
inline std::vector<std::string> OtherFiles(const fs::path& dir,
                                           const std::vector<std::string>& known) {
  std::vector<std::string> others;
  for (const std::string& name : Listing(dir)) {
    if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
  }
  return others;
}

// Waits until the file that the child pid writes in dir holds at least `bytes`. Found
// through the child's open descriptors, as a file being saved may have no name yet.
inline bool WaitForOutput(int pid, const fs::path& dir, std::uintmax_t bytes) {
  const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
  const std::string prefix = dir.string() + "/";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < deadline) {
    std::error_code ec;
    for (auto it = fs::directory_iterator(fds, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
      std::error_code linkError;
      const std::string to = fs::read_symlink(it->path(), linkError).string();
      struct stat st {};
      if (!linkError && to.starts_with(prefix) && ::stat(it->path().c_str(), &st) == 0 &&
          S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) >= bytes)
        return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

class ConvFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '-');
    dir_ =
        fs::temp_directory_path() / ("mamedot-robust-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    target_ = dir_ / "target.TXT";
    WriteAll(target_, kOld);
  }
  // A test may leave a folder read-only, which a user other than root could not empty.
  void TearDown() override {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir_, ec)) {
      if (entry.is_directory())
        fs::permissions(entry, fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(dir_, ec);
  }

  static std::vector<std::string> Conv(std::vector<std::string> args) {
    args.insert(args.begin(), MAMEDOT_CONV);
    return args;
  }

  // The same for a child run as another user, who may not be able to enter the folder
  // the build tree sits in (a clone in a folder of mode 0700): it runs a copy of the
  // program beside the test's files.
  std::vector<std::string> ConvAsOtherUser(std::vector<std::string> args) const {
    const fs::path bin = dir_ / "bin", copy = bin / "mamedot-conv";
    fs::create_directories(bin);
    if (!fs::exists(copy)) fs::copy_file(MAMEDOT_CONV, copy);
    constexpr auto kReachable = fs::perms::owner_all | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec;
    for (const fs::path& p : {dir_, bin, copy}) fs::permissions(p, kReachable);
    args.insert(args.begin(), copy.string());
    return args;
  }

  static constexpr const char* kOld = "the old file, which no failure may touch\r\n";
  fs::path dir_, target_;
};

}  // namespace mamedot::robust
