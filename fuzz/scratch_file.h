// Scratch files and folders of a fuzz target's own, for targets whose code under test reads or
// writes named files: made under $TMPDIR (/tmp when it is unset or empty) at the first call and
// removed at exit.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

// The folder scratch files go in.
inline std::string FuzzTempFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder && *folder ? folder : "/tmp";
}

// A file "limner-fuzz-<stem>-XXXXXX<suffix>" made once; later calls give the same path.
inline const std::string& FuzzScratchFile(const char* stem, const char* suffix = "") {
  static const std::string path = [stem, suffix] {
    std::string name = FuzzTempFolder() + "/limner-fuzz-" + stem + "-XXXXXX" + suffix;
    const int fd = mkstemps(name.data(), static_cast<int>(std::strlen(suffix)));
    if (fd < 0) std::abort();
    close(fd);
    return name;
  }();
  static const int removed = std::atexit([] { unlink(path.c_str()); });
  (void)removed;
  return path;
}

// A folder "limner-fuzz-<stem>-XXXXXX" made once, removed with all it holds at exit; later
// calls give the same path, without a trailing '/'.
inline const std::string& FuzzScratchFolder(const char* stem) {
  static const std::string path = [stem] {
    std::string name = FuzzTempFolder() + "/limner-fuzz-" + stem + "-XXXXXX";
    if (!mkdtemp(name.data())) std::abort();
    return name;
  }();
  static const int removed = std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  });
  (void)removed;
  return path;
}
