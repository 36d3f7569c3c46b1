// The program's colour context (made at start-up by ColorUiContextCreate) given the main window
// once there is one.
#pragma once
#include "platform/base/types.h"

struct ColorContext;

// The main window receives the context's notifications; the table flag is set. The display
// context the program keeps is the context itself.
ColorContext* ClrContextAttachWindow(ColorContext* context, HWND window);
