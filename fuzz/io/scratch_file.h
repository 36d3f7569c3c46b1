// A file of the fuzz target's own in /tmp, made at the first call and removed at exit, for
// targets whose code under test reads or writes a named file.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <string>

inline const std::string& FuzzScratchFile(const char* stem) {
  static const std::string path = [stem] {
    std::string name = std::string("/tmp/limner-fuzz-") + stem + "-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) std::abort();
    close(fd);
    return name;
  }();
  static const int removed = std::atexit([] { unlink(path.c_str()); });
  (void)removed;
  return path;
}
