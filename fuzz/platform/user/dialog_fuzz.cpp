// Builds a dialog from any template bytes with the standard controls, paints it and
// destroys it.
#include <cstddef>
#include <cstdint>

#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace {

// TRUE for WM_INITDIALOG lets the system set the default focus; 0 for the rest leaves them to the
// default dialog handling.
INT_PTR Proc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The limit ends the loop even when handling messages keeps producing new ones, as a window that
// stays unpainted does.
void Pump() {
  MSG msg;
  for (int i = 0; i < 10000 && PeekMessageA(&msg, 0, 0, 0, PM_REMOVE); ++i) DispatchMessageA(&msg);
}

}  // namespace

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const BOOL ready = ControlsRegisterClasses();
  if (!ready) return 0;
  const HWND dialog = CreateDialogIndirectParamA(0, data, (DWORD)size, 0, Proc, 0);
  if (dialog) {
    ShowWindow(dialog, SW_SHOWNA);
    Pump();
    DestroyWindow(dialog);
  }
  // Runs even when no dialog was made, so that leftover messages do not reach the next input.
  Pump();
  return 0;
}
