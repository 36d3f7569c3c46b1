#include "tools/settings/pages/brush_pages.h"

#include "document/docclass/shell_hooks.h"
#include "foundation/units.h"
#include "framework/thread/thread.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/window.h"
#include "foundation/res_string.h"
#include "tools/settings/pages/brush_image_page.h"
#include "tools/settings/pages/brush_name_list.h"
#include "tools/settings/pages/brush_variant_row.h"
#include "tools/settings/pages/jitter_sliders.h"
#include "tools/settings/pages/stamp_fields.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/settings/pages/variant_thumbs.h"
#include "tools/settings/panel_notify.h"
#include "tools/settings/tool_fields.h"
#include "tools/tool_state.h"
#include "ui/controls/value_field_api.h"

HWND g_page12060 = 0, g_page12061 = 0, g_page12062 = 0;

namespace {

constexpr int COLOR_MODE_4 = 4, COLOR_MODE_6 = 6;

// A brush setting was written: the brush is modified and the panels hear of it; after the nib
// buttons the keyboard goes back to the main window.
void BrushEdited(HWND, WPARAM wParam, ToolState* state) {
  state->presetChanged = 1;
  NotifyPanelsObjectsChanged(1);
  const int id = LOWORD(wParam);
  if (id == PAGE_NIB_ROUND || id == PAGE_NIB_SQUARE)
    if (CWnd* main = AfxGetMainWnd()) SetFocus(main->m_hWnd);
}

// Page 12062: the stamps' fields, stored on commit, and the jitter sliders, stored on any move.
const JitterSliderIds kJitters = {PAGE_JITTER_HUE, PAGE_JITTER_3, PAGE_JITTER_2};

void InitMore(HWND page, ToolState* state) {
  StampFieldsAttach(page, state);
  JitterSlidersAttach(page, kJitters, state);
}

void ReadMore(HWND page, const ToolState* state) {
  StampFieldsRead(page, state);
  JitterSlidersRead(page, kJitters, state);
}

bool MoreCommand(HWND page, WPARAM wParam, ToolState* state, bool* changed) {
  bool stored = false;
  if (!StampFieldsCommand(page, wParam, state, &stored) &&
      !JitterSlidersCommand(page, kJitters, wParam, state, &stored))
    return false;
  if (!stored) return true;
  ShellHooksOf().refreshCurrentTool();
  *changed = true;
  return true;
}

// Field 218: the airbrush rate while the airbrush is on, else the effect brush's amount with
// its variant's range, else disabled at 0; its label names which. The limits are set again only
// when the range changes (a new variant, tool or airbrush state).
struct AmountShown {
  BrushAmount::Range range;
  int airbrush;
};
AmountShown g_amountShown = {};

// `always` sets the limits whatever was shown last, and leaves that record alone (a window
// other than the page).
void ShowField218(HWND page, const ToolState* state, bool attach, bool always = false) {
  if (GetDlgItem(page, PAGE_AMOUNT) == 0) return;
  const BrushAmount::Range range = BrushAmount::AmountRange(state);
  const int value = !range.enabled ? 0 : state->nib.airbrushOn ? state->nib.airbrushRate
                                                               : state->nib.amount;
  const AmountShown& was = g_amountShown;
  const bool same = !always && was.range.enabled == range.enabled && was.range.min == range.min &&
                    was.range.max == range.max && was.range.chars == range.chars &&
                    was.airbrush == state->nib.airbrushOn;
  if (attach) {
    ToolPageField(page, PAGE_AMOUNT, range.min, range.max, value, range.chars, 1);
  } else if (!same) {
    VfSetLimits(page, PAGE_AMOUNT, range.min, range.max, value, nullptr, UNIT_COUNT_WHOLE, 0, 1,
                UNIT_COUNT_WHOLE);
    VfLimitText(page, PAGE_AMOUNT, range.chars);
  }
  if (attach || !same) {
    SetDlgItemTextA(page, PAGE_AMOUNT_LABEL,
                    ResLoadString(state->nib.airbrushOn ? STR_AMOUNT_RATE : STR_AMOUNT));
    for (int id : {PAGE_AMOUNT, PAGE_AMOUNT_LABEL})
      EnableWindow(GetDlgItem(page, id), range.enabled);
    if (!always) g_amountShown = {range, state->nib.airbrushOn};
  }
  ToolPageShowValue(page, PAGE_AMOUNT, value);
}

void InitNib(HWND page, ToolState* state) {
  BrushVariantRowInit(page, state);
  BrushNamesForget();
  BrushNamesFill(page, state);
  ShowField218(page, state, true);
}

// The variant, and with it the amount's range, may have changed.
void ReadNib(HWND page, const ToolState* state) {
  BrushVariantRowRead(page);
  ShowField218(page, state, false);
}

bool NibCommand(HWND page, WPARAM wParam, ToolState* state, bool* changed) {
  if (LOWORD(wParam) == PAGE_AMOUNT) {
    if (HIWORD(wParam) != VFN_COMMITTED) return true;
    ToolPageReadField218(page, state);
    ShellHooksOf().refreshCurrentTool();
    *changed = true;
    return true;
  }
  if (BrushVariantRowCommand(page, wParam, state)) {
    ShowField218(page, state, false);
    return true;
  }
  return BrushNamesCommand(page, wParam, state);
}

const ToolPageSpec kNib = {PAGE_BRUSH_NIB, PAGE_BRUSH_NIB, PAGE_BRUSH_NIB, &g_page12060,
                           PageStore::kOnCommit, COLOR_MODE_4, 1, InitNib, NibCommand, ReadNib,
                           BrushEdited};
const ToolPageSpec kAttrs = {PAGE_BRUSH_ATTRS, PAGE_BRUSH_ATTRS, PAGE_BRUSH_ATTRS, &g_page12061,
                             PageStore::kOnCommit, COLOR_MODE_6, 1, nullptr, BrushImageCommand,
                             nullptr, BrushEdited};
const ToolPageSpec kMore = {PAGE_BRUSH_MORE, PAGE_BRUSH_MORE, PAGE_BRUSH_MORE_TOPIC, &g_page12062,
                            PageStore::kOnCommit, 0, 1, InitMore, MoreCommand, ReadMore,
                            BrushEdited};

}  // namespace

void ToolPageShowField218(HWND window, const ToolState* state) {
  ShowField218(window, state, false, true);
}

void ToolPageReadField218(HWND page, ToolState* state) {
  const int value = ToolPageFieldValue(page, PAGE_AMOUNT);
  if (state->nib.airbrushOn) state->nib.airbrushRate = value;
  else if (BrushAmount::AmountRange(state).enabled) state->nib.amount = value;
  else return;
  state->presetChanged = 1;
}

INT_PTR ToolPage12060Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (message == WM_DRAWITEM && BrushVariantRowDraw(item)) return TRUE;
  ToolState* state = GetToolState();
  if (message == PAGE_OBJECTS_CHANGED) BrushNamesObjectsChanged(page, state);
  // The toolbox may have chosen another variant.
  if (message == PAGE_SETTINGS_CHANGED) BrushNamesFill(page, state);
  const INT_PTR answer = ToolPageRun(page, message, wParam, lParam, kNib);
  if (message == WM_DESTROY) ThumbCacheFree(THUMBS_PAGE);
  // The grid keeps the nib controls hidden whatever the image; without it they follow the image.
  if (message == WM_INITDIALOG || message == PAGE_DOCUMENT_CHANGED ||
      (message == WM_COMMAND && LOWORD(wParam) == PAGE_GRID_TOGGLE)) {
    if (state->value7186) BrushPageLayout(page, 1);
    else ToolPageApplyImageRule(page, COLOR_MODE_4);
  }
  return answer;
}

INT_PTR ToolPage12061Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM &&
      BrushImageDraw(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), GetToolState()))
    return TRUE;
  return ToolPageRun(page, message, wParam, lParam, kAttrs);
}

INT_PTR ToolPage12062Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return ToolPageRun(page, message, wParam, lParam, kMore);
}
