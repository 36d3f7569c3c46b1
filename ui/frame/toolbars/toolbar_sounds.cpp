#include "ui/frame/toolbars/toolbar_sounds.h"

#include <map>
#include <string>

#include "foundation/res_string.h"
#include "platform/user/rect.h"
#include "platform/user/queue.h"
#include "platform/user/input.h"
#include "platform/registry/registry.h"

namespace {

constexpr const char* LABELS_KEY = "AppEvents\\EventLabels\\";
constexpr const char* SCHEME_KEY = "AppEvents\\Schemes\\Apps\\limner\\";

std::map<std::string, int>& PlayedCounts() {
  static std::map<std::string, int> counts;
  return counts;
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

void SoundRegisterEvent(UINT labelId) {
  const std::string event = SoundEventName(labelId);
  if (event.empty()) return;
  const char* label = ResLoadString(labelId);
  HKEY key = 0;
  if (RegCreateKeyA(HKEY_CURRENT_USER, (LABELS_KEY + event).c_str(), &key) == ERROR_SUCCESS) {
    RegSetValueA(key, nullptr, REG_SZ, label, DWORD(std::char_traits<char>::length(label)));
    RegCloseKey(key);
  }
  if (RegCreateKeyA(HKEY_CURRENT_USER, (SCHEME_KEY + event).c_str(), &key) == ERROR_SUCCESS)
    RegCloseKey(key);
}

void SoundPlayEvent(const char* event) {
  if (event && *event) ++PlayedCounts()[event];
}

int SoundPlayedCount(const char* event) {
  const auto found = PlayedCounts().find(event ? event : "");
  return found == PlayedCounts().end() ? 0 : found->second;
}
