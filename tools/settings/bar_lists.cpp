/*
 * Fills combo lists from runs of string ids and reads the active document's image type and colour
 * mode. The merge-mode fill joins these: the image type picks the run of names, and a value
 * outside the allowed names falls back to the normal mode in both the list and the tool state.
 */
#include "tools/settings/bar_lists.h"

#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/doc_record.h"
#include "foundation/res_string.h"
#include "framework/wnd/controls.h"
#include "raster/image_rec.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_state.h"

namespace {

// Also the answer when the document has no record, no objects or no bitmap.
constexpr int IMAGE_TYPE_NONE = -5;
constexpr int TYPE_RGB = 1, TYPE_CMYK = 3;

}  // namespace

void BarListFillRun(CComboBox* list, UINT first, UINT last, int select) {
  list->ResetContent();
  int selected = -1;
  for (UINT id = first; id <= last; ++id) {
    const int at = list->AddString(ResLoadString(id));
    if (int(id) == select) selected = at;
  }
  if (selected >= 0) list->SetCurSel(selected);
}

void BarListSelectId(CComboBox* list, int id) { list->SelectString(-1, ResLoadString(UINT(id))); }

int ActiveImageType() {
  CImageDocument* doc = ShellHooksOf().activeDocument();
  const DocRecord* record = doc ? doc->record : nullptr;
  if (record == nullptr || record->objects == nullptr || record->objects->bitmap == nullptr)
    return IMAGE_TYPE_NONE;
  return record->objects->bitmap->type;
}

int ActiveColorMode() {
  CImageDocument* doc = ShellHooksOf().activeDocument();
  return doc && doc->record ? doc->record->colorMode : -1;
}

void BarListFillMergeModes(CComboBox* list, ToolState* state) {
  const int value = g_currentToolId == TOOL_OBJECT_PICK ? g_propBarState.objectMergeShown
                                                        : ToolStateGetMergeModeId(state);
  auto reset = [&] {
    ToolStateSetMergeModeId(state, MERGE_NAME_NORMAL);
    list->SetCurSel(0);
  };
  switch (ActiveImageType()) {
    case IMAGE_TYPE_NONE: BarListFillRun(list, 6350, 6373, value); break;
    case TYPE_RGB:
      BarListFillRun(list, 6350, 6369, value);
      // With 6371, say, the fill above selects nothing, as its run ends at 6369; the reset then
      // stores the normal mode and selects entry 0.
      if (value >= 6370 && value <= 6373) reset();
      break;
    case TYPE_CMYK:
      // Nothing is selected yet because the four names added next may hold the value. They go in
      // as 6370, 6372, 6371, 6373, so a position can't be worked out from an id and the selection
      // is made by text.
      BarListFillRun(list, 6350, 6366, -1);
      for (UINT id : {6370u, 6372u, 6371u, 6373u}) list->AddString(ResLoadString(id));
      if (value >= 6367 && value <= 6369) ToolStateSetMergeModeId(state, MERGE_NAME_NORMAL);
      BarListSelectId(list, value >= 6367 && value <= 6369 ? MERGE_NAME_NORMAL : value);
      break;
    default:
      BarListFillRun(list, 6350, 6366, value);
      if (value >= 6367 && value <= 6373) reset();
  }
}
