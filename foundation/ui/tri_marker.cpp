/*
 * Implements the slider as a window class whose state is three values owned by the dialog and
 * reached through a pointer in the window's extra bytes. A press takes the capture and chooses a
 * marker; that press, the moves and the release all set its value, push its neighbours along,
 * repaint at once and then post to the parent. TriMarkerValueAt and TriMarkerXOf convert between
 * pixels and values for both mouse and painting. The picture and the index of the dragged marker
 * are shared by all controls.
 */
#include "foundation/ui/tri_marker.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/res_module.h"
#include "foundation/ui/ui_draw.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

constexpr int INSET = 7;         // the strip's ends: the centre of a marker at value 0 or 255
constexpr int CELL = 16;         // a cell of the marker bitmap
constexpr int SMALL_HEIGHT = 10;  // markers up to this height use the first row

// The marker picture, its size and hot spot, shared by all controls.
HBITMAP g_bitmap = 0;
constexpr int MARKER_WIDTH = 15;
constexpr int MARKER_HOT = 7;

// Set by the press and read by later moves and the release. One variable is enough, since only one
// window holds the mouse capture at a time.
int g_dragged = 0;  // the marker being dragged: 0 low, 1 middle, 2 high

// Null until the dialog has stored its pointer, so both painting and mouse handling test it. The
// values must outlive their use by the control.
int32_t* ValuesOf(HWND window) {
  return reinterpret_cast<int32_t*>(GetWindowLongPtrA(window, TRI_MARKER_VALUES_INDEX));
}

int ClientWidth(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return r.right - r.left;
}

int MarkerHeight(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return std::min<int>(r.bottom - r.top, CELL);
}

void TriMarkerDrawMarker(HDC dc, HDC bitmapDC, int x, int y, int height) {
  // Height 10 takes the row at 0, height 11 the row at 16.
  const int row = height <= SMALL_HEIGHT ? 0 : CELL;
  UiDrawMaskedCell(dc, x - MARKER_HOT, y, MARKER_WIDTH, height, bitmapDC, row);
}

void Paint(HWND window) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  const int32_t* v = ValuesOf(window);
  // Loaded at the first paint and kept for later ones. BeginPaint and EndPaint run even when
  // nothing can be drawn, or WM_PAINT would keep coming.
  if (g_bitmap == 0) g_bitmap = LoadBitmapA(g_resModule, TRI_MARKER_BMP);
  if (v && g_bitmap) {
    const HDC mem = CreateCompatibleDC(dc);
    const HGDIOBJ oldBitmap = SelectObject(mem, g_bitmap);
    const HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    const HGDIOBJ oldBrush = SelectObject(dc, face);
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    const int width = ClientWidth(window), height = MarkerHeight(window);
    for (int i = 0; i < 3; ++i) TriMarkerDrawMarker(dc, mem, TriMarkerXOf(v[i], width), 0, height);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(face);
    SelectObject(mem, oldBitmap);
    DeleteDC(mem);
  }
  EndPaint(window, &ps);
}

// The marker a press at value v takes.
int ChooseMarker(const int32_t* m, int v) {
  // Outside the outer markers the near end is taken, so three markers on one value can be parted:
  // a press to the left takes the low one, to the right the high one.
  if (m[0] >= v) return 0;
  if (m[2] <= v) return 2;
  const bool high = (m[2] - v < v - m[0]) || (m[0] == m[2] && m[1] < v);
  const int chosen = high ? 2 : 0;
  // The middle marker wins ties. With values 10, 100, 200 a press at 55 is 45 from both low and
  // middle and takes the middle; at 50 it takes the low one.
  return std::abs(m[1] - v) <= std::abs(m[chosen] - v) ? 1 : chosen;
}

// Moves marker `k` to v and pushes the others along so that the order holds; each marker that
// moves has its old cell erased.
void MoveMarker(HWND window, int32_t* m, int k, int v) {
  const int width = ClientWidth(window);
  RECT client;
  GetClientRect(window, &client);
  const HDC dc = GetDC(window);
  const HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  // The cell is worked out from the old value, so the erasing must come before the assignment. Its
  // left edge is where the marker was drawn, as INSET equals MARKER_HOT.
  auto set = [&](int i, int value) {
    const int x = std::max(width - 2 * INSET, 1) * m[i] / 255;
    const RECT cell = {x, client.top, x + MARKER_WIDTH, client.bottom};
    FillRect(dc, &cell, face);
    m[i] = value;
  };
  set(k, v);
  // From 10, 20, 30, moving the low marker to 25 gives 25, 25, 30, and moving it to 50 gives 50,
  // 50, 50.
  if (k == 0 && m[0] > m[1]) {
    set(1, v);
    if (m[1] > m[2]) set(2, v);
  } else if (k == 1) {
    if (m[1] < m[0]) set(0, v);
    if (m[1] > m[2]) set(2, v);
  } else if (k == 2 && m[2] < m[1]) {
    set(1, v);
    if (m[1] < m[0]) set(0, v);
  }
  DeleteObject(face);
  ReleaseDC(window, dc);
}

LRESULT CALLBACK TriMarkerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(window); return 0;
    case WM_LBUTTONDOWN:
      SetCapture(window);
      SetFocus(window);
      [[fallthrough]];
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
      int32_t* m = ValuesOf(window);
      // Moves without a press in this control end here. The press passes because it took the
      // capture just before.
      if (GetCapture() != window || m == nullptr) return 0;
      const int v = TriMarkerValueAt(GET_X_LPARAM(lParam), ClientWidth(window));
      if (message == WM_LBUTTONDOWN) g_dragged = ChooseMarker(m, v);
      MoveMarker(window, m, g_dragged, v);
      if (message == WM_LBUTTONUP) ReleaseCapture();
      // No background erase is needed, since MoveMarker has already cleared the old cells.
      InvalidateRect(window, nullptr, FALSE);
      UpdateWindow(window);
      PostMessageA(GetParent(window), WM_COMMAND, WPARAM(GetDlgCtrlID(window)), 0);
      return 0;
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int TriMarkerValueAt(int x, int width) {
  // At least 1, so a very narrow control does not divide by zero.
  const int w = std::max(width - 2 * INSET, 1);
  const int v = (x - INSET) * 255 / w;
  return v >= 255 ? 255 : v <= 0 ? 0 : v;
}

int TriMarkerXOf(int value, int width) {
  // Whole-number division makes the round trip inexact: at width 114, value 128 gives x 57, which
  // reads back as 127.
  return std::max(width - 2 * INSET, 1) * value / 255 + INSET;
}

BOOL TriMarkerRegister(HINSTANCE instance) {
  WNDCLASSA wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = TriMarkerWndProc;
  // Must reach past TRI_MARKER_VALUES_INDEX by the size of a pointer.
  wc.cbWndExtra = 34;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(0, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
  wc.lpszClassName = TRI_MARKER_CLASS;
  return RegisterClassA(&wc) != 0;
}
