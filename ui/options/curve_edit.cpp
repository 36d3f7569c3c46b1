#include "ui/options/curve_edit.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "color/convert.h"
#include "foundation/res_module.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "ui/options/ramp_strip.h"

namespace {

// The started editor and the procedure it took over: one for the whole program.
struct CurveEditActive {
  HWND window;
  WNDPROC previous;
};
CurveEditActive g_active = {0, nullptr};

// The inner area's size on one axis; a control of 4 pixels or less still maps (onto one pixel).
int Inner(int size) { return std::max(1, size - 4); }

bool HasPoints(const CurveRec& curve) {
  return curve.kind == CURVE_SMOOTH || curve.kind == CURVE_LINEAR;
}

bool IsEnd(const CurveRec& curve, const CurveNode* node) {
  return node == curve.first || node == curve.last;
}

void RebuildPoints(CurveRec* curve) {
  if (curve->kind == CURVE_LINEAR)
    CurveBuildLinear(curve);
  else
    CurveBuildTable(curve);
}

CurveEditState* StateOf(HWND window) {
  if (window != g_active.window) return nullptr;
  return reinterpret_cast<CurveEditState*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void Repaint(HWND window) {
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

void Notify(HWND window, UINT message, WPARAM wParam) {
  SendMessageA(GetParent(window), message, wParam, 0);
}

int MapMouse(const CurveEditState& s, LPARAM lParam, POINT* out) {
  const POINT mouse = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  return CurveMapPoint(*s.current, s.reversed, s.width, s.height, mouse,
                       GetKeyState(VK_CONTROL) < 0, out);
}

// The point cursor over a control point of a curve with points, else the arrow.
void SetPointerShape(const CurveEditState& s, POINT p) {
  const bool overPoint = HasPoints(*s.current) && CurveFindPointNear(s.current, p);
  SetCursor(overPoint && s.pointCursor ? s.pointCursor : LoadCursorA(0, IDC_ARROW));
}

// The state of a started editor with its bitmaps, or null when memory or the context runs out.
CurveEditState* Start(HWND window, int count, CurveRec** curves) {
  if (count <= 0 || !curves || !curves[0]) return nullptr;
  RECT client;
  GetClientRect(window, &client);
  const HDC dc = GetDC(window);
  if (!dc) return nullptr;
  auto* s = new CurveEditState{};
  s->width = client.right;
  s->height = client.bottom;
  s->background = CreateCompatibleBitmap(dc, s->width, s->height);
  s->work = CreateCompatibleBitmap(dc, s->width, s->height);
  ReleaseDC(window, dc);
  if (!s->background || !s->work) {
    if (s->background) DeleteObject(s->background);
    if (s->work) DeleteObject(s->work);
    delete s;
    return nullptr;
  }
  s->count = count;
  s->curves = curves;
  s->current = curves[0];
  s->pointCursor = LoadCursorA(g_resModule, MAKEINTRESOURCEA(CURVE_EDIT_CURSOR));
  return s;
}

// Gives back the pointer and the mouse that a drag holds.
void EndDrag(CurveEditState* s) {
  ReleaseCapture();
  ClipCursor(nullptr);
  ShowCursor(TRUE);
  s->dragging = false;
  s->dragPoint = nullptr;
  s->parked = false;
}

void Stop(HWND window, CurveEditState* s) {
  if (s->dragging) EndDrag(s);
  DeleteObject(s->background);
  DeleteObject(s->work);
  if (s->pointCursor) DestroyCursor(s->pointCursor);
  delete s;
  // The control's own procedure takes over again, so that its own clean-up runs.
  SetWindowLongPtrA(window, GWLP_WNDPROC, LONG_PTR(g_active.previous));
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  g_active.window = 0;
}

void Paint(HWND window, const CurveEditState& s) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  const HDC from = CreateCompatibleDC(dc), to = CreateCompatibleDC(dc);
  const HGDIOBJ oldFrom = SelectObject(from, s.background);
  const HGDIOBJ oldTo = SelectObject(to, s.work);
  BitBlt(to, 0, 0, s.width, s.height, from, 0, 0, SRCCOPY);
  CurveDraw(to, *s.current, s.width, s.height, s.reversed, true);
  BitBlt(dc, 0, 0, s.width, s.height, to, 0, 0, SRCCOPY);
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  EndPaint(window, &ps);
}

// A control point follows the mapped point `p`: ends and Ctrl move only its y; leaving the graph
// sideways parks it out of the list, above or below hides it; inside, it moves, jumps past a
// neighbour where there is room, or stops 4 short of it.
void MovePoint(CurveEditState* s, POINT p, int code) {
  CurveRec* c = s->current;
  CurveNode* d = s->dragPoint;
  if (!s->parked && (IsEnd(*c, d) || code == CURVE_AT_CTRL)) {
    d->y = p.y;
    return;
  }
  if (code == CURVE_AT_OUT_X) {
    if (!s->parked) {
      CurveRemovePoint(c, d);
      s->dragPoint = nullptr;
      s->parked = true;
    }
    return;
  }
  if (s->parked) {
    if (code == CURVE_AT_INSIDE && CurveCanInsert(c, p)) {
      s->dragPoint = CurveInsertPoint(c, p);
      s->parked = false;
    }
    return;
  }
  if (code == CURVE_AT_OUT_Y) {
    d->y = -1;
    return;
  }
  const int n = c->size;
  p.x = std::clamp(p.x, CURVE_NEAR, n - 1 - CURVE_NEAR);
  if (p.x - d->prev->x >= CURVE_NEAR && d->next->x - p.x >= CURVE_NEAR) {
    d->x = p.x;
    d->y = p.y;
  } else if (CurveCanInsert(c, p)) {
    CurveRemovePoint(c, d);
    s->dragPoint = CurveInsertPoint(c, p);
  } else {
    d->x = p.x < d->prev->x + CURVE_NEAR ? d->prev->x + CURVE_NEAR : d->next->x - CURVE_NEAR;
  }
}

// The picture and the parent follow a step of the drag (a power curve's parameter with it).
void ShowDragStep(HWND window, const CurveRec& c) {
  Repaint(window);
  Notify(window, CURVE_MSG_DRAGGING, c.kind == CURVE_POWER ? WPARAM(c.parameter) : 0);
}

// A freehand curve gets a straight run from the last point to `p`, a power curve the power
// through `p`.
void FollowPointer(CurveEditState* s, POINT p) {
  CurveRec* c = s->current;
  if (c->kind == CURVE_FREEHAND) {
    CurveSetLinearRun(c, POINT{s->runLastX, s->runLastY}, p);
    s->runLastX = p.x;
    s->runLastY = p.y;
  } else {
    c->parameter = CurvePowerFromPoint(c->size, p.x, p.y);
    CurveBuildPower(c);
  }
  s->changed = true;
}

void Press(HWND window, CurveEditState* s, LPARAM lParam) {
  if (GetKeyState(VK_MENU) < 0) {
    s->fineGrid = !s->fineGrid;
    CurveDrawBackground(window, s);
    Repaint(window);
    return;
  }
  CurveRec* c = s->current;
  POINT p;
  MapMouse(*s, lParam, &p);
  switch (c->kind) {
    case CURVE_FREEHAND:
      s->runLastX = p.x;  // a run starts where the button went down
      s->runLastY = p.y;
      [[fallthrough]];
    case CURVE_POWER: FollowPointer(s, p); break;
    case CURVE_SMOOTH:
    case CURVE_LINEAR: {
      CurveNode* node = CurveFindPointNearX(c, p);
      if (node)
        node->y = p.y;
      else
        node = CurveInsertPoint(c, p);
      s->dragPoint = node;
      s->parked = false;
      RebuildPoints(c);
      // Taking or adding a point changes the curve as much as a drag does.
      s->changed = node != nullptr;
      break;
    }
    default:
      return;
  }
  // The pointer stays hidden and near the graph while the button is down.
  ShowCursor(FALSE);
  RECT r;
  GetWindowRect(window, &r);
  InflateRect(&r, 3, 3);
  ClipCursor(&r);
  SetCapture(window);
  SetFocus(window);
  s->dragging = true;
  ShowDragStep(window, *c);
}

void Drag(HWND window, CurveEditState* s, LPARAM lParam) {
  CurveRec* c = s->current;
  POINT p;
  const int code = MapMouse(*s, lParam, &p);
  if (c->kind == CURVE_FREEHAND || c->kind == CURVE_POWER) {
    FollowPointer(s, p);
  } else {
    if (!s->dragPoint && !s->parked) return;  // a press where no point could go
    MovePoint(s, p, code);
    RebuildPoints(c);
    s->changed = true;
  }
  ShowDragStep(window, *c);
}

void Release(HWND window, CurveEditState* s, LPARAM lParam) {
  CurveRec* c = s->current;
  POINT p;
  const int code = MapMouse(*s, lParam, &p);
  // A point let go outside the graph is gone for good (a parked one already is).
  const bool outside = code == CURVE_AT_OUT_X || code == CURVE_AT_OUT_Y;
  const bool remove = HasPoints(*c) && outside && s->dragPoint && !IsEnd(*c, s->dragPoint);
  const bool redraw = remove || s->parked;
  if (remove) {
    CurveRemovePoint(c, s->dragPoint);
    RebuildPoints(c);
  }
  EndDrag(s);
  SetPointerShape(*s, p);
  if (redraw) Repaint(window);
  if (s->changed) {
    s->changed = false;
    Notify(window, CURVE_MSG_CHANGED, 0);
  }
}

// Settings messages: the new value of a flag, then what must be drawn again.
void SetFlag(HWND window, CurveEditState* s, bool* flag, bool value, bool background) {
  if (*flag == value) return;
  *flag = value;
  if (background) CurveDrawBackground(window, s);
  Repaint(window);
}

}  // namespace

int CurveMapPoint(const CurveRec& curve, bool reversed, int width, int height, POINT mouse, bool ctrl,
                  POINT* out) {
  const int n1 = curve.size - 1;
  int x = (mouse.x - 2) * n1 / Inner(width);
  int y = (mouse.y - 2) * n1 / Inner(height);
  if (curve.flag == 0) std::swap(x, y);
  if (curve.flag == 1) y = n1 - y;
  if (reversed) {
    x = n1 - x;
    y = n1 - y;
  }
  int code = CURVE_AT_INSIDE;
  if (x < 0 || x > n1)
    code = CURVE_AT_OUT_X;
  else if (y < 0 || y > n1)
    code = CURVE_AT_OUT_Y;
  if (ctrl) code = CURVE_AT_CTRL;
  out->x = std::clamp(x, 0, n1);
  out->y = std::clamp(y, 0, n1);
  return code;
}

POINT CurveClientPoint(const CurveRec& curve, bool reversed, int width, int height, int x, int y) {
  const int n1 = curve.size - 1;
  if (reversed) {
    x = n1 - x;
    y = n1 - y;
  }
  if (curve.flag == 1) y = n1 - y;
  if (curve.flag == 0) std::swap(x, y);
  return POINT{2 + x * Inner(width) / n1, 2 + y * Inner(height) / n1};
}

int CurvePowerFromPoint(int n, int x, int y) {
  const int n1 = n - 1;
  if ((x == 0 && y == 0) || (x == n1 && y == n1)) return 100;
  if (x == 0 || y == n1) return 1000;
  if (y == 0 || x == n1) return 10;
  const double power = 100.0 * std::log(double(x) / n1) / std::log(double(y) / n1);
  return std::clamp(int(std::lround(power)), 10, 1000);
}

void CurveDraw(HDC dc, const CurveRec& curve, int width, int height, bool reversed, bool points) {
  ColorRec rgb = curve.colour;
  ClrConvert(&rgb, CLR_RGB, &curve.colour);
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(rgb.comp[2], rgb.comp[1], rgb.comp[0]));
  const HGDIOBJ oldPen = SelectObject(dc, pen);
  // The table sampled once a pixel along the input axis.
  const int n1 = curve.size - 1;
  const int length = curve.flag == 0 ? Inner(height) : Inner(width);
  std::vector<POINT> line;
  line.reserve(size_t(length) + 1);
  for (int t = 0; t <= length; ++t) {
    const int i = t * n1 / length;
    line.push_back(CurveClientPoint(curve, reversed, width, height, i, curve.table[i]));
  }
  Polyline(dc, line.data(), int(line.size()));
  if (points && HasPoints(curve)) {
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    for (const CurveNode* p = curve.first; p; p = p->next) {
      if (p->y == -1) continue;
      const POINT at = CurveClientPoint(curve, reversed, width, height, p->x, p->y);
      Ellipse(dc, at.x - 2, at.y - 2, at.x + 2, at.y + 2);
    }
    SelectObject(dc, oldBrush);
  }
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void CurveDrawBackground(HWND window, CurveEditState* s) {
  const HDC windowDc = GetDC(window);
  if (!windowDc) return;
  const HDC dc = CreateCompatibleDC(windowDc);
  ReleaseDC(window, windowDc);
  if (!dc) return;
  const HGDIOBJ old = SelectObject(dc, s->background);
  const RECT all = {0, 0, s->width, s->height};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  DrawSunkenFrame(dc, s->width, s->height);
  // The grid's lines inside the frame.
  const int divisions = s->fineGrid ? 10 : 4;
  const int iw = Inner(s->width), ih = Inner(s->height);
  for (int k = 1; k < divisions; ++k) {
    const int x = 2 + (k * iw + divisions / 2) / divisions;
    const int y = 2 + (k * ih + divisions / 2) / divisions;
    const RECT across = {2, y, 2 + iw, y + 1}, down = {x, 2, x + 1, 2 + ih};
    FillRect(dc, &across, GetSysColorBrush(COLOR_BTNSHADOW));
    FillRect(dc, &down, GetSysColorBrush(COLOR_BTNSHADOW));
  }
  if (s->showOthers)
    for (int i = 0; i < s->count; ++i)
      if (s->curves[i] && s->curves[i] != s->current)
        CurveDraw(dc, *s->curves[i], s->width, s->height, s->reversed, false);
  SelectObject(dc, old);
  DeleteDC(dc);
}

LRESULT CurveEditWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CurveEditState* s = StateOf(window);
  if (!s) {
    // Until the start the control's own procedure, kept in its user-data word, does everything.
    const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == CURVE_MSG_START) {
      if (g_active.window || !previous) return 0;  // one editor at a time
      s = Start(window, int(wParam), reinterpret_cast<CurveRec**>(lParam));
      if (!s) return 0;
      g_active = {window, previous};
      SetWindowLongPtrA(window, GWLP_USERDATA, LONG_PTR(s));
      CurveDrawBackground(window, s);
      InvalidateRect(window, nullptr, FALSE);  // what the control drew before goes
      return 1;
    }
    if (!previous) return DefWindowProcA(window, message, wParam, lParam);
    return CallWindowProcA(previous, window, message, wParam, lParam);
  }
  switch (message) {
    case CURVE_MSG_SELECT:
      if (lParam) s->current = reinterpret_cast<CurveRec*>(lParam);
      CurveDrawBackground(window, s);
      return 0;
    case CURVE_MSG_FINE_GRID:
      s->fineGrid = wParam != 0;
      CurveDrawBackground(window, s);
      return 0;
    case CURVE_MSG_REPAINT: Repaint(window); return 0;
    case CURVE_MSG_SHOW_OTHERS:
    case CURVE_MSG_HIDE_OTHERS:
      SetFlag(window, s, &s->showOthers, message == CURVE_MSG_SHOW_OTHERS, true);
      return 0;
    case CURVE_MSG_REVERSE:
    case CURVE_MSG_UNREVERSE:
      SetFlag(window, s, &s->reversed, message == CURVE_MSG_REVERSE, s->showOthers);
      return 0;
    case WM_NCHITTEST: return DefWindowProcA(window, message, wParam, lParam);
    case WM_PAINT: Paint(window, *s); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // the control's class makes a quick second press a double click
      Press(window, s, lParam);
      return 0;
    case WM_MOUSEMOVE:
      if (s->dragging) {
        Drag(window, s, lParam);
      } else {
        POINT p;
        MapMouse(*s, lParam, &p);
        SetPointerShape(*s, p);
      }
      return 0;
    case WM_LBUTTONUP:
      if (s->dragging) Release(window, s, lParam);
      return 0;
    case WM_KILLFOCUS:
      if (!s->dragging) break;
      SetFocus(window);
      return 0;
    case WM_DESTROY: {
      const WNDPROC previous = g_active.previous;
      Stop(window, s);
      return CallWindowProcA(previous, window, message, wParam, lParam);
    }
    default: break;
  }
  return CallWindowProcA(g_active.previous, window, message, wParam, lParam);
}

bool CurveEditSubclass(HWND window) {
  if (!window || GetWindowLongPtrA(window, GWLP_USERDATA)) return false;
  SetWindowLongPtrA(window, GWLP_USERDATA, GetWindowLongPtrA(window, GWLP_WNDPROC));
  SetWindowLongPtrA(window, GWLP_WNDPROC, LONG_PTR(&CurveEditWndProc));
  return true;
}
