/*
 * Places a document's guides on a view and draws, invalidates, hits and snaps to them through one
 * mapping from image to device points, so that a line is picked and repainted where it was drawn.
 * Adding, moving and deleting a guide by the pointer go through undoable commands of the document.
 * A drag runs begin, move, end: a temporary copy sits at the tail of the list and in `editing`,
 * and is taken out again before the command runs. Clearing the guides of one kind changes the list
 * directly, without a command.
 */
#include "document/docclass/marker_view.h"

#include <cstdlib>

#include "document/commands/marker_commands.h"
#include "document/docclass/image_document.h"
#include "document/markers.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "platform/user/position.h"
#include "raster/pixel_grid.h"
#include "raster/view_map.h"
#include "tools/tool_shell.h"
#include "tools/tool_view.h"

namespace {

// Without a window the rect stays empty, so no point counts as inside it.
RECT ClientOf(const CToolView* view) {
  RECT r = {0, 0, 0, 0};
  if (view && view->m_hWnd) ::GetClientRect(view->m_hWnd, &r);
  return r;
}

// Runs a guide command made by the list: undoable, committed; a command that did not run is
// the caller's to delete.
bool RunMarkerCommand(CMarkerCommand* command) {
  if (command == nullptr) return false;
  // After a successful run the command is no longer deleted here; only a refused one is.
  if (command->Run(RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND)) return true;
  delete command;
  return false;
}

}  // namespace

POINT MarkerDevicePoint(const CMarker* marker, const CToolView* view) {
  const POINT image = {marker->x, marker->y};
  POINT device;
  CtxImageToDevice(&device, view->m_ctx, &image);
  CtxSnapPoint(&device, view->m_ctx, 1);
  return device;
}

RECT MarkerLineRect(const CMarker* marker, CToolView* view) {
  RECT r = ClientOf(view);
  const POINT p = MarkerDevicePoint(marker, view);
  if (marker->horizontal) {
    // The bottom edge is exclusive: a line at y 100 gives top 99 and bottom 102, which is rows 99
    // to 101, one spare row on each side of the one-pixel line.
    r.top = p.y - 1;
    r.bottom = p.y + 2;
  } else {
    r.left = p.x - 1;
    r.right = p.x + 2;
  }
  return r;
}

void MarkerInvalidate(const CMarker* marker, CToolView* view) {
  if (marker == nullptr || view == nullptr || !view->m_hWnd) return;
  const RECT r = MarkerLineRect(marker, view);
  ::InvalidateRect(view->m_hWnd, &r, FALSE);
}

void MarkerListInvalidateAll(const CMarkerList* list, CToolView* view) {
  if (list == nullptr) return;
  for (POSITION pos = list->list.GetHeadPosition(); pos;)
    MarkerInvalidate(list->list.GetNext(pos), view);
}

RECT MarkerListBounds(const CMarkerList* list, CToolView* view) {
  RECT bounds;
  ::SetRectEmpty(&bounds);
  if (list == nullptr) return bounds;
  // UnionRect ignores an empty rect, so the first line replaces the empty start. Lines are not
  // clipped to the client area, so a guide scrolled out of sight still widens the bounds.
  for (POSITION pos = list->list.GetHeadPosition(); pos;) {
    const RECT line = MarkerLineRect(list->list.GetNext(pos), view);
    ::UnionRect(&bounds, &bounds, &line);
  }
  return bounds;
}

void MarkerListInvalidateViews(const CMarkerList* list, CImageDocument* document) {
  if (list == nullptr || document == nullptr) return;
  for (POSITION pos = document->GetFirstViewPosition(); pos;) {
    CView* view = document->GetNextView(pos);
    // The list may hold views of other classes; the class test is what makes the cast below valid.
    if (view->IsKindOf(RUNTIME_CLASS(CToolView)))
      MarkerListInvalidateAll(list, static_cast<CToolView*>(view));
  }
}

POSITION MarkerListHitTest(const CMarkerList* list, CToolView* view, int x, int y) {
  if (list == nullptr || view == nullptr) return nullptr;
  const int t = list->pickTolerance;
  for (POSITION pos = list->list.GetHeadPosition(); pos;) {
    // GetNext moves `pos` on, so the position to return is kept beforehand.
    const POSITION at = pos;
    const CMarker* m = list->list.GetNext(pos);
    const POINT p = MarkerDevicePoint(m, view);
    const int c = m->horizontal ? y : x, line = m->horizontal ? p.y : p.x;
    // The range is half open: with a tolerance of 3 a line at 100 is hit from 97 to 102, but not
    // at 103.
    if (line - t <= c && c < line + t) return at;
  }
  return nullptr;
}

void MarkerDraw(const CMarker* marker, HDC dc, CToolView* view) {
  const RECT client = ClientOf(view);
  const POINT p = MarkerDevicePoint(marker, view);
  const HDC target = dc ? dc : ::GetDC(view->m_hWnd);
  if (!target) return;
  // GDI draws the dotted style only with a pen one unit wide. The old pen has to be selected back
  // before this one is deleted, since a pen still selected into a device context must not be
  // deleted.
  const HPEN pen = ::CreatePen(PS_DOT, 1, ToolShell().guideColor());
  const HGDIOBJ previousPen = ::SelectObject(target, pen);
  const int previousMode = ::SetROP2(target, R2_COPYPEN);
  if (marker->horizontal) {
    ::MoveToEx(target, client.left, p.y, nullptr);
    ::LineTo(target, client.right, p.y);
  } else {
    ::MoveToEx(target, p.x, client.top, nullptr);
    ::LineTo(target, p.x, client.bottom);
  }
  ::SetROP2(target, previousMode);
  ::SelectObject(target, previousPen);
  ::DeleteObject(pen);
  // Only a device context fetched here is released; one passed in stays the caller's.
  if (!dc) ::ReleaseDC(view->m_hWnd, target);
}

void MarkerListDrawAll(const CMarkerList* list, HDC dc, CToolView* view) {
  if (list == nullptr || view == nullptr || !view->m_showGuides) return;
  for (POSITION pos = list->list.GetHeadPosition(); pos;) MarkerDraw(list->list.GetNext(pos), dc, view);
}

bool MarkerIsInView(CToolView* view, int x, int y) {
  const RECT client = ClientOf(view);
  // PtInRect leaves out the right and bottom edges, so a client area 800 wide accepts x from 0 to
  // 799.
  return ::PtInRect(&client, POINT{x, y}) != FALSE;
}

bool MarkerListAddAtPoint(CMarkerList* list, CToolView* view, int x, int y, int horizontal) {
  if (list == nullptr || view == nullptr || !MarkerIsInView(view, x, y)) return false;
  CImageDocument* document = view->GetImageDocument();
  if (document == nullptr) return false;
  const POINT device = {x, y};
  POINT image;
  // The guide is stored in image coordinates, so it keeps its place in the picture when the view's
  // mapping changes.
  CtxDeviceToImage(&image, view->m_ctx, &device);
  // The direction is brought to exactly 0 or 1, the values that MarkerListRemoveOtherKind compares
  // for equality.
  return RunMarkerCommand(
      new CAddMarkerCommand(document, view, image.x, image.y, 0, horizontal ? 1 : 0));
}

// Here `x` and `y` are image coordinates. The copy must go to the tail, the only place
// MarkerDiscardEditing takes it from; the list owns it until then.
void MarkerEditBegin(CMarkerList* list, POSITION hit, int x, int y) {
  const CMarker* source = list ? list->MarkerAt(hit) : nullptr;
  if (source == nullptr) return;
  auto* copy = new CMarker;
  copy->tag = source->tag;
  copy->horizontal = source->horizontal;
  copy->x = x;
  copy->y = y;
  list->Append(copy);
  list->editing = copy;
}

void MarkerEditMove(CMarkerList* list, CToolView* view, int x, int y) {
  CMarker* m = list ? list->editing : nullptr;
  if (m == nullptr) return;
  // Invalidated before and after the change: the first call clears the line from its old place,
  // the second gets it drawn at the new one.
  MarkerInvalidate(m, view);
  m->x = x;
  m->y = y;
  MarkerInvalidate(m, view);
}

void MarkerDiscardEditing(CMarkerList* list, CToolView* view, CMarker* marker) {
  if (list == nullptr || marker == nullptr || list->list.IsEmpty() ||
      list->list.GetTail() != marker)
    return;
  // The line's place is worked out from the marker, so this has to come before the delete.
  MarkerInvalidate(marker, view);
  list->list.RemoveTail();
  delete marker;
  if (list->editing == marker) list->editing = nullptr;
}

void MarkerEditEnd(CMarkerList* list, CToolView* view, int startX, int startY, int x, int y) {
  if (list == nullptr || list->editing == nullptr) return;
  // The copy goes before a command is made, so that the command works on a list of real guides
  // only. It goes even when there is no document to run a command on.
  MarkerDiscardEditing(list, view, list->editing);
  CImageDocument* document = view ? view->GetImageDocument() : nullptr;
  if (document == nullptr) return;
  const POINT image = {x, y};
  POINT device;
  // The start point is in device coordinates but the end point is in image coordinates, so the end
  // is mapped back to the view before it is tested against the client area.
  CtxImageToDevice(&device, view->m_ctx, &image);
  if (MarkerIsInView(view, device.x, device.y))
    RunMarkerCommand(new CMoveMarkerCommand(document, view, startX, startY, x, y));
  else
    RunMarkerCommand(new CDeleteMarkerCommand(document, view, startX, startY));
}

void MarkerListRemoveOtherKind(CMarkerList* list, CToolView* view, int kind) {
  if (list == nullptr) return;
  RECT seen;
  ::SetRectEmpty(&seen);
  for (POSITION pos = list->list.GetHeadPosition(); pos;) {
    // RemoveAt needs the position of this guide, while `pos` already stands on the next one, so
    // the walk survives the removal.
    const POSITION at = pos;
    CMarker* m = list->list.GetNext(pos);
    const RECT line = MarkerLineRect(m, view);
    ::UnionRect(&seen, &seen, &line);
    // The line was added to `seen` before this test, so the guides that stay are repainted too,
    // all with the single invalidation at the end.
    if (m->horizontal == kind) continue;
    list->list.RemoveAt(at);
    if (list->editing == m) list->editing = nullptr;
    delete m;
  }
  if (view && view->m_hWnd && !::IsRectEmpty(&seen)) ::InvalidateRect(view->m_hWnd, &seen, FALSE);
}

bool MarkerSnapPoint(const CMarkerList* list, CToolView* view, POINT* point, int flags) {
  if (list == nullptr || view == nullptr || point == nullptr) return false;
  const int d = ToolShell().snapDistance();
  const RECT client = ClientOf(view);
  // The best distances start at the client size and are kept apart for each axis, so a vertical
  // and a horizontal guide can both take effect in one call.
  int bestX = client.right - client.left, bestY = client.bottom - client.top;
  POINT result = *point;
  // A horizontal guide moves y, a vertical one x, each within the distance and on the side the
  // flags allow.
  for (POSITION pos = list->list.GetHeadPosition(); pos;) {
    const CMarker* m = list->list.GetNext(pos);
    const POINT p = MarkerDevicePoint(m, view);
    const bool h = m->horizontal != 0;
    const int c = h ? point->y : point->x, line = h ? p.y : p.x;
    const int before = h ? MARKER_SNAP_ABOVE : MARKER_SNAP_LEFT;
    const int after = h ? MARKER_SNAP_BELOW : MARKER_SNAP_RIGHT;
    const int other = h ? MARKER_SNAP_LEFT | MARKER_SNAP_RIGHT : MARKER_SNAP_ABOVE | MARKER_SNAP_BELOW;
    // The reach is half open as in the hit test: with a distance of 5 a line at 100 attracts
    // points from 95 to 104. A guide is also passed over when a flag names a side on the other
    // axis.
    if (!(line - d <= c && c < line + d) || (flags & other)) continue;
    // With MARKER_SNAP_LEFT and x 100, guides at 100 and 103 are passed over and one at 97
    // remains. MARKER_SNAP_NEAREST sets neither side bit, so both sides stay open.
    if ((line >= c && (flags & before)) || (c >= line && (flags & after))) continue;
    int& best = h ? bestY : bestX;
    // Strictly less, so the earlier of two equally near guides is kept.
    if (std::abs(c - line) < best) {
      best = std::abs(c - line);
      (h ? result.y : result.x) = line;
    }
  }
  // A point already lying on its nearest guides counts as not moved.
  if (result.x == point->x && result.y == point->y) return false;
  if (flags & (MARKER_SNAP_LEFT | MARKER_SNAP_RIGHT | MARKER_SNAP_NEAREST)) point->x = result.x;
  if (flags & (MARKER_SNAP_ABOVE | MARKER_SNAP_BELOW | MARKER_SNAP_NEAREST)) point->y = result.y;
  return true;
}
