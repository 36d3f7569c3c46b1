// Registering an own control class for the resource module and the program module, so that
// dialog templates of either find it. GUI thread only.
#pragma once
#include "platform/user/window.h"

// An own control class of `style` and `proc` with 4 extra window bytes (window word 0), the
// arrow cursor and the button-face background, for the resource module and, when it differs,
// for `module`; 1 when both registrations succeed (a class already registered with the same
// procedure counts).
BOOL UiRegisterControlClass(HINSTANCE module, LPCSTR className, UINT style, WNDPROC proc);
// Registers `wc` for `module` (its hInstance is set); 1 when it is registered now or was with
// the same procedure.
BOOL UiRegisterClassFor(WNDCLASSA wc, HINSTANCE module);
// Removes the class from both modules.
void UiUnregisterClassTwice(LPCSTR className, HINSTANCE module);
