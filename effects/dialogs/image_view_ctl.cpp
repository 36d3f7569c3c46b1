#include "effects/dialogs/image_view_ctl.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "color/cms_table.h"
#include "foundation/res_module.h"
#include "foundation/ui/ui_classes.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/kernel/modules.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/pixel.h"
#include "raster/screen/blit_geometry.h"
#include "raster/screen/display_context.h"
#include "raster/screen/display_draw.h"
#include "raster/view_map.h"

namespace {

int g_registrations = 0;

ImageViewState* StateOf(HWND window) {
  return window ? reinterpret_cast<ImageViewState*>(GetWindowLongPtrA(window, 0)) : nullptr;
}

ImageViewState* ItemState(HWND dialog, int id, HWND* item) {
  *item = dialog ? GetDlgItem(dialog, id) : 0;
  return StateOf(*item);
}

DWORD StyleOf(HWND window) { return DWORD(GetWindowLongA(window, GWL_STYLE)) & 0xFFFF; }

RECT InnerRect(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  InflateRect(&r, -IV_BORDER, -IV_BORDER);
  return r;
}

bool Ready(const ImageViewState* s) { return s && s->image && s->context; }

// The image rect's size on the device, both axes positive.
void DeviceSize(const DrawContext* ctx, const RectL& rect, int32_t* w, int32_t* h) {
  *w = std::abs(CtxLenToDeviceX(ctx, RectWidth(rect)));
  *h = std::abs(CtxLenToDeviceY(ctx, RectHeight(rect)));
}

// Keeps the image covering the inner rect, or centred in it when it is smaller.
void ClampOrigin(HWND window, DrawContext* ctx, const RectL& rect, POINT* origin) {
  const RECT inner = InnerRect(window);
  int32_t a, b;
  DeviceSize(ctx, rect, &a, &b);
  auto axis = [](LONG* v, int32_t size, LONG low, LONG high) {
    const LONG room = high - low;
    if (size > room) {
      if (*v < high - size) *v = high - size;
      if (*v > low) *v = low;
    } else {
      *v = low + (room - size) / 2;
    }
  };
  axis(&origin->x, a, inner.left, inner.right);
  axis(&origin->y, b, inner.top, inner.bottom);
}

void SetClampedOrigin(HWND window, ImageViewState* s, POINT origin) {
  ClampOrigin(window, s->context, s->rect, &origin);
  CtxSetDeviceOrigin(nullptr, s->context, &origin);
}

// The device origin that puts the image point at the device point.
POINT OriginPlacing(const DrawContext* ctx, POINT image, POINT device) {
  const POINT io = ctx->imageOrigin;
  return {device.x - CtxLenToDeviceX(ctx, image.x - io.x),
          device.y - CtxLenToDeviceY(ctx, io.y - image.y)};
}

// Places the rect's top left corner so that the rect is centred in the inner rect, clamped.
void CentreRect(HWND window, ImageViewState* s, const RectL& rect) {
  const RECT inner = InnerRect(window);
  int32_t a, b;
  DeviceSize(s->context, rect, &a, &b);
  const POINT corner = {inner.left + (inner.right - inner.left - a) / 2,
                        inner.top + (inner.bottom - inner.top - b) / 2};
  SetClampedOrigin(window, s, OriginPlacing(s->context, {rect.x0, rect.top}, corner));
}

void StartNotifyTimer(HWND window, ImageViewState* s) {
  if (SetTimer(window, IV_NOTIFY_TIMER, IV_NOTIFY_DELAY, nullptr)) s->timerPending = 1;
}

void StopNotifyTimer(HWND window, ImageViewState* s) {
  KillTimer(window, IV_NOTIFY_TIMER);
  s->timerPending = 0;
}

void Notify(HWND window, UINT code, ImageViewNotify* n) {
  const int id = GetDlgCtrlID(window);
  n->header = {window, UINT_PTR(id), code};
  SendMessageA(GetParent(window), WM_NOTIFY, WPARAM(id), LPARAM(n));
}

void NotifyMarker(HWND window, const ImageViewState* s) {
  ImageViewNotify n = {};
  n.x = s->markerX;
  n.y = s->markerY;
  Notify(window, IVN_MARKER, &n);
}

// The pixel under a client point, when there is one.
bool PixelAt(ImageViewState* s, POINT p, ColorRec* out) {
  if (!Ready(s)) return false;
  CtxSetCurrentPoint(s->context, &p);
  return CtxGetCurrentPixel(out, s->context, s->image) != 0;
}

// The transfer geometry of the rect shown (empty without an image).
BlitGeometry Geometry(const ImageViewState* s) {
  BlitGeometry g = {};
  const RectL empty = {0, -1, -1, 0};
  ImgBlitSetup(s->context, &g, s->image ? &s->rect : &empty, 0, 0);
  return g;
}

// The zoom of the view against the source of its image.
int LabelPercent(const ImageViewState* s) {
  if (s->labelNum <= 0 || s->labelDen <= 0 || !s->context || s->context->imageExtentX == 0)
    return ImageViewZoomPercent(s->context);
  return int(int64_t(std::abs(s->context->deviceExtentX)) * s->labelNum * 100 /
             (int64_t(std::abs(s->context->imageExtentX)) * s->labelDen));
}

// XORs the zoom percentage onto the top left corner of the visible image area of `s` (the
// view's own state or a temporary drawing of it): twice leaves nothing.
void ToggleZoomLabel(HWND window, const ImageViewState* s, HDC dc, int percent) {
  if (!(StyleOf(window) & IVS_LABEL) || s->dragging || !s->context) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d%%", percent);
  const int length = int(std::strlen(text));
  const BlitGeometry g = Geometry(s);
  const RECT inner = InnerRect(window);
  const RectL& d = g.deviceRect;
  const LONG left = std::max<LONG>(std::min(d.x0, d.x1), inner.left) + 2;
  const LONG top = std::max<LONG>(std::min(d.top, d.bottom), inner.top);
  const bool own = dc == 0;
  if (own) dc = GetDC(window);
  const HDC mem = CreateCompatibleDC(dc);
  const HFONT font = HFONT(SendMessageA(GetParent(window), WM_GETFONT, 0, 0));
  const HGDIOBJ oldFont = font ? SelectObject(mem, font) : 0;
  SIZE size = {0, 0};
  GetTextExtentPoint32A(mem, text, length, &size);
  if (size.cx > 0 && size.cy > 0) {
    const HBITMAP bits = CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
    const HGDIOBJ oldBits = SelectObject(mem, bits);
    SetTextColor(mem, RGB(255, 255, 255));
    SetBkColor(mem, RGB(0, 0, 0));
    SetBkMode(mem, OPAQUE);
    TextOutA(mem, 0, 0, text, length);
    BitBlt(dc, left, top, size.cx, size.cy, mem, 0, 0, SRCINVERT);
    SelectObject(mem, oldBits);
    DeleteObject(bits);
  }
  if (oldFont) SelectObject(mem, oldFont);
  DeleteDC(mem);
  if (own) ReleaseDC(window, dc);
}

// Paints `s` (the view's state or a temporary drawing of it) with the zoom label `percent`.
void PaintImage(HWND window, ImageViewState* s, HDC dc, const RECT& box, int percent) {
  if (s->image && s->context && s->display) {
    BlitGeometry g = Geometry(s);
    const CmsProfileTable* profile = s->display->monitorTransform;
    if (profile) CmsSelectProfile(profile);
    ImgDisplayDrawMapped(s->display, s->context, dc, box.left, box.top, box.right - box.left,
                         box.bottom - box.top, s->image, &g, nullptr);
    if (profile) CmsDeselectProfile();
    ToggleZoomLabel(window, s, dc, percent);
  } else {
    const HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    const HGDIOBJ old = SelectObject(dc, face);
    PatBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, PATCOPY);
    SelectObject(dc, old);
  }
}

// A ring one pixel wide inside `r`: `first` on the top and left, `second` on the bottom and
// right.
void Ring(HDC dc, const RECT& r, int first, int second) {
  auto line = [&](int colour, int x0, int y0, int x1, int y1) {
    const HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colour));
    const HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
  };
  line(first, r.left, r.bottom - 1, r.left, r.top);
  line(first, r.left, r.top, r.right, r.top);
  line(second, r.right - 1, r.top + 1, r.right - 1, r.bottom);
  line(second, r.left + 1, r.bottom - 1, r.right, r.bottom - 1);
}

void DrawFrame(HWND window, HDC dc) {
  RECT r;
  GetClientRect(window, &r);
  Ring(dc, r, COLOR_BTNFACE, COLOR_BTNFACE);
  InflateRect(&r, -1, -1);
  Ring(dc, r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
  InflateRect(&r, -1, -1);
  Ring(dc, r, COLOR_BTNTEXT, COLOR_BTNFACE);
}

bool MarkerNear(HWND window, const ImageViewState* s, int widen, POINT* device) {
  const POINT m = {s->markerX, s->markerY};
  CtxImageToDevice(device, s->context, &m);
  RECT r = InnerRect(window);
  InflateRect(&r, widen, widen);
  return device->x > r.left && device->x < r.right - 1 && device->y > r.top &&
         device->y < r.bottom - 1;
}

void DrawMarker(HWND window, const ImageViewState* s, HDC dc) {
  POINT p;
  if (!s->context || !MarkerNear(window, s, 12, &p)) return;
  const int x = p.x, y = p.y;
  const int old = SetROP2(dc, R2_BLACK);
  MoveToEx(dc, x, y - 8, nullptr);
  LineTo(dc, x, y + 8);
  MoveToEx(dc, x - 8, y, nullptr);
  LineTo(dc, x + 8, y);
  SetROP2(dc, R2_WHITE);
  const POINT outline[13] = {{x + 1, y - 8}, {x + 1, y - 1}, {x + 8, y - 1}, {x + 8, y + 1},
                             {x + 1, y + 1}, {x + 1, y + 8}, {x - 1, y + 8}, {x - 1, y + 1},
                             {x - 8, y + 1}, {x - 8, y - 1}, {x - 1, y - 1}, {x - 1, y - 8},
                             {x + 1, y - 8}};
  Polyline(dc, outline, 13);
  SetROP2(dc, old);
}

// Paints through the paint context, which holds drawing to the part to be painted again: the
// XOR label is toggled only where the image under it was drawn anew.
void OnPaint(HWND window, ImageViewState* s) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  const RECT inner = InnerRect(window);
  RECT box;
  if (dc && IntersectRect(&box, &ps.rcPaint, &inner)) {
    PaintImage(window, s, dc, box, LabelPercent(s));
    DrawFrame(window, dc);
    if (s->markerShown) DrawMarker(window, s, dc);
  }
  EndPaint(window, &ps);
}

void Repaint(HWND window) {
  const RECT inner = InnerRect(window);
  InvalidateRect(window, &inner, FALSE);
  UpdateWindow(window);
}

// The next rung of the ladder 1:10, 1:4, 1:3, 1:2, 1:1, 2:1, 3:1, 4:1, 6:1, 16:1 from n : d;
// false when zooming out from 1:10.
bool ZoomStep(int32_t n, int32_t d, bool in, int32_t* num, int32_t* den) {
  *num = 1;
  *den = 1;
  if (n == d) {
    (in ? *num : *den) = 2;
    return true;
  }
  const int32_t r = n / d;
  if (r == 0) {
    const int32_t q = d / n;
    if (in) {
      *den = q > 4 ? 4 : q - (q * n == d ? 1 : 0);
    } else {
      if (d == 10 * n) return false;
      *den = q < 4 ? q + 1 : 10;
    }
    if (*den < 1) *den = 1;
    return true;
  }
  if (r <= 3) *num = in ? r + 1 : r - (n == r * d ? 1 : 0);
  else if (r == 4) *num = in ? 6 : (n == 4 * d ? 3 : 4);
  else if (r <= 6) *num = in ? (r == 6 ? 16 : 6) : 4;
  else *num = in ? 16 : 6;
  if (*num < 1) *num = 1;
  return true;
}

void ZoomAt(HWND window, ImageViewState* s, int32_t numerator, int32_t denominator, POINT device) {
  POINT image;
  CtxDeviceToImage(&image, s->context, &device);
  CtxSetScale(s->context, numerator, numerator, denominator, -denominator);
  const RECT inner = InnerRect(window);
  const POINT centre = {(inner.left + inner.right) / 2, (inner.top + inner.bottom) / 2};
  SetClampedOrigin(window, s, OriginPlacing(s->context, image, centre));
  Repaint(window);
}

void ScrollBy(HWND window, ImageViewState* s, int dx, int dy) {
  if (s->mode != IV_PAN || !Ready(s)) return;
  const RECT inner = InnerRect(window);
  for (int axis = 0; axis < 2; ++axis) {
    const int delta = axis == 0 ? dx : dy;
    if (delta == 0) continue;
    POINT old;
    CtxGetDeviceOrigin(&old, s->context);
    POINT proposed = old;
    (axis == 0 ? proposed.x : proposed.y) += delta;
    ClampOrigin(window, s->context, s->rect, &proposed);
    if (proposed.x == old.x && proposed.y == old.y) continue;
    CtxSetDeviceOrigin(nullptr, s->context, &proposed);
    ScrollWindowEx(window, proposed.x - old.x, proposed.y - old.y, &inner, &inner, 0, nullptr,
                   SW_INVALIDATE);
  }
}

void OnButtonDown(HWND window, ImageViewState* s, LPARAM lParam) {
  s->pressed = 1;
  if (s->mode < IV_PAN || s->mode > IV_POINT || !s->image) return;
  s->dragging = 0;
  s->lastX = GET_X_LPARAM(lParam);
  s->lastY = GET_Y_LPARAM(lParam);
  SetCapture(window);
}

void OnMouseMove(HWND window, ImageViewState* s, LPARAM lParam) {
  const POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (s->mode) {
    case IV_PAN:
      SetCursor(s->cursors[0]);
      if (s->image && GetCapture() == window &&
          (std::abs(p.x - s->lastX) > 3 || std::abs(p.y - s->lastY) > 3 || s->dragging)) {
        if (!s->dragging) {
          ToggleZoomLabel(window, s, 0, LabelPercent(s));
          s->dragging = 1;
        }
        ScrollBy(window, s, p.x - s->lastX, p.y - s->lastY);
        s->lastX = p.x;
        s->lastY = p.y;
      }
      break;
    case IV_ZOOM: SetCursor(s->cursors[1]); break;
    case IV_PICK: {
      ImageViewNotify n = {};
      if (PixelAt(s, p, &n.color)) Notify(window, IVN_HOVER, &n);
      SetCursor(s->cursors[2]);
      break;
    }
    case IV_POINT: SetCursor(s->cursors[3]); break;
    default: SetCursor(LoadCursorA(0, IDC_ARROW)); break;
  }
}

bool OnButtonUp(HWND window, ImageViewState* s, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!s->pressed) return false;
  s->pressed = 0;
  const POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (s->mode) {
    case IV_NONE:
      if (message == WM_RBUTTONUP)
        SendMessageA(GetParent(window), WM_CONTEXTMENU, WPARAM(window), lParam);
      return false;
    case IV_PAN:
    case IV_ZOOM: {
      ReleaseCapture();
      if (!Ready(s)) return true;
      if (s->dragging) {
        s->dragging = 0;
        ToggleZoomLabel(window, s, 0, LabelPercent(s));
        return true;
      }
      const bool in = message == WM_LBUTTONUP && !(wParam & MK_SHIFT);
      int32_t num, den;
      if (!ZoomStep(std::abs(s->context->deviceExtentX), std::abs(s->context->imageExtentX), in,
                    &num, &den))
        return false;
      ZoomAt(window, s, num, den, p);
      return true;
    }
    case IV_PICK: {
      ReleaseCapture();
      ImageViewNotify n = {};
      if (PixelAt(s, p, &n.color)) Notify(window, IVN_PICKED, &n);
      return false;
    }
    case IV_POINT: {
      ReleaseCapture();
      const RECT inner = InnerRect(window);
      if (!s->markerShown || !Ready(s) || !PtInRect(&inner, p)) return false;
      POINT image;
      CtxDeviceToImage(&image, s->context, &p);
      const RectL& r = s->rect;
      if (image.x < r.x0 || image.x > r.x1 || image.y < r.bottom || image.y > r.top) return false;
      POINT old;
      if (MarkerNear(window, s, 9, &old)) {
        const RECT around = {old.x - 9, old.y - 9, old.x + 10, old.y + 10};
        InvalidateRect(window, &around, FALSE);
      }
      const RECT around = {p.x - 9, p.y - 9, p.x + 10, p.y + 10};
      InvalidateRect(window, &around, FALSE);
      s->markerX = image.x;
      s->markerY = image.y;
      NotifyMarker(window, s);
      return false;
    }
    default: return false;
  }
}

void OnDestroy(HWND window, ImageViewState* s) {
  CtxFree(s->context);
  for (HCURSOR c : s->cursors)
    if (c) DestroyCursor(c);
  delete s;
  SetWindowLongPtrA(window, 0, 0);
}

}  // namespace

LRESULT CALLBACK ImageViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ImageViewState* s = StateOf(window);
  if (message == WM_CREATE) {
    s = new (std::nothrow) ImageViewState{};
    if (!s) return -1;
    SetWindowLongPtrA(window, 0, LONG_PTR(s));
    for (int i = 0; i < 4; ++i)
      s->cursors[i] = LoadCursorA(g_resModule, MAKEINTRESOURCEA(IV_CURSOR_FIRST + i));
    s->mode = (StyleOf(window) & IVS_PAN) ? IV_PAN : IV_NONE;
    return 0;
  }
  if (!s) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_DESTROY: OnDestroy(window, s); return 0;
    case WM_PAINT: OnPaint(window, s); return 0;
    case WM_KEYDOWN: return 1;
    case WM_KEYUP:
    case WM_LBUTTONDBLCLK: return 0;
    case WM_TIMER:
      if (s->mode == IV_PAN || s->mode == IV_ZOOM) {
        SendMessageA(GetParent(window), WM_COMMAND,
                     MAKEWPARAM(GetDlgCtrlID(window), IVN_SETTLED), LPARAM(window));
        if ((s = StateOf(window))) StopNotifyTimer(window, s);
      }
      return 0;
    case WM_MOUSEMOVE: OnMouseMove(window, s, lParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      OnButtonDown(window, s, lParam);
      s->savedPending = s->timerPending;
      StopNotifyTimer(window, s);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      if (OnButtonUp(window, s, message, wParam, lParam) || s->savedPending)
        StartNotifyTimer(window, s);
      return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

BOOL ImageViewRegister() {
  if (g_registrations > 0) {
    ++g_registrations;
    return TRUE;
  }
  WNDCLASSA wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ImageViewWndProc;
  wc.cbWndExtra = sizeof(ImageViewState*);
  wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
  wc.lpszClassName = IMAGE_VIEW_CLASS;
  const HINSTANCE program = GetModuleHandleA(nullptr);
  if (!UiRegisterClassFor(wc, program)) return FALSE;
  if (g_resModule && g_resModule != program && !UiRegisterClassFor(wc, g_resModule)) {
    UnregisterClassA(IMAGE_VIEW_CLASS, program);
    return FALSE;
  }
  g_registrations = 1;
  return TRUE;
}

BOOL ImageViewUnregister() {
  if (g_registrations <= 0) return FALSE;
  if (--g_registrations > 0) return TRUE;
  const HINSTANCE program = GetModuleHandleA(nullptr);
  BOOL ok = UnregisterClassA(IMAGE_VIEW_CLASS, program);
  if (g_resModule && g_resModule != program)
    ok = UnregisterClassA(IMAGE_VIEW_CLASS, g_resModule) && ok;
  return ok;
}

int ImageViewZoomPercent(const DrawContext* context) {
  if (!context || context->imageExtentX == 0) return 0;
  return std::abs(context->deviceExtentX) * 100 / std::abs(context->imageExtentX);
}

BOOL ImageViewSetLabelScale(HWND dialog, int id, int32_t num, int32_t den) {
  HWND item;
  ImageViewState* s = ItemState(dialog, id, &item);
  if (!s) return FALSE;
  s->labelNum = num;
  s->labelDen = den;
  return TRUE;
}

int ImageViewLabelPercent(HWND dialog, int id) {
  HWND item;
  const ImageViewState* s = ItemState(dialog, id, &item);
  return s ? LabelPercent(s) : 0;
}

BOOL ImageViewSetImage(HWND dialog, int id, ImageHeader* image, DisplayContext* display) {
  if (!image) return FALSE;
  RectL whole;
  RectOfImage(&whole, image);
  return ImageViewSetImageRect(dialog, id, image, display, &whole);
}

BOOL ImageViewSetImageRect(HWND dialog, int id, ImageHeader* image, DisplayContext* display,
                           const RectL* rect) {
  HWND item;
  ImageViewState* s = ItemState(dialog, id, &item);
  if (!s || !display || !rect) return FALSE;
  DrawContext* ctx = CtxCreate();
  if (!ctx) return FALSE;
  CtxFree(s->context);
  s->context = ctx;
  s->image = image;
  s->display = display;
  s->rect = *rect;
  const RECT inner = InnerRect(item);
  if (StyleOf(item) & IVS_STRETCH)
    CtxSetScale(ctx, inner.right - inner.left, inner.bottom - inner.top, RectWidth(*rect),
                -RectHeight(*rect));
  else
    CtxSetScale(ctx, 1, 1, 1, -1);
  const POINT imageOrigin = {rect->x0, rect->top};
  CtxSetImageOrigin(nullptr, ctx, &imageOrigin);
  SetClampedOrigin(item, s, {inner.left, inner.top});
  if (StyleOf(item) & IVS_MARKER) {
    s->markerShown = 1;
    s->markerX = rect->x0 + RectWidth(*rect) / 2;
    s->markerY = rect->bottom + RectHeight(*rect) / 2;
  }
  return TRUE;
}

BOOL ImageViewClearImage(HWND dialog, int id) {
  HWND item;
  ImageViewState* s = ItemState(dialog, id, &item);
  if (!s) return FALSE;
  s->image = nullptr;
  InvalidateRect(item, nullptr, FALSE);
  return TRUE;
}

ImageHeader* ImageViewGetImage(HWND dialog, int id) {
  HWND item;
  const ImageViewState* s = ItemState(dialog, id, &item);
  return s ? s->image : nullptr;
}

DrawContext* ImageViewGetContext(HWND dialog, int id) {
  HWND item;
  const ImageViewState* s = ItemState(dialog, id, &item);
  return s ? s->context : nullptr;
}

ImageViewState* ImageViewSetZoomMode(HWND dialog, int id, int32_t mode) {
  HWND item;
  ImageViewState* s = ItemState(dialog, id, &item);
  if (s) s->mode = mode;
  return s;
}

BOOL ImageViewGetScale(HWND dialog, int id, ImageViewScale* out) {
  HWND item;
  const ImageViewState* s = ItemState(dialog, id, &item);
  if (!s || !s->context || !out) return FALSE;
  CtxGetScale(s->context, &out->deviceX, &out->deviceY, &out->imageX, &out->imageY);
  return TRUE;
}

BOOL ImageViewSetScale(HWND dialog, int id, const ImageViewScale* scale) {
  HWND item;
  ImageViewState* s = ItemState(dialog, id, &item);
  if (!s || !s->context || !scale) return FALSE;
  return CtxSetScale(s->context, scale->deviceX, scale->deviceY, scale->imageX, scale->imageY);
}

BOOL ImageViewGetCenter(HWND dialog, int id, POINT* out) {
  RectL v;
  if (!out || !ImageViewGetVisibleRect(dialog, id, &v)) return FALSE;
  *out = {(v.x0 + v.x1) / 2, (v.top + v.bottom) / 2};
  return TRUE;
}

BOOL ImageViewSetCenter(HWND dialog, int id, const POINT* point) {
  HWND item;
  ImageViewState* s = ItemState(dialog, id, &item);
  RectL v;
  if (!Ready(s) || !point || !ImageViewGetVisibleRect(dialog, id, &v)) return FALSE;
  const int32_t w = RectWidth(v), h = RectHeight(v);
  RectL r;
  r.x0 = point->x - w / 2;
  r.x1 = r.x0 + w - 1;
  r.bottom = point->y - h / 2;
  r.top = r.bottom + h - 1;
  CentreRect(item, s, r);
  return TRUE;
}

BOOL ImageViewShowRect(HWND dialog, int id, const RectL* rect, const ImageViewScale* scale) {
  HWND item;
  ImageViewState* s = ItemState(dialog, id, &item);
  if (!Ready(s) || !rect || !ImageViewSetScale(dialog, id, scale)) return FALSE;
  CentreRect(item, s, *rect);
  return TRUE;
}

BOOL ImageViewFitRectToDevice(HWND dialog, int id, const RectL* imageRect,
                              const RectL* deviceRect) {
  HWND item;
  ImageViewState* s = ItemState(dialog, id, &item);
  if (!Ready(s) || !imageRect || !deviceRect) return FALSE;
  CtxSetScale(s->context, deviceRect->x1 - deviceRect->x0 + 1,
              deviceRect->bottom - deviceRect->top + 1, RectWidth(*imageRect),
              -RectHeight(*imageRect));
  CentreRect(item, s, *imageRect);
  return TRUE;
}

BOOL ImageViewZoomToFit(HWND dialog, int id) {
  HWND item;
  ImageViewState* s = ItemState(dialog, id, &item);
  if (!Ready(s)) return FALSE;
  const RECT inner = InnerRect(item);
  auto percent = [](int32_t room, int32_t size) {
    int32_t p = int32_t(double(room) / size * 100.0);
    if (p > 100) p -= p % 10;
    return p;
  };
  int32_t zoom = std::min(percent(inner.right - inner.left + 1, RectWidth(s->rect)),
                          percent(inner.bottom - inner.top + 1, RectHeight(s->rect)));
  zoom = std::max(1, std::min(zoom, 1600));
  ZoomAt(item, s, zoom, 100, {(inner.left + inner.right) / 2, (inner.top + inner.bottom) / 2});
  return TRUE;
}

BOOL ImageViewGetVisibleRect(HWND dialog, int id, RectL* out) {
  if (!out) return FALSE;
  *out = {0, 0, 0, 0};
  HWND item;
  const ImageViewState* s = ItemState(dialog, id, &item);
  if (!Ready(s)) return FALSE;
  const RECT inner = InnerRect(item);
  RectL v;
  CtxDeviceBoxToImage(&v, s->context, inner.left, inner.top, inner.right - inner.left,
                      inner.bottom - inner.top);
  v.x0 = std::max(v.x0, s->rect.x0);
  v.x1 = std::min(v.x1, s->rect.x1);
  v.bottom = std::max(v.bottom, s->rect.bottom);
  v.top = std::min(v.top, s->rect.top);
  *out = v;
  return TRUE;
}

BOOL ImageViewGetVisibleDeviceRect(HWND dialog, int id, RectL* out) {
  RectL v;
  if (!out || !ImageViewGetVisibleRect(dialog, id, &v)) return FALSE;
  int32_t x, y, w, h;
  CtxImageBoxToDevice(ImageViewGetContext(dialog, id), &x, &y, &w, &h, &v);
  *out = {x, y, x + w - 1, y + h - 1};
  return TRUE;
}

BOOL ImageViewSetMarker(HWND dialog, int id, const POINT* point) {
  HWND item;
  ImageViewState* s = ItemState(dialog, id, &item);
  if (!s || !s->image) return FALSE;
  const RectL& r = s->rect;
  if (point && (point->x < r.x0 || point->x > r.x1 || point->y < r.bottom || point->y > r.top))
    return FALSE;
  s->markerShown = 1;
  SetWindowLongA(item, GWL_STYLE, GetWindowLongA(item, GWL_STYLE) | IVS_MARKER);
  if (point) {
    s->markerX = point->x;
    s->markerY = point->y;
  } else {
    s->markerX = (r.x0 + r.x1) / 2;
    s->markerY = (r.bottom + r.top) / 2;
  }
  if (IsWindowVisible(item)) InvalidateRect(item, nullptr, FALSE);
  NotifyMarker(item, s);
  return TRUE;
}

BOOL ImageViewGetMarker(HWND dialog, int id, POINT* out) {
  HWND item;
  const ImageViewState* s = ItemState(dialog, id, &item);
  if (!s || !s->markerShown || !out) return FALSE;
  *out = {s->markerX, s->markerY};
  return TRUE;
}

BOOL ImageViewStopTimer(HWND dialog, int id) {
  HWND item;
  ImageViewState* s = ItemState(dialog, id, &item);
  if (!s) return FALSE;
  StopNotifyTimer(item, s);
  return TRUE;
}

BOOL ImageViewDrawImage(HWND dialog, int id, ImageHeader* image, int mode) {
  if (!image) return FALSE;
  RectL whole;
  RectOfImage(&whole, image);
  return ImageViewDrawImageRect(dialog, id, image, mode, &whole);
}

BOOL ImageViewDrawImageRect(HWND dialog, int id, ImageHeader* image, int mode, const RectL* rect) {
  HWND item;
  ImageViewState* s = ItemState(dialog, id, &item);
  if (!s || !s->display || !image || !rect) return FALSE;
  // A repaint still due, of the view or of the dialog under it (which paints the view again
  // where it painted), would wipe the drawing at once: they are done first.
  RedrawWindow(dialog, nullptr, 0, RDW_UPDATENOW | RDW_ALLCHILDREN);
  DrawContext* ctx = CtxCreate();
  if (!ctx) return FALSE;
  if (mode == 1 && s->context)
    CtxSetScale(ctx, s->context->deviceExtentX, s->context->deviceExtentY,
                s->context->imageExtentX, s->context->imageExtentY);
  else
    CtxSetScale(ctx, 1, 1, 1, -1);
  const POINT imageOrigin = {rect->x0, rect->top};
  CtxSetImageOrigin(nullptr, ctx, &imageOrigin);
  const RECT inner = InnerRect(item);
  POINT origin = {inner.left, inner.top};
  ClampOrigin(item, ctx, *rect, &origin);
  CtxSetDeviceOrigin(nullptr, ctx, &origin);
  ImageViewState temporary = *s;
  temporary.image = image;
  temporary.context = ctx;
  temporary.rect = *rect;
  // The image drawn stands for what the view shows: the label keeps the view's zoom.
  const HDC dc = GetDC(item);
  PaintImage(item, &temporary, dc, inner, LabelPercent(s));
  ReleaseDC(item, dc);
  CtxFree(ctx);
  return TRUE;
}

BOOL ImageViewGetInnerRect(HWND dialog, int id, RECT* out) {
  const HWND item = dialog ? GetDlgItem(dialog, id) : 0;
  if (!item || !out) return FALSE;
  *out = InnerRect(item);
  return TRUE;
}
