/*
 * Turns palette-mode messages, timer ticks, mouse moves and releases into edits and scrolling of
 * the shown palette. An edit that changes the number or order of entries is followed by a recount,
 * then the first line is brought back into range, then the view is repainted. The tracking value
 * set by PalViewOnPress decides what a move or release means: 1 drags an entry, 2 drags the thumb,
 * 3 and 4 are the held back and forward arrows. Colours to add come from the parent window, which
 * fills a record on the stack while the sent message runs.
 */
#include "color/ui/picker_palette_msgs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "color/convert.h"
#include "color/pal_custom.h"
#include "color/pal_kind.h"
#include "color/pal_lookup.h"
#include "color/tint_list.h"
#include "color/ui/picker_geometry.h"
#include "color/ui/picker_palette.h"
#include "color/ui/picker_palette_view.h"
#include "color/ui/picker_setup.h"
#include "color/ui/picker_wnd.h"
#include "platform/controls/controls.h"
#include "platform/base/codepage.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/scroll.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"

namespace {

// The pause before a held arrow starts repeating, then the interval between repeats.
constexpr UINT FIRST_REPEAT_MS = 400, REPEAT_MS = 50;
constexpr int DRAG_DISTANCE = 5;

// The gate for editing: callers that pass it may use state->shown without a null check and may
// treat entry numbers as custom list positions.
bool OnCustom(const PickerState* state) {
  return state->mode == 4 && state->shownKind == PAL_KIND_CUSTOM && state->shown;
}

int PerLine(const PickerState* state) {
  return state->settings.scrollAcross ? state->down : state->across;
}

void SetFirstLine(PickerState* state, int line) {
  state->firstLine = std::clamp(line, 0, std::max(0, state->scrollMax));
  state->thumb = state->entryCount - state->firstLine * PerLine(state);
}

// The parent's colour and name to add, replace or drop.
PickerNamedColor AskParent(PickerState* state) {
  PickerNamedColor asked = {};
  SendMessageA(GetParent(state->window), PICKER_ASK_COLOR, 0, LPARAM(&asked));
  // Ends the name inside its array whatever the parent wrote, since it is used as a C string from
  // here on.
  asked.name[sizeof asked.name - 1] = '\0';
  // The name travels in the array beside the record, so a pointer left by the parent goes no
  // further.
  asked.color.name = nullptr;
  return asked;
}

// After an entry was appended: the new last entry selected and in view.
void ShowAppended(PickerState* state) {
  // Kept before the selection moves, so that the cell losing its frame can be repainted too.
  const int before = state->selection;
  PalViewRecount(state);
  state->selection = std::max(0, state->entryCount - 1);
  PalViewFirstFromSelection(state, 0);
  PalViewInvalidateCell(state, before);
  PalViewInvalidateCell(state, state->selection);
  PalViewSetScrollPos(state);
  InvalidateRect(state->window, nullptr, TRUE);
}

void AppendColor(PickerState* state) {
  PickerNamedColor asked = AskParent(state);
  ColorRec& c = asked.color;
  // The palette kind moves to the high byte under the custom kind.
  c.kind = int16_t(PAL_KIND_CUSTOM | (c.kind & 0xFF) << 8);
  // A match at any index, 0 included, ends the append without a change to the view.
  if (PalFindNamedColor(state->owner, PAL_KIND_CUSTOM, &c, asked.name) >= 0) return;
  if (!state->shown) return;
  PalKindAppend(state->shown, state->shownKind, &c, asked.name);
  ShowAppended(state);
}

void DeleteSelected(PickerState* state) {
  if (!OnCustom(state) || state->selection < 0) return;
  // The removal itself answers with the entry to select next.
  state->selection = PalCustomRemove(state->shown, state->selection);
  PalViewRecount(state);
  // Passing the same line again is deliberate: a shorter list may have lowered scrollMax, and the
  // thumb value depends on the new count.
  SetFirstLine(state, state->firstLine);
  PalViewRefresh(state);
}

void GetSelected(PickerState* state, PickerNamedColor* out) {
  *out = {};
  if (state->mode != 4 || state->selection < 0) return;
  PalViewRecount(state);
  // The list may have shrunk since the last count; the selection is pulled back to the last entry
  // and stays there, 0 for an empty list.
  state->selection = std::min(state->selection, std::max(0, state->entryCount - 1));
  char name[PAL_NAME_BYTES] = {};
  PalKindEntry(state->shown, state->shownKind, state->selection, &out->color, name);
  out->color.name = nullptr;
  lstrcpynA(out->name, name, sizeof out->name);
}

// The number of entries stays the same, so one cell is repainted and neither a recount nor a
// scroll is needed.
void ReplaceSelected(PickerState* state) {
  if (!OnCustom(state) || state->selection < 0) return;
  const PickerNamedColor asked = AskParent(state);
  PalSetCustomEntry(state->shown, state->selection, &asked.color, asked.name);
  PalViewInvalidateCell(state, state->selection);
}

// Changes layout by running the whole set-up again on a copy of the current settings, with the
// palette, selection and scroll place carried over.
void ListLayoutClicked(PickerState* state) {
  if (!state->checkBox) return;
  const bool checked = SendMessageA(state->checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
  // Nothing to rebuild when the box already agrees with the layout in use.
  if (checked == (state->settings.listLayout != 0)) return;
  PickerSetup setup = state->settings;
  setup.listLayout = checked;
  setup.kind = state->shownKind;
  setup.context = state->shown;
  // Handed over as an entry number, not a line, because the number of entries per line may differ
  // in the new layout.
  setup.firstVisible = state->firstLine * PerLine(state);
  setup.selection = state->selection;
  ColorPickerSetModel(GetParent(state->window), GetDlgCtrlID(state->window), 4, &setup,
                      state->color.model);
}

// Uses the pointer's position at the time of the call. With no entry under it, the caller's record
// stays as it was.
void EntryUnderPointer(PickerState* state, PickerNamedColor* out) {
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(state->window, &p);
  const int entry = PalViewHitCell(state, p.x, p.y);
  if (entry < 0) return;
  char name[PAL_NAME_BYTES] = {};
  if (!PalKindEntry(state->shown, state->shownKind, entry, &out->color, name)) return;
  out->color.name = nullptr;
  lstrcpynA(out->name, name, sizeof out->name);
}

void AppendTint(PickerState* state, PickerNamedColor* named) {
  named->color.name = nullptr;
  if (named->color.model == CLR_RGB_TINT) TintColorReference(&named->color, named->name, 0);
  ShowAppended(state);
}

}  // namespace

void PalViewScroll(PickerState* state, int code, int position, bool dropDownRules) {
  if (state->mode != 4) return;
  PalViewRecount(state);
  const bool across = state->settings.scrollAcross != 0;
  // With 10 across and 6 down, vertical paging moves 6 lines, or 5 under the drop-down rules;
  // paging across moves 9 either way.
  const int page = dropDownRules ? (across ? state->across : state->down) - 1
                                 : across ? state->across - 1 : state->down;
  int line = state->firstLine;
  switch (code) {
    case SB_LINEUP:
    case SB_LINEDOWN: PalViewScrollLine(state, code == SB_LINEDOWN); return;
    case SB_PAGEUP:
      if (line == 0) return;
      line -= page;
      break;
    case SB_PAGEDOWN:
      if (line == state->scrollMax) return;
      line += page;
      break;
    case SB_THUMBPOSITION:
      if (position == line) return;
      line = position;
      // List layout moves in whole pages: position 14 with 6 rows becomes 12.
      if (state->settings.listLayout && !dropDownRules) line -= line % state->down;
      break;
    case SB_ENDSCROLL:
      if (!dropDownRules) KillTimer(state->window, PICKER_REPEAT_TIMER);
      return;
    // Thumb tracking codes end here, so the system scroll bar moves the view when its thumb is let
    // go, not during the drag.
    default: return;
  }
  SetFirstLine(state, line);
  PalViewRefresh(state);
}

namespace {

// Runs once directly from PickerStartRepeat with a delay of 0, which scrolls and sets a 400 ms
// timer. The next tick scrolls and sets the same timer to 50 ms; later ticks find 50 and leave it
// running.
void OnRepeat(PickerState* state) {
  // KillTimer does not remove a tick already in the queue, so one may arrive after the arrow was
  // released.
  if (state->tracking != 3 && state->tracking != 4) return;
  PalViewScrollLine(state, state->tracking == 4);
  if (state->repeatDelay == REPEAT_MS) return;  // the running timer keeps repeating
  state->repeatDelay = state->repeatDelay == 0 ? FIRST_REPEAT_MS : REPEAT_MS;
  SetTimer(state->window, PICKER_REPEAT_TIMER, UINT(state->repeatDelay), nullptr);
}

void EndRepeat(PickerState* state) {
  // Read before tracking is cleared, or the wrong arrow would be redrawn.
  const int forward = state->tracking == 4;
  KillTimer(state->window, PICKER_REPEAT_TIMER);
  state->tracking = 0;
  const HDC dc = GetDC(state->window);
  PickerDrawArrow(state, dc, forward, 0);
  ReleaseDC(state->window, dc);
}

// Points on the right and bottom edge values count as inside, unlike with PtInRect.
bool InClient(const PickerState* state, int x, int y) {
  RECT client;
  GetClientRect(state->window, &client);
  return x >= client.left && y >= client.top && x <= client.right && y <= client.bottom;
}

void SendDropAt(PickerState* state, POINT client) {
  POINT screen = client;
  ClientToScreen(state->window, &screen);
  // Each coordinate fills a whole parameter and is in screen units, the form in which
  // PickerDropColor takes them.
  SendMessageA(GetParent(state->window), PICKER_DROP, WPARAM(screen.x), LPARAM(screen.y));
}

}  // namespace

// The tick is sent, not posted, so the first line scrolls before this returns. Tracking must
// already be 3 or 4, or OnRepeat ignores it.
void PickerStartRepeat(PickerState* state) {
  state->repeatDelay = 0;
  SendMessageA(state->window, WM_TIMER, PICKER_REPEAT_TIMER, 0);
}

void PickerDragThumb(PickerState* state, int x, int y) {
  const int e = PalViewStripValue(state, x, y);
  // The thumb keeps the exact entry under the pointer, while firstLine is rounded to a line or
  // page.
  state->thumb = state->entryCount - e;
  int line;
  if (state->settings.scrollAcross) {
    line = e / state->down;
    if (line + state->across - 1 > state->scrollMax) line = state->scrollMax;
  } else {
    line = std::min(e / state->across, state->scrollMax - 1);
  }
  if (state->settings.listLayout) line -= line % state->down;
  // A scrollMax of 0 gives -1 in the row branch, hence the floor.
  state->firstLine = std::max(0, line);
  PalViewRefresh(state);
}

void PickerMoveEntry(PickerState* state, int x, int y) {
  if (!OnCustom(state) || !InClient(state, x, y)) return;
  PalViewRecount(state);
  int target = PalViewHitCell(state, x, y);
  // The hit test gives -1 past the entries; the move then goes to the last position, which is
  // still -1 for an empty list.
  if (target < 0) target = state->entryCount - 1;
  if (target < 0 || !PalCustomMoveEntry(state->shown, state->selection, target)) return;
  state->selection = target;
  PalViewRecount(state);
  SetFirstLine(state, state->firstLine);
  PalViewRefresh(state);
}

void PickerDropColor(PickerState* state, int screenX, int screenY) {
  if (!OnCustom(state)) return;
  POINT p = {screenX, screenY};
  ScreenToClient(state->window, &p);
  if (!InClient(state, p.x, p.y)) return;
  PickerNamedColor asked = AskParent(state);
  // A colour of this model is turned into RGB before it is looked up or stored.
  if (asked.color.model == CLR_TINT_ENTRY) {
    ColorRec rgb = asked.color;
    ClrConvert(&rgb, CLR_RGB, &asked.color);
    asked.color = rgb;
    asked.color.name = nullptr;
  }
  PalViewRecount(state);
  const int cell = PalViewHitCell(state, p.x, p.y);
  const int found = PalFindNamedColor(state->shown, PAL_KIND_CUSTOM, &asked.color, asked.name);
  if (cell < 0) {
    if (found < 0) {
      // The append handler asks the parent for the colour again and does its own duplicate check.
      SendMessageA(state->window, PICKER_APPEND_COLOR, 0, 0);
      return;
    }
    // PickerMoveEntry moves whatever is selected, so the entry found must become the selection
    // first.
    state->selection = found;
    PickerMoveEntry(state, p.x, p.y);
    return;
  }
  if (found >= 0) {
    state->selection = found;
    PickerMoveEntry(state, p.x, p.y);
    return;
  }
  const HDC dc = GetDC(state->window);
  // The strip's pointer is wiped before the insertion, while the entry count still leads to the
  // place where it was drawn.
  PalViewDrawStrip(state, dc, 1);
  ReleaseDC(state->window, dc);
  if (PalCustomInsert(state->shown, &asked.color, asked.name, cell) != 1) return;
  state->selection = cell;
  PalViewRecount(state);
  SetFirstLine(state, state->firstLine);
  PalViewRefresh(state);
}

void PalViewOnMove(PickerState* state, POINT p) {
  switch (state->tracking) {
    case 2: PickerDragThumb(state, p.x, p.y); return;
    case 1: {
      if (state->dragCursor) SetCursor(state->dragCursor);
      if (state->shownKind == PAL_KIND_CUSTOM) PickerShowPaletteDragCursor(state);
      RECT client;
      GetClientRect(state->window, &client);
      // Dragging above or below the window scrolls one step for each move message received there.
      if (p.y < client.top) PalViewScrollLine(state, 0);
      else if (p.y >= client.bottom) PalViewScrollLine(state, 1);
      return;
    }
    case 3:
    case 4:
      // Leaving the arrow ends the repeat for good: tracking is 0 afterwards, so coming back does
      // not resume it.
      if (!PickerHitTest(state, state->tracking, p.x, p.y)) EndRepeat(state);
      return;
  }
  SetCursor(LoadCursorA(0, IDC_ARROW));
  const bool onArrow = state->settings.scrollStrip &&
                       (PickerHitTest(state, 3, p.x, p.y) || PickerHitTest(state, 4, p.x, p.y));
  if (!onArrow)
    SendMessageA(GetParent(state->window), PICKER_MOVED_OVER,
                 WPARAM(GetDlgCtrlID(state->window)), 0);
}

void PalViewOnRelease(PickerState* state, POINT p) {
  if (state->tracking == 3 || state->tracking == 4) {
    EndRepeat(state);
    return;
  }
  if (state->tracking != 1) return;
  POINT screen = p;
  ClientToScreen(state->window, &screen);
  // Less than 5 pixels on both axes is a click: (4, 4) does nothing, (5, 0) is a drag.
  if (std::abs(screen.x - g_pickerPressPoint.x) < DRAG_DISTANCE &&
      std::abs(screen.y - g_pickerPressPoint.y) < DRAG_DISTANCE)
    return;
  if (InClient(state, p.x, p.y)) PickerMoveEntry(state, p.x, p.y);
  // The parent hears of the drop even when the entry was also moved within the view.
  SendDropAt(state, p);
}

bool PalViewOnMessage(PickerState* state, UINT message, WPARAM wParam, LPARAM lParam,
                      LRESULT* result) {
  *result = 0;
  // Outside palette mode most of these messages still count as handled, with an answer of 0, or -1
  // where an entry number is expected.
  const bool palette = state->mode == 4;
  switch (message) {
    case WM_TIMER:
      if (wParam != PICKER_REPEAT_TIMER) return false;
      if (palette) OnRepeat(state);
      return true;
    case WM_HSCROLL:
    // The position arrives in 16 bits and is read as signed.
    case WM_VSCROLL: PalViewScroll(state, LOWORD(wParam), short(HIWORD(wParam)), false); return true;
    case PICKER_DROP: PickerDropColor(state, int(wParam), int(lParam)); return true;
    case PICKER_APPEND_COLOR:
      if (palette) AppendColor(state);
      return true;
    case PICKER_DELETE_ENTRY: DeleteSelected(state); return true;
    case PICKER_ASK_COLOR: GetSelected(state, reinterpret_cast<PickerNamedColor*>(lParam)); return true;
    case PICKER_REPLACE_ENTRY: ReplaceSelected(state); return true;
    case PICKER_LIST_LAYOUT_CLICKED:
      if (palette) ListLayoutClicked(state);
      return true;
    case PICKER_SELECT_ENTRY:
      if (!palette) return true;
      PalViewRecount(state);
      PalViewSelect(state, int(wParam));
      InvalidateRect(state->window, nullptr, FALSE);
      return true;
    case PICKER_GET_SELECTION: *result = palette ? state->selection : -1; return true;
    case PICKER_REPAINT:
      if (palette) InvalidateRect(state->window, nullptr, FALSE);
      return true;
    case PICKER_SET_SCROLL_INDEX:
      if (palette) *result = PickerSetScrollIndex(state, int(wParam));
      return true;
    case PICKER_LINE_BACK:
    case PICKER_LINE_FORWARD:
    case PICKER_PAGE_BACK:
    // Relies on the four messages being numbered in a row in the order of SB_LINEUP, SB_LINEDOWN,
    // SB_PAGEUP and SB_PAGEDOWN, which are 0 to 3.
    case PICKER_PAGE_FORWARD: PalViewScroll(state, int(message - PICKER_LINE_BACK), 0, false); return true;
    case PICKER_ENTRY_UNDER_POINTER:
      if (palette) EntryUnderPointer(state, reinterpret_cast<PickerNamedColor*>(lParam));
      return true;
    case PICKER_GET_SCROLL_INDEX: *result = palette ? state->firstLine * PerLine(state) : -1; return true;
    case PICKER_APPEND_TINT:
      AppendTint(state, reinterpret_cast<PickerNamedColor*>(lParam));
      return true;
  }
  return false;
}
