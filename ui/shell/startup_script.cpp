#include <cstdio>

#include "automation/script_run.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "ui/shell/image_app.h"

namespace {

constexpr UINT STR_SCRIPT_SECTION = 38;
constexpr UINT STR_SCRIPT_KEY = 2584;

}  // namespace

int CImageApp::RunStartupScript() {
  char section[30], key[64], path[MAX_PATH] = {};
  std::snprintf(section, sizeof section, "%s", ResLoadString(STR_SCRIPT_SECTION));
  std::snprintf(key, sizeof key, "%s", ResLoadString(STR_SCRIPT_KEY));
  IniGetString(section, key, "", path, sizeof path);
  return ScriptRunFile(path);
}
