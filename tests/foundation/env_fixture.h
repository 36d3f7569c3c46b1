// Fixtures for the foundation's services: a scratch folder, and an environment in which the
// user's settings folder and the system's temporary folder are fresh folders of one test and the
// installation is found anew (the staged installation, seen through an empty overlay).
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/install.h"
#include "platform/kernel/files.h"

// A fresh folder under the system's temporary folder, removed with its files.
struct ScratchFolder {
  ScratchFolder() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/limner-fnd-XXXXXX";
    path = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string File(const std::string& name) const { return path + "/" + name; }
  std::string path;
};

inline void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The program's own texts of the foundation, from the resource script in the source tree.
inline std::string FoundationStrings() {
  return ReadText(std::string(LIMNER_TEST_DATA) + "/../../res/foundation.lrc");
}

// Sets an environment variable for the scope of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    const char* old = getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

class FreshEnv : public ::testing::Test {
 protected:
  FreshEnv()
      : config_("XDG_CONFIG_HOME", scratch_.File("config")),
        tmpdir_("TMPDIR", scratch_.File("tmp")) {
    std::filesystem::create_directories(scratch_.File("tmp"));
    InstForget();
  }
  ~FreshEnv() override {
    FileSetWriteLimit(-1);
    FileClearFreeSpace();
    InstForget();
  }
  std::string Tmp() const { return scratch_.File("tmp"); }
  std::string Settings() const { return scratch_.File("config") + "/limner/"; }

  ScratchFolder scratch_;

 private:
  ScopedEnv config_;
  ScopedEnv tmpdir_;
};
