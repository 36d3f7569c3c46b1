// The format lists that the file dialogs offer: for each format a filter of its name and its
// patterns, its format id and, for saving, its options; and the numbers and folder each list
// remembers in the settings file.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/res_module.h"
#include "foundation/memory/memory.h"
#include "io/filter/dialog_texts.h"
#include "io/filter/filter_manager.h"
#include "platform/profile/profile.h"
#include "platform/resource/resource.h"

namespace {

constexpr UINT STR_ALL_READABLE = 24868;
constexpr UINT STR_ALL_READABLE_PATTERN = 24869;
constexpr UINT STR_NO_OPTIONS = 24971;
constexpr uint16_t NO_OPTION_CODE = 0xFFFF;

// Where each list keeps its remembered values: the section, the keys of the first number, the
// last filter and the last folder, and the further numbers with their defaults.
struct ListKeys {
  UINT section, first, lastFilter, lastFolder;
  struct Number {
    UINT key;
    int32_t FormatDialogList::*single;
    int index;  // into openNumbers when `single` is null
    int32_t byDefault;
  };
  std::vector<Number> numbers;
};

const ListKeys& KeysOf(int isOpen) {
  static const ListKeys open = {24972, 24889, 24891, 24892,
                                {{24893, nullptr, 0, 0}, {24894, nullptr, 1, 0},
                                 {24895, nullptr, 2, 6}, {24896, nullptr, 3, 1},
                                 {24897, nullptr, 4, 1}}};
  static const ListKeys save = {24973, 24898, 24900, 24901,
                                {{24899, &FormatDialogList::number2, 0, 0}}};
  return isOpen ? open : save;
}

int32_t& NumberOf(FormatDialogList* list, const ListKeys::Number& n) {
  return n.single ? list->*n.single : list->openNumbers[n.index];
}
int32_t NumberOf(const FormatDialogList* list, const ListKeys::Number& n) {
  return n.single ? list->*n.single : list->openNumbers[n.index];
}

std::string Loaded(UINT id) {
  char text[260];
  return LoadStringA(g_resModule, id, text, sizeof text) > 0 ? text : "";
}

bool Takes(const FormatEntry* e, uint32_t mask, int exact, bool primary) {
  if (!e->listed) return false;
  if (exact) return (e->flags & mask) == mask;
  if (!primary) return (e->flags & mask) != 0;
  const bool io = ((mask & FMT_WRITABLE) && (e->flags & FMT_WRITABLE)) ||
                  ((mask & FMT_READABLE) && (e->flags & FMT_READABLE));
  const uint32_t other = mask & ~(FMT_READABLE | FMT_WRITABLE);
  if (!io || !(e->flags & other)) return false;
  return !(mask & FMT_OFFER_ON_REQUEST) || (e->flags & FMT_OFFER_ON_REQUEST);
}

void AppendText(std::vector<uint8_t>* out, const char* text) {
  for (const char* p = text ? text : ""; *p; ++p) out->push_back(uint8_t(*p));
  out->push_back(0);
}

void AppendOptions(std::vector<uint8_t>* blob, const FormatEntry* e) {
  if (e->optionCount <= 0) {
    blob->push_back(1);
    blob->push_back(NO_OPTION_CODE & 0xFF);
    blob->push_back(NO_OPTION_CODE >> 8);
    AppendText(blob, Loaded(STR_NO_OPTIONS).c_str());
    return;
  }
  blob->push_back(uint8_t(e->optionCount));
  for (int k = 0; k < e->optionCount; ++k) {
    blob->push_back(uint8_t(e->options[k][0]));
    blob->push_back(uint8_t(e->options[k][1]));
    AppendText(blob, e->options[k] + 2);
  }
}

template <typename T>
T* Block(const std::vector<T>& items) {
  if (items.empty()) return nullptr;
  T* block = static_cast<T*>(MemAlloc(items.size() * sizeof(T)));
  if (block) std::copy(items.begin(), items.end(), block);
  return block;
}

// Frees the list's filters, options and ids (its remembered values stay).
void ClearList(FormatDialogList* list) {
  MemFree(list->filterString);
  MemFree(list->optionBlob);
  MemFree(list->formatIds);
  list->filterString = nullptr;
  list->optionBlob = nullptr;
  list->formatIds = nullptr;
  list->filterCount = 0;
}

}  // namespace

void FilterManager::FreeDialogList(FormatDialogList* list) {
  ClearList(list);
  MemFree(list->lastFolder);
  *list = FormatDialogList{};
}

namespace {

// The list's buffers replaced by the texts, options and ids made; 0 (the list empty) when
// memory runs out.
int StoreList(FormatDialogList* list, std::vector<uint8_t>* filters, const std::vector<uint8_t>& blob,
              const std::vector<int32_t>& ids) {
  // An empty name ends the filter string, as the file dialogs read it.
  if (!filters->empty()) filters->push_back(0);
  list->filterString = reinterpret_cast<char*>(Block(*filters));
  list->optionBlob = Block(blob);
  list->formatIds = Block(ids);
  if ((!filters->empty() && !list->filterString) || (!blob.empty() && !list->optionBlob) ||
      (!ids.empty() && !list->formatIds)) {
    ClearList(list);
    return 0;
  }
  list->filterCount = int32_t(ids.size());
  return 1;
}

}  // namespace

int FilterManager::BuildDialogList(FormatDialogList* list, uint32_t mask, int exact, int forSave) {
  ClearList(list);
  std::vector<uint8_t> filters, blob;
  std::vector<int32_t> ids;
  const std::string all = (mask & FMT_READABLE) ? Loaded(STR_ALL_READABLE) : "";
  if (!all.empty()) {
    AppendText(&filters, all.c_str());
    AppendText(&filters, Loaded(STR_ALL_READABLE_PATTERN).c_str());
    ids.push_back(0);
  }
  for (int pass = 0; pass < 2; ++pass) {
    const FormatList& formats = pass == 0 ? primary : secondary;
    for (int i = 0; i < formats.count; ++i) {
      const FormatEntry* e = formats.entries[i];
      if (!Takes(e, mask, exact, pass == 0)) continue;
      AppendText(&filters, forSave ? e->saveName : e->openName);
      AppendText(&filters, forSave ? e->savePattern : e->openPatterns);
      if (mask & FMT_WRITABLE) AppendOptions(&blob, e);
      ids.push_back(e->formatId);
    }
  }
  return StoreList(list, &filters, blob, ids);
}

int FilterManager::BuildFullList(FormatDialogList* list) {
  ClearList(list);
  std::vector<uint8_t> names, blob;
  std::vector<int32_t> ids;
  for (const FormatList* formats : {&primary, &secondary})
    for (int i = 0; i < formats->count; ++i) {
      const FormatEntry* e = formats->entries[i];
      AppendText(&names, e->openName);
      AppendOptions(&blob, e);
      ids.push_back(e->formatId);
    }
  return StoreList(list, &names, blob, ids);
}

int32_t FilterManager::FormatForTypedName(const char* name, uint32_t mask, const FormatEntry** unfit) {
  *unfit = nullptr;
  for (const FormatList* formats : {&primary, &secondary})
    for (int i = 0; i < formats->count; ++i) {
      const FormatEntry* e = formats->entries[i];
      if (!PatternsHoldExtensionOf(e->savePattern ? e->savePattern : "", name)) continue;
      if ((e->flags & mask) == mask) return e->formatId;
      if (*unfit == nullptr) *unfit = e;
    }
  return 0;
}

int FilterManager::ReadDialogSettings(const char* path, FormatDialogList* list, int isOpen) {
  if (path == nullptr) return 1;
  const ListKeys& keys = KeysOf(isOpen);
  const std::string section = Loaded(keys.section);
  const auto number = [&](UINT key, int32_t byDefault) {
    return int32_t(GetPrivateProfileIntA(section.c_str(), Loaded(key).c_str(), byDefault, path));
  };
  list->firstNumber = number(keys.first, 0);
  list->lastFilter = number(keys.lastFilter, 0);
  for (const ListKeys::Number& n : keys.numbers) NumberOf(list, n) = number(n.key, n.byDefault);
  char folder[MAX_PATH] = {};
  GetPrivateProfileStringA(section.c_str(), Loaded(keys.lastFolder).c_str(), "", folder,
                           sizeof folder, path);
  MemFree(list->lastFolder);
  list->lastFolder = nullptr;
  if (folder[0] == 0) return 1;
  const size_t length = std::strlen(folder) + 1;
  list->lastFolder = static_cast<char*>(MemAlloc(length));
  if (list->lastFolder == nullptr) return 0;
  std::memcpy(list->lastFolder, folder, length);
  return 1;
}

int FilterManager::WriteDialogSettings(const char* path, const FormatDialogList* list,
                                       int isOpen) {
  if (path == nullptr) return 1;
  const ListKeys& keys = KeysOf(isOpen);
  const std::string section = Loaded(keys.section);
  const auto write = [&](UINT key, const std::string& value) {
    return WritePrivateProfileStringA(section.c_str(), Loaded(key).c_str(), value.c_str(), path) != 0;
  };
  bool written = write(keys.first, std::to_string(list->firstNumber)) &&
                 write(keys.lastFilter, std::to_string(list->lastFilter)) &&
                 write(keys.lastFolder, list->lastFolder ? list->lastFolder : "");
  for (const ListKeys::Number& n : keys.numbers)
    written = written && write(n.key, std::to_string(NumberOf(list, n)));
  return written ? 1 : 0;
}
