/*
 * Keeps a combo box of named value sets in step with a section of the settings file. The section
 * is the master copy: adding and deleting store there first, then Refill reads it back into both
 * list->entries and the control, so a row number indexes the two alike. PresetListInit has to run
 * first, as it sets the section, the control and the default entry that the others use. Named
 * entries occupy keys 1, 2, 3 and on without a gap, since reading stops at the first one missing.
 */
#include "effects/dialogs/preset_list.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "effects/dialogs/preset_name_dlg.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "framework/wnd/wnd.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/msgbox.h"

namespace {

std::string KeyOf(int key) { return std::to_string(key); }

// The text under a key; empty when it is missing.
std::string Stored(const PresetList& list, int key) {
  // The longest valid entry takes 39 + 1 + 255 characters and a zero, 296 bytes. The one byte more
  // lets an entry that is a character too long be refused by PresetSplitEntry rather than pass cut
  // to size.
  char text[PRESET_NAME_MAX + PRESET_VALUES_MAX + 3] = "";
  IniGetString(list.section.c_str(), KeyOf(key).c_str(), "", text, sizeof text);
  return text;
}

bool Store(const PresetList& list, int key, const std::string& text) {
  return IniSetString(list.section.c_str(), KeyOf(key).c_str(), text.empty() ? nullptr : text.c_str());
}

// The named entries in key order, up to the first key that is missing or holds no entry.
std::vector<PresetEntry> NamedEntries(const PresetList& list) {
  std::vector<PresetEntry> out;
  for (int key = 1; key <= PRESET_LIST_MAX; ++key) {
    PresetEntry entry = {key, {}, {}};
    if (!PresetSplitEntry(Stored(list, key), &entry.name, &entry.values)) break;
    out.push_back(entry);
  }
  return out;
}

// The entries read again into the control, `select` (an index of the list) chosen.
void Refill(PresetList* list, int select) {
  list->entries.clear();
  PresetEntry last = {0, {}, {}};
  std::string name;
  if (PresetSplitEntry(Stored(*list, 0), &name, &last.values)) {
    last.name = ResLoadString(PRESET_STR_LAST_USED);
    list->entries.push_back(last);
  }
  for (const PresetEntry& entry : NamedEntries(*list)) list->entries.push_back(entry);
  ::SendMessageA(list->combo, CB_RESETCONTENT, 0, 0);
  // Row n must be entries[n], so the combo box must not have CBS_SORT, under which CB_ADDSTRING
  // would place the rows by their text.
  for (const PresetEntry& entry : list->entries)
    ::SendMessageA(list->combo, CB_ADDSTRING, 0, LPARAM(entry.name.c_str()));
  ::SendMessageA(list->combo, CB_SETCURSEL, WPARAM(select), 0);
}

int IndexOfName(const PresetList& list, const std::string& name) {
  // Key 0 is skipped, so a user's preset may bear the same name as the last used entry without
  // being taken for it.
  for (size_t i = 0; i < list.entries.size(); ++i)
    if (list.entries[i].key > 0 && list.entries[i].name == name) return int(i);
  return -1;
}

std::string DefaultName(const PresetList& list) {
  std::string name, values;
  PresetSplitEntry(list.defaultEntry, &name, &values);
  return name;
}

HWND OwnerWindow(const PresetList& list) { return list.owner ? list.owner->m_hWnd : 0; }

}  // namespace

bool PresetSplitEntry(const std::string& text, std::string* name, std::string* values) {
  // Only the first comma divides: "Soft,10,20" gives the name "Soft" and the values "10,20". Its
  // position is also the length of the name, hence 0 means no name. The outputs are left alone on
  // failure.
  const size_t comma = text.find(',');
  if (comma == std::string::npos || comma == 0 || comma > size_t(PRESET_NAME_MAX) ||
      text.size() - comma - 1 > size_t(PRESET_VALUES_MAX))
    return false;
  *name = text.substr(0, comma);
  *values = text.substr(comma + 1);
  return true;
}

int PresetListInit(PresetList* list, HWND combo, CWnd* owner, UINT sectionId, UINT defaultId,
                   UINT firstId, UINT lastId) {
  list->combo = combo;
  list->owner = owner;
  list->section = ResLoadString(sectionId);
  list->defaultEntry = ResLoadString(defaultId);
  if (!combo || list->section.empty()) return 0;
  // First use: the default entry, then the factory entries, under keys from 1.
  if (NamedEntries(*list).empty()) {
    int key = 1;
    std::string name, values;
    // key advances only past an entry that splits properly, so a bad or empty resource string
    // leaves no gap in the keys.
    if (PresetSplitEntry(list->defaultEntry, &name, &values)) Store(*list, key++, list->defaultEntry);
    for (UINT id = firstId; id && id <= lastId && key <= PRESET_LIST_MAX; ++id) {
      const std::string entry = ResLoadString(id);
      if (PresetSplitEntry(entry, &name, &values)) Store(*list, key++, entry);
    }
  }
  Refill(list, 0);
  const int def = IndexOfName(*list, DefaultName(*list));
  if (list->entries.empty() || list->entries[0].key != 0)
    ::SendMessageA(combo, CB_SETCURSEL, WPARAM(def < 0 ? 0 : def), 0);
  return 1;
}

bool PresetListSelected(const PresetList* list, std::string* values) {
  const int selected = int(::SendMessageA(list->combo, CB_GETCURSEL, 0, 0));
  if (selected < 0 || size_t(selected) >= list->entries.size()) return false;
  *values = list->entries[size_t(selected)].values;
  return true;
}

bool PresetListDefault(PresetList* list, std::string* values) {
  std::string name, text;
  if (!PresetSplitEntry(list->defaultEntry, &name, &text)) return false;
  if (IndexOfName(*list, name) < 0) {
    const int key = int(NamedEntries(*list).size()) + 1;
    if (key > PRESET_LIST_MAX || !Store(*list, key, list->defaultEntry)) return false;
    Refill(list, int(::SendMessageA(list->combo, CB_GETCURSEL, 0, 0)));
  }
  ::SendMessageA(list->combo, CB_SETCURSEL, WPARAM(IndexOfName(*list, name)), 0);
  *values = text;
  return true;
}

int PresetListAdd(PresetList* list, const std::string& values) {
  if (values.empty() || values.size() > size_t(PRESET_VALUES_MAX)) return 0;
  std::string name;
  CPresetNameDlg prompt(FXD_PRESET_PROMPT, FXD_PRESET_NAME, &name, PRESET_NAME_MAX, list->owner);
  if (prompt.DoModal() != IDOK) return 0;
  // A comma would end the name early in the stored entry.
  for (char& c : name)
    if (c == ',') c = ' ';
  const int index = IndexOfName(*list, name);
  // The key comes from the entry, not from the row: row 2 has key 2 when a last used entry stands
  // in row 0, and key 3 when there is none.
  const int key = index >= 0 ? list->entries[size_t(index)].key : int(NamedEntries(*list).size()) + 1;
  if (key > PRESET_LIST_MAX || !Store(*list, key, name + "," + values)) return 0;
  Refill(list, 0);
  ::SendMessageA(list->combo, CB_SETCURSEL, WPARAM(IndexOfName(*list, name)), 0);
  return 1;
}

bool PresetListDelete(PresetList* list, std::string* values) {
  const int selected = int(::SendMessageA(list->combo, CB_GETCURSEL, 0, 0));
  if (selected < 0 || size_t(selected) >= list->entries.size()) return false;
  const PresetEntry entry = list->entries[size_t(selected)];
  const HWND owner = OwnerWindow(*list);
  if (entry.key > 0 && entry.name == DefaultName(*list)) {
    ::MessageBoxA(owner, ResLoadString(PRESET_STR_NO_DELETE), nullptr, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  char question[256];
  std::snprintf(question, sizeof question, ResLoadString(PRESET_STR_DELETE_ASK), entry.name.c_str());
  if (::MessageBoxA(owner, question, ResLoadString(PRESET_STR_DELETE_CAPTION),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  // The entries after it move up one key; the last key goes.
  if (entry.key == 0) {
    Store(*list, 0, "");
  } else {
    const int count = int(NamedEntries(*list).size());
    // Ascending order reads each entry before it is overwritten. Of keys 1 to 4 with 2 deleted, 3
    // goes to 2 and 4 to 3, then key 4 is cleared; a gap left at 2 would hide what follows it.
    for (int key = entry.key; key < count; ++key) Store(*list, key, Stored(*list, key + 1));
    Store(*list, count, "");
  }
  Refill(list, 0);
  if (list->entries.empty()) return false;
  // Deleting the last of five rows, row 4, leaves rows 0 to 3, so row 3 is selected.
  const int now = std::min(selected, int(list->entries.size()) - 1);
  ::SendMessageA(list->combo, CB_SETCURSEL, WPARAM(now), 0);
  *values = list->entries[size_t(now)].values;
  return true;
}

int PresetListSaveCurrent(PresetList* list, const std::string& values) {
  if (values.empty() || values.size() > size_t(PRESET_VALUES_MAX)) return 0;
  // Only the settings change here; the control keeps its old rows until the next Refill. The
  // resource name must be free of commas and at most 39 characters long, or the entry would not
  // split back into the same parts.
  return Store(*list, 0, std::string(ResLoadString(PRESET_STR_LAST_USED)) + "," + values) ? 1 : 0;
}
