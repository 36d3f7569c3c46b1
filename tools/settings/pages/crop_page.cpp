#include "tools/settings/pages/crop_page.h"

#include <algorithm>
#include <cmath>

#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/doc_types.h"
#include "foundation/units.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/tool_state.h"
#include "ui/controls/value_field_api.h"

HWND g_page12085 = 0;

namespace {

constexpr int kFields[4] = {PAGE_CROP_WIDTH, PAGE_CROP_HEIGHT, PAGE_CROP_TOP, PAGE_CROP_LEFT};

// The first edit after another document became active only takes the stored rectangle.
bool g_takeStored = false;

const DocRecord* ActiveRecord() {
  CImageDocument* doc = ShellHooksOf().activeDocument();
  return doc ? doc->record : nullptr;
}

void ShowRect(HWND page, const ToolState* state) {
  const DocRecord* record = ActiveRecord();
  int32_t shown[4];
  CropPageShown(state->cropRect, state->cropSet, record ? record->height : 0, shown);
  for (int i = 0; i < 4; ++i) VfSetValue(page, kFields[i], shown[i], UNIT_COUNT_WHOLE);
}

// Limits from the active image; without one every field is disabled.
void SetLimits(HWND page, bool attach) {
  const DocRecord* record = ActiveRecord();
  for (int id : kFields) {
    const bool across = id == PAGE_CROP_WIDTH || id == PAGE_CROP_LEFT;
    const int32_t max = record ? (across ? record->width : record->height) : 0;
    if (attach) ToolPageField(page, id, 0, max, 0, 4, 1);
    else VfSetMax(page, id, max, UNIT_COUNT_WHOLE);
    VfEnable(page, id, record != nullptr);
  }
}

void OnEdit(HWND page, int id, ToolState* state) {
  const DocRecord* record = ActiveRecord();
  if (record == nullptr) return;
  if (g_takeStored) {
    g_takeStored = false;
    ShowRect(page, state);
    return;
  }
  RectL rect = state->cropRect;
  int32_t shown = 0;
  const int32_t value = ToolPageFieldValue(page, id);
  CropPageEdit(&rect, id, value, record->width, record->height, &shown);
  if (shown != value) VfSetValue(page, id, shown, UNIT_COUNT_WHOLE);
  int set = state->cropSet;
  if (id == PAGE_CROP_WIDTH || id == PAGE_CROP_HEIGHT)
    set = RectWidth(rect) != 0 || rect.top - rect.bottom + 1 != 0;
  ToolStateSetCropRect(state, &rect, set);
  ShellHooksOf().refreshCurrentTool();
}

}  // namespace

void CropPageShown(const RectL& rect, int valid, int32_t imageHeight, int32_t shown[4]) {
  if (!valid) {
    std::fill(shown, shown + 4, 0);
    return;
  }
  shown[0] = rect.x1 - rect.x0 + 1;
  shown[1] = std::abs(rect.top - rect.bottom) + 1;
  shown[2] = imageHeight - 1 - rect.top;
  shown[3] = rect.x0;
}

void CropPageEdit(RectL* rect, int id, int32_t value, int32_t imageWidth, int32_t imageHeight,
                  int32_t* shown) {
  RectL& r = *rect;
  switch (id) {
    case PAGE_CROP_WIDTH:
      r.x1 = std::min(r.x0 + value - 1, imageWidth - 1);
      *shown = r.x1 - r.x0 + 1;
      break;
    case PAGE_CROP_HEIGHT:
      r.bottom = std::max(r.top - value + 1, 0);
      *shown = r.top - r.bottom + 1;
      break;
    case PAGE_CROP_TOP: {
      const int32_t height = r.top - r.bottom;
      r.top = std::max(imageHeight - 1 - value, height);
      r.bottom = r.top - height;
      *shown = imageHeight - 1 - r.top;
      break;
    }
    case PAGE_CROP_LEFT: {
      const int32_t width = r.x1 - r.x0;
      r.x0 = std::min(value, imageWidth - 1 - width);
      r.x1 = r.x0 + width;
      *shown = r.x0;
      break;
    }
    default:
      *shown = value;
      break;
  }
}

INT_PTR ToolPage12085Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (ToolPageCommon(page, message, wParam, lParam, PAGE_CROP, PAGE_CROP)) return TRUE;
  ToolState* state = GetToolState();
  switch (message) {
    case WM_INITDIALOG:
      ToolPageSetCurrent(PAGE_CROP);
      g_page12085 = page;
      g_takeStored = false;
      SetLimits(page, true);
      ShowRect(page, state);
      return FALSE;  // the keyboard stays where it was
    case WM_DESTROY:
      g_page12085 = 0;
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const UINT code = HIWORD(wParam);
      if (std::find(std::begin(kFields), std::end(kFields), id) == std::end(kFields)) return FALSE;
      if (code == VFN_COMMITTED || code == VFN_EDITED) OnEdit(page, id, state);
      return TRUE;
    }
    case PAGE_DOCUMENT_CHANGED:
      SetLimits(page, false);
      for (int id : kFields) VfSetValue(page, id, 0, UNIT_COUNT_WHOLE);
      ShowRect(page, state);
      g_takeStored = true;
      return TRUE;
    case PAGE_OBJECTS_CHANGED:
    case PAGE_SETTINGS_CHANGED:
      ShowRect(page, state);
      return TRUE;
    default:
      return FALSE;
  }
}
