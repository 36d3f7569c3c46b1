/*
 * Runs a script at start-up when the settings name a script file; otherwise it hands the named
 * folder, or an empty path, to a chooser registered through AppSetScriptChooser, and answers 0
 * when there is none.
 */
#include <cstdio>

#include "automation/script_run.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/kernel/files.h"
#include "ui/shell/image_app.h"

namespace {

constexpr UINT STR_SCRIPT_SECTION = 38;
constexpr UINT STR_SCRIPT_KEY = 2584;

int (*g_playChosenScript)(const char* folder) = nullptr;

}  // namespace

void AppSetScriptChooser(int (*playChosen)(const char* folder)) { g_playChosenScript = playChosen; }

int CImageApp::RunStartupScript() {
  char section[30], key[64], path[MAX_PATH] = {};
  std::snprintf(section, sizeof section, "%s", ResLoadString(STR_SCRIPT_SECTION));
  std::snprintf(key, sizeof key, "%s", ResLoadString(STR_SCRIPT_KEY));
  IniGetString(section, key, "", path, sizeof path);
  // The key names a script file, or the folder the script dialog starts from.
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return ScriptRunFile(path);
  // A path whose attributes cannot be read is emptied, so the chooser gets either an existing
  // folder or an empty string.
  if (attributes == INVALID_FILE_ATTRIBUTES) path[0] = 0;
  return g_playChosenScript ? g_playChosenScript(path) : 0;
}
