// Toolbar buttons dragged while customising: moved within the bar, to another bar, or off every
// bar (removed); copied with Ctrl or out of a fixed bar; a small sideways drag onto its own place
// toggles the separator beside it. A dithered frame follows the mouse and the bar under it shows
// where the button would go with inverted marks.
#include <algorithm>
#include <cstdlib>

#include "framework/wnd/gdi.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/toolbar_desc.h"
#include "ui/frame/toolbars/toolbar_edit.h"
#include "ui/frame/toolbars/toolbar_module.h"

namespace {

// Measured in pixels back from the item's right or bottom edge, so the resize zone lies inside the
// item.
constexpr int RESIZE_EDGE = 3;
// Pixels between two probes of BarNearPoint; a gap in the bars narrower than this can be stepped
// over.
constexpr int NEAR_STEP = 7;
constexpr UINT TOOLBAR_WINDOW_ID = 0xE800, PANE_BAR_WINDOW_ID = 0xE801;
constexpr UINT CURSOR_MOVE = 21763, CURSOR_COPY = 21764, CURSOR_NO_DROP = 21765,
               CURSOR_REMOVE = 21766;

bool Fixed(const CAppToolbar* bar) { return bar && (bar->barFlags & TBD_FIXED); }

RECT ItemRect(CBarItem* item) {
  RECT r;
  item->GetRect(&r, SIDE_OWN);
  return r;
}

POINT ToClient(CWnd* wnd, POINT screen) {
  wnd->ScreenToClient(&screen);
  return screen;
}

bool Held(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

// Climbs from the window under the point through its parents. The control id is only a first
// filter, since other windows may carry it; the cast decides. The climb stops after the first
// window that is not a child, because GetParent would go on to the owner of a popup, which does
// not contain the point.
CAppToolbar* BarFromPoint(POINT screen) {
  for (HWND h = WindowFromPoint(screen); h; h = ::GetParent(h)) {
    const UINT id = UINT(::GetDlgCtrlID(h));
    if (id == TOOLBAR_WINDOW_ID || id == PANE_BAR_WINDOW_ID)
      if (auto* bar = dynamic_cast<CAppToolbar*>(CWnd::FromHandlePermanent(h))) return bar;
    if (!(::GetWindowLongA(h, GWL_STYLE) & WS_CHILD)) break;
  }
  return nullptr;
}

// Tries the point itself, then probes left and right in growing steps while either side stays
// within left..right. With x = 100, left = 90 and right = 120 it tries 100, 93, 107 and 114; 86 is
// skipped, and at a distance of 21 both sides are out and the search ends. At equal distance the
// left bar wins.
CAppToolbar* BarNearPoint(int x, int y, int left, int right) {
  if (CAppToolbar* bar = BarFromPoint({x, y})) return bar;
  for (int d = NEAR_STEP; x - d >= left || x + d <= right; d += NEAR_STEP) {
    if (x - d >= left)
      if (CAppToolbar* bar = BarFromPoint({x - d, y})) return bar;
    if (x + d <= right)
      if (CAppToolbar* bar = BarFromPoint({x + d, y})) return bar;
  }
  return nullptr;
}

// Inverts the whole rectangle, then its inside back again, which leaves a ring one pixel wide. The
// same call repeated on unchanged pixels erases it, so the callers must remember the exact
// rectangle they drew.
void InvertFrameRect(const RECT& rect, HDC dc) {
  if (dc == 0 || IsRectEmpty(&rect)) return;
  InvertRect(dc, &rect);
  RECT inside = rect;
  InflateRect(&inside, -1, -1);
  InvertRect(dc, &inside);
}

bool ItemsOnDifferentRows(CBarItem* before, CBarItem* after) {
  return before && after && ItemRect(after).top >= ItemRect(before).bottom;
}

// Gives the mark in the bar's client coordinates. In a single column it is a strip across the
// button area, six pixels high: a button ending at 40 gives 39 to 45. Where the row wraps at the
// separator, the separator's own rectangle is stretched to three pixels past the area's right
// side.
void ToolbarInsertMarkRect(CAppToolbar* bar, CBarItem* separator, RECT* mark) {
  CBarItem* before = nullptr;
  CBarItem* after = nullptr;
  bar->ToolbarItemNeighbours(separator, &before, &after);
  RECT area;
  ToolbarButtonArea(bar, &area);
  *mark = ItemRect(separator);
  if (before == nullptr) return;  // a separator that opens the set: its own rectangle
  if (ToolbarIsSingleColumn(bar)) {
    const RECT b = ItemRect(before);
    *mark = {area.left, b.bottom - 1, area.right, b.bottom + 5};
  } else if (ItemsOnDifferentRows(before, after)) {
    mark->right = area.right + 3;
  }
}

// Runs the whole drag: the loop at the end returns only after a drop or a cancel. The flags tested
// first keep a second mouse mode from starting inside another one.
void CAppToolbar::BeginItemDrag(POINT screen) {
  if (dragging || itemTracking || pressTracking) return;
  const POINT client = ToClient(this, screen);
  CBarItem* item = ItemFromPoint(client.x, client.y);
  if (item == nullptr) return;
  // The selected item's end resizes it.
  if (item == g_customizeItem && item->CanResize() && !Fixed(this)) {
    const RECT r = ItemRect(item);
    const int distance = IsVertical() ? r.bottom - client.y : r.right - client.x;
    // For an item whose right edge is at 60, a press at 57 gives 3 and resizes; one at 56 gives 4
    // and drags.
    if (distance >= 0 && distance <= RESIZE_EDGE) return ToolbarBeginItemResize(screen);
  }
  // No drag state has been set up to here, so giving up leaves nothing to undo.
  if (!DispatchPendingPaints()) return;
  itemTracking = 1;
  dragItem = item;
  // Dragging out of a fixed bar counts as a copy from the start, and the Ctrl handling in the loop
  // leaves it so.
  itemDragCopy = Fixed(this) || Held(VK_CONTROL);
  itemDragStart = client;
  insertMarks[0] = insertMarks[1] = {0, 0, 0, 0};
  dropTarget = nullptr;
  itemDragRect = ItemRect(item);
  // The rectangle is kept in screen coordinates from here on, as the frame is drawn on the desktop
  // and may leave this bar.
  MapWindowPoints(m_hWnd, 0, reinterpret_cast<POINT*>(&itemDragRect), 2);
  // An empty rectangle tells ToolbarDragMove that there is no earlier frame to erase.
  itemDragDrawn = {0, 0, 0, 0};
  itemDragLast = screen;
  dropTarget = BarNearPoint(screen.x, screen.y, itemDragRect.left, itemDragRect.right);
  savedCursor = GetCursor();
  ToolbarDragCursor(dropTarget);
  itemDragDC = LockDesktopDC();
  // A move by zero pixels: it draws the first frame and marks before any mouse message arrives.
  ToolbarDragMove(screen);
  ToolbarDragLoop();
}

// The step returns LOOP_GO to go on, 0 after a cancel and 1 after a drop.
int CAppToolbar::ToolbarDragLoop() {
  // Ctrl turns the move into a copy at once, the cursor following.
  auto copyKey = [this](const MSG& msg, int copy) {
    if (msg.wParam != VK_CONTROL) return;
    if (!Fixed(this)) itemDragCopy = copy;
    POINT p;
    GetCursorPos(&p);
    ToolbarDragCursor(BarNearPoint(p.x, p.y, itemDragRect.left, itemDragRect.right));
  };
  // Keys are swallowed here so that they do not reach the focus window during the drag; other
  // messages are dispatched. Escape or a fresh button press cancels, while the release of either
  // button drops.
  const auto step = [&](UINT message, const MSG& msg) {
    switch (message) {
      case WM_KEYDOWN:
        if (msg.wParam == VK_ESCAPE) return ToolbarDragCleanup(), 0;
        copyKey(msg, 1);
        return LOOP_GO;
      case WM_KEYUP: copyKey(msg, 0); return LOOP_GO;
      case WM_SYSKEYDOWN: case WM_SYSKEYUP: case WM_CHAR: return LOOP_GO;
      case WM_MOUSEMOVE: ToolbarDragMove(MessageScreenPoint(msg)); return LOOP_GO;
      case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: ToolbarDragCleanup(); return 0;
      case WM_LBUTTONUP: case WM_RBUTTONUP: ToolbarDropItem(MessageScreenPoint(msg)); return 1;
      default: DispatchMessageA(&msg); return LOOP_GO;
    }
  };
  return RunCaptureLoop(this, &itemDragClip, step, [this] { ToolbarDragCleanup(); });
}

// Shifts the rectangle by the mouse's step since the last call, so the point where the item was
// grabbed stays under the mouse.
void CAppToolbar::ToolbarDragMove(POINT screen) {
  OffsetRect(&itemDragRect, screen.x - itemDragLast.x, screen.y - itemDragLast.y);
  itemDragLast = screen;
  // The dithered frame one pixel inside the item's rectangle.
  RECT frame = itemDragRect;
  InflateRect(&frame, -1, -1);
  const SIZE border = {GetSystemMetrics(SM_CXFRAME) - 1, GetSystemMetrics(SM_CYFRAME) - 1};
  const SIZE none = {0, 0};
  if (itemDragDC) {
    CDC dc;
    dc.Attach(itemDragDC);
    // One call removes the old frame and draws the new one; a zero old border on the first move
    // means nothing is removed.
    dc.DrawDragRect(&frame, border, &itemDragDrawn, IsRectEmpty(&itemDragDrawn) ? none : border,
                    DitherBrush(), DitherBrush());
    // Without the detach, the CDC destructor would delete the device context that the drag still
    // needs.
    dc.Detach();
  }
  itemDragDrawn = frame;
  CAppToolbar* target = BarNearPoint(screen.x, screen.y, itemDragRect.left, itemDragRect.right);
  if (target) target->ToolbarDropFeedback(screen, itemDragDC);
  ToolbarDragCursor(target);
  // Marks belong to the bar that drew them, so the bar just left has to erase its own.
  if (target != dropTarget && dropTarget) dropTarget->ToolbarEraseDropFeedback(itemDragDC);
  dropTarget = target;
}

// Picks the cursor from the target and the source bar. Another bar that is fixed refuses; any
// other bar under the mouse shows copy or move; off every bar a fixed source shows no-drop and
// other sources show remove. The resource ids must stay consecutive, since the id less CURSOR_MOVE
// is the index into g_barCursors.
HCURSOR CAppToolbar::ToolbarDragCursor(CAppToolbar* target) {
  if (!itemTracking) return 0;
  UINT id;
  if (target && target != this && Fixed(target)) id = CURSOR_NO_DROP;
  else if (target) id = itemDragCopy || Fixed(this) ? CURSOR_COPY : CURSOR_MOVE;
  else id = Fixed(this) ? CURSOR_NO_DROP : CURSOR_REMOVE;
  dragCursorId = id;
  const HCURSOR cursor = g_barCursors[id - CURSOR_MOVE];
  if (cursor) SetCursor(cursor);
  return cursor;
}

// Finds the gap at the point as two indexes, -1 standing for no item on that side. With three
// buttons 20 wide in one row, x = 25 is past the middle of the first (10) but not of the second
// (30), giving 0 and 1; x = 55 gives 2 and -1. An empty set gives -1 twice.
void CAppToolbar::ToolbarInsertIndexAt(POINT client, int* before, int* after) {
  CBarItemArray* set = GetCurrentSet();
  const int n = set ? int(set->GetSize()) : 0;
  const bool column = m_hWnd && ToolbarIsSingleColumn(this);
  int at = n;
  for (int i = 0; i < n; ++i) {
    const RECT r = ItemRect(set->GetAt(i));
    // In wrapped rows a point right of a row's last button is above the next row's first one, so
    // it falls between the two.
    const bool past = column ? client.y < (r.top + r.bottom) / 2
                             : client.y < r.top || (client.y < r.bottom && client.x < (r.left + r.right) / 2);
    if (past) {
      at = i;
      break;
    }
  }
  *before = at - 1;
  *after = at < n ? at : -1;
}

void CAppToolbar::ToolbarNeighboursAt(POINT client, CBarItem** before, CBarItem** after) {
  int b, a;
  ToolbarInsertIndexAt(client, &b, &a);
  CBarItemArray* set = GetCurrentSet();
  *before = set && b >= 0 ? set->GetAt(b) : nullptr;
  *after = set && a >= 0 ? set->GetAt(a) : nullptr;
}

// Both results are null for an item that is not in the current set.
void CAppToolbar::ToolbarItemNeighbours(CBarItem* item, CBarItem** before, CBarItem** after) {
  CBarItemArray* set = GetCurrentSet();
  const int at = IndexOfItem(item);
  *before = set && at > 0 ? set->GetAt(at - 1) : nullptr;
  *after = set && at >= 0 && at + 1 < set->GetSize() ? set->GetAt(at + 1) : nullptr;
}

// Runs on the bar under the mouse, not on the one that owns the drag, and keeps the marks in that
// bar's insertMarks.
void CAppToolbar::ToolbarDropFeedback(POINT screen, HDC dc) {
  if (Fixed(this)) return;
  CBarItem* before = nullptr;
  CBarItem* after = nullptr;
  ToolbarNeighboursAt(ToClient(this, screen), &before, &after);
  RECT marks[2] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
  if (before == nullptr && after == nullptr) {
    // An empty bar: the place of a first button.
    marks[0] = {2, 2, 2 + buttonWidth + 2 * marginX, 2 + buttonHeight + 2 * marginY};
  } else {
    CBarItem* neighbours[2] = {before, after};
    for (int k = 0; k < 2; ++k) {
      if (neighbours[k] == nullptr) continue;
      if (neighbours[k]->IsSeparator()) ToolbarInsertMarkRect(this, neighbours[k], &marks[k]);
      else marks[k] = ItemRect(neighbours[k]);
    }
  }
  SetInsertMarks(marks, dc);
}

// Redraws only marks that changed, which avoids flicker while the mouse stays in one gap. Empty
// marks are not mapped to the screen, so they still equal the stored zeros.
void CAppToolbar::SetInsertMarks(RECT marks[2], HDC dc) {
  for (int k = 0; k < 2; ++k) {
    if (!IsRectEmpty(&marks[k])) MapWindowPoints(m_hWnd, 0, reinterpret_cast<POINT*>(&marks[k]), 2);
    if (EqualRect(&marks[k], &insertMarks[k])) continue;
    InvertFrameRect(insertMarks[k], dc);
    InvertFrameRect(marks[k], dc);
    insertMarks[k] = marks[k];
  }
}

void CAppToolbar::ToolbarEraseDropFeedback(HDC dc) {
  for (RECT& mark : insertMarks) {
    InvertFrameRect(mark, dc);
    mark = {0, 0, 0, 0};
  }
}

// Ends the tracking and undoes all that was drawn. The cleared itemDragDC makes a second call
// return early. The dragged item and dropTarget are left alone, as ToolbarDropItem reads them
// afterwards.
void CAppToolbar::ToolbarDragCleanup() {
  itemTracking = 0;
  if (itemDragDC == 0) return;
  const SIZE border = {GetSystemMetrics(SM_CXFRAME) - 1, GetSystemMetrics(SM_CYFRAME) - 1};
  if (!IsRectEmpty(&itemDragDrawn)) {
    CDC dc;
    dc.Attach(itemDragDC);
    dc.DrawDragRect(&itemDragDrawn, {0, 0}, &itemDragDrawn, border, DitherBrush(), DitherBrush());
    dc.Detach();
    itemDragDrawn = {0, 0, 0, 0};
  }
  ToolbarEraseDropFeedback(itemDragDC);
  if (dropTarget && dropTarget != this) dropTarget->ToolbarEraseDropFeedback(itemDragDC);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  ClipCursor(&itemDragClip);
  if (savedCursor) SetCursor(savedCursor);
  UnlockDesktopDC(itemDragDC);
  itemDragDC = 0;
}

// Cleans up first, because the inverted marks can be erased only while the pixels under them are
// unchanged. The target is the one found at the last mouse move.
void CAppToolbar::ToolbarDropItem(POINT screen) {
  ToolbarDragCleanup();
  CAppToolbar* target = dropTarget;
  CBarItem* item = dragItem;
  dragItem = nullptr;
  if (item == nullptr) return;
  // A small sideways drag onto its own place toggles the separator beside it.
  if (target == this && !Fixed(this)) {
    CBarItem* before = nullptr;
    CBarItem* after = nullptr;
    const POINT client = ToClient(this, screen);
    ToolbarNeighboursAt(client, &before, &after);
    if (before == item || after == item) {
      // A press at x = 40 released at 43 gives 3 and toggles with true; a shift of one pixel does
      // nothing.
      const int distance = ToolbarIsSingleColumn(this) ? client.y - itemDragStart.y
                                                       : client.x - itemDragStart.x;
      if (std::abs(distance) > 1) ToolbarToggleSeparator(distance > 0, item);
      return;
    }
  }
  // A fixed bar takes nothing: the button stays where it was, as the no-drop cursor said.
  if (target && target != this && Fixed(target)) return;
  // The copy goes in before the original is removed, since the insertion still reads the dragged
  // item and counts positions with it in place.
  const bool received = target && !Fixed(target) &&
                        target->ToolbarDropInsert(ToClient(target, screen), item) != nullptr;
  const bool lost = !Fixed(this) && !itemDragCopy;
  if (lost) ToolbarRemoveItem(item);
  if (received) target->RelayoutBar();
  // When the bar is its own target, the relayout for the received item already covers the removal.
  if (lost && target != this) RelayoutBar();
}

// Inserts a copy at the gap under the point, selects it and adds the separators it needs. The
// caller does the relayout.
CBarItem* CAppToolbar::ToolbarDropInsert(POINT client, CBarItem* dragged) {
  int b, a;
  ToolbarInsertIndexAt(client, &b, &a);
  CBarItemArray* set = GetCurrentSet();
  const int at = a >= 0 ? a : set ? int(set->GetSize()) : 0;
  CBarItem* copy = ToolbarInsertCopy(this, at, dragged, false);
  if (copy == nullptr) return nullptr;
  SetCustomizeItem(copy, TRUE);
  set = GetCurrentSet();
  CBarItem* before = b >= 0 ? set->GetAt(b) : nullptr;
  // The copy now stands at index a, so the item that was there has moved up by one.
  CBarItem* after = a >= 0 ? set->GetAt(a + 1) : nullptr;
  const bool group = copy->BeginsGroup() != 0;
  int index = at;
  // Raising index keeps it on the copy: dropped at 2 with separators on both sides, the first goes
  // to 2, the copy moves to 3 and the second goes to 4.
  if (group && before && !before->IsSeparator()) ToolbarAddButton(this, index++, 0, false);
  // ItemsOnDifferentRows is true only when both items exist, so before is not read when null.
  if ((group && after && !after->IsSeparator()) ||
      (ItemsOnDifferentRows(before, after) && before->IsSeparator()))
    if (after) ToolbarAddButton(this, index + 1, 0, false);
  ForEachButtonSet(buttonSets, [this](int, CBarItemArray* each) {
    for (INT_PTR i = 0; i < each->GetSize(); ++i) AttachItemPair(each->GetAt(i));
  });
  return copy;
}
