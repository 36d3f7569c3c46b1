#include "io/import/filter_layer.h"

#include <string>

#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/memory/memory.h"
#include "io/filter/filter_api.h"
#include "io/filter/filter_manager.h"
#include "io/import/row_sinks.h"

namespace {

constexpr unsigned STR_FILTER_APP_NAME = 4500;

int g_users = 0;

}  // namespace

int FilterLayerInit(ColorContext* colors) {
  if (g_users > 0) {
    ++g_users;
    return 1;
  }
  const std::string name = ResLoadString(STR_FILTER_APP_NAME);
  FilterStartRecord start = {};
  start.size = sizeof start;
  start.startFlags = FLT_START_APPLICATION;
  start.listOption = 1;  // the dialogs' lists start from what they remembered
  start.applicationName = name.c_str();
  start.settingsPath = IniGetPath();
  start.colorContext = colors;
  const int started = FltStartup(&start);
  // The lists a start hands back are the caller's, whatever the start answered.
  MemFree(start.folderList);
  MemFree(start.moduleList);
  if (!started) return 0;
  FltSetImportSinks(ImportSinkImage, ImportSinkTempFile, ImportSinkHost);
  ++g_users;
  return 1;
}

void FilterLayerExit() {
  if (g_users > 0 && --g_users == 0) FltShutdown();
}

int FilterLayerUsers() { return g_users; }
