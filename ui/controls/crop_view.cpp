/*
 * Shows a scaled-down preview of an image in a dialog control and lets the user choose an area of
 * it by dragging a frame, resizing it or stepping a grid cell. The window procedure turns mouse
 * messages into changes of the client-pixel rectangles, the outside calls find the control by
 * dialog and item id and change the same state, and the parent hears of results through
 * WM_COMMAND. The area is held twice, as inclusive client rectangles and as image pixels, and each
 * change must bring the other copy up to date. The overlays are drawn by inversion, so the old
 * rectangles have to be saved before a change and erased exactly where they were drawn.
 */
#include "ui/controls/crop_view.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "foundation/res_module.h"
#include "foundation/ui/ui_classes.h"
#include "framework/core/module_state.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/base/msgbox_codes.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/kernels/merge_codes.h"
#include "raster/screen/display_draw.h"
#include "raster/screen/display_transfer.h"
#include "ui/controls/crop_view_internal.h"

namespace {

constexpr UINT BLINK_MS = 300;
constexpr int PREVIEW_MARGIN = 9;  // client pixels the preview leaves on its long side

// Successful CropViewRegister calls not yet matched by CropViewUnregister; the classes stay
// registered while it is above 0.
int g_classUsers = 0;
// The drag of the one control being dragged: the pointer's last place and the hit code of the
// press.
POINT g_last = {0, 0};
// Keeps its value after the button is released, because the double click that follows a press
// still converts the area with it.
int g_hitCode = CV_HIT_OUTSIDE;

// The pointer lives in the window's extra bytes at offset 0, which Windows starts at zero. It is
// null before WM_CREATE and again after WM_DESTROY.
CropViewState* StateOf(HWND window) {
  return reinterpret_cast<CropViewState*>(GetWindowLongPtrA(window, 0));
}

// The control of the dialog's item; null when the item is missing or of another class.
HWND ControlOf(HWND dialog, int id, CropViewState** state) {
  HWND window = GetDlgItem(dialog, id);
  if (window == 0) return 0;
  // One character more than the class name needs: a longer name that merely begins with it is cut
  // to a string that still differs, so the comparison below fails as it should.
  char name[sizeof CROP_VIEW_CLASS + 1] = {};
  GetClassNameA(window, name, sizeof name);
  if (std::strcmp(name, CROP_VIEW_CLASS) != 0) return 0;
  *state = StateOf(window);
  return *state ? window : 0;
}

// The mode in which a cell of fixed size jumps to the pointer and blinks; it has no handles, and
// several steps below treat it apart.
bool GridFixed(const CropViewState& s) { return s.gridMode && !s.resizable; }

// Sent, not posted: the parent's handler runs before this returns and may read the area back, so
// callers bring the state up to date first. The high word 0 is the code a button click carries.
void Notify(HWND window, WPARAM id) {
  SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(WORD(id), 0), LPARAM(window));
}
void NotifyChange(HWND window) { Notify(window, WPARAM(GetDlgCtrlID(window))); }

// Null means that the caller leaves the current cursor alone, as it does for a point outside the
// selection.
HCURSOR CursorFor(const CropViewState& s, int code) {
  switch (code) {
    case CV_HIT_INSIDE: return s.cursor;
    case CV_HIT_TOP_LEFT:
    case CV_HIT_BOTTOM_RIGHT: return LoadCursorA(0, IDC_SIZENWSE);
    case CV_HIT_TOP_RIGHT:
    case CV_HIT_BOTTOM_LEFT: return LoadCursorA(0, IDC_SIZENESW);
    case CV_HIT_LEFT:
    case CV_HIT_RIGHT: return LoadCursorA(0, IDC_SIZEWE);
    case CV_HIT_TOP:
    case CV_HIT_BOTTOM: return LoadCursorA(0, IDC_SIZENS);
    default: return 0;
  }
}

// What an overlay of the current mode consists of.
enum Shapes : unsigned { FRAME = 1, HANDLES = 2, GRID = 4, MARKER = 8 };

// Depends on gridMode and resizable, so an overlay must be erased before either of them changes;
// afterwards this would name other shapes than those on the screen.
unsigned ShapesOf(const CropViewState& s) {
  if (!s.gridMode) return FRAME | HANDLES;
  return GRID | (s.resizable ? HANDLES : MARKER);
}

// Eight boxes of 11 by 11 pixels centred on the corners and side middles. Rectangle leaves out its
// right and bottom edge, hence + 6 against - 5.
void DrawHandles(HDC dc, const RECT& r) {
  SelectObject(dc, GetStockObject(WHITE_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  const LONG midX = r.left + (r.right - r.left) / 2, midY = r.top + (r.bottom - r.top) / 2;
  const POINT points[] = {{r.left, r.top},    {midX, r.top},     {r.right, r.top},
                          {r.left, midY},     {r.right, midY},   {r.left, r.bottom},
                          {midX, r.bottom},   {r.right, r.bottom}};
  for (const POINT& p : points) Rectangle(dc, p.x - 5, p.y - 5, p.x + 6, p.y + 6);
}

// The four sides as pieces between the handle boxes.
void DrawSides(HDC dc, const RECT& r) {
  SelectObject(dc, GetStockObject(WHITE_PEN));
  const LONG midX = r.left + (r.right - r.left) / 2, midY = r.top + (r.bottom - r.top) / 2;
  for (LONG y : {r.top, r.bottom})
    for (auto [from, to] : {std::pair{r.left, midX}, std::pair{midX, r.right}}) {
      // A piece too short to show is skipped, as LineTo would otherwise run backwards into the
      // boxes. LineTo leaves out its end point: from 10 to 40 the pixels 15 to 35 are drawn.
      if (to - 4 <= from + 5) continue;
      MoveToEx(dc, from + 5, y, nullptr);
      LineTo(dc, to - 4, y);
    }
  for (LONG x : {r.left, r.right})
    for (auto [from, to] : {std::pair{r.top, midY}, std::pair{midY, r.bottom}}) {
      if (to - 4 <= from + 5) continue;
      MoveToEx(dc, x, from + 5, nullptr);
      LineTo(dc, x, to - 4);
    }
}

// Lines across the bounds every cell, aligned to the cell's top-left corner.
void DrawGrid(HDC dc, const CropViewState& s, const RECT& cell) {
  const LONG w = cell.right - cell.left + 1, h = cell.bottom - cell.top + 1;
  if (w <= 0 || h <= 0) return;
  SelectObject(dc, GetStockObject(WHITE_PEN));
  const RECT& b = s.bounds;
  // Steps back from the cell by whole cells to the first line at or below the top of the bounds.
  // With the bounds at 5, the cell at 47 and a height of 20, 42 / 20 is 2 and the first line lies
  // at 7. A cell above the bounds gives a start outside them, which the loop passes over.
  LONG y = cell.top - ((cell.top - b.top) / h) * h;
  for (; y <= b.bottom; y += h) {
    if (y < b.top) continue;
    MoveToEx(dc, b.left, y, nullptr);
    // One past the inclusive right edge, because LineTo does not draw its end point.
    LineTo(dc, b.right + 1, y);
  }
  LONG x = cell.left - ((cell.left - b.left) / w) * w;
  for (; x <= b.right; x += w) {
    if (x < b.left) continue;
    MoveToEx(dc, x, b.top, nullptr);
    LineTo(dc, x, b.bottom + 1);
  }
}

// Fills the inside of the cell and spares the grid lines. Without a pen Rectangle comes out one
// pixel smaller each way, so a cell from 10 to 29 is filled from 11 to 29, between the lines at 10
// and 30.
void DrawMarker(HDC dc, const RECT& r) {
  SelectObject(dc, GetStockObject(NULL_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  Rectangle(dc, r.left + 1, r.top + 1, r.right + 2, r.bottom + 2);
}

// The shapes drawn inverting, so that drawing them again erases them; the cursor hidden.
void DrawXor(HWND window, const CropViewState& s, unsigned shapes, const RECT& selection,
             const RECT& cell) {
  // OnPaint draws no overlay without a preview, so there is none to erase either. Both early
  // returns come before ShowCursor(FALSE), whose counter must be raised again exactly once.
  if (s.preview == nullptr || shapes == 0) return;
  HDC dc = GetDC(window);
  if (dc == 0) return;
  ShowCursor(FALSE);
  // XOR with white flips every colour bit, so a second drawing with the same rectangles restores
  // the pixels. Different rectangles would leave traces behind.
  const int oldRop = SetROP2(dc, R2_XORPEN);
  const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
  const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  if (shapes & GRID) DrawGrid(dc, s, cell);
  if (shapes & FRAME) DrawSides(dc, selection);
  if (shapes & HANDLES) DrawHandles(dc, selection);
  if (shapes & MARKER) DrawMarker(dc, cell);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  SetROP2(dc, oldRop);
  ShowCursor(TRUE);
  ReleaseDC(window, dc);
}

// The overlays moved from where they were: the old ones erased, the new ones drawn.
void Redraw(HWND window, CropViewState* s, const RECT& oldSelection, const RECT& oldCell) {
  if (GridFixed(*s)) {
    // The blink may have the marker switched off at this moment; drawing it at the old place would
    // then show it instead of erasing it. The grid lines are not touched in this mode.
    if (s->markerShown) DrawXor(window, *s, MARKER, oldSelection, oldCell);
    DrawXor(window, *s, MARKER, s->selection, s->cell);
    s->markerShown = 1;
  } else {
    const unsigned shapes = ShapesOf(*s);
    // These overlays do not blink, so the old ones are taken to be on the screen and are always
    // inverted away first.
    DrawXor(window, *s, shapes, oldSelection, oldCell);
    DrawXor(window, *s, shapes, s->selection, s->cell);
  }
  UpdateWindow(window);
}

void Repaint(HWND window) {
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
}

// Called after each change of mode. Setting a timer with an id already in use restarts it and adds
// no second one.
void SetBlink(HWND window, const CropViewState& s) {
  if (GridFixed(s))
    SetTimer(window, CROP_VIEW_TIMER, BLINK_MS, nullptr);
  else
    KillTimer(window, CROP_VIEW_TIMER);
}

// Comparing bytes is enough, since a RECT is four LONGs with no padding between them.
bool SameRect(const RECT& a, const RECT& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The cell of the stored size and position in client pixels.
RECT CellFromArea(const CropViewState& s) {
  RECT r;
  r.left = CvImageXToClient(s, s.selX);
  r.top = CvImageYToClient(s, s.selY);
  // The rectangles include their right and bottom pixels, hence the - 1 here and the + 1 wherever
  // a length is taken from one.
  r.right = r.left + CvToClientLength(s.selWidth, s.scaleX) - 1;
  r.bottom = r.top + CvToClientLength(s.selHeight, s.scaleY) - 1;
  return r;
}

void OnPaint(HWND window, CropViewState* s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  // BeginPaint has already had the background erased with the class brush, so an empty control
  // shows the plain dialog colour.
  if (dc == 0 || s->preview == nullptr) {
    EndPaint(window, &ps);
    return;
  }
  RECT client;
  GetClientRect(window, &client);
  // The inverted overlays never mix with a part painted again: the whole control is.
  if (!SameRect(ps.rcPaint, client)) {
    EndPaint(window, &ps);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    return;
  }
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  if (s->display) ImgDisplayDraw(s->display, dc, s->preview, &s->bounds, nullptr);
  EndPaint(window, &ps);
  // After EndPaint, with a device context of its own that is not clipped to the update region. The
  // fill and the image have wiped the old overlays, so this inversion makes them visible.
  DrawXor(window, *s, ShapesOf(*s), s->selection, s->cell);
  s->markerShown = GridFixed(*s) ? 1 : 0;
}

void OnButtonDown(HWND window, CropViewState* s, POINT p) {
  if (!PtInRect(&s->client, p)) return;
  // The blink would switch the marker on and off under the drag; OnButtonUp starts it again.
  if (GridFixed(*s)) KillTimer(window, CROP_VIEW_TIMER);
  g_hitCode = CropViewHitTest(*s, p);
  g_last = p;
  // A press outside the selection, or anywhere in the fixed grid, moves the selection to the
  // pointer. A press on the frame or a handle only shows its cursor and waits for movement.
  if (g_hitCode == CV_HIT_OUTSIDE || GridFixed(*s)) {
    const RECT oldSelection = s->selection, oldCell = s->cell;
    CropViewJumpTo(s, p);
    Redraw(window, s, oldSelection, oldCell);
  } else if (HCURSOR cursor = CursorFor(*s, g_hitCode)) {
    SetCursor(cursor);
  }
  // Moves beyond the control's edge keep arriving, and the capture is also how OnMouseMove and
  // OnButtonUp know that a drag is under way.
  SetCapture(window);
}

void OnMouseMove(HWND window, CropViewState* s, POINT p) {
  // Without the capture no drag is running, and moving the pointer only shows what a press at that
  // place would do.
  if (GetCapture() != window) {
    if (!s->gridMode || s->resizable)
      if (HCURSOR cursor = CursorFor(*s, CropViewHitTest(*s, p))) SetCursor(cursor);
    return;
  }
  const RECT oldSelection = s->selection, oldCell = s->cell;
  if (GridFixed(*s)) {
    CropViewJumpTo(s, p);
  } else {
    CropViewDragHandle(s, g_hitCode, p, &g_last);
    CropViewConstrain(s, oldSelection, g_hitCode);
  }
  // Movement that changes neither rectangle draws nothing, which spares the overlays a needless
  // flicker.
  if (!SameRect(oldSelection, s->selection) || !SameRect(oldCell, s->cell))
    Redraw(window, s, oldSelection, oldCell);
}

void OnButtonUp(HWND window, CropViewState* s) {
  // The release that ends a double click comes here without the capture, because WM_LBUTTONDBLCLK
  // takes none; it must not notify a second time.
  if (GetCapture() != window) return;
  ReleaseCapture();
  CvRecomputeAspect(s);
  s->limited = 0;
  // In grid mode the stored numbers are not refreshed here; for a resizable cell CropViewGetArea
  // works them out from the rectangles. This comes before the notification, whose handler may ask
  // for the area.
  if (!s->gridMode) CropViewClientToArea(s, g_hitCode);
  NotifyChange(window);
  if (GridFixed(*s)) SetTimer(window, CROP_VIEW_TIMER, BLINK_MS, nullptr);
}

}  // namespace

BOOL CropViewRegister() {
  if (g_classUsers > 0) {
    ++g_classUsers;
    return TRUE;
  }
  WNDCLASSA wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = CropViewWndProc;
  // Room for the state pointer that StateOf reads.
  wc.cbWndExtra = sizeof(void*);
  wc.hCursor = LoadCursorA(0, IDC_ARROW);
  wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
  wc.lpszClassName = CROP_VIEW_CLASS;
  const HINSTANCE module = AfxGetInstanceHandle();
  BOOL ok = UiRegisterClassFor(wc, module);
  // The second registration runs even when the first has failed. The users are counted only when
  // both succeed, so a failed call needs no CropViewUnregister.
  if (g_resModule != module) ok = UiRegisterClassFor(wc, g_resModule) && ok;
  if (!ok) return FALSE;
  g_classUsers = 1;
  return TRUE;
}

void CropViewUnregister() {
  // A call without a matching registration changes nothing; the last matching one removes the
  // class.
  if (g_classUsers > 0 && --g_classUsers == 0)
    UiUnregisterClassTwice(CROP_VIEW_CLASS, AfxGetInstanceHandle());
}

LRESULT CALLBACK CropViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CropViewState* s = StateOf(window);
  // Signed coordinates: during a captured drag the pointer may be left of or above the control.
  // The values mean something only for the mouse messages.
  const POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_CREATE: {
      auto* made = new CropViewState{};
      // The size is read here, and CropViewSetImage lays the preview out within it.
      GetClientRect(window, &made->client);
      made->cursor = LoadCursorA(g_resModule, MAKEINTRESOURCEA(CROP_VIEW_CURSOR));
      SetWindowLongPtrA(window, 0, LONG_PTR(made));
      return 0;
    }
    case WM_DESTROY:
      if (s) {
        KillTimer(window, CROP_VIEW_TIMER);
        ImgFree(s->preview);
        if (s->cursor) DestroyCursor(s->cursor);
        delete s;
        // Messages still follow WM_DESTROY; with the slot cleared they go to the default procedure
        // and not to the deleted state.
        SetWindowLongPtrA(window, 0, 0);
      }
      return 0;
    // A click does not activate the window, but the press itself is still delivered.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    default: break;
  }
  // Some messages arrive before WM_CREATE has made the state.
  if (s == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: OnPaint(window, s); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(window, s, p); return 0;
    case WM_MOUSEMOVE: OnMouseMove(window, s, p); return 0;
    case WM_LBUTTONUP: OnButtonUp(window, s); return 0;
    case WM_LBUTTONDBLCLK:
      if (!PtInRect(&s->client, p)) return 0;
      if (!s->gridMode) CropViewClientToArea(s, g_hitCode);
      // Reaches the dialog as the command IDOK, so a double click acts like its OK button. The
      // area is stored first, since the dialog may read it while closing.
      Notify(window, IDOK);
      return 0;
    case WM_TIMER:
      if (wParam != CROP_VIEW_TIMER || !GridFixed(*s)) break;
      DrawXor(window, *s, MARKER, s->selection, s->cell);
      // Each tick inverts the marker once, and the flag follows so that Redraw knows whether there
      // is one to erase.
      s->markerShown = !s->markerShown;
      return 0;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// The control owns the preview made here and does not store `source`. `display` is kept and used
// by later paints, so it must outlive them. `width` and `height` are those of the image the area
// is measured in and may differ from the size of `source`.
void CropViewSetImage(HWND dialog, int id, ImageHeader* source, int32_t width, int32_t height,
                      int32_t budget, BOOL gridMode, DisplayContext* display) {
  CropViewState* s = nullptr;
  HWND window = ControlOf(dialog, id, &s);
  if (window == 0) return;
  // The state is taken apart below; the timer comes back through SetBlink at the end, and stays
  // off when there is no preview.
  KillTimer(window, CROP_VIEW_TIMER);
  ImgFree(s->preview);
  s->preview = nullptr;
  s->imageWidth = width;
  s->imageHeight = height;
  s->selWidth = width;
  s->selHeight = height;
  s->selX = s->selY = 0;
  s->gridMode = gridMode ? 1 : 0;
  s->resizable = 0;
  s->display = display;
  s->limited = 0;
  s->markerShown = 0;
  s->budget = budget;
  // With inclusive edges, a right edge of -1 against a left edge of 0 is an empty rectangle.
  s->bounds = s->selection = s->cell = RECT{0, 0, -1, -1};
  s->scaleX = s->scaleY = 0;
  s->aspect = 1;
  // A source, or an image, without width or height has no preview.
  const int32_t w = source ? source->width : 0, h = source ? source->height : 0;
  if (source) s->bitsPerPixel = source->bitsPerPixel;
  int32_t previewWidth = 0, previewHeight = 0;
  if (w > 0 && h > 0 && width > 0 && height > 0) {
    // The longer side takes the client length less the margin, and the other follows in
    // proportion. In a client 200 wide, a source of 4000 by 3000 gives 191 by 143, and rounding
    // down to multiples of 8 leaves 184 by 136.
    if (w > h) {
      previewWidth = s->client.right - PREVIEW_MARGIN;
      previewHeight = CvNearest(double(previewWidth) / w * h);
    } else {
      previewHeight = s->client.bottom - PREVIEW_MARGIN;
      previewWidth = CvNearest(double(previewHeight) / h * w);
    }
    previewWidth -= previewWidth % 8;
    previewHeight -= previewHeight % 8;
  }
  // Very narrow sources end here as well: 4000 by 100 in the same client gives a height of 5,
  // which rounds down to 0.
  if (previewWidth <= 0 || previewHeight <= 0) {
    Repaint(window);
    return;
  }
  RECT& b = s->bounds;
  // Centres the preview: 184 pixels in 200 start at 17 / 2 = 8 and end at 191.
  b.left = (s->client.right - previewWidth + 1) / 2;
  b.top = (s->client.bottom - previewHeight + 1) / 2;
  b.right = b.left + previewWidth - 1;
  b.bottom = b.top + previewHeight - 1;
  s->selection = s->cell = b;
  s->originX = b.left;
  s->originY = b.top;
  s->preview = ImgCreateScratchLike(source, previewWidth, previewHeight);
  // A failed scaling drops the preview, and painting and overlays then do nothing.
  if (s->preview &&
      !ImgComposite(nullptr, s->preview, 0, 0, previewWidth, previewHeight, nullptr, source, 0, 0,
                    w, h, nullptr, MERGE_NORMAL)) {
    ImgFree(s->preview);
    s->preview = nullptr;
  }
  if (s->preview) s->bitsPerPixel = s->preview->bitsPerPixel;
  s->aspect = double(previewWidth) / previewHeight;
  // One scale for each axis, because the rounding to 8 changes them unequally: 4000 / 184 is about
  // 21.74 and 3000 / 136 about 22.06.
  s->scaleX = double(width) / previewWidth;
  s->scaleY = double(height) / previewHeight;
  // In 64 bits: the images of the large-image area dialog pass 46341 squared pixels.
  const double ratio = double(int64_t(previewWidth) * previewHeight) /
                       (double(width) * double(height));
  // Brings the budget down to the size of the preview. 184 by 136 is 25024 pixels against 12000000
  // in the image, so a budget of 6000000 becomes 12512. A preview no smaller than the image keeps
  // the budget as given.
  if (ratio < 1) s->budget = CvNearest(budget * ratio);
  const RECT before = s->selection;
  // The selection starts as the whole preview and may be cut at once. The stored area then follows
  // it, and the parent is told last, when the new state is complete and painted.
  CropViewConstrain(s, before, CV_HIT_BOTTOM_RIGHT);
  const bool cut = !SameRect(before, s->selection);
  if (cut) CropViewClientToArea(s, CV_HIT_BOTTOM_RIGHT);
  s->limited = 0;
  SetBlink(window, *s);
  Repaint(window);
  if (cut) NotifyChange(window);
}

namespace {

// The width or height setter: `vertical` chooses the axis.
int SetSelSize(HWND dialog, int id, int32_t size, bool vertical) {
  CropViewState* s = nullptr;
  HWND window = ControlOf(dialog, id, &s);
  if (window == 0) return 0;
  const int32_t client = CvToClientLength(size, vertical ? s->scaleY : s->scaleX);
  // Refused with 0 before anything has changed: the size would be too small to show in the
  // preview.
  if (client < CV_MIN_SIDE) return 0;
  // Copies for Redraw to erase with; `r`, `start` and `end` below are references into the state
  // and change with each call on it.
  const RECT oldSelection = s->selection, oldCell = s->cell;
  RECT& r = s->selection;
  LONG& start = vertical ? r.top : r.left;
  LONG& end = vertical ? r.bottom : r.right;
  end = start + client - 1;
  (vertical ? s->selHeight : s->selWidth) = size;
  s->limited = 0;
  const LONG before = start;
  CropViewShiftInside(s);
  // Near the far edge the new size fits only when the start moves back, and the stored position
  // must follow.
  if (start != before) CropViewClientToArea(s, vertical ? CV_HIT_TOP : CV_HIT_LEFT);
  const RECT previous = r;
  const int code = vertical ? CV_HIT_BOTTOM : CV_HIT_RIGHT;
  // Compared with the selection after the shift, so that only a cut made by the budget counts as a
  // change of `end`.
  CropViewEnforceBudget(s, previous, code);
  s->limited = 0;
  s->cell = r;
  if (end != (vertical ? previous.bottom : previous.right)) {
    CropViewClientToArea(s, code);
    Redraw(window, s, oldSelection, oldCell);
    NotifyChange(window);
    // Also 1 when the budget has cut the size; the caller learns the real one from the
    // notification and CropViewGetArea.
    return 1;
  }
  Redraw(window, s, oldSelection, oldCell);
  return 1;
}

void SetSelStart(HWND dialog, int id, int32_t position, bool vertical) {
  CropViewState* s = nullptr;
  HWND window = ControlOf(dialog, id, &s);
  if (window == 0) return;
  const RECT oldSelection = s->selection, oldCell = s->cell;
  RECT& r = s->selection;
  LONG& start = vertical ? r.top : r.left;
  LONG& end = vertical ? r.bottom : r.right;
  // One less than the length in pixels, which is just what is added back to the new start.
  const LONG size = end - start;
  (vertical ? s->selY : s->selX) = position;
  start = vertical ? CvImageYToClient(*s, position) : CvImageXToClient(*s, position);
  end = start + size;
  const RECT requested = r;
  CropViewShiftInside(s);
  s->cell = r;
  const bool moved = !SameRect(requested, r);
  // The requested position is kept as given unless the selection had to be moved. Converting it
  // back from client pixels each time would blur it, since one of them can span some 20 image
  // pixels.
  if (moved) CropViewClientToArea(s, vertical ? CV_HIT_TOP : CV_HIT_LEFT);
  Redraw(window, s, oldSelection, oldCell);
  if (moved) NotifyChange(window);
}

}  // namespace

int CropViewSetSelWidth(HWND dialog, int id, int32_t width) {
  return SetSelSize(dialog, id, width, false);
}
int CropViewSetSelHeight(HWND dialog, int id, int32_t height) {
  return SetSelSize(dialog, id, height, true);
}
void CropViewSetSelLeft(HWND dialog, int id, int32_t x) { SetSelStart(dialog, id, x, false); }
void CropViewSetSelTop(HWND dialog, int id, int32_t y) { SetSelStart(dialog, id, y, true); }

// Takes a whole area at once and sends no notification, so a parent may call it from its own
// handler without being called back.
void CropViewSetArea(HWND dialog, int id, int32_t width, int32_t height, POINT position) {
  CropViewState* s = nullptr;
  HWND window = ControlOf(dialog, id, &s);
  if (window == 0) return;
  s->selWidth = width;
  s->selHeight = height;
  s->selX = position.x;
  s->selY = position.y;
  s->cell = CellFromArea(*s);
  s->selection = s->cell;
  if (s->gridMode)
    CropViewConstrain(s, s->selection, CV_HIT_INSIDE);
  else
    CropViewShiftInside(s);
  SetBlink(window, *s);
  Repaint(window);
}

void CropViewSetResizable(HWND dialog, int id, BOOL on) {
  CropViewState* s = nullptr;
  HWND window = ControlOf(dialog, id, &s);
  if (window == 0 || !s->gridMode || bool(on) == bool(s->resizable)) return;
  // Erased while `resizable` still has its old value. Of the fixed grid's shapes only the marker
  // may be switched off, so it is included only when shown.
  if (GridFixed(*s)) {
    DrawXor(window, *s, GRID | (s->markerShown ? unsigned(MARKER) : 0u), s->selection, s->cell);
  } else {
    DrawXor(window, *s, ShapesOf(*s), s->selection, s->cell);
  }
  s->markerShown = 0;
  if (on) {
    s->resizable = 1;
    s->cell = CellFromArea(*s);
    s->selection = s->cell;
    s->limited = 0;
    const RECT before = s->selection;
    // The free cell may exceed the budget. If it is cut, the stored area is rewritten from the
    // smaller rectangle and the parent told.
    CropViewEnforceBudget(s, before, CV_HIT_BOTTOM_RIGHT);
    s->limited = 0;
    s->cell = s->selection;
    if (!SameRect(before, s->selection)) {
      CropViewClientToArea(s, CV_HIT_TOP_LEFT);
      NotifyChange(window);
    }
  } else {
    s->selection = s->cell;
    // The dragged cell first becomes the stored area, from which the fixed cell is then built
    // again, so both copies agree.
    CropViewClientToArea(s, CV_HIT_TOP_LEFT);
    s->resizable = 0;
    s->selection = s->cell = CellFromArea(*s);
  }
  SetBlink(window, *s);
  Repaint(window);
}

// The area clipped to the image, with inclusive edges: 200 pixels from 3900 in an image 4000 wide
// end at 3999, not 4099. Returns 0 and leaves `rect` alone when there is no such control.
int CropViewGetRect(HWND dialog, int id, RECT* rect) {
  CropViewState* s = nullptr;
  if (ControlOf(dialog, id, &s) == 0 || rect == nullptr) return 0;
  int32_t width = 0, height = 0;
  POINT position = {};
  CropViewGetArea(dialog, id, &width, &height, &position);
  rect->left = std::max<LONG>(position.x, 0);
  rect->top = std::max<LONG>(position.y, 0);
  rect->right = std::min<LONG>(position.x + width - 1, s->imageWidth - 1);
  rect->bottom = std::min<LONG>(position.y + height - 1, s->imageHeight - 1);
  return 1;
}

// Leaves the outputs untouched when the control is missing, and each pointer may be null.
void CropViewGetArea(HWND dialog, int id, int32_t* width, int32_t* height, POINT* position) {
  CropViewState* s = nullptr;
  if (ControlOf(dialog, id, &s) == 0) return;
  int32_t w = s->selWidth, h = s->selHeight, x = s->selX, y = s->selY;
  // Dragging a resizable cell changes only the client rectangles, so its numbers are computed from
  // them here. In the other modes the stored numbers are returned without a further conversion.
  if (s->gridMode && s->resizable) {
    x = CvClientXToImage(*s, s->selection.left);
    y = CvClientYToImage(*s, s->selection.top);
    w = CvToImageLength(s->cell.right - s->cell.left + 1, s->scaleX);
    h = CvToImageLength(s->cell.bottom - s->cell.top + 1, s->scaleY);
  }
  if (width) *width = w;
  if (height) *height = h;
  if (position) *position = {x, y};
}
