/*
 * Shows and edits the crop rectangle, which the tool state holds in pixels with inclusive edges
 * and with top as the larger row number. An edit is read from its field in pixels, applied and
 * clamped by CropPageEdit, written back to the field if the clamp changed it, then stored and
 * followed by a refresh of the tool. CropPageShown does the opposite conversion for display. The
 * units chosen in the two lists affect the fields alone; the rectangle stays in pixels.
 */
#include "tools/settings/pages/crop_page.h"

#include <algorithm>
#include <cmath>

#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/doc_types.h"
#include "foundation/ui/unit_list.h"
#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "tools/settings/geometry_fields.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/tool_state.h"
#include "ui/controls/value_field_api.h"

HWND g_page12085 = 0;

namespace {

constexpr int kFields[4] = {PAGE_CROP_WIDTH, PAGE_CROP_HEIGHT, PAGE_CROP_TOP, PAGE_CROP_LEFT};
// The unit lists beside the fields are narrow: they show the short names.
constexpr int UNIT_FLAGS = UNIT_LIST_COMBO | UNIT_NAME_SHORT, FIELD_CHARS = 4;

// The first edit after another document became active only takes the stored rectangle.
bool g_takeStored = false;

const DocRecord* ActiveRecord() {
  CImageDocument* doc = ShellHooksOf().activeDocument();
  return doc ? doc->record : nullptr;
}

bool Across(int id) { return id == PAGE_CROP_WIDTH || id == PAGE_CROP_LEFT; }
int UnitListOf(bool across) { return across ? PAGE_CROP_UNIT_X : PAGE_CROP_UNIT_Y; }

// A length in another unit may fall between pixels; the nearest whole pixel is taken.
int32_t Pixels(HWND page, int id) { return int32_t(std::lround(VfGetValue(page, id, UNIT_PIXEL))); }

void ShowPixels(HWND page, int id, int32_t value) { VfSetValue(page, id, value, UNIT_PIXEL); }

// Decimals for the unit the field shows.
void SetDecimals(HWND page, int id, int unit, double resolution) {
  VfSetRounding(page, id, ToolPageLengthDecimals(unit, resolution));
}

void ShowRect(HWND page, const ToolState* state) {
  const DocRecord* record = ActiveRecord();
  int32_t shown[4];
  CropPageShown(state->cropRect, state->cropSet, record ? record->height : 0, shown);
  for (int i = 0; i < 4; ++i) ShowPixels(page, kFields[i], shown[i]);
}

int ListedUnit(HWND page, int list) {
  return UnitGetSelected(page, list, UnitGetList(UNIT_LIST_LENGTHS), UNIT_FLAGS);
}

// The active document's units selected, its resolutions and its image's limits on the fields,
// which show 0; without a document (the preferences' unit) every field is disabled.
void SetUnitsAndLimits(HWND page) {
  const DocRecord* record = ActiveRecord();
  // The lists are set first, because the loop over the fields below reads the chosen unit back
  // from them.
  for (bool across : {true, false}) {
    UnitSelect(page, UnitListOf(across), UNIT_FLAGS, ToolPageDocumentUnit(across));
    EnableWindow(GetDlgItem(page, UnitListOf(across)), record != nullptr);
  }
  for (int id : kFields) {
    const bool across = Across(id);
    // Width and left edge are limited by the image's width, height and top distance by its height.
    const int32_t max = record ? (across ? record->width : record->height) : 0;
    const int unit = ListedUnit(page, UnitListOf(across));
    const double resolution = ToolPageDocumentResolution(across);
    VfSetLimits(page, id, 0, max, 0, UnitGetList(UNIT_LIST_LENGTHS), unit, resolution, 1,
                UNIT_PIXEL);
    SetDecimals(page, id, unit, resolution);
    VfEnable(page, id, record != nullptr);
  }
}

void AttachFields(HWND page) {
  // The lists need their entries before SetUnitsAndLimits can select one, and the fields must be
  // attached before it gives them their real limits in place of the zeros here.
  for (int list : {PAGE_CROP_UNIT_X, PAGE_CROP_UNIT_Y})
    UnitFillList(page, list, UnitGetList(UNIT_LIST_LENGTHS), UNIT_FLAGS);
  for (int id : kFields) {
    VfAttach(page, id, PAGE_FIELD_STYLE, 0, 0, 0, nullptr);
    VfLimitText(page, id, FIELD_CHARS);
  }
  SetUnitsAndLimits(page);
}

// A unit chosen in a list goes to its pair of fields.
void TakeUnit(HWND page, int list) {
  // The horizontal list serves width and left edge, the vertical one height and top distance. The
  // crop rectangle is not touched.
  const bool across = list == PAGE_CROP_UNIT_X;
  const int unit = ListedUnit(page, list);
  const double resolution = ToolPageDocumentResolution(across);
  for (int id : kFields) {
    if (Across(id) != across) continue;
    VfSetUnitRes(page, id, unit, resolution);
    SetDecimals(page, id, unit, resolution);
  }
}

void OnEdit(HWND page, int id, ToolState* state) {
  const DocRecord* record = ActiveRecord();
  if (record == nullptr) return;
  // The value just typed is dropped in favour of the stored rectangle; with the flag cleared, the
  // next edit counts.
  if (g_takeStored) {
    g_takeStored = false;
    ShowRect(page, state);
    return;
  }
  RectL rect = state->cropRect;
  int32_t shown = 0;
  const int32_t value = Pixels(page, id);
  CropPageEdit(&rect, id, value, record->width, record->height, &shown);
  // The field is rewritten only when the clamp changed the value, so ordinary typing is not
  // disturbed.
  if (shown != value) ShowPixels(page, id, shown);
  // A move keeps the flag as it was; only a new width or height decides it again.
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
  // Both edges belong to the rectangle, hence the + 1. In an image 200 rows high, x0 10, x1 109,
  // top 179 and bottom 100 show width 100, height 80, top distance 20 and left 10.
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
      // The left edge stays and the right one stops at the last column: from x0 50 in an image 200
      // wide, a width of 200 gives x1 199 and shows 150.
      r.x1 = std::min(r.x0 + value - 1, imageWidth - 1);
      *shown = r.x1 - r.x0 + 1;
      break;
    case PAGE_CROP_HEIGHT:
      // The top edge stays and the bottom one stops at row 0: from top 99, a height of 150 gives
      // bottom 0 and shows 100.
      r.bottom = std::max(r.top - value + 1, 0);
      *shown = r.top - r.bottom + 1;
      break;
    case PAGE_CROP_TOP: {
      // This is the distance between the edges, one less than the number of rows.
      const int32_t height = r.top - r.bottom;
      // A move keeps the size, so top cannot go below that distance. With 200 rows, top 179 and
      // bottom 100, a value of 190 asks for top 9 but gets 79, with bottom 0 and 120 shown.
      r.top = std::max(imageHeight - 1 - value, height);
      r.bottom = r.top - height;
      *shown = imageHeight - 1 - r.top;
      break;
    }
    case PAGE_CROP_LEFT: {
      const int32_t width = r.x1 - r.x0;
      // The right edge must stay inside the image: 100 columns in an image 200 wide can start at
      // 100 at most, so 150 becomes 100.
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
      AttachFields(page);
      ShowRect(page, state);
      return FALSE;  // the keyboard stays where it was
    case WM_DESTROY:
      g_page12085 = 0;
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const UINT code = HIWORD(wParam);
      if (id == PAGE_CROP_UNIT_X || id == PAGE_CROP_UNIT_Y) {
        if (code == CBN_SELCHANGE) TakeUnit(page, id);
        return TRUE;
      }
      if (std::find(std::begin(kFields), std::end(kFields), id) == std::end(kFields)) return FALSE;
      // Other notices of the four fields are answered as handled without touching the rectangle.
      if (code == VFN_COMMITTED || code == VFN_EDITED) OnEdit(page, id, state);
      return TRUE;
    }
    case PAGE_DOCUMENT_CHANGED:
      SetUnitsAndLimits(page);
      ShowRect(page, state);
      // The fields already show the stored rectangle; the flag makes the next edit show it once
      // more instead of changing it.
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
