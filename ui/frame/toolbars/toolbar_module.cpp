#include "ui/frame/toolbars/toolbar_module.h"

#include "ui/frame/toolbars/bar_tooltip.h"
#include "platform/user/window.h"

namespace {

bool g_started = false;

}  // namespace

int InitToolbarModule() {
  g_started = true;
  return 1;
}

// The shared tooltip goes with the module.
void ShutdownToolbarModule() {
  if (!g_started) return;
  g_started = false;
  if (g_barToolTip) DestroyWindow(g_barToolTip);
  g_barToolTip = 0;
}

int ToolbarsLoad(CFrameWnd*) { return 1; }
int ToolbarsSave(CFrameWnd*) { return 1; }
