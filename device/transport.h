// The seam between the sending protocol and whatever carries its bytes: a serial port in
// the programs, a model of the device in memory in the tests. An open link, nothing more:
// opening it (a port name, a rate) is its owner's business, and so is waking the protocol
// when bytes arrive.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mamedot::device {

class Transport {
 public:
  virtual ~Transport() = default;

  // Bytes that can be read now without waiting.
  virtual std::size_t BytesAvailable() = 0;
  // Up to `most` of them into `into`; how many. Never waits.
  virtual std::size_t Read(char* into, std::size_t most) = 0;
  // Hands the bytes to the link, all of them; false once the link has failed.
  virtual bool Write(std::string_view bytes) = 0;
  // Why the link failed (a port unplugged), in the system's words; empty while it works.
  virtual std::string Failure() const = 0;
};

}  // namespace mamedot::device
