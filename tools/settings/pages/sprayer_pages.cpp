/*
 * Drives two tool pages through the shared ToolPageRun, to which a ToolPageSpec hands the
 * callbacks, the window global and the storing rule of a page. Both pages read and write the one
 * ToolState. A menu command that changes the image list sends PAGE_OBJECTS_CHANGED to whichever
 * pages are open, and the stamps page then fits its range of cells to the new count before showing
 * it. The list's well is owner-drawn and is painted ahead of ToolPageRun.
 */
#include "tools/settings/pages/sprayer_pages.h"

#include <algorithm>
#include <cstdio>

#include "document/docclass/shell_hooks.h"
#include "foundation/res_string.h"
#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "raster/image_rec.h"
#include "tools/settings/pages/image_lists.h"
#include "tools/settings/pages/page_previews.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/tool_state.h"
#include "ui/controls/value_field.h"
#include "ui/controls/value_field_api.h"

// ToolPageRun sets these through the specs' global pointer at WM_INITDIALOG and clears them at
// WM_DESTROY, so a null test tells whether a page is open.
HWND g_page12121 = 0, g_page12122 = 0;

namespace {

constexpr int COLOR_MODE_4 = 4;
constexpr int SIZE_MOST = 999;
constexpr UINT STR_ORDER_FIRST = 7815;
constexpr int ORDERS = 3;

void Refresh() { ShellHooksOf().refreshCurrentTool(); }

// ---- Page 12121 ----

void SetNumber(HWND page, int id, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  SetDlgItemTextA(page, id, text);
}

void ReadList(HWND page, const ToolState* state) {
  // ToolPageReadShared has already shown the size, but the largest size follows the list's cells,
  // so the limits are set anew here and the size is shown once more.
  VfSetLimits(page, PAGE_SIZE, 1, SprayerSizeMax(state), ToolStateGetSize(state), nullptr,
              UNIT_COUNT_WHOLE, 0, 1, UNIT_COUNT_WHOLE);
  ToolPageShowValue(page, PAGE_SIZE, ToolStateGetSize(state));
  SetNumber(page, PAGE_LIST_ROWS, state->stampRows);
  SetNumber(page, PAGE_LIST_COLUMNS, state->stampColumns);
  SetNumber(page, PAGE_LIST_COUNT, state->stampCount);
  InvalidateRect(GetDlgItem(page, PAGE_LIST_WELL), nullptr, TRUE);
}

// The menu button shows menu 10228 under itself; a command of the menu changes the list, and
// both pages show what it left.
bool ListCommand(HWND page, WPARAM wParam, ToolState* state, bool*) {
  const UINT id = LOWORD(wParam);
  if (id == UINT(PAGE_LIST_MENU)) {
    HMENU popup = 0;
    const HMENU bar = ImageListMenu(state, &popup);
    // Without a menu the click still counts as handled, which keeps it from going on to
    // ToolPageStoreShared.
    if (bar == 0) return true;
    RECT at;
    GetWindowRect(GetDlgItem(page, PAGE_LIST_MENU), &at);
    // The choice comes back later as a posted WM_COMMAND, passes the test above and reaches
    // ImageListCommand.
    ToolPageTrackMenu(page, bar, popup, at.left, at.bottom);
    return true;
  }
  // False hands the command to ToolPageStoreShared, which stores the size, transparency, merge
  // mode and anti-aliasing.
  if (!ImageListCommand(page, id, state)) return false;
  for (HWND shown : {g_page12121, g_page12122})
    if (shown) SendMessageA(shown, PAGE_OBJECTS_CHANGED, 0, 0);
  return true;
}

// COLOR_MODE_4 makes ToolPageApplyImageRule disable merge mode and anti-aliasing for a document in
// that mode; the 0 in kStamps leaves that test out.
const ToolPageSpec kList = {PAGE_SPRAYER_LIST, PAGE_SPRAYER_LIST, PAGE_SPRAYER_LIST, &g_page12121,
                            PageStore::kOnCommit, COLOR_MODE_4, 1, nullptr, ListCommand,
                            ReadList, nullptr};

// ---- Page 12122 ----

// A range that no longer fits the list becomes the whole list.
void HoldRange(ToolState* state) {
  // With 8 cells left, a range of 5 to 12 becomes 1 to 8, while 3 to 6 stays.
  if (state->stampLast > state->stampCount || state->stampFirst > state->stampLast) {
    state->stampFirst = 1;
    state->stampLast = state->stampCount;
  }
}

void LimitRange(HWND page, const ToolState* state) {
  // An empty list has a count of 0; the upper limit is then held at 1 so that it does not fall
  // below the lower one.
  for (int id : {PAGE_STAMP_FIRST, PAGE_STAMP_LAST})
    VfSetLimits(page, id, 1, std::max(state->stampCount, 1),
                id == PAGE_STAMP_FIRST ? state->stampFirst : state->stampLast, nullptr,
                UNIT_COUNT_WHOLE, 0, 1, UNIT_COUNT_WHOLE);
}

// The range is held to the list first: the state read is the current one.
void ReadStamps(HWND page, const ToolState*) {
  ToolState* state = GetToolState();
  HoldRange(state);
  StampFieldsRead(page, state);
  // The stored order is the row number in the combo, which InitStamps fills with strings 7815 to
  // 7817 in turn.
  SendDlgItemMessageA(page, PAGE_STAMP_ORDER, CB_SETCURSEL, WPARAM(state->stampMode), 0);
  LimitRange(page, state);
  ToolPageShowValue(page, PAGE_STAMP_FIRST, state->stampFirst);
  ToolPageShowValue(page, PAGE_STAMP_LAST, state->stampLast);
}

void InitStamps(HWND page, ToolState* state) {
  // ToolPageRun calls this before the first ReadStamps, so the range has to be held here as well
  // before the fields take it.
  HoldRange(state);
  StampFieldsAttach(page, state);
  for (int i = 0; i < ORDERS; ++i)
    SendDlgItemMessageA(page, PAGE_STAMP_ORDER, CB_ADDSTRING, 0,
                        LPARAM(ResLoadString(STR_ORDER_FIRST + UINT(i))));
  ToolPageField(page, PAGE_STAMP_FIRST, 1, std::max(state->stampCount, 1), state->stampFirst, 4, 1);
  ToolPageField(page, PAGE_STAMP_LAST, 1, std::max(state->stampCount, 1), state->stampLast, 4, 1);
}

bool StampCommand(HWND page, WPARAM wParam, ToolState* state, bool* changed) {
  const int id = LOWORD(wParam);
  bool stored = false;
  if (StampFieldsCommand(page, wParam, state, &stored)) {
    // One of the four stamp fields sent a notice that stored nothing: it is handled, but there is
    // nothing to refresh.
    if (!stored) return true;
  } else if (id == PAGE_STAMP_ORDER) {
    const int at = ToolPageComboChoice(page, wParam);
    if (at < 0) return true;
    state->stampMode = at;
  } else if (id == PAGE_STAMP_FIRST || id == PAGE_STAMP_LAST) {
    // A half-typed cell number, such as the 1 of 12, must not reach the range.
    if (HIWORD(wParam) != VFN_COMMITTED) return true;
    ToolStateSetStampCell(state, id == PAGE_STAMP_FIRST ? 1 : 2, ToolPageFieldValue(page, id));
    // Both ends are read back, so the fields show what the setter left in the state and not what
    // was typed.
    ToolPageShowValue(page, PAGE_STAMP_FIRST, state->stampFirst);
    ToolPageShowValue(page, PAGE_STAMP_LAST, state->stampLast);
  } else {
    return false;
  }
  state->presetChanged = 1;
  Refresh();
  *changed = true;
  return true;
}

const ToolPageSpec kStamps = {PAGE_SPRAYER_STAMPS, PAGE_SPRAYER_STAMPS, PAGE_SPRAYER_STAMPS,
                              &g_page12122, PageStore::kOnCommit, 0, 1, InitStamps, StampCommand,
                              ReadStamps, nullptr};

}  // namespace

int SprayerSizeMax(const ToolState* state) {
  const ImageHeader* list = state->image34531;
  // Besides the missing list, this keeps the divisions below from dividing by zero.
  if (list == nullptr || state->stampColumns < 1 || state->stampRows < 1) return SIZE_MOST;
  // A list of 400 x 200 in 8 columns and 5 rows has cells of 50 x 40, so the limit is 100. A cell
  // side of 600 would give 1200 and is held to 999; a division that comes to 0 is raised to 1.
  const int side = std::max(list->width / state->stampColumns, list->height / state->stampRows);
  return std::clamp(2 * side, 1, SIZE_MOST);
}

void SprayerListWellRefresh() {
  if (g_page12121) InvalidateRect(GetDlgItem(g_page12121, PAGE_LIST_WELL), nullptr, TRUE);
}

INT_PTR ToolPage12121Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // The answer is given here for other controls too, so ToolPageRun gets no WM_DRAWITEM from
    // this page.
    if (item->CtlID != UINT(PAGE_LIST_WELL)) return FALSE;
    PaintImageWell(item, GetToolState()->image34531);
    return TRUE;
  }
  return ToolPageRun(page, message, wParam, lParam, kList);
}

INT_PTR ToolPage12122Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return ToolPageRun(page, message, wParam, lParam, kStamps);
}
