#include "io/import/filter_layer.h"

#include <string>

#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "io/filter/filter_api.h"

namespace {

constexpr uint32_t FILTER_START_FLAGS = 0x400E;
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
  start.startFlags = FILTER_START_FLAGS;
  start.applicationName = name.c_str();
  start.settingsPath = IniGetPath();
  start.colorContext = colors;
  if (!FltStartup(&start)) return 0;
  ++g_users;
  return 1;
}

void FilterLayerExit() {
  if (g_users > 0 && --g_users == 0) FltShutdown();
}

int FilterLayerUsers() { return g_users; }
