/*
 * Keeps one shared set of brushes in the system colours, plus a pattern brush, and rebuilds it
 * when the colours change. UiColorWatchStart creates a hidden window for that purpose, whose
 * procedure calls UiRefreshBrushes. The getters lend handles that the table owns, so a handle kept
 * across a refresh is no longer valid. Before UiCreateBrushes and after UiDeleteBrushes they
 * answer 0.
 */
#include <initializer_list>

#include "foundation/res_module.h"
#include "foundation/ui/ui_internal.h"
#include "foundation/ui/ui_resources.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/objects.h"
#include "platform/user/metrics.h"
#include "platform/user/window.h"

namespace {

struct BrushTable {
  HBRUSH face = 0;
  HBRUSH shadow = 0;
  HBRUSH highlight = 0;
  HBRUSH text = 0;
  HBRUSH frame = 0;
  HBRUSH pattern = 0;
};

BrushTable g_brushes;

constexpr char WATCH_CLASS[] = "LimnerUiColorWatch";
HWND g_watch = 0;

LRESULT WatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SYSCOLORCHANGE) {
    UiRefreshBrushes();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// Overwrites the handles without freeing them, so an existing set has to be deleted first, as
// UiRefreshBrushes does.
void UiCreateBrushes() {
  g_brushes.face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  g_brushes.shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
  g_brushes.highlight = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
  g_brushes.text = CreateSolidBrush(GetSysColor(COLOR_BTNTEXT));
  g_brushes.frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
  if (const HBITMAP bitmap = LoadBitmapA(g_resModule, UI_BMP_PATTERN)) {
    g_brushes.pattern = CreatePatternBrush(bitmap);
    // The brush keeps its own copy of the picture. If the bitmap does not load, the pattern stays
    // 0.
    DeleteObject(bitmap);
  }
}

void UiDeleteBrushes() {
  for (HBRUSH b : {g_brushes.face, g_brushes.shadow, g_brushes.highlight, g_brushes.text,
                   g_brushes.frame, g_brushes.pattern})
    if (b) DeleteObject(b);
  // Cleared so that a second delete finds nothing to free.
  g_brushes = BrushTable{};
}

void UiRefreshBrushes() {
  UiDeleteBrushes();
  UiCreateBrushes();
}

HBRUSH UiGetFaceBrush() { return g_brushes.face; }
HBRUSH UiGetShadowBrush() { return g_brushes.shadow; }
HBRUSH UiGetHighlightBrush() { return g_brushes.highlight; }
HBRUSH UiGetTextBrush() { return g_brushes.text; }
HBRUSH UiGetFrameBrush() { return g_brushes.frame; }
HBRUSH UiGetPatternBrush() { return g_brushes.pattern; }

COLORREF UiGrayTextColor(COLORREF colour) {
  const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
  // The answer always differs from `colour`: grey 128 is the fallback, and black when `colour` is
  // that grey itself.
  if (grey != 0 && grey != colour) return grey;
  return colour == RGB(128, 128, 128) ? RGB(0, 0, 0) : RGB(128, 128, 128);
}

void UiColorWatchStart() {
  if (g_watch) return;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = WatchProc;
  wc.lpszClassName = WATCH_CLASS;
  WNDCLASSA existing;
  // The class stays registered after UiColorWatchStop, so a later start finds it.
  if (!GetClassInfoA(0, WATCH_CLASS, &existing)) RegisterClassA(&wc);
  // A top-level popup, because WM_SYSCOLORCHANGE goes to top-level windows; without WS_VISIBLE it
  // is not shown.
  g_watch = CreateWindowExA(0, WATCH_CLASS, "", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
}

void UiColorWatchStop() {
  if (g_watch) DestroyWindow(g_watch);
  g_watch = 0;
}

LRESULT UiNoHandler(HWND, UINT, WPARAM, LPARAM) { return 0; }
INT_PTR UiNoDlgProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
int UiNoHook(HANDLE) { return 0; }
