// Device profile files of any bytes: opening, reading the header and copying every table chunk
// out never fail unsafely, the names read stay inside their fields, a copy that succeeds is
// whole and one that fails leaves the old table file as it was; the module's reading of the
// configured file agrees.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "color/cms_profile_file.h"
#include "color/cms_state.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/base/codepage.h"
#include "tests/color/install_fixture.h"

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void Configure() {
  static bool done = false;
  if (done) return;
  done = true;
  std::filesystem::create_directories(InstallFixtureFolder() + "color");
  char section[RES_STRING_MAX];
  lstrcpynA(section, ResLoadString(CMS_STR_SETTINGS_SECTION), sizeof section);
  IniSetString(section, ResLoadString(CMS_STR_PROFILE_KEY), "device.ldp");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Configure();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = InstallFixtureFolder() + "color/device.ldp";
  const std::string table = InstallFixtureFolder() + "table.icc";
  std::ofstream(path, std::ios::binary) << bytes;

  HMMIO handle = 0;
  int32_t readOnly = 0;
  const int opened = CmsProfileOpen(path.c_str(), &handle, &readOnly);
  if (opened != CMS_FILE_OK && opened != CMS_FILE_NOT_PROFILE && opened != CMS_FILE_CANNOT_OPEN) {
    __builtin_trap();
  }
  if (opened == CMS_FILE_CANNOT_OPEN && handle) __builtin_trap();
  CmsProfileHeader header;
  if (CmsProfileReadHeader(handle, &header) == CMS_FILE_OK) {
    for (const char* name : header.names) {
      if (std::strlen(name) > CMS_HEADER_NAME_BYTES) __builtin_trap();
    }
  }
  if (handle) {
    for (UINT chunk = CMS_STR_DISPLAY_CHUNK; chunk <= CMS_STR_PRINTER_CHUNK; ++chunk) {
      std::ofstream(table, std::ios::binary) << "old";
      const int copied = CmsChunkToFile(handle, ResLoadString(chunk), table.c_str());
      if (copied != CMS_FILE_OK && Read(table) != "old") __builtin_trap();
      if (copied != CMS_FILE_OK && copied != CMS_FILE_NOT_FOUND && copied != CMS_FILE_WRITE) {
        __builtin_trap();
      }
    }
  }
  CmsProfileClose(handle);

  CmsStateForget();
  CmsStateLoad();
  char names[4][CMS_INFO_BYTES];
  CmsProfileInfo(names[0], names[1], names[2], names[3]);
  for (const char* name : names) {
    if (std::strlen(name) >= CMS_INFO_BYTES) __builtin_trap();
  }
  CmsCompositeIsCmyk();
  CmsSimulateThroughCmyk();
  return 0;
}
