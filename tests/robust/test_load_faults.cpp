// The load step on a named pipe that nobody writes to: the user can pick one in the open
// dialog. Opening it for reading would wait for a writer, and the main window with it. It
// must come back at once, with a failed read or with what the pipe holds (nothing). Should
// it hang, the test unblocks it itself.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "files/save_load.h"

namespace {

namespace fs = std::filesystem;

TEST(LoadFaults, PipeWithoutAWriterDoesNotHang) {
  const fs::path dir =
      fs::temp_directory_path() / ("mamedot-robust-pipe-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path pipe = dir / "pipe.TXT";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

  auto load = std::async(std::launch::async, [&] { return mamedot::files::LoadTextFile(pipe); });
  const bool returned = load.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
  if (!returned) ::close(::open(pipe.c_str(), O_WRONLY));  // a writer that writes nothing
  const mamedot::files::LoadResult result = load.get();
  fs::remove_all(dir);

  EXPECT_TRUE(returned) << "the load waited for a writer";
  if (result.ok()) {
    EXPECT_EQ(result.text.size(), 2u);  // an empty text: the mark alone
  }
}

}  // namespace
