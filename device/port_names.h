// Several ports at once: which names are one device, and the file each device's program is
// received into. Standard C++ and POSIX only: mamedot-conv and mamedot-send share it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mamedot::device {

// The ports in the order given, each device once. Two names of one device (the same name
// twice, or a path and a link to it such as /dev/serial/by-id/...) are one device, kept
// under the name given first.
std::vector<std::string> DistinctPorts(const std::vector<std::string>& ports);

// The name of the file a device's program is received into: the port's path below /dev
// with its folders joined by '_' ("/dev/ttyUSB3" gives "ttyUSB3.txt", "/dev/pts/4"
// "pts_4.txt"); a port elsewhere gives its last part.
std::string ProgramFileName(std::string_view port);

}  // namespace mamedot::device
