// Outside programs in tests: run with an argument list, fed and drained, with their exit code
// (and how else they ended, with their standard error when it was kept); and the one deadline
// every wait of a test case shares.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// How long a test waits for the server, another program or another thread: long enough for
// a loaded machine, short enough that a broken test fails instead of hanging.
inline constexpr std::chrono::seconds TOOL_WAIT{60};

// The deadline of the test case that runs: TOOL_WAIT * 2 after its first wait asked for it.
// Every wait of the case ends there, so a case waits long in all only when one step is slow,
// and never longer than that in sum. Each run of a case (--gtest_repeat) has a deadline of its
// own.
inline std::chrono::steady_clock::time_point TestDeadline() {
  static std::mutex lock;
  static const testing::TestInfo* test = nullptr;
  static int64_t run = 0;
  static std::chrono::steady_clock::time_point end;
  const testing::TestInfo* now = testing::UnitTest::GetInstance()->current_test_info();
  const int64_t started = now ? int64_t(now->result()->start_timestamp()) : 0;
  std::lock_guard<std::mutex> guard(lock);
  if (now != test || started != run || end == std::chrono::steady_clock::time_point{}) {
    test = now;
    run = started;
    end = std::chrono::steady_clock::now() + 2 * TOOL_WAIT;
  }
  return end;
}

// Milliseconds left until `end` as poll() takes them (0 once it passed).
inline int MillisecondsUntil(std::chrono::steady_clock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      end - std::chrono::steady_clock::now());
  return (int)std::clamp<long long>(left.count(), 0, 1 << 30);
}

// Polls `done` until it holds or the wait is over; true when it held. For conditions that no
// event announces (another thread's counter); tests on an X server wait on the server's
// events instead (tests/platform/backend/x11/server_watch.h).
inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = TOOL_WAIT) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The files StartTool sent programs' standard error to, by process id, until WaitTool reads
// them.
inline std::map<pid_t, std::string>& ToolErrorFiles(std::unique_lock<std::mutex>* guard) {
  static std::mutex lock;
  static std::map<pid_t, std::string> files;
  *guard = std::unique_lock<std::mutex>(lock);
  return files;
}

// How a started program ended. It compares and converts as its exit code, -1 when it did not
// exit by itself (a signal ended it, or it was killed at the test's deadline); a failed
// expectation on it prints how it ended and what it wrote to its standard error, when
// StartTool kept that in a file.
struct ToolEnd {
  int code = -1;
  std::string how;
  std::string errors;
  operator int() const { return code; }
};

inline void PrintTo(const ToolEnd& end, std::ostream* out) {
  *out << end.code << " (" << end.how << ")";
  if (!end.errors.empty()) *out << "; its standard error:\n" << end.errors;
}

// Waits for a started program to end, by the test's deadline (it is killed then).
inline ToolEnd WaitTool(pid_t pid) {
  ToolEnd end;
  int status = 0;
  const int fd = (int)syscall(SYS_pidfd_open, pid, 0);
  pollfd ended = {fd, POLLIN, 0};
  const bool late = fd < 0 || poll(&ended, 1, MillisecondsUntil(TestDeadline())) != 1;
  if (late) kill(pid, SIGKILL);
  if (fd >= 0) close(fd);
  waitpid(pid, &status, 0);
  if (late) {
    end.how = "killed at the test's deadline";
  } else if (WIFEXITED(status)) {
    end.code = WEXITSTATUS(status);
    end.how = "exit code " + std::to_string(end.code);
  } else {
    end.how = "ended by signal " + std::to_string(WTERMSIG(status));
  }
  std::unique_lock<std::mutex> guard;
  std::map<pid_t, std::string>& files = ToolErrorFiles(&guard);
  if (const auto it = files.find(pid); it != files.end()) {
    std::ifstream in(it->second, std::ios::binary);
    end.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    files.erase(it);
  }
  return end;
}

// Runs a program with `args` (args[0] is looked up in PATH), feeding it `input` and
// collecting what it writes to its standard output when `output` is given (else the output
// goes nowhere). Returns its exit code, or -1 when it could not start or did not end by the
// test's deadline (it is killed then).
inline int RunTool(const std::vector<std::string>& args, std::string* output = nullptr,
                   const std::string& input = {}) {
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return -1;
  if (pipe2(out, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  if (output)
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  if (spawned != 0) {
    close(in[1]);
    close(out[0]);
    return -1;
  }
  // Feed and drain at once: a program may wait to write before it reads everything.
  size_t fed = 0;
  if (input.empty()) close(in[1]);
  const auto end = TestDeadline();
  bool open = true;
  while (open) {
    pollfd fds[2] = {{out[0], POLLIN, 0}, {fed < input.size() ? in[1] : -1, POLLOUT, 0}};
    if (poll(fds, 2, MillisecondsUntil(end)) <= 0) break;
    if (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) {
      const ssize_t n = write(in[1], input.data() + fed, input.size() - fed);
      if (n > 0) fed += (size_t)n;
      if (n < 0 || fed == input.size()) close(in[1]);
      if (n < 0) fed = input.size();
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buffer[65536];
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0)
        open = false;
      else if (output)
        output->append(buffer, (size_t)n);
    }
  }
  if (fed < input.size()) close(in[1]);
  close(out[0]);
  return WaitTool(pid);
}

// Starts a program with `args` and extra environment entries ("NAME=value"), its output
// going nowhere and its standard error too, or into the file `errors` when one is named (which
// WaitTool tells of then); the process id, or -1.
inline pid_t StartTool(const std::vector<std::string>& args,
                       const std::vector<std::string>& environment = {},
                       const std::string& errors = {}) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (errors.empty())
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  else
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0666);
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (pid > 0 && !errors.empty()) {
    std::unique_lock<std::mutex> guard;
    ToolErrorFiles(&guard)[pid] = errors;
  }
  return pid;
}
