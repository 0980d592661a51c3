// Runs a program as a child process with its standard error captured, optionally under a
// file size limit (with SIGXFSZ ignored, so that a write past it fails with EFBIG instead
// of killing the child), with more environment variables or as another user, and lets a
// test signal it part-way.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace mamedot::robust {

struct ChildOptions {
  rlim_t fileSizeLimit = RLIM_INFINITY;
  std::vector<std::string> env;  // "NAME=value", added to this process's environment
  uid_t uid = 0;                 // with gid: run as this user and group (needs root)
  gid_t gid = 0;

  static ChildOptions Limited(rlim_t bytes) {
    ChildOptions options;
    options.fileSizeLimit = bytes;
    return options;
  }
  static ChildOptions WithEnv(std::vector<std::string> env) {
    ChildOptions options;
    options.env = std::move(env);
    return options;
  }
};

class Child {
 public:
  Child(const std::vector<std::string>& argv, ChildOptions options = {}) {
    int err[2];
    if (::pipe2(err, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(err[1], STDERR_FILENO);
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, STDIN_FILENO);
      ::dup2(null, STDOUT_FILENO);
      if (options.fileSizeLimit != RLIM_INFINITY) {
        ::signal(SIGXFSZ, SIG_IGN);  // an ignored signal stays ignored across exec
        const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }
      if (options.uid != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(options.gid) != 0 ||
                               ::setuid(options.uid) != 0))
        ::_exit(126);
      std::vector<char*> args, envp;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
      for (const std::string& e : options.env) envp.push_back(const_cast<char*>(e.c_str()));
      envp.push_back(nullptr);
      ::execve(args[0], args.data(), envp.data());
      ::_exit(127);
    }
    ::close(err[1]);
    errFd_ = err[0];
  }
  ~Child() {
    if (pid_ > 0 && !waited_) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
    if (errFd_ >= 0) ::close(errFd_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  void Kill(int signal = SIGKILL) const { ::kill(pid_, signal); }

  // Waits for the end; the exit status, or 128 + the signal that ended it.
  int Wait() {
    char buffer[4096];
    for (ssize_t n; (n = ::read(errFd_, buffer, sizeof buffer)) > 0;) stderr_.append(buffer, n);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  const std::string& stderrText() const { return stderr_; }

 private:
  pid_t pid_ = -1;
  int errFd_ = -1;
  bool waited_ = false;
  std::string stderr_;
};

}  // namespace mamedot::robust
