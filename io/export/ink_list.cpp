/*
 * Copies a record's ink curves, names and colours into one zeroed list. Building and freeing share
 * that zeroed layout, so a half-built list goes through the same release as a finished one.
 */
#include "io/export/ink_list.h"

#include <cstring>

#include "color/cms_context.h"
#include "color/pal_kind.h"
#include "color/tone_curves.h"
#include "document/doc_types.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"

ExportInkList* ExportMakeInkList(const DocRecord* record) {
  const ToneCurveSet* set = record ? record->toneCurves : nullptr;
  if (set == nullptr) return nullptr;
  auto* list = static_cast<ExportInkList*>(MemCalloc(1, sizeof(ExportInkList)));
  bool ok = list != nullptr;
  if (ok) list->count = set->inkCount > TONE_MAX_INKS ? TONE_MAX_INKS : set->inkCount;
  for (int i = 0; ok && i < list->count; ++i) {
    const ToneCurveChannel& ink = set->channels[i];
    const char* name = PalColorName(CmsCurrentContext(), ink.inkColor.kind & 0xff, &ink.inkColor);
    list->tables[i] = static_cast<int32_t*>(MemAlloc(sizeof ink.table));
    list->names[i] = static_cast<char*>(MemAlloc(std::strlen(name) + 1));
    list->colors[i] = static_cast<ColorRec*>(MemAlloc(sizeof(ColorRec)));
    // One test covers the three allocations: those that succeeded are already in the list, and the
    // failure branch releases them with it.
    ok = list->tables[i] && list->names[i] && list->colors[i];
    if (!ok) break;
    std::memcpy(list->tables[i], ink.table, sizeof ink.table);
    std::strcpy(list->names[i], name);
    *list->colors[i] = ink.inkColor;
    // The struct copy took over the record's name pointer; once cleared, the copy no longer refers
    // to it, and the text is in names.
    list->colors[i]->name = nullptr;
  }
  if (!ok) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    ExportFreeInkList(list);
    return nullptr;
  }
  return list;
}

void ExportFreeInkList(ExportInkList* list) {
  if (list == nullptr) return;
  for (int i = 0; i < 4; ++i) {
    MemFree(list->tables[i]);
    MemFree(list->names[i]);
    MemFree(list->colors[i]);
  }
  MemFree(list);
}
