// Points the installation's registry value at a test's own installation folder and makes the
// installation be looked up again.
#pragma once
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
