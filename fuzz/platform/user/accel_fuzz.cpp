// Reads an accelerator table from any bytes, makes a table of it and translates keys and
// characters through it.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/backend/keys.h"
#include "platform/resource/menu_template.h"
#include "platform/user/accel.h"
#include "platform/user/window.h"

namespace {

LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Made at the first input and kept for all later ones, so the class is registered only once.
  static const HWND window = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "AccelFuzzFrame";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "AccelFuzzFrame", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  }();
  std::vector<AccelTemplateEntry> read;
  if (!AccelTemplateParse(data, (DWORD)size, &read)) return 0;
  std::vector<ACCEL> entries;
  // The flags are narrowed to the one byte an ACCEL has for them: 0x0180 becomes 0x80.
  for (const AccelTemplateEntry& e : read) entries.push_back({(BYTE)e.flags, e.key, e.command});
  const HACCEL table = CreateAcceleratorTableA(entries.data(), (int)entries.size());
  for (const AccelTemplateEntry& e : read) {
    // Each key is tried as a key press and as a character, plain and system, whichever kind its
    // entry is. A match sends its command straight to the window procedure, so no message loop is
    // needed.
    for (UINT message : {WM_KEYDOWN, WM_SYSKEYDOWN, WM_CHAR, WM_SYSCHAR}) {
      MSG msg = {window, message, e.key, 1, 0, {0, 0}};
      TranslateAcceleratorA(window, table, &msg);
    }
  }
  DestroyAcceleratorTable(table);
  return 0;
}
