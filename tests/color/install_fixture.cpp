/*
 * Builds a throwaway installation on disk, keeps its paths in two file-level strings and takes it
 * down again. Start has to run first, since the folder getter and the writer build on the path it
 * stores. Stop closes the resource module, then deletes the whole tree and ignores removal errors.
 */
#include "tests/color/install_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/install.h"
#include "foundation/res_module.h"
#include "platform/registry/registry.h"
#include "platform/resource/resource.h"
#include "tests/foundation/install_folder.h"

namespace {

std::string g_base;
std::string g_install;

}  // namespace

bool InstallFixtureStart(const char* textsModule) {
  // The tests' scratch folder, else the temporary folder (the fuzz targets' runs set only that).
  const char* folder = std::getenv("TEST_TMPDIR");
  if (!folder || !*folder) folder = std::getenv("TMPDIR");
  std::string base =
      (std::filesystem::path(folder && *folder ? folder : "/tmp") / "limner-color-XXXXXX").string();
  // mkdtemp replaces the six X's inside base itself, so base must be writable and is copied to
  // g_base only afterwards.
  if (!mkdtemp(base.data())) return false;
  g_base = base;
  setenv("XDG_CONFIG_HOME", (g_base + "/config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (g_base + "/cache").c_str(), 1);
  g_install = g_base + "/install/";
  std::filesystem::create_directories(g_install);
  std::ofstream(g_install + INST_SETTINGS_FILE) << "; Installation settings of the tests.\n";

  // The texts are loaded only once the installation has been pointed at the new folder.
  return PointInstallationAt(g_install) && ResLoadModule(textsModule) != 0;
}

void InstallFixtureStop() {
  ResModuleClose(g_resModule);
  g_resModule = 0;
  std::error_code ignored;
  std::filesystem::remove_all(g_base, ignored);
}

const std::string& InstallFixtureFolder() { return g_install; }

void InstallFixtureWrite(const std::string& name, const std::string* bytes) {
  const std::string path = g_install + name;
  if (!bytes) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return;
  }
  std::ofstream(path, std::ios::binary) << *bytes;
}
