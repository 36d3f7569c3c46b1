// Registering a common control's window class: a system class (found for every module) with
// the arrow cursor and `extraBytes` of window words, made once however often it is asked for.
#pragma once
#include "platform/base/types.h"
#include "platform/user/window.h"

// FALSE when the registration failed (also on later calls).
BOOL ComctlRegisterClass(LPCSTR name, WNDPROC proc, int extraBytes);
