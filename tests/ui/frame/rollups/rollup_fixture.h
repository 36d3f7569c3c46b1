// The roll-up tests' module, frame and manager: a main frame that notes the commands offered
// to it, pages whose procedure notes what it is told, and a settings folder of the test's own
// for the roll-up layout.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/res_module.h"
#include "framework/doc/frame.h"
#include "platform/backend/headless/headless.h"
#include "platform/backend/keys.h"
#include "tests/framework/framework_fixture.h"
#include "ui/frame/rollups/app_rollup_manager.h"

// 30980 has no caption; 30981 has a menu and a class given by name before its caption; 30982
// is a page with one button; 30983 a page whose caption carries the marker; 30984 one titled
// "Other"; 30985 a page with a button and an edit; 12015 stands in
// for the tool settings page.
inline constexpr char ROLLUP_SCRIPT[] = R"lrc(
strings {
  7720 "Objects"
  10100 "Limner"
  19475 "Group"
  21905 "A group needs a title of its own that no other group has."
  21906 "Marked"
  21912 " - "
  21913 "Group %d"
  21941 "Roll-Up"
  21995 "(No Groups)"
}
dialog 21710 {
  rect 0 0 100 40 style 0x80C80000 caption "" font 8 "DejaVu Sans"
  control 100 "SysTreeView32" "" rect 2 2 96 44 style 0x40810029
}
dialog 30980 { rect 0 0 80 40 style 0x40000000 caption "" font 8 "DejaVu Sans" }
dialog 30981 {
  rect 0 0 80 40 style 0x40000000 menu "SOMEMENU" class "SomeClass" caption "Found"
  font 8 "DejaVu Sans"
}
dialog 30982 {
  rect 0 0 80 40 style 0x40000000 caption "Page" font 8 "DejaVu Sans"
  control 100 "Button" "Go" rect 4 4 40 14 style 0x50000000
}
dialog 30985 {
  rect 0 0 80 40 style 0x40000000 caption "Entry" font 8 "DejaVu Sans"
  control 100 "Button" "Go" rect 4 4 40 14 style 0x50010000
  control 101 "Edit" "" rect 4 20 40 12 style 0x50810000
}
dialog 30983 { rect 0 0 80 40 style 0x40000000 caption "Title\nMarked" font 8 "DejaVu Sans" }
dialog 30984 { rect 0 0 80 40 style 0x40000000 caption "Other" font 8 "DejaVu Sans" }
dialog 12015 {
  rect 0 0 90 50 style 0x40000000 caption "Tool Settings" font 8 "DejaVu Sans"
  control 100 "Button" "Go" rect 4 4 40 14 style 0x50000000
}
menu 21771 {
  popup "Roll-Up" {
    item 0xD00D "Show" item 0xD00E "Hide" item 0xD010 "Tear" separator
    item 0xD00B "Pin" item 0xD00A "Dock" item 0xD00C "All" item 0xD00F "Close"
  }
}
)lrc";

// Notes the command ids offered to it and handles none.
class RecordingFrame : public CFrameWnd {
 public:
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwCmdHandlerInfo* info) override {
    if (code == CN_COMMAND) commands.push_back(id);
    return CFrameWnd::OnCmdMsg(id, code, extra, info);
  }
  std::vector<UINT> commands;
};

// The messages the pages' procedure was given, from 1200 to 1299 and the close query, which
// it answers with g_refuseClose.
inline std::vector<UINT> g_pageMessages;
inline int g_refuseClose = 0;
inline INT_PTR RecordingPage(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message >= 1200 && message < 1300) g_pageMessages.push_back(message);
  if (message == ROLLUP_MSG_QUERY_CLOSE) {
    *reinterpret_cast<int*>(lParam) = g_refuseClose;
    return 1;
  }
  return ROLLUP_NOT_CONSUMED;
}

// A definition of a page of its own on the right, template 30982, docked.
inline RollupPanelDef PageDef(int panelId, int windowId = -1, int side = 2, int docked = 1,
                              int resizable = 0) {
  return {windowId, 0, docked, 1, resizable, 0, side, 0, panelId, 30982, 40000 + panelId,
          panelId, RecordingPage};
}

class RollupTest : public FrameworkTest {
 protected:
  // `extra`: more of the module's script.
  explicit RollupTest(const std::string& extra = "")
      : FrameworkTest(ROLLUP_SCRIPT + RollupPictures() + extra) {}
  // The program's pictures of the caption buttons and the page tree, and the drag cursor.
  static std::string RollupPictures() {
    const std::string images = LIMNER_TEST_DATA "/../../res/images/";
    std::string script;
    for (const auto& [id, file] : {std::pair<int, const char*>{21767, "rollup_tree.bmp"},
                                   {21768, "rollup_roll_down.bmp"}, {21769, "rollup_roll_up.bmp"},
                                   {21770, "rollup_close.bmp"}, {21771, "rollup_pin.bmp"}})
      script += "bitmap " + std::to_string(id) + " \"" + images + file + "\"\n";
    return script + "cursor 21768 \"" + images + "rollup_drag.cur\"\n";
  }
  void SetUp() override {
    FrameworkTest::SetUp();
    g_resModule = module_.handle();
    const char* tmp = std::getenv("TEST_TMPDIR");
    root_ = std::filesystem::path(tmp ? tmp : "/tmp") / ("rollups-" + std::to_string(getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "limner" / "layouts");
    setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    frame_ = new RecordingFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               {100, 100, 700, 500}));
    app_->m_pMainWnd = frame_;
    g_pageMessages.clear();
    g_refuseClose = 0;
  }
  void TearDown() override {
    manager_.reset();
    frame_->DestroyWindow();
    app_->m_pMainWnd = nullptr;
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(root_);
    g_resModule = 0;
    FrameworkTest::TearDown();
  }
  // The program's manager, the tool settings page running RecordingPage.
  CAppRollupManager& Manager() {
    manager_ = std::make_unique<CAppRollupManager>(frame_->m_hWnd);
    manager_->DefinePanels();
    const RollupPanelProc procs[] = {{PANEL_TOOL_SETTINGS, RecordingPage}};
    manager_->SetPanelProcedures(procs, 1);
    return *manager_;
  }
  // A manager of the given definitions.
  CRollupManager& Manager(const std::vector<RollupPanelDef>& defs) {
    manager_ = std::make_unique<CAppRollupManager>(frame_->m_hWnd);
    manager_->AddPanels(defs.data(), int(defs.size()), ROLLUP_GROUP_FIRST, ROLLUP_GROUP_LAST);
    return *manager_;
  }
  CRollupGroupPanel* WindowOf(int panelId) {
    CTreeRollupPanel* page = manager_->FindRollUp(panelId);
    return page ? page->m_window : nullptr;
  }
  HWND Window(int panelId = PANEL_TOOL_SETTINGS) {
    CRollupGroupPanel* w = WindowOf(panelId);
    return w ? w->m_hWnd : 0;
  }
  RECT WindowRect(int panelId = PANEL_TOOL_SETTINGS) {
    RECT r = {};
    GetWindowRect(Window(panelId), &r);
    return r;
  }
  // Pumps until the window's height animation is over.
  void FinishAnimation(CRollupGroupPanel* w) {
    for (int i = 0; i < 2000 && w->Animating(); ++i) {
      MSG msg;
      if (GetMessageA(&msg, 0, 0, 0) <= 0) break;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // Presses the left button at `from`, moves to `to` and lets go there.
  void Drag(POINT from, POINT to) {
    HeadlessClockAdvance(1000);
    HeadlessMouseMove(from.x, from.y);
    HeadlessButton(BB_LEFT, true);
    HeadlessMouseMove(from.x + 20, from.y + 20);
    HeadlessMouseMove(to.x, to.y);
    HeadlessButton(BB_LEFT, false);
    Pump();
    Pump();
    EXPECT_EQ(GetCapture(), HWND(0));
  }
  std::filesystem::path LayoutFile() const { return root_ / "limner" / "layouts" / "rollups.lyt"; }

  std::filesystem::path root_;
  RecordingFrame* frame_ = nullptr;
  std::unique_ptr<CAppRollupManager> manager_;
};
