/*
 * Describes four tool pages as ToolPageSpec tables and hands their messages to ToolPageRun. The
 * shape and polygon pages add callbacks that move values between the controls and the mask
 * attributes of the ToolState, while the nib and similarity specs carry none. A command callback
 * returns true for the controls it knows and sets `*changed` where it has stored a value. Typing
 * in a field stores at once, but the current tool is refreshed only on commit.
 */
#include "tools/settings/pages/mask_pages.h"

#include "document/docclass/shell_hooks.h"
#include "document/tool_ids.h"
#include "foundation/res_string.h"
#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/mask_shape_tool.h"
#include "tools/tool_state.h"
#include "ui/controls/value_field_api.h"

// Each spec holds the address of its handle here, not a copy of the value, so the variables must
// outlive the specs.
HWND g_page12073 = 0, g_page12070 = 0, g_page12071 = 0, g_page12077 = 0;

namespace {

constexpr int COLOR_MODE_6 = 6;
constexpr int SHAPE_CHOICES = 4, SHAPE_CHOICES_ELLIPSE = 2;
constexpr int MASK_SIZE_MAX = 30000;

void Refresh() { ShellHooksOf().refreshCurrentTool(); }

void Field(HWND page, int id, double min, double max, int value, int chars) {
  ToolPageField(page, id, min, max, value, chars, 1);
}

int Shown(HWND page, int id) { return ToolPageFieldValue(page, id); }

void Show(HWND page, int id, int value) { ToolPageShowValue(page, id, value); }

// The feather field of 12070 and 12077: stored on every notice, the tool refreshed on commit.
bool FeatherCommand(HWND page, WPARAM wParam, ToolState* state, bool* changed) {
  if (LOWORD(wParam) != PAGE_FEATHER) return false;
  const UINT code = HIWORD(wParam);
  // Other notices of the field count as handled but leave the state and `*changed` alone.
  if (code != VFN_COMMITTED && code != VFN_EDITED) return true;
  ToolStateSetMaskAttr7137(state, Shown(page, PAGE_FEATHER));
  *changed = true;
  if (code == VFN_COMMITTED) Refresh();
  return true;
}

// 12073: the nib only; the help table follows the tool.
const ToolPageSpec kNib = {PAGE_NIB, PAGE_NIB, PAGE_NIB, &g_page12073, PageStore::kEveryChange,
                           COLOR_MODE_6, 5, nullptr, nullptr, nullptr, nullptr};

// 12070: the shape choice, the two sizes and the feather; 299 for the ellipse only.
void ShapeInit(HWND page, ToolState* state) {
  // The ellipse mask offers the first two strings, 6420 and 6421, and shows the anti-alias
  // control; any other tool gets all four strings and has the control hidden.
  const bool ellipse = g_currentToolId == TOOL_ELLIPSE_MASK;
  const int choices = ellipse ? SHAPE_CHOICES_ELLIPSE : SHAPE_CHOICES;
  // The strings go in by rising id because ShapeRead and ShapeCommand use the list index itself as
  // attribute 7135: string 6422 is index 2, stored as 2.
  for (int i = 0; i < choices; ++i)
    SendDlgItemMessageA(page, PAGE_SHAPE_CHOICE, CB_ADDSTRING, 0,
                        LPARAM(ResLoadString(STR_SHAPE_FIRST + UINT(i))));
  // 114 is already a value field, with a larger range here.
  VfSetLimits(page, PAGE_SIZE, 1, MASK_SIZE_MAX, ToolStateGetSize(state), nullptr,
              UNIT_COUNT_WHOLE, 0, 1, UNIT_COUNT_WHOLE);
  VfLimitText(page, PAGE_SIZE, 5);
  Field(page, PAGE_SECOND_SIZE, 1, MASK_SIZE_MAX, ToolStateGetMaskAttr7136(state), 5);
  Field(page, PAGE_FEATHER, 0, 100, ToolStateGetMaskAttr7137(state), 3);
  ShowWindow(GetDlgItem(page, PAGE_ANTI_ALIAS), ellipse ? SW_SHOW : SW_HIDE);
}

void ShapeRead(HWND page, const ToolState* state) {
  const int choice = ToolStateGetMaskAttr7135(state);
  SendDlgItemMessageA(page, PAGE_SHAPE_CHOICE, CB_SETCURSEL, WPARAM(choice), 0);
  Show(page, PAGE_SECOND_SIZE, ToolStateGetMaskAttr7136(state));
  Show(page, PAGE_FEATHER, ToolStateGetMaskAttr7137(state));
  // CB_SETCURSEL sends no selection notice to the page, so the two size fields must be enabled or
  // greyed here as well as in ShapeCommand.
  ToolPageEnableShapeSizes(page, choice);
}

bool ShapeCommand(HWND page, WPARAM wParam, ToolState* state, bool* changed) {
  switch (LOWORD(wParam)) {
    case PAGE_SHAPE_CHOICE: {
      const int at = ToolPageComboChoice(page, wParam);
      // A negative index means there is no choice to store; the notice is still reported as
      // handled.
      if (at < 0) return true;
      ToolStateSetMaskAttr7135(state, at);
      ToolPageEnableShapeSizes(page, at);
      // A choice from the list is final, so it goes on to the shared end, which refreshes the tool
      // at once; the fields return earlier and wait for their commit.
      break;
    }
    case PAGE_SECOND_SIZE: {
      const UINT code = HIWORD(wParam);
      if (code != VFN_COMMITTED && code != VFN_EDITED) return true;
      ToolStateSetMaskAttr7136(state, Shown(page, PAGE_SECOND_SIZE));
      *changed = true;
      if (code == VFN_COMMITTED) Refresh();
      return true;
    }
    default:
      // FeatherCommand returns false for any id but the feather's, which makes it the answer for
      // unknown controls too.
      return FeatherCommand(page, wParam, state, changed);
  }
  *changed = true;
  Refresh();
  return true;
}

const ToolPageSpec kShape = {PAGE_MASK_SHAPE, PAGE_MASK_SHAPE, PAGE_MASK_SHAPE, &g_page12070,
                             PageStore::kEveryChange, 0, 5, ShapeInit, ShapeCommand, ShapeRead,
                             nullptr};

// 12071: the similarity group; a mode shows its own first tolerance.
const ToolPageSpec kSimilar = {PAGE_MASK_SIMILAR, PAGE_MASK_SIMILAR, PAGE_MASK_SIMILAR,
                               &g_page12071, PageStore::kEveryChange, 0, 5, nullptr, nullptr,
                               nullptr, nullptr};

// 12077: the feather and 299.
void PolygonInit(HWND page, ToolState* state) {
  Field(page, PAGE_FEATHER, 0, 100, ToolStateGetMaskAttr7137(state), 3);
}
void PolygonRead(HWND page, const ToolState* state) {
  Show(page, PAGE_FEATHER, ToolStateGetMaskAttr7137(state));
}
const ToolPageSpec kPolygon = {PAGE_MASK_POLYGON, PAGE_MASK_POLYGON, PAGE_MASK_POLYGON,
                               &g_page12077, PageStore::kEveryChange, 0, 5, PolygonInit,
                               FeatherCommand, PolygonRead, nullptr};

}  // namespace

void ToolPageEnableShapeSizes(HWND page, int choice) {
  // Columns leave the width on and the height grey, rows do the reverse, the fixed size has both
  // on, and any other choice greys both.
  VfEnable(page, PAGE_SIZE, choice == MASK_SIZE_FIXED || choice == MASK_SIZE_COLUMNS);
  VfEnable(page, PAGE_SECOND_SIZE, choice == MASK_SIZE_FIXED || choice == MASK_SIZE_ROWS);
}

INT_PTR ToolPage12073Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // The constant spec is copied for each message so that its help table can follow the tool
  // current at that moment; tools other than the two below keep PAGE_NIB.
  ToolPageSpec spec = kNib;
  if (g_currentToolId == TOOL_RESTORE_BRUSH) spec.helpTable = PAGE_NIB_HELP_34515;
  if (g_currentToolId == TOOL_ERASER) spec.helpTable = PAGE_NIB_HELP_34516;
  return ToolPageRun(page, message, wParam, lParam, spec);
}

INT_PTR ToolPage12070Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return ToolPageRun(page, message, wParam, lParam, kShape);
}

INT_PTR ToolPage12071Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return ToolPageRun(page, message, wParam, lParam, kSimilar);
}

INT_PTR ToolPage12077Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return ToolPageRun(page, message, wParam, lParam, kPolygon);
}
