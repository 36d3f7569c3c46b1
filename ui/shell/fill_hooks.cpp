// What the current fill asks of the application: its fill context, whether the tool settings
// roll-up is open, the active view's window and the status bar's fill pane.
#include "framework/doc/view.h"
#include "tools/settings/fill_settings.h"
#include "ui/controls/rollup_access.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"
#include "ui/shell/status_bar.h"

namespace {

constexpr FillNotifyHooks APP_FILL_HOOKS = {
    .appContext = [] { return g_app ? g_app->m_fillContext : nullptr; },
    .rollupOpen = [] { return RollupIsShown(g_rollupHost, PANEL_TOOL_SETTINGS); },
    .postToRollup =
        [](UINT message) { RollupPostMessage(g_rollupHost, PANEL_TOOL_SETTINGS, message, 0, 0); },
    .activeViewWindow =
        []() -> HWND {
          CView* view = GetActiveView();
          return view ? view->m_hWnd : HWND(0);
        },
    .invalidateStatus = StatusBarInvalidate,
};

}  // namespace

void AppInstallFillHooks(bool install) { FillSetNotifyHooks(install ? &APP_FILL_HOOKS : nullptr); }
