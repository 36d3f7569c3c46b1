// Named presets in a combo box: entries of the settings file, each a name, a comma and a
// values text under a numbered key of a section of their own, key 0 holding the last used
// values. On first use the default entry and the factory entries are written from string
// resources. The list record belongs to its dialog; it keeps copies of what the control shows.
#pragma once
#include <string>
#include <vector>

#include "platform/base/types.h"

class CWnd;

inline constexpr int PRESET_LIST_MAX = 100;        // named entries a section may hold
inline constexpr int PRESET_VALUES_MAX = 255;      // characters of a values text
inline constexpr int PRESET_NAME_MAX = 39;         // characters of a name
inline constexpr UINT PRESET_STR_LAST_USED = 652;  // the name of entry 0
inline constexpr UINT PRESET_STR_NO_DELETE = 653;  // the default entry stays
inline constexpr UINT PRESET_STR_DELETE_ASK = 655;
inline constexpr UINT PRESET_STR_DELETE_CAPTION = 658;

struct PresetEntry {
  int key;  // 0 for the last used values
  std::string name;
  std::string values;
};

struct PresetList {
  HWND combo = 0;
  CWnd* owner = nullptr;  // of the name prompt and the questions
  std::string section;
  std::string defaultEntry;  // "name,values"
  std::vector<PresetEntry> entries;  // as the combo box lists them
};

// Binds the combo box to the section of string `sectionId`: writes the default entry (string
// `defaultId`) and the factory entries (strings firstId..lastId) when the section holds no named
// entry yet, lists the entries (the last used first, when stored) and selects the last used one,
// else the default. 0 without a control or a section name.
int PresetListInit(PresetList* list, HWND combo, CWnd* owner, UINT sectionId, UINT defaultId,
                   UINT firstId, UINT lastId);
// The values of the selected entry; false when none is selected.
bool PresetListSelected(const PresetList* list, std::string* values);
// The values of the default entry, written again when it is gone; false when it cannot be.
bool PresetListDefault(PresetList* list, std::string* values);
// Asks a name and stores the values under it, in place of an entry of that name or as a new
// one, then selects it. 0 when cancelled, the section is full or the write fails.
int PresetListAdd(PresetList* list, const std::string& values);
// Deletes the selected entry once the user agrees (never the default entry), the others moved
// up to keep the keys in a row, and selects the one now at its place: its values, or false
// when nothing was deleted.
bool PresetListDelete(PresetList* list, std::string* values);
// The values stored as the last used entry; 0 when empty or the write fails.
int PresetListSaveCurrent(PresetList* list, const std::string& values);

// The name of an entry text "name,values" and its values; false for a text without a name or
// comma, or with a part too long.
bool PresetSplitEntry(const std::string& text, std::string* name, std::string* values);
