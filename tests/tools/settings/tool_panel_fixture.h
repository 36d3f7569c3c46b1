// The tool settings roll-up over a plain owner window with the program's roll-up manager, the
// shell hooks counting refreshes of the current tool, the pages' control classes, and the pump
// the panel's posts need.
#pragma once
#include <memory>

#include "document/docclass/shell_hooks.h"
#include "foundation/res_module.h"
#include "foundation/ui/slider.h"
#include "foundation/ui/window_data.h"
#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "platform/comctl/tab.h"
#include "platform/controls/controls.h"
#include "platform/user/queue.h"
#include "tests/tools/tools_env.h"
#include "tools/settings/pages/page_previews.h"
#include "tools/settings/tool_panel.h"
#include "tools/tool_state.h"
#include "ui/controls/tab_pages.h"
#include "ui/controls/value_field_api.h"
#include "ui/frame/rollups/app_rollup_manager.h"

inline int g_refreshes = 0;

inline void Pump() {
  MSG msg;
  for (int limit = 10000; limit > 0 && PeekMessageA(&msg, 0, 0, 0, PM_REMOVE); --limit) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

class ToolPanel : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    AfxSetResourceHandle(g_resModule);
    app_ = std::make_unique<CWinApp>("Limner Test");
    ASSERT_TRUE(AfxWinInit(0, "", SW_SHOW));
    ASSERT_TRUE(ControlsRegisterClasses());
    ASSERT_TRUE(TabRegisterClass());
    ASSERT_TRUE(VfRegisterClass());  // the pages' number fields
    ASSERT_TRUE(SliderRegisterClass(g_resModule));
    owner_ = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0,
                             nullptr);
    manager_ = std::make_unique<CAppRollupManager>(owner_);
    manager_->DefinePanels();
    const RollupPanelProc procs[] = {{PANEL_TOOL_SETTINGS, ToolPanelProc}};
    manager_->SetPanelProcedures(procs, 1);
    hooks_ = {};
    hooks_.refreshCurrentTool = [] { ++g_refreshes; };
    previousHooks_ = ShellSetHooks(&hooks_);
    g_refreshes = 0;
  }
  void TearDown() override {
    manager_.reset();
    DestroyWindow(owner_);
    Pump();
    FreeToolPageImages();  // the preview wells keep theirs until the program ends
    ShellSetHooks(previousHooks_);
    VfUnregisterClass();
    app_.reset();
    CWnd::DeleteTempMap();
    AfxSetResourceHandle(0);
    ToolsTest::TearDown();
  }
  // Opens the panel for `tool`; its page window.
  HWND Open(int tool) {
    g_currentToolId = tool;
    ShowToolSettingsPanel();
    Pump();
    CTreeRollupPanel* page = manager_->FindRollUp(PANEL_TOOL_SETTINGS);
    EXPECT_TRUE(page && page->m_hWnd);
    return page ? page->m_hWnd : 0;
  }
  HWND Tab(HWND panel) { return GetDlgItem(panel, TOOL_PANEL_TAB); }
  HWND ShownPage(HWND panel) {
    const auto* set = static_cast<TabPageSet*>(WndDataLock(panel));
    const HWND page = set ? set->curPage : 0;
    WndDataUnlock(panel);
    return page;
  }

  std::unique_ptr<CWinApp> app_;
  std::unique_ptr<CAppRollupManager> manager_;
  HWND owner_ = 0;
  ShellHooks hooks_ = {};
  const ShellHooks* previousHooks_ = nullptr;
};
