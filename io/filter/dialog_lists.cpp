// The format lists that the file dialogs offer: for each format a filter of its name and its
// patterns, its format id and, for saving, its options.
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/res_module.h"
#include "foundation/memory/memory.h"
#include "io/filter/filter_manager.h"
#include "platform/resource/resource.h"

namespace {

constexpr UINT STR_ALL_READABLE = 24868;
constexpr UINT STR_ALL_READABLE_PATTERN = 24869;
constexpr UINT STR_NO_OPTIONS = 24971;
constexpr uint16_t NO_OPTION_CODE = 0xFFFF;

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

}  // namespace

void FilterManager::FreeDialogList(FormatDialogList* list) {
  MemFree(list->filterString);
  MemFree(list->optionBlob);
  MemFree(list->formatIds);
  MemFree(list->lastFolder);
  *list = FormatDialogList{};
}

int FilterManager::BuildDialogList(FormatDialogList* list, uint32_t mask, int exact, int forSave) {
  MemFree(list->filterString);
  MemFree(list->optionBlob);
  MemFree(list->formatIds);
  list->filterString = nullptr;
  list->optionBlob = nullptr;
  list->formatIds = nullptr;
  list->filterCount = 0;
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
  list->filterString = reinterpret_cast<char*>(Block(filters));
  list->optionBlob = Block(blob);
  list->formatIds = Block(ids);
  if ((!filters.empty() && !list->filterString) || (!blob.empty() && !list->optionBlob) ||
      (!ids.empty() && !list->formatIds)) {
    MemFree(list->filterString);
    MemFree(list->optionBlob);
    MemFree(list->formatIds);
    list->filterString = nullptr;
    list->optionBlob = nullptr;
    list->formatIds = nullptr;
    return 0;
  }
  list->filterCount = int32_t(ids.size());
  return 1;
}
