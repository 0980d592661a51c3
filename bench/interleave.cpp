// Runs commands in turn, round after round, each with its standard output into OUT (a new
// file every run, or /dev/null itself), and prints the median wall time of each in
// seconds, one a line.
// Interleaving the rounds spreads whatever else the machine does over every command alike.
//   interleave ROUNDS OUT -- CMD ARGS... -- CMD ARGS...
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
    std::fprintf(stderr, "usage: interleave ROUNDS OUT -- CMD ARGS... [-- CMD ARGS...]\n");
    return 2;
  }
  const int rounds = std::atoi(argv[1]);
  const char* out = argv[2];
  std::vector<std::vector<char*>> commands;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      commands.emplace_back();
    } else {
      commands.back().push_back(argv[i]);
    }
  }
  for (auto& command : commands) command.push_back(nullptr);
  std::vector<std::vector<double>> times(commands.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t c = 0; c < commands.size(); ++c) {
      // The last run's output goes before the clock starts: dropping its pages from the
      // cache would otherwise be charged to whichever command comes next.
      if (std::strcmp(out, "/dev/null") != 0) unlink(out);
      const auto start = std::chrono::steady_clock::now();
      const pid_t pid = fork();
      if (pid == 0) {
        const int fd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_WRONLY);
        if (fd < 0 || dup2(fd, 1) < 0 || dup2(null, 2) < 0) _exit(127);
        execvp(commands[c][0], commands[c].data());
        _exit(127);
      }
      int status = 0;
      waitpid(pid, &status, 0);
      const auto end = std::chrono::steady_clock::now();
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "interleave: %s failed\n", commands[c][0]);
        return 1;
      }
      times[c].push_back(std::chrono::duration<double>(end - start).count());
    }
  }
  for (auto& t : times) {
    std::sort(t.begin(), t.end());
    std::printf("%.6f\n", t[t.size() / 2]);
  }
  return 0;
}
