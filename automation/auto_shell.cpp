/*
 * Keeps one main window handle, which AutoSetMainWindow sets and AutoExit clears.
 */
#include "automation/auto_shell.h"

namespace {

HWND g_mainWindow = 0;

}  // namespace

void AutoSetMainWindow(HWND window) { g_mainWindow = window; }
HWND AutoMainWindow() { return g_mainWindow; }
void AutoExit() { g_mainWindow = 0; }
int AutoNotifyClosing() { return 0; }
