// The benchmarks' generated texts as a file, for the scripts that time whole processes:
//   gen_text basic|mixed BYTES > FILE
// The same generators as the benchmarks (bench/mixed_text.h, bench/basic_text.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/basic_text.h"
#include "bench/mixed_text.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gen_text basic|mixed BYTES\n");
    return 2;
  }
  const std::size_t bytes = std::strtoull(argv[2], nullptr, 10);
  const std::string s = std::strcmp(argv[1], "basic") == 0 ? mamedot::benchdata::BasicText(bytes)
                                                           : mamedot::benchdata::MixedText(bytes);
  return std::fwrite(s.data(), 1, s.size(), stdout) == s.size() ? 0 : 1;
}
