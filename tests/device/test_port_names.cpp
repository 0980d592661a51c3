/*
 * Pins down two pure-looking rules about port paths: the file name a port's program gets, and
 * which entries in a list of ports count as one device, the latter tried on real device nodes and
 * a link.
 */
#include "device/port_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using mamedot::device::DistinctPorts;
using mamedot::device::ProgramFileName;

// Under /dev/ the rest of the path is kept with slashes turned to underscores, so /dev/pts/4 gives
// pts_4.txt; elsewhere only the last part counts, and an empty rest falls back to "port".
TEST(PortNames, ProgramFileNameFollowsThePort) {
  const struct {
    const char* port;
    const char* file;
  } cases[] = {
      {"/dev/ttyUSB3", "ttyUSB3.txt"},
      {"/dev/pts/4", "pts_4.txt"},
      {"/dev/serial/by-id/usb-FTDI_A1B2-if00", "serial_by-id_usb-FTDI_A1B2-if00.txt"},
      {"/tmp/ports/board", "board.txt"},
      {"COM3", "COM3.txt"},
      {"/dev/", "port.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgramFileName(c.port), c.file) << c.port;
}

// The same port twice, or under a link, is one device, kept under the name given first.
TEST(PortNames, APortGivenTwiceIsOneDevice) {
  // The process id keeps test processes running at once out of each other's directory, where
  // create_symlink would throw on an existing link.
  const fs::path dir = fs::temp_directory_path() / ("mamedot-ports-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::create_symlink("/dev/null", dir / "link");
  // /dev/missing stands for a path that does not exist: it is still kept, once, in its place.
  EXPECT_EQ(DistinctPorts({"/dev/null", "/dev/zero", (dir / "link").string(), "/dev/null",
                           "/dev/missing", "/dev/missing"}),
            (std::vector<std::string>{"/dev/null", "/dev/zero", "/dev/missing"}));
  fs::remove_all(dir);
}

}  // namespace
