/*
 * Makes a temporary installation before the first test and removes it after the last, and gives
 * tests helpers that change the print settings file. The environment registers itself from a
 * namespace-scope initializer, so a test needs no call to get it. Its set-up fills the folder
 * first, then points the installation at it and loads the resource module, whose strings name the
 * settings that ScopedSetting removes.
 */
#include "tests/print/print_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/memory/memory.h"
#include "foundation/res_module.h"
#include "foundation/res_string.h"
#include "platform/base/bytes.h"
#include "platform/base/codepage.h"
#include "platform/profile/profile.h"
#include "print/print_settings.h"
#include "tests/foundation/install_folder.h"

namespace {

std::string g_base;

// The spot catalogue: entry n (1 to 6) is ink n at 100 %, the others print no ink.
std::string SpotCatalogue() {
  const int entries = 2023;
  std::string bytes(4, '\0');
  LePutU16(reinterpret_cast<uint8_t*>(bytes.data()), 0xDDCC);
  LePutU16(reinterpret_cast<uint8_t*>(bytes.data()) + 2, entries);
  for (int n = 1; n <= entries; ++n) {
    // The entry number takes the first four bytes and the ink amounts follow: entry 3 gets its 100
    // at offset 12, entry 7 keeps zeros after its number.
    uint8_t record[41] = {};
    LePutU32(record, uint32_t(n));
    if (n <= 6) LePutU32(record + 4 * n, 100);
    bytes.append(reinterpret_cast<const char*>(record), sizeof record);
  }
  return bytes;
}

class PrintEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    char base[] = "/tmp/limner-print-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    g_base = base;
    setenv("XDG_CONFIG_HOME", (g_base + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (g_base + "/cache").c_str(), 1);
    const std::string install = g_base + "/install/";
    std::filesystem::create_directories(install);
    std::ofstream(install + INST_SETTINGS_FILE) << "; Installation settings of the tests.\n";
    std::ofstream(install + "spotlab.dat", std::ios::binary) << SpotCatalogue();
    ASSERT_TRUE(PointInstallationAt(install));
    ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(g_base, ignored);
  }
};

// GoogleTest owns the environment and deletes it, so nothing here frees it.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new PrintEnvironment);

}  // namespace

ScopedSetting::ScopedSetting(UINT key, int value) : key_(key) { PrnSetIntSetting(key, value); }

ScopedSetting::~ScopedSetting() {
  char section[RES_STRING_MAX];
  // A copy, so that the section name does not depend on what the second ResLoadString call does to
  // the first text.
  lstrcpynA(section, ResLoadString(PRN_STR_SETTINGS_SECTION), sizeof section);
  WritePrintSetting(section, ResLoadString(key_), nullptr);
}

void WritePrintSetting(const char* section, const char* key, const char* value) {
  WritePrivateProfileStringA(section, key, value, PrnSettingsPath());
}

int QuietMemoryErrors(const MemErrorInfo*) { return 0; }
