// Registering an own control class for the resource module and the program module, so that
// dialog templates of either find it. GUI thread only.
#pragma once
#include "platform/user/window.h"

// The class described by `wc` (its module field is ignored) for the resource module and, when
// it differs, for `module`; 1 when both registrations succeed (a class already registered
// with the same procedure counts).
BOOL UiRegisterClassTwice(WNDCLASSA wc, HINSTANCE module);
// Removes the class from both modules.
void UiUnregisterClassTwice(LPCSTR className, HINSTANCE module);
