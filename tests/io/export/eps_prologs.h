// The EPS writer's prolog files, put beside the installation's settings where the writer reads
// them.
#pragma once

#include <filesystem>
#include <string>

#include "foundation/install.h"

inline bool InstallEpsPrologs() {
  char dir[MAX_PATH] = {};
  if (!InstGetConfigDir(dir, sizeof dir)) return false;
  for (const char* name : {"limner-eps-setup.ps", "limner-eps-image.ps"})
    std::filesystem::copy_file(std::string(LIMNER_SHARE_DIR) + "/" + name, std::string(dir) + "/" + name,
                               std::filesystem::copy_options::overwrite_existing);
  return true;
}
