/*
 * Writes the registry keys that describe the bars' sound events and counts how often each event is
 * asked for. Registration does nothing while g_eventSoundsOn is false. Playing only raises a
 * counter, whatever the flag says, in a map that SoundPlayedCount reads.
 */
#include "ui/frame/toolbars/toolbar_sounds.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "foundation/res_string.h"
#include "platform/kernel/modules.h"
#include "platform/registry/registry.h"

bool g_eventSoundsOn = false;

namespace {

// The system's sound-event layout: one pattern, its part the labels' or the schemes' key.
constexpr const char* KEY_PATTERN = "AppEvents\\%s";
constexpr const char* LABELS_PART = "EventLabels\\";
constexpr const char* SCHEMES_PART = "Schemes\\Apps\\";
constexpr UINT STR_APP_TITLE = 10100;

// A static inside the function is built at first use, so it does not depend on the order in which
// files set up their globals.
std::map<std::string, int>& PlayedCounts() {
  static std::map<std::string, int> counts;
  return counts;
}

// snprintf cuts an overlong key to the buffer and still ends it with a zero.
std::string Key(const std::string& part) {
  char key[MAX_PATH];
  snprintf(key, sizeof key, KEY_PATTERN, part.c_str());
  return key;
}

// The program's module name: its file name without folder and extension.
std::string ModuleName() {
  // Starts empty, so a failing call gives an empty name instead of stray bytes.
  char path[MAX_PATH] = "";
  GetModuleFileNameA(0, path, sizeof path);
  std::string name = path;
  // "bin/app.exe" becomes "app.exe" and then "app". Without a folder, npos + 1 is 0 and nothing is
  // erased; a name whose only dot comes first keeps it.
  name.erase(0, name.find_last_of("/\\") + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

// A null `subKey` sets the default value of `key` itself, otherwise that of the key below it.
void SetDefault(HKEY key, const char* subKey, const char* text) {
  RegSetValueA(key, subKey, REG_SZ, text, DWORD(strlen(text)));
}

}  // namespace

const char* SoundEventName(UINT labelId) {
  switch (labelId) {
    case SOUND_BAR_DOCK: return "LimnerBarDock";
    case SOUND_BAR_FLOAT: return "LimnerBarFloat";
    case SOUND_FLYOUT_OPEN: return "LimnerFlyoutOpen";
    case SOUND_FLYOUT_CLOSE: return "LimnerFlyoutClose";
    default: return "";
  }
}

void SoundRegisterEvent(const char* event, UINT labelId) {
  if (!g_eventSoundsOn || event == nullptr || *event == 0) return;
  HKEY labels = 0, app = 0;
  const bool madeLabels =
      RegCreateKeyA(HKEY_CURRENT_USER, Key(LABELS_PART + std::string(event)).c_str(), &labels) ==
      ERROR_SUCCESS;
  const bool madeApp =
      RegCreateKeyA(HKEY_CURRENT_USER, Key(SCHEMES_PART + ModuleName()).c_str(), &app) ==
      ERROR_SUCCESS;
  // No text is written unless both keys opened; each key that did open is closed on its own.
  if (madeLabels && madeApp) {
    const std::string label = ResLoadString(labelId);
    SetDefault(labels, nullptr, label.c_str());
    SetDefault(app, nullptr, ResLoadString(STR_APP_TITLE));
    SetDefault(app, event, label.c_str());
  }
  if (madeLabels) RegCloseKey(labels);
  if (madeApp) RegCloseKey(app);
}

void SoundPlayEvent(const char* event) {
  if (event == nullptr || *event == 0) return;
  ++PlayedCounts()[event];
}

int SoundPlayedCount(const char* event) {
  // Null is looked up as "", which SoundPlayEvent does not count, so it gives 0. Using find keeps
  // a query from adding an entry.
  const auto found = PlayedCounts().find(event ? event : "");
  return found == PlayedCounts().end() ? 0 : found->second;
}
