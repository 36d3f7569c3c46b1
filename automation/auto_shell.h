// What the application tells the automation support: the main window and its default names
// at start-up, its exit, and the closing of the program, which automation clients may refuse.
// No automation client can connect yet, so none is ever asked.
#pragma once
#include "platform/base/types.h"

void AutoSetMainWindow(HWND window);
HWND AutoMainWindow();
void AutoExit();
// The number of clients that keep the program from closing: 0.
int AutoNotifyClosing();
