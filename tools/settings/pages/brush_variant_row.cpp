/*
 * Turns clicks on the variant and recent buttons into a change of the brush variant. A click runs
 * through Choose, which selects the variant, reads the faces again, refills the names list, tells
 * the panels and the tool, and hands the focus to the main window. The recent variants, the
 * current one and the count live in the shared g_propBarState, which both the captions and the
 * drawing read. BrushVariantRowInit has to load that state first, because the thumbnail cache and
 * the grid's captions depend on its count.
 */
#include "tools/settings/pages/brush_variant_row.h"

#include <climits>
#include <cstdio>

#include "document/docclass/shell_hooks.h"
#include "foundation/report.h"
#include "framework/thread/thread.h"
#include "framework/wnd/wnd.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/text.h"
#include "platform/user/dialog.h"
#include "platform/user/frame_draw.h"
#include "platform/user/metrics.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "tools/settings/brush_variants.h"
#include "tools/settings/pages/brush_name_list.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/settings/pages/variant_thumbs.h"
#include "tools/settings/panel_notify.h"
#include "tools/settings/prop_bar_state.h"
#include "document/tool_ids.h"
#include "tools/tool_state.h"

namespace {

constexpr int GRID_GAP = 5, FRAME_GAP = 2;
// The nib controls that the grid takes the place of, with their labels and frame.
constexpr int NIB_CONTROLS[] = {109, PAGE_NIB_ROUND, PAGE_NIB_SQUARE, 297, PAGE_SIZE,
                                PAGE_TRANSPARENCY, PAGE_ANGLE, PAGE_ROUNDNESS, PAGE_ATTR_7122,
                                117, 125, 105, 103, 111, PAGE_NIB_FRAME};
// The controls below the grid, moved together.
constexpr int BELOW[] = {421, 422, 309, 285, 286, 219, 218};

// Visibility and enabling go together, so a hidden control is disabled too. An id the page lacks
// is skipped, which lets the lists above serve pages without all of the controls.
void ShowItem(HWND page, int id, bool shown) {
  const HWND item = GetDlgItem(page, id);
  if (item == 0) return;
  ShowWindow(item, shown ? SW_SHOW : SW_HIDE);
  EnableWindow(item, shown);
}

// The item's place in the page's client coordinates; false when the page lacks it.
bool ItemRect(HWND page, int id, RECT* out) {
  const HWND item = GetDlgItem(page, id);
  if (item == 0) return false;
  GetWindowRect(item, out);
  // The rectangle is passed as its two corner points, from screen to client coordinates, the ones
  // SetWindowPos expects for a child window.
  MapWindowPoints(0, page, reinterpret_cast<POINT*>(out), 2);
  return true;
}

// Indexes count from 0 and faces from 1: index 0 shows "1" and index 15 shows "16". A negative
// index clears the face.
void SetFace(HWND page, int id, int index) {
  char text[16] = "";
  if (index >= 0) std::snprintf(text, sizeof text, "%d", index + 1);
  SetDlgItemTextA(page, id, text);
}

void Choose(HWND page, ToolState* state, int index) {
  // A refused selection ends here, with the faces, the names and the tool as they were.
  if (!BrushVariantSelect(state, index, nullptr)) return;
  BrushVariantRowRead(page);
  BrushNamesForget();
  BrushNamesFill(page, state);
  // The flag is up just while the panels are told and is down again before the tool refreshes.
  state->presetFlag = 1;
  NotifyPanelsObjectsChanged(1);
  state->presetFlag = 0;
  ShellHooksOf().refreshCurrentTool();
  if (CWnd* main = AfxGetMainWnd()) SetFocus(main->m_hWnd);
}

}  // namespace

void BrushPageLayout(HWND page, int grid) {
  for (int id = PAGE_VARIANT_FIRST; id <= PAGE_VARIANT_LAST; ++id) ShowItem(page, id, grid);
  ShowItem(page, PAGE_GRID_FRAME, grid);
  for (int id : NIB_CONTROLS) ShowItem(page, id, !grid);
  RECT anchor;
  if (!ItemRect(page, grid ? PAGE_VARIANT_LAST_ROW : PAGE_GRID_FRAME, &anchor)) return;
  // With the anchor's bottom at 200, the controls below start at 205 in grid mode and at 202
  // outside it.
  const int top = anchor.bottom + (grid ? GRID_GAP : FRAME_GAP);
  int groupTop = INT_MAX;
  RECT r;
  for (int id : BELOW)
    if (ItemRect(page, id, &r) && r.top < groupTop) groupTop = r.top;
  // INT_MAX means that none of the lower controls exists. An equal top means they already stand in
  // place, so a repeated call moves nothing.
  if (groupTop == INT_MAX || groupTop == top) return;
  // The same offset goes to all of them, which keeps their spacing: a wanted top of 205 and a
  // group top of 230 move each one up by 25.
  for (int id : BELOW)
    if (ItemRect(page, id, &r))
      SetWindowPos(GetDlgItem(page, id), 0, r.left, r.top + top - groupTop, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(page, nullptr, TRUE);
}

void BrushVariantRowRead(HWND page) {
  const PropBarState& shared = g_propBarState;
  for (int i = 0; i <= PAGE_RECENT_LAST - PAGE_RECENT_FIRST; ++i) {
    SetFace(page, PAGE_RECENT_FIRST + i, shared.recentVariants[i]);
    InvalidateRect(GetDlgItem(page, PAGE_RECENT_FIRST + i), nullptr, FALSE);
  }
  // The grid's captions depend on the family's count alone and stay; the repaint moves the pressed
  // look to the current variant.
  for (int id = PAGE_VARIANT_FIRST; id <= PAGE_VARIANT_LAST; ++id)
    InvalidateRect(GetDlgItem(page, id), nullptr, FALSE);
}

bool BrushVariantRowDraw(const DRAWITEMSTRUCT* item) {
  const int id = int(item->CtlID);
  const bool variant = id >= PAGE_VARIANT_FIRST && id <= PAGE_VARIANT_LAST;
  if (item->CtlType != ODT_BUTTON || (!variant && (id < PAGE_RECENT_FIRST || id > PAGE_RECENT_LAST)))
    return false;
  const PropBarState& shared = g_propBarState;
  const int index = variant ? id - PAGE_VARIANT_FIRST : shared.recentVariants[id - PAGE_RECENT_FIRST];
  // A grid button stays pressed while its variant is current; a recent button looks pressed only
  // while it is held down.
  const bool pressed = (variant && index == shared.currentVariant) ||
                       (item->itemState & ODS_SELECTED);
  DrawVariantThumb(item, THUMBS_PAGE, GetToolState()->toolId, index, shared.variantCount, pressed);
  return true;
}

void BrushVariantRowInit(HWND page, const ToolState* state) {
  BrushVariantsLoadRecent(state);
  const int count = g_propBarState.variantCount;
  if (!ThumbCacheCreate(THUMBS_PAGE, count)) ReportNoMemoryAt(__FILE__, __LINE__);
  // Buttons past the family's count get a blank face: with 12 variants, 510 to 521 show 1 to 12
  // and the rest are empty.
  for (int id = PAGE_VARIANT_FIRST; id <= PAGE_VARIANT_LAST; ++id)
    SetFace(page, id, id - PAGE_VARIANT_FIRST < count ? id - PAGE_VARIANT_FIRST : -1);
  BrushVariantRowRead(page);
  CheckDlgButton(page, PAGE_GRID_TOGGLE, state->value7186 ? BST_CHECKED : BST_UNCHECKED);
  BrushPageLayout(page, state->value7186);
  EnableWindow(GetDlgItem(page, PAGE_GRID_TOGGLE), state->toolId != TOOL_CLONE_FAMILY);
}

bool BrushVariantRowCommand(HWND page, WPARAM wParam, ToolState* state) {
  const int id = LOWORD(wParam);
  if (id >= PAGE_VARIANT_FIRST && id <= PAGE_VARIANT_LAST) {
    // The grid's buttons do not keep a check of their own.
    BrushVariantRowRead(page);
    Choose(page, state, id - PAGE_VARIANT_FIRST);
    return true;
  }
  if (id >= PAGE_RECENT_FIRST && id <= PAGE_RECENT_LAST) {
    Choose(page, state, g_propBarState.recentVariants[id - PAGE_RECENT_FIRST]);
    return true;
  }
  if (id != PAGE_GRID_TOGGLE) return false;
  // The stored mode is flipped and the check set from it, so button and layout follow the same
  // value.
  state->value7186 = !state->value7186;
  CheckDlgButton(page, PAGE_GRID_TOGGLE, state->value7186 ? BST_CHECKED : BST_UNCHECKED);
  BrushPageLayout(page, state->value7186);
  return true;
}
