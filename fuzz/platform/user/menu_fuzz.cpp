// Builds a menu from any template bytes, shows it as a frame's menu bar and tracks its first
// pop-up with posted keys (drawing every level it opens), then destroys it with the frame.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "platform/backend/keys.h"
#include "platform/user/menu.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

void Pump() {
  MSG msg;
  for (int i = 0; i < 10000 && PeekMessageA(&msg, 0, 0, 0, PM_REMOVE); ++i) DispatchMessageA(&msg);
}

void PostKey(HWND window, UINT vk) {
  PostMessageA(window, WM_KEYDOWN, vk, 1);
  PostMessageA(window, WM_KEYUP, vk, 1 | (1u << 30) | (1u << 31));
}

}  // namespace

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ATOM cls = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "MenuFuzzFrame";
    return RegisterClassA(&wc);
  }();
  if (cls == 0) return 0;
  const HMENU menu = LoadMenuIndirectA(data, (DWORD)size);
  if (menu == 0) return 0;
  const HWND frame = CreateWindowExA(0, "MenuFuzzFrame", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                     400, 300, 0, menu, 0, nullptr);
  Pump();
  if (const HMENU popup = GetSubMenu(menu, 0)) {
    for (UINT vk : {VK_DOWN, VK_RIGHT, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_ESCAPE, VK_ESCAPE})
      PostKey(frame, vk);
    TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, frame, nullptr);
  }
  DestroyWindow(frame);  // and the menu with it
  Pump();
  return 0;
}
