// The subclassed controls of the inks dialog: the curve graph, the ramps and the ink buttons.
#include <algorithm>

#include "effects/dialogs/multi_ink_state.h"
#include "foundation/app_handles.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "raster/palettes/palette.h"
#include "ui/options/ramp_strip.h"
#include "ui/shell/thumbnails.h"

namespace {

constexpr int GRID_LINES = 9;
constexpr int GRID_LESS = 5;  // the grid is the client less this each way
constexpr int HANDLE = 6, HANDLE_INNER = 4;
constexpr int CLIP_ABOVE_BELOW = 10;
constexpr int POINT_CURSOR = 21;
constexpr int FRAME_PLAIN = 2, FRAME_CURRENT = 7;

// The procedure that Subclass replaced is kept in the window's user data, and messages these
// controls do not answer themselves go on to it. A window with nothing stored there gets the
// default handling.
LRESULT Previous(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!previous) return DefWindowProcA(window, message, wParam, lParam);
  return CallWindowProcA(previous, window, message, wParam, lParam);
}

// Fails on a null window and on one whose user data is already taken. That also refuses a second
// call, which would store our own procedure as the previous one and make Previous call itself
// without end. The old procedure is stored first, because the new one looks it up.
bool Subclass(HWND window, WNDPROC proc) {
  if (!window || GetWindowLongPtrA(window, GWLP_USERDATA)) return false;
  SetWindowLongPtrA(window, GWLP_USERDATA, GetWindowLongPtrA(window, GWLP_WNDPROC));
  SetWindowLongPtrA(window, GWLP_WNDPROC, LONG_PTR(proc));
  return true;
}

RECT PlotOf(HWND window) {
  RECT plot;
  GetClientRect(window, &plot);
  InflateRect(&plot, -INK_NEAR_PIXELS, -INK_NEAR_PIXELS);
  return plot;
}

// The graphs of both pages share one procedure; the one whose parent is the curve page shows
// points and can be edited, the other just displays the curves.
bool OnCurvePage(HWND window) {
  const MultiInkState* s = g_multiInk.state;
  return s && GetParent(window) == s->curvePage;
}

// The end points keep their x: a drag moves them up and down, and ButtonUp does not remove them,
// so `channel->first` can become the current point after a removal.
bool IsEnd(const ToneCurveChannel* channel, const ToneCurvePoint* point) {
  return point == channel->first || point == channel->last;
}

// The grid and the curves on it, off screen, then onto the control.
void PaintGraph(HWND window) {
  MultiInkModule& g = g_multiInk;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  const int cw = client.right, ch = client.bottom;
  const int gw = cw - GRID_LESS, gh = ch - GRID_LESS;
  if (g.state && gw > 1 && gh > 1) {
    if (!g.grid || g.gridWidth != gw || g.gridHeight != gh) {
      if (g.grid) DeleteObject(g.grid);
      g.grid = MultiInkMakeGrid(gw, gh);
      g.gridWidth = gw;
      g.gridHeight = gh;
    }
    HDC work = CreateCompatibleDC(dc);
    HBITMAP canvas = CreateCompatibleBitmap(dc, cw, ch);
    HGDIOBJ oldCanvas = SelectObject(work, canvas);
    FillRect(work, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (!g.dragging) DrawSunkenFrame(work, cw, ch);
    HDC gridDc = CreateCompatibleDC(dc);
    HGDIOBJ oldGrid = SelectObject(gridDc, g.grid);
    BitBlt(work, INK_NEAR_PIXELS, INK_NEAR_PIXELS, gw, gh, gridDc, 0, 0, SRCCOPY);
    SelectObject(gridDc, oldGrid);
    DeleteDC(gridDc);
    // The curves: all inks on the inks page, the current one with its points here.
    const bool curves = OnCurvePage(window);
    const int w = gw - 1, h = gh - 1, ox = INK_NEAR_PIXELS, oy = INK_NEAR_PIXELS;
    const ToneCurveSet* set = g.set;
    for (int ink = 0; ink < set->inkCount; ++ink) {
      if (curves && ink != g.state->currentInk) continue;
      const ToneCurveChannel& channel = set->channels[ink];
      HPEN pen = CreatePen(PS_SOLID, 1, MultiInkRgbOf(channel.inkColor));
      HGDIOBJ oldPen = SelectObject(work, pen);
      // Table values are percentages with 0 at the bottom: with h = 200, a value of 25 lies 150
      // pixels below the top. The loop then takes one table entry per column, ending at entry
      // TONE_MAX_X for i = w.
      MoveToEx(work, ox, oy + (100 - channel.table[0]) * h / 100, nullptr);
      for (int i = 1; i <= w; ++i)
        LineTo(work, ox + i, oy + (100 - channel.table[TONE_MAX_X * i / w]) * h / 100);
      SelectObject(work, oldPen);
      DeleteObject(pen);
      if (!curves) continue;
      for (const ToneCurvePoint* p = channel.first; p; p = p->next) {
        // An x of TONE_MAX_X works out as w + 1, one column past the plot, hence the cap at w.
        const int x = ox + std::min(p->x * (w + 1) / TONE_MAX_X, w);
        const int y = oy + (100 - p->y) * h / 100;
        RECT handle = {x - HANDLE / 2, y - HANDLE / 2, x + HANDLE / 2, y + HANDLE / 2};
        FillRect(work, &handle, GetStockObject(BLACK_BRUSH));
        if (p == g.state->currentPoint[ink]) {
          InflateRect(&handle, -(HANDLE - HANDLE_INNER) / 2, -(HANDLE - HANDLE_INNER) / 2);
          FillRect(work, &handle, GetStockObject(WHITE_BRUSH));
        }
      }
    }
    BitBlt(dc, 0, 0, cw, ch, work, 0, 0, SRCCOPY);
    SelectObject(work, oldCanvas);
    DeleteObject(canvas);
    DeleteDC(work);
  }
  EndPaint(window, &ps);
}

// UpdateWindow paints at once; a plain invalidation would wait until the message queue is empty,
// and the curve would lag behind a fast drag.
void RepaintNow(HWND window) {
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

// Takes hold of the point found for this x, or inserts a new one, and starts the drag. When the
// insertion is refused, nothing has been captured or hidden yet, so the early return has nothing
// to undo.
void ButtonDown(HWND window, POINT mouse) {
  MultiInkModule& g = g_multiInk;
  MultiInkState* s = g.state;
  const RECT plot = PlotOf(window);
  if (!PtInRect(&plot, mouse)) return;
  ToneCurveChannel* channel = MultiInkChannel();
  const POINT at = MultiInkPlotPoint(plot, mouse);
  ToneCurvePoint asked = {int16_t(at.x), int16_t(at.y), nullptr, nullptr};
  ToneCurvePoint* point = ToneCurveFindPointX(channel, asked);
  if (point) {
    point->y = int16_t(IsEnd(channel, point) ? std::clamp<int>(at.y, 0, TONE_MAX_Y) : at.y);
    MultiInkSetCurrentPoint(point);
  } else {
    point = ToneCurveInsertPoint(channel, asked);
    if (!point) return;
    s->currentPoint[s->currentInk] = point;
    MultiInkFillPoints();
  }
  SetCapture(window);
  // Windows counts these calls, so this one needs its match, the ShowCursor(TRUE) in ButtonUp.
  ShowCursor(FALSE);
  // ClipCursor wants screen coordinates, which GetWindowRect gives. Sideways the cursor is held to
  // the plot, but it may go 10 pixels above and below the control, because letting go off the plot
  // is how an inner point is removed.
  RECT confine;
  GetWindowRect(window, &confine);
  confine.left += INK_NEAR_PIXELS;
  confine.right -= INK_NEAR_PIXELS;
  confine.top -= CLIP_ABOVE_BELOW;
  confine.bottom += CLIP_ABOVE_BELOW;
  ClipCursor(&confine);
  // Set before the repaint, since PaintGraph leaves out the sunken frame during a drag. The table
  // too has to be rebuilt first, as the curve is drawn from it.
  g.dragging = true;
  ToneCurveBuildTable(channel);
  RepaintNow(window);
}

// End points, and other points while Ctrl is held, move up and down within 0..TONE_MAX_Y. Without
// Ctrl an inner point moves both ways, and its y is stored unclamped, so that ButtonUp can tell
// from it that the mouse left the plot.
void Drag(HWND window, POINT mouse, bool ctrl) {
  MultiInkModule& g = g_multiInk;
  MultiInkState* s = g.state;
  const RECT plot = PlotOf(window);
  mouse.x = std::clamp<int>(mouse.x, plot.left, plot.right);
  const POINT at = MultiInkPlotPoint(plot, mouse);
  ToneCurveChannel* channel = MultiInkChannel();
  ToneCurvePoint* point = s->currentPoint[s->currentInk];
  if (IsEnd(channel, point) || ctrl) {
    point->y = int16_t(std::clamp<int>(at.y, 0, TONE_MAX_Y));
  } else {
    const int x = std::clamp<int>(at.x, TONE_NEAR_X, TONE_MAX_X - TONE_NEAR_X);
    const int before = point->prev->x, after = point->next->x;
    // With neighbours at 40 and 60 and a gap N of TONE_NEAR_X, an x from 40 + N to 60 - N is taken
    // as it is. An x of 40 or less, or 60 or more, counts as passing the neighbour. One in between
    // but too close is pushed back to 40 + N or 60 - N.
    if (x - before >= TONE_NEAR_X && after - x >= TONE_NEAR_X) {
      point->x = int16_t(x);
      point->y = int16_t(at.y);
    } else if (x <= before || x >= after) {
      // Past a neighbour: the point moves over when the new place takes it, else stays.
      MultiInkReinsertPoint(x, at.y);
    } else {
      point->x = int16_t(x < before + TONE_NEAR_X ? before + TONE_NEAR_X : after - TONE_NEAR_X);
      point->y = int16_t(at.y);
    }
  }
  ToneCurveBuildTable(channel);
  RepaintNow(window);
  // The palette is not rebuilt on each move: PaintRamp does it when it next paints and finds this
  // flag set.
  g.paletteStale = true;
  InvalidateRect(GetDlgItem(s->curvePage, INK_ID_RAMP), nullptr, FALSE);
  InvalidateRect(GetDlgItem(s->curvePage, INK_ID_POINTS), nullptr, FALSE);
}

void ButtonUp(HWND window) {
  MultiInkModule& g = g_multiInk;
  MultiInkState* s = g.state;
  ReleaseCapture();
  ClipCursor(nullptr);
  ShowCursor(TRUE);
  g.dragging = false;
  ToneCurveChannel* channel = MultiInkChannel();
  ToneCurvePoint* point = s->currentPoint[s->currentInk];
  // An inner point dragged off the plot is taken away.
  if (!IsEnd(channel, point) && (point->y < 0 || point->y > TONE_MAX_Y)) {
    ToneCurveRemovePoint(channel, point);
    // The current point must not stay on the removed one, because the next drag reads through it.
    s->currentPoint[s->currentInk] = channel->first;
    MultiInkFillPoints();
    ToneCurveBuildTable(channel);
  }
  InvalidateRect(window, nullptr, FALSE);
  MultiInkUpdate(INK_DRAG_ENDED, s->currentInk);
}

LRESULT CALLBACK GraphProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MultiInkModule& g = g_multiInk;
  // The casts to short keep the sign, as captured positions can lie left of or above the window: a
  // low word of 0xFFFF is -1, not 65535.
  const POINT mouse = {short(LOWORD(lParam)), short(HIWORD(lParam))};
  switch (message) {
    case WM_PAINT: PaintGraph(window); return 0;
    case WM_ERASEBKGND: return 1;
    // Claims every position as client area, so that mouse messages reach this procedure whatever
    // the replaced one would answer.
    case WM_NCHITTEST: return HTCLIENT;
    case WM_LBUTTONDOWN:
      if (g.state && g.state->currentTab == 1 && OnCurvePage(window)) ButtonDown(window, mouse);
      return 0;
    case WM_MOUSEMOVE:
      if (g.dragging) {
        Drag(window, mouse, (GetKeyState(VK_CONTROL) & 0x8000) != 0);
      } else if (g.state && OnCurvePage(window)) {
        const POINT at = MultiInkPlotPoint(PlotOf(window), mouse);
        const ToneCurvePoint asked = {int16_t(at.x), int16_t(at.y), nullptr, nullptr};
        SetCursor(ToneCurveFindPoint(MultiInkChannel(), asked)
                      ? LoadCursorA(AppGetResourceModule(), MAKEINTRESOURCEA(POINT_CURSOR))
                      : LoadCursorA(0, IDC_ARROW));
      }
      return 0;
    case WM_LBUTTONUP:
      if (g.dragging) ButtonUp(window);
      return 0;
    default: return Previous(window, message, wParam, lParam);
  }
}

// The frame of the style around what `inside` shows (the frame's edges count as inside it).
void FrameAround(HDC dc, RECT inside, int style) {
  InflateRect(&inside, ThumbFrameBorder(style), ThumbFrameBorder(style));
  inside.right -= 1;
  inside.bottom -= 1;
  DrawThumbFrame(dc, &inside, style);
}

// Column i of n from the right shows entry i x 256 / n (full ink at the right); the upright
// ramp row i from the top.
void PaintRamp(HWND window) {
  MultiInkModule& g = g_multiInk;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  if (g.state && g.after) {
    if (g.paletteStale) MultiInkRebuildAfter();
    const bool upright = GetDlgCtrlID(window) == INK_ID_RAMP_DOWN;
    RECT inside = client;
    InflateRect(&inside, -INK_NEAR_PIXELS, -INK_NEAR_PIXELS);
    const int n = upright ? inside.bottom - inside.top : inside.right - inside.left;
    for (int i = 0; i < n; ++i) {
      int r = 0, gr = 0, b = 0;
      PalGetEntry(g.after, &r, &gr, &b, i * TONE_LEVELS / n);
      HBRUSH brush = CreateSolidBrush(RGB(r, gr, b));
      const RECT line = upright ? RECT{inside.left, inside.top + i, inside.right, inside.top + i + 1}
                                : RECT{inside.right - i - 1, inside.top, inside.right - i, inside.bottom};
      FillRect(dc, &line, brush);
      DeleteObject(brush);
    }
    FrameAround(dc, inside, FRAME_PLAIN);
  }
  EndPaint(window, &ps);
}

LRESULT CALLBACK RampProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PaintRamp(window);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  return Previous(window, message, wParam, lParam);
}

int InkOfButton(HWND window) { return GetDlgCtrlID(window) - INK_ID_BUTTON_FIRST; }

void PaintInkButton(HWND window) {
  const MultiInkModule& g = g_multiInk;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const int ink = InkOfButton(window);
  if (g.state && g.set && ink >= 0 && ink < TONE_MAX_INKS) {
    RECT inside = client;
    InflateRect(&inside, -INK_NEAR_PIXELS, -INK_NEAR_PIXELS);
    HBRUSH brush = CreateSolidBrush(MultiInkRgbOf(g.set->channels[ink].inkColor));
    FillRect(dc, &inside, brush);
    DeleteObject(brush);
    const bool lit = ink == g.state->currentInk || (g.pressing && g.pressInside && g.pressedInk == ink);
    FrameAround(dc, inside, lit ? FRAME_CURRENT : FRAME_PLAIN);
  }
  EndPaint(window, &ps);
}

// Acts as a push button: the press captures the mouse, the frame stays lit while the mouse is over
// the button, and the ink becomes current if the release comes there too. A release elsewhere
// drops the press. One press record in g_multiInk is enough, because one window at a time holds
// the capture.
LRESULT CALLBACK InkButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MultiInkModule& g = g_multiInk;
  const POINT mouse = {short(LOWORD(lParam)), short(HIWORD(lParam))};
  RECT client;
  GetClientRect(window, &client);
  switch (message) {
    case WM_PAINT: PaintInkButton(window); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
      g.pressing = true;
      g.pressInside = true;
      g.pressedInk = InkOfButton(window);
      SetCapture(window);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_MOUSEMOVE:
      if (g.pressing && g.pressInside != bool(PtInRect(&client, mouse))) {
        g.pressInside = !g.pressInside;
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONUP:
      // The release that ends a double click arrives here without a press, as WM_LBUTTONDBLCLK
      // takes the place of the second WM_LBUTTONDOWN.
      if (!g.pressing) return 0;
      g.pressing = false;
      ReleaseCapture();
      InvalidateRect(window, nullptr, FALSE);
      if (PtInRect(&client, mouse) && g.state) {
        g.state->currentInk = InkOfButton(window);
        MultiInkUpdate(INK_CURRENT_CHANGED, g.state->currentInk);
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      if (g.state && MultiInkEditInkColour(GetParent(window), InkOfButton(window)))
        InvalidateRect(window, nullptr, FALSE);
      return 0;
    default: return Previous(window, message, wParam, lParam);
  }
}

}  // namespace

// Turns a client position into curve units, y counted upward from the bottom: in a plot 200 wide,
// 50 pixels from the left is TONE_MAX_X / 4. x is held to the range but y is not, so it turns
// negative below the plot and passes TONE_MAX_Y above it. An empty plot gives 0 instead of a
// division by zero.
POINT MultiInkPlotPoint(const RECT& plot, POINT mouse) {
  const int width = plot.right - plot.left;
  const int x = width > 0 ? (mouse.x - plot.left) * TONE_MAX_X / width : 0;
  const int height = plot.bottom - plot.top;
  const int y = height > 0 ? (plot.bottom - mouse.y) * TONE_MAX_Y / height : 0;
  return {std::clamp(x, 0, TONE_MAX_X), y};
}

HBITMAP MultiInkMakeGrid(int width, int height) {
  HDC screen = GetDC(0);
  HBITMAP grid = CreateCompatibleBitmap(screen, width, height);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, grid);
  const RECT all = {0, 0, width, height};
  FillRect(dc, &all, GetSysColorBrush(COLOR_3DFACE));
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  for (int i = 1; i <= GRID_LINES; ++i) {
    const int y = height * i / (GRID_LINES + 1), x = width * i / (GRID_LINES + 1);
    MoveToEx(dc, 0, y, nullptr);
    LineTo(dc, width, y);
    MoveToEx(dc, x, 0, nullptr);
    LineTo(dc, x, height);
  }
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  // A bitmap can be selected into one DC at a time, so it has to leave this one before PaintGraph
  // selects it. The caller owns it from here.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(0, screen);
  return grid;
}

bool MultiInkSubclassGraph(HWND window) { return Subclass(window, GraphProc); }
bool MultiInkSubclassRamp(HWND window) { return Subclass(window, RampProc); }
bool MultiInkSubclassInkButton(HWND window) { return Subclass(window, InkButtonProc); }
