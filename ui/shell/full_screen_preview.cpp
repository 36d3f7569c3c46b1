/*
 * Opens a pop-up of the display's size and paints the active view's document in it, scaled by a
 * whole percentage and centred. OpenFullScreenPreview registers the class when needed and creates
 * the window; from then on PreviewWndProc handles painting, input and closing. The two share
 * g_previewWindowOpen, which the opener sets and WM_DESTROY clears, so a second preview cannot be
 * opened over the first.
 */
#include "ui/shell/full_screen_preview.h"

#include <algorithm>

#include "document/composite.h"
#include "document/doc_types.h"
#include "platform/gdi/objects.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/screen/display_context.h"
#include "raster/screen/display_draw.h"
#include "tools/tool_view.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"
#include "ui/shell/image_view.h"

int32_t g_previewWindowOpen = 0;

namespace {

// The active view's image, fitted and centred.
void PaintPreview(HWND window, HDC dc) {
  auto* view = dynamic_cast<CToolView*>(GetActiveView());
  DocRecord* record = view ? view->GetRecord() : nullptr;
  DisplayContext* display = ShellDisplay();
  // With no document or display to draw, the window keeps the black background of its class.
  if (record == nullptr || record->objects == nullptr || display == nullptr) return;
  int compositeUsed = 0, callerFrees = 0;
  ImageHeader* image = DocGetOutputImage(record, &compositeUsed, &callerFrees);
  if (image == nullptr) return;
  RECT client;
  ::GetClientRect(window, &client);
  // The client area is measured rather than the screen, because WS_BORDER takes its pixels from
  // the window's edges.
  const int sw = client.right - client.left, sh = client.bottom - client.top;
  const int zoom = PreviewZoomPercent(record->width, record->height, sw, sh);
  // An 800 x 600 image on a 1920 x 1080 area gets a zoom of 180 and so 1440 x 1080 at (240, 0).
  // The product is taken in 64 bits against overflow, and a side never falls below one pixel.
  const int w = std::max(1, int(int64_t(record->width) * zoom / 100));
  const int h = std::max(1, int(int64_t(record->height) * zoom / 100));
  const int x = (sw - w) / 2, y = (sh - h) / 2;
  // The right and bottom edges are inclusive here, hence the -1.
  const RECT dest = {x, y, x + w - 1, y + h - 1};
  ImgDisplayDraw(display, dc, image, &dest, nullptr);
  if (callerFrees) ImgFree(image);
  if (compositeUsed) DocBuildComposite(record, record->compositeScope);
}

}  // namespace

int PreviewZoomPercent(int w, int h, int sw, int sh) {
  if (w <= 0 || h <= 0) return 1;
  // The tighter side decides: 1000 x 500 on 1920 x 1080 gives min(192, 216) = 192, rounded down to
  // 190, while 4000 x 3000 gives 36 and keeps it. A fit that truncates to 0 becomes 1.
  const int64_t fit = std::min(int64_t(sw) * 100 / w, int64_t(sh) * 100 / h);
  const int64_t zoom = fit > 100 ? fit / 10 * 10 : fit;
  return int(std::max<int64_t>(1, zoom));
}

LRESULT CALLBACK PreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // ShowCursor counts its calls, so this hide must be matched by the one show in WM_DESTROY. The
    // capture brings clicks outside the window here too.
    case WM_CREATE:
      ::ShowCursor(FALSE);
      ::SetCapture(window);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = ::BeginPaint(window, &ps);
      PaintPreview(window, dc);
      ::EndPaint(window, &ps);
      return 0;
    }
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      ::DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      ::ShowCursor(TRUE);
      g_previewWindowOpen = 0;
      return 0;
    default:
      return ::DefWindowProcA(window, message, wParam, lParam);
  }
}

ATOM PreviewWndRegisterClass() {
  WNDCLASSA existing = {};
  // A class already registered under this name counts as success only if it uses this window
  // procedure.
  if (::GetClassInfoA(g_hInstance, PREVIEW_WINDOW_CLASS, &existing))
    return existing.lpfnWndProc == &PreviewWndProc ? 1 : 0;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = &PreviewWndProc;
  wc.hInstance = g_hInstance;
  wc.hbrBackground = HBRUSH(::GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = PREVIEW_WINDOW_CLASS;
  return ::RegisterClassA(&wc);
}

void OpenFullScreenPreview() {
  const DisplayContext* display = ShellDisplay();
  if (g_previewWindowOpen || display == nullptr || !PreviewWndRegisterClass()) return;
  // Owned by the main frame, which gets the activation back when the preview goes, rather than
  // the next window in Z order (a roll-up floating over the frame).
  const HWND window = ::CreateWindowExA(0, PREVIEW_WINDOW_CLASS, "", WS_POPUP | WS_BORDER, 0, 0,
                                        display->horizontalResolution,
                                        display->verticalResolution, g_hwndMain, 0, g_hInstance,
                                        nullptr);
  // A failed creation leaves the flag clear, so the command can be tried again.
  if (window == 0) return;
  ::ShowWindow(window, SW_SHOW);
  g_previewWindowOpen = 1;
}
