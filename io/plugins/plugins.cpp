/*
 * Reads the filter folders and file patterns from the settings, and sets up and takes down what
 * the filters share. A load makes the idle event, reads both lists, refreshes the menu and frees
 * the lists again; the save writes the option flag, then takes the filters out of the menu, frees
 * them and closes the event. Between the two the flag lives in g_plugInNoPixelDisplay.
 */
#include "io/plugins/plugins.h"

#include <cstring>
#include <string>

#include "document/doc_hooks.h"
#include "foundation/memory/mem_helpers.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "io/plugins/plugin_filters.h"
#include "io/plugins/plugin_menu.h"
#include "platform/base/handles.h"
#include "platform/kernel/sync.h"

HANDLE g_plugInIdleEvent = 0;
int g_plugInNoPixelDisplay = 0;

namespace {

// The whole value of the key ("" when it is missing): the buffer grows until the value fits.
std::string ReadWhole(const std::string& section, const std::string& key) {
  std::string value(128, '\0');
  for (;;) {
    const DWORD copied =
        IniGetString(section.c_str(), key.c_str(), "", value.data(), DWORD(value.size()));
    // A count of 126 in the first 128 bytes is taken as whole; 127 may mean a value cut off at the
    // end, so it is read again into 256.
    if (copied + 1 < value.size()) {
      value.resize(copied);
      return value;
    }
    value.resize(value.size() * 2);
  }
}

std::string KeyOf(const std::string& prefix, int number) { return prefix + std::to_string(number); }

char* CopyText(const std::string& text) {
  auto* copy = static_cast<char*>(MemAlloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

char** PlugInReadNumberedList(LPCSTR section, LPCSTR prefix) {
  const std::string sectionText = section, prefixText = prefix;
  int count = 0;
  while (!ReadWhole(sectionText, KeyOf(prefixText, count + 1)).empty()) ++count;
  if (count == 0) return nullptr;
  // One element more than the keys counted, all zeroed: a null pointer ends the array even when
  // the loop below stops early.
  auto** list = static_cast<char**>(MemAllocZero(sizeof(char*) * size_t(count + 1)));
  if (!list) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return nullptr;
  }
  for (int i = 0; i < count; ++i) {
    // A key emptied meanwhile ends the list as well.
    const std::string value = ReadWhole(sectionText, KeyOf(prefixText, i + 1));
    if (value.empty()) break;
    if (!(list[i] = CopyText(value))) {
      ReportNoMemoryAt(__FILE__, __LINE__);
      break;
    }
  }
  return list;
}

void PlugInNormalizeFolders(char** list) {
  if (!list) return;
  for (char** p = list; *p; ++p) {
    const size_t length = std::strlen(*p);
    // The cut comes before the comparison below, so "/x/" and "/x" count as the same text. A lone
    // "/" has length 1 and stays.
    if (length > 1 && (*p)[length - 1] == '/') (*p)[length - 1] = 0;
  }
  for (char** p = list; *p; ++p) {
    char** kept = p + 1;
    // Texts that differ from *p close up over the freed ones: a, b, a, c becomes a, b, c. `kept`
    // never passes `q`, so no unread pointer is overwritten.
    for (char** q = p + 1; *q; ++q) {
      if (std::strcmp(*p, *q) == 0)
        MemFree(*q);
      else
        *kept++ = *q;
    }
    *kept = nullptr;
  }
}

int PlugInReadFolders(char*** folders, char*** patterns) {
  const std::string section = ResLoadString(PLUGIN_STR_SECTION);
  const std::string patternKey = ResLoadString(PLUGIN_STR_PATTERNS_KEY);
  const std::string separators = ResLoadString(PLUGIN_STR_SEPARATORS);
  g_plugInNoPixelDisplay =
      IniGetInt(section.c_str(), ResLoadString(PLUGIN_STR_NO_PIXEL_DISPLAY_KEY), 0) != 0;
  *folders = PlugInReadNumberedList(section.c_str(), ResLoadString(PLUGIN_STR_FOLDER_KEY));
  PlugInNormalizeFolders(*folders);
  *patterns = IniGetList(section.c_str(), patternKey.c_str(), separators.c_str());
  if (!*patterns) {
    // The default patterns are stored in the settings and then read back, so they are split by the
    // same separators as a user's own.
    IniSetString(section.c_str(), patternKey.c_str(), ResLoadString(PLUGIN_STR_PATTERNS));
    *patterns = IniGetList(section.c_str(), patternKey.c_str(), separators.c_str());
  }
  PlugInNormalizeFolders(*patterns);
  return 1;
}

bool PlugInLoadFilters() {
  // The event is there whenever a list is, in-process filters' lists too.
  if (!g_plugInIdleEvent && !(g_plugInIdleEvent = CreateEventA(nullptr, TRUE, TRUE, nullptr)))
    return false;
  if (g_plugInFilters) return false;
  // No list is loaded at this point, so a command id kept from an earlier one would name no
  // filter.
  g_plugInLastCommand = 0;
  char** folders = nullptr;
  char** patterns = nullptr;
  PlugInReadFolders(&folders, &patterns);
  if (!folders || !patterns) {
    StrListFree(folders);
    StrListFree(patterns);
    return false;
  }
  // Plug-in modules cannot be loaded yet: the folders give no filter, and the list stays
  // unloaded until an in-process filter registers.
  DocHooksOf().setStatusTextId(PLUGIN_STR_LOADING);
  DocHooksOf().setStatusTextId(0);
  PlugInUpdateMenu();
  StrListFree(folders);
  StrListFree(patterns);
  return true;
}

void PlugInSaveFolders() {
  const std::string section = ResLoadString(PLUGIN_STR_SECTION);
  IniSetInt(section.c_str(), ResLoadString(PLUGIN_STR_NO_PIXEL_DISPLAY_KEY),
            g_plugInNoPixelDisplay ? 1 : 0);
  if (g_plugInFilters) {
    // The menu items go first: their command ids name entries of the list that is freed next.
    PlugInUpdateMenu();
    PlugInFreeFilters();
    g_plugInLastCommand = 0;
  }
  if (g_plugInIdleEvent) {
    CloseHandle(g_plugInIdleEvent);
    // With 0 here a later load makes a new event instead of using the closed handle.
    g_plugInIdleEvent = 0;
  }
}

bool PlugInFiltersAvailable(unsigned id) { return PlugInIsFilterCommand(int(id)); }
