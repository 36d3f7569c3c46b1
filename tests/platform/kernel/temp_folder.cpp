/*
 * Lets mkdtemp fill in the pattern in place; if that fails, path stays empty and the destructor
 * removes nothing.
 */
#include "tests/platform/kernel/temp_folder.h"

#include <cstdlib>
#include <filesystem>

TempFolder::TempFolder() {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/limner-kernel-XXXXXX";
  path = mkdtemp(pattern.data()) ? pattern : std::string();
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!path.empty()) std::filesystem::remove_all(path, ignored);
}
