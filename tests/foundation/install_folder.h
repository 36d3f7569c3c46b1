// Points the installation's registry value at a test's own installation folder and makes the
// installation be looked up again; for a scope, with the real one found again afterwards.
#pragma once
#include <cstdlib>
#include <optional>
#include <string>

#include "foundation/install.h"
#include "platform/registry/registry.h"

inline bool PointInstallationAt(const std::string& folder) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, INST_REG_KEY, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
    return false;
  const LSTATUS set = RegSetValueExA(key, INST_REG_FOLDER_VALUE, 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(folder.c_str()),
                                     static_cast<DWORD>(folder.size() + 1));
  RegCloseKey(key);
  InstForget();
  return set == ERROR_SUCCESS;
}

// For its scope, the installation at `folder`. The settings folder moves to `config`, so that
// the installation's value is changed there and the real one is found again afterwards.
class ScopedInstallation {
 public:
  ScopedInstallation(const std::string& folder, const std::string& config) {
    if (const char* current = std::getenv("XDG_CONFIG_HOME")) config_ = current;
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    pointed_ = PointInstallationAt(folder);
  }
  ~ScopedInstallation() {
    if (config_)
      setenv("XDG_CONFIG_HOME", config_->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    InstForget();
  }
  ScopedInstallation(const ScopedInstallation&) = delete;
  ScopedInstallation& operator=(const ScopedInstallation&) = delete;
  bool pointed() const { return pointed_; }

 private:
  std::optional<std::string> config_;
  bool pointed_ = false;
};
