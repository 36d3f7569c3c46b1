/*
 * Checks a frame's menu against a golden while it is open, and paints a view into memory for its
 * pixels. MenuScreen puts MenuSpy in place of the frame's window procedure, queues the keys and
 * pumps; the menu then runs inside that pump, so the spy compares the screen and hands its result
 * back through the file's globals.
 */
#include "tests/ui/shell/app/doc_window_fixture.h"

#include <gtest/gtest.h>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"
#include "ui/shell/view_paint.h"

namespace {

WNDPROC g_frameProc = nullptr;
std::string g_menuScreen;
const char* g_menuGolden = nullptr;
int g_menuDepth = 0;  // the pop-ups open below the bar when the menu waits
bool g_menuPopupOnly = false;

}  // namespace

RECT g_menuPopupRect = {};

namespace {

// The screen against the golden the first time a menu waits for input, then the menu closed.
LRESULT MenuSpy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENTERIDLE && wParam == MSGF_MENU && g_menuGolden) {
    // For WM_ENTERIDLE from a menu, lParam is the window of the pop-up now shown, so this is the
    // last one opened.
    GetWindowRect(HWND(lParam), &g_menuPopupRect);
    Surface screen;
    if (HeadlessScreenshot(&screen)) {
      if (g_menuPopupOnly) screen = SurfaceCrop(screen, g_menuPopupRect);
      g_menuScreen = CompareGolden(screen, "ui/shell", g_menuGolden);
    } else {
      g_menuScreen = "no screenshot";
    }
    // Disarms the spy: later idle messages neither compare again nor queue more Escapes.
    g_menuGolden = nullptr;
    // One Escape for each pop-up and one for the bar: with one key in `then` the depth is 2, so
    // three are queued.
    for (int i = 0; i < g_menuDepth + 1; ++i) HeadlessPress(VK_ESCAPE);
  }
  return CallWindowProcA(g_frameProc, window, message, wParam, lParam);
}

}  // namespace

std::string MenuScreen(HWND frame, UINT mnemonic, const char* golden,
                       std::initializer_list<UINT> then, bool popupOnly) {
  g_menuPopupOnly = popupOnly;
  g_frameProc = WNDPROC(SetWindowLongPtrA(frame, GWLP_WNDPROC, LONG_PTR(MenuSpy)));
  g_menuGolden = golden;
  // Stays the result if no idle message reaches the spy.
  g_menuScreen = "the menu never waited for input";
  HeadlessKey(VK_MENU, true);
  HeadlessPress(mnemonic);
  HeadlessKey(VK_MENU, false);
  for (UINT key : then) HeadlessPress(key);
  g_menuDepth = 1 + int(then.size());
  Pump();
  SetWindowLongPtrA(frame, GWLP_WNDPROC, LONG_PTR(g_frameProc));
  g_menuGolden = nullptr;
  return g_menuScreen;
}

std::vector<uint32_t> Painted(CImageView* view, const RECT& rect) {
  RECT client;
  view->GetClientRect(&client);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = client.right;
  // A negative height puts the top row first, so pixel (x, y) is at y * client.right + x.
  info.bmiHeader.biHeight = -client.bottom;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const HDC dc = ::CreateCompatibleDC(0);
  void* bits = nullptr;
  const HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, 0, 0);
  const HGDIOBJ previous = ::SelectObject(dc, bitmap);
  EXPECT_GT(PaintDocumentView(view, dc, &rect, &view->m_geometry, 1), 0);
  const auto* pixels = static_cast<const uint32_t*>(bits);
  // Copied before DeleteObject frees the section's memory.
  std::vector<uint32_t> out(pixels, pixels + (size_t)client.right * client.bottom);
  ::SelectObject(dc, previous);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  return out;
}
