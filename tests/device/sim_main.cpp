// device-sim: the tests' model of the device as a program, for trying mamedot-conv and the
// app by hand. Prints the pseudo-terminal to use as the port, then runs until its standard
// input closes (or Ctrl+D); each line typed on its standard input shows the line the
// device's cursor is on, where the next command typed would go.
// With --screen FILE it writes its screen there at the end, as `console --dump-screen`
// writes the mirror, to hold the two side by side.
//   device-sim [--mode 2|6] [--frame-us N] [--program FILE [--running]] [--area N]
//              [--screen FILE]
// --running starts the program as if RUN had been typed (a program that keeps printing
// and turns Break off with UART 2,3 shows how a send ends against such a device).
#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "device/screen_model.h"
#include "sim_device.h"

int main(int argc, char** argv) {
  mamedot::devicetest::SimDevice::Options options;
  std::string screenFile;
  options.frame = std::chrono::microseconds(16667);
  for (int i = 1; i < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--running") {
      options.running = true;
      --i;
      continue;
    }
    if (i + 1 == argc) {
      std::cerr << "device-sim: no value for " << name << '\n';
      return 2;
    }
    const std::string value = argv[i + 1];
    if (name == "--mode") {
      options.uartMode = std::stoi(value);
    } else if (name == "--frame-us") {
      options.frame = std::chrono::microseconds(std::stoi(value));
    } else if (name == "--area") {
      options.programArea = static_cast<std::size_t>(std::stoul(value));
    } else if (name == "--program") {
      std::ifstream in(value, std::ios::binary);
      options.program.assign(std::istreambuf_iterator<char>(in), {});
    } else if (name == "--screen") {
      screenFile = value;
    } else {
      std::cerr << "device-sim: unknown option " << name << '\n';
      return 2;
    }
  }
  mamedot::devicetest::SimDevice device(options);
  std::cout << device.SlavePath() << std::endl;
  std::string ignored;
  while (std::getline(std::cin, ignored))
    std::cerr << "device-sim: the cursor's line: \"" << device.CursorLine() << "\"\n";
  std::cerr << "device-sim: the device holds\n"
            << device.Listing() << "device-sim: the cursor's line: \"" << device.CursorLine()
            << "\"\n";
  if (!screenFile.empty()) {
    mamedot::device::ScreenCells cells{};
    const std::string memory = device.ScreenMemory();
    std::copy(memory.begin(), memory.end(), cells.begin());
    std::ofstream(screenFile, std::ios::binary) << mamedot::device::ReadableScreen(cells);
  }
  return 0;
}
