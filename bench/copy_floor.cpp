// What any program pays that maps a file and writes bytes of its size: the file mapped as
// mamedot-conv maps it, then written to standard output in pieces of 1 MiB, each first
// copied once through a buffer of that size (as an encoder writes each piece into one).
// The encoder's speed beside it is the speed of its own work beyond that one pass.
//   copy_floor FILE
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: copy_floor FILE\n");
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0 || st.st_size == 0) return 1;
  const auto size = static_cast<std::size_t>(st.st_size);
  void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (map == MAP_FAILED) return 1;
  const auto* bytes = static_cast<const char*>(map);
  constexpr std::size_t kPiece = 1 << 20;
  const auto buffer = std::make_unique<char[]>(kPiece);
  for (std::size_t at = 0; at < size; at += kPiece) {
    const std::size_t n = std::min(kPiece, size - at);
    std::memcpy(buffer.get(), bytes + at, n);
    for (std::size_t done = 0; done < n;) {
      const ssize_t w = write(STDOUT_FILENO, buffer.get() + done, n - done);
      if (w <= 0) return 1;
      done += static_cast<std::size_t>(w);
    }
  }
  return 0;
}
