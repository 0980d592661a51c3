// The sending protocol against the model of the device in memory, on a fake clock: no
// threads, no terminal, no waiting. The model takes a frame every frameUs of fake time, the
// protocol is advanced after every frame and at the times it asks for, and bytes cross the
// link at once. A run is the same on a busy machine as on an idle one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "device/send_protocol.h"
#include "device/transport.h"
#include "sim_device.h"

namespace mamedot::devicetest {

class ModelLink : public device::Transport {
 public:
  explicit ModelLink(DeviceModel& model) : model_(model) {}

  std::size_t BytesAvailable() override {
    inbox_ += model_.TakeOutput();
    return inbox_.size();
  }
  std::size_t Read(char* into, std::size_t most) override {
    const std::size_t n = std::min(most, inbox_.size());
    inbox_.copy(into, n);
    inbox_.erase(0, n);
    return n;
  }
  bool Write(std::string_view bytes) override {
    if (model_.HungUp()) return false;
    model_.Arrive(bytes);
    return true;
  }
  std::string Failure() const override {
    return model_.HungUp() ? "the device hung up" : std::string();
  }

 private:
  DeviceModel& model_;
  std::string inbox_;
};

// Runs the protocol until it ends, or for at most limitUs of fake time; then the model runs
// on for afterUs, to type what it still holds. atStep sees the protocol after each step
// (to stop it half-way, say). Returns the fake time the protocol took.
inline std::int64_t RunInMemory(device::SendProtocol& protocol, DeviceModel& model, int frameUs,
                                const std::function<void(std::int64_t)>& atStep = {},
                                std::int64_t afterUs = 0, std::int64_t limitUs = 3'600'000'000) {
  std::int64_t now = 0, nextFrame = frameUs;
  while (protocol.Running() && now < limitUs) {
    now = std::min(std::max(protocol.WakeUs(), now + 1), nextFrame);
    if (now == nextFrame) {
      model.Frame();
      nextFrame += frameUs;
    }
    protocol.Advance(now);
    if (atStep && protocol.Running()) atStep(now);
  }
  const std::int64_t took = now;
  for (; now < took + afterUs; now += frameUs) model.Frame();
  return took;
}

}  // namespace mamedot::devicetest
