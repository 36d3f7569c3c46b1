#include "ui/shell/status_bar.h"

#include "platform/backend/keys.h"
#include "platform/user/input.h"

StatusBarState g_statusBar = {0, -1, 0, 0, 0};

void StatusBarInvalidate(int panes) { g_statusBar.invalidPanes |= panes; }

int StatusProgressStep(int percent) {
  if (g_statusBar.progress < 0) g_statusBar.escPressed = 0;
  g_statusBar.progress = percent;
  if (GetAsyncKeyState(VK_ESCAPE) < 0) g_statusBar.escPressed = 1;
  return !g_statusBar.escPressed;
}

void StatusProgressEnd() {
  g_statusBar.progress = -1;
  g_statusBar.escPressed = 0;
}

int StatusProgressCancelled() { return g_statusBar.escPressed; }
void StatusBarUpdateIndicators() { ++g_statusBar.indicatorUpdates; }
void SetStatusTextId(UINT id) { g_statusBar.textId = id; }
