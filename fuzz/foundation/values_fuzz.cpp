// Fuzz target: typed unit values, and path values as settings files hold them, from any bytes.
// The first eight bytes are also formatted as a value in every unit.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/file_path.h"
#include "foundation/res_module.h"
#include "foundation/units.h"
#include "platform/rc/module_writer.h"
#include "platform/rc/script.h"
#include "platform/resource/resource.h"

namespace {

// The unit names and the ellipsis from the program's own resource script.
bool LoadStrings() {
  std::ifstream in(FOUNDATION_STRINGS);
  std::stringstream script;
  script << in.rdbuf();
  RcScript parsed;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!RcParseText(script.str(), "foundation.lrc", ".", &parsed, &error) ||
      !RcBuildModule(parsed, &bytes, &error))
    return false;
  g_resModule = ResModuleOpenMemory(bytes.data(), bytes.size());
  return g_resModule != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool loaded = LoadStrings();
  if (!loaded) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  const char* typed = text.c_str();  // up to the first zero byte, as a field's text
  for (int unit = -1; unit <= UNIT_CODES; ++unit) {
    double value = 0;
    if (UnitParse(typed, unit, &value)) UnitFormatEx(UnitToInternal(unit, 0, value), unit, 0, 0, 1);
  }
  if (size >= sizeof(double)) {
    double raw;
    memcpy(&raw, data, sizeof raw);
    int decimals = size > 8 ? data[8] % 20 : 0;
    for (int unit = 0; unit < UNIT_CODES; ++unit) UnitFormatEx(raw, unit, raw, decimals, unit & 1);
  }
  char out[MAX_PATH], folder[MAX_PATH], name[MAX_PATH];
  FileMakeAbsolute("/opt/limner/share/", typed, out);
  FileMakeAbsolute(typed, "../x/./y", out);
  FileMakeRelative("/home/user/.config/limner/", typed, out, 1);
  FileMakeRelative(typed, "/home/user/pictures/a.png", out, 0);
  if (strlen(typed) < MAX_PATH) {
    char path[MAX_PATH];
    strcpy(path, typed);
    FileSplitPath(path, folder, name);
    FileSetExtension(path, name);
    FileShortenForDisplay(path, size % 64);
    FileAddSeparator(path);
  }
  return 0;
}
