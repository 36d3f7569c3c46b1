// Files that are not regular files, for tests of readers that must take them as missing
// without waiting on them: a folder, a FIFO, a socket, a link to a device and a dangling link.
#pragma once
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

enum SpecialKind { SPECIAL_FOLDER, SPECIAL_FIFO, SPECIAL_SOCKET, SPECIAL_DEVICE, SPECIAL_DANGLING };

inline const std::vector<std::pair<SpecialKind, const char*>>& SpecialKinds() {
  static const std::vector<std::pair<SpecialKind, const char*>> kinds = {
      {SPECIAL_FOLDER, "folder"},  {SPECIAL_FIFO, "FIFO"},
      {SPECIAL_SOCKET, "socket"},  {SPECIAL_DEVICE, "link to /dev/zero"},
      {SPECIAL_DANGLING, "dangling link"}};
  return kinds;
}

// Makes `path` (whose folder exists) a file of the kind; false when it cannot.
inline bool MakeSpecialFile(SpecialKind kind, const std::string& path) {
  switch (kind) {
    case SPECIAL_FOLDER: return mkdir(path.c_str(), 0755) == 0;
    case SPECIAL_FIFO: return mkfifo(path.c_str(), 0644) == 0;
    case SPECIAL_DEVICE: return symlink("/dev/zero", path.c_str()) == 0;
    case SPECIAL_DANGLING: return symlink((path + ".nowhere").c_str(), path.c_str()) == 0;
    case SPECIAL_SOCKET: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      if (path.size() >= sizeof address.sun_path) return false;
      memcpy(address.sun_path, path.c_str(), path.size() + 1);
      int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      if (fd >= 0) close(fd);  // the socket file stays
      return bound;
    }
  }
  return false;
}

// The kind of file at `path` as lstat sees it, to show that a reader left it as it was.
inline mode_t SpecialType(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// Runs `call` and answers whether it came back within a generous time. A call that waits on
// opening the FIFO at `fifo` is let go by opening its other end, so the test fails instead of
// hanging.
inline bool ReturnsInTime(const std::function<void()>& call, const std::string& fifo = {}) {
  auto done = std::async(std::launch::async, call);
  if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return true;
  while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    int fd = fifo.empty() ? -1 : open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
  }
  return false;
}
