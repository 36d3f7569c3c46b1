// The frame's menus and keys: pop-ups updated through the command route when they open, the
// active child's template menu and accelerators, the window list, and what a maximised child
// puts in the frame's menu bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/menu.h"
#include "tests/framework/doc/doc_fixture.h"

namespace {

class Menus : public DocTest {
 protected:
  HMENU Bar() const { return ::GetMenu(main_->m_hWnd); }
  // The pop-up of the bar that holds `command`.
  HMENU PopupWith(UINT command) const {
    const HMENU bar = Bar();
    for (int i = 0, n = GetMenuItemCount(bar); i < n; ++i)
      if (const HMENU popup = GetSubMenu(bar, i); popup && GetMenuState(popup, command, 0) != ~0u)
        return popup;
    return 0;
  }
  // The texts of the window list, "*" before the checked one.
  std::vector<std::string> WindowList() const {
    std::vector<std::string> out;
    const HMENU popup = CMDIFrameWnd::GetWindowMenuPopup(Bar());
    for (int i = 0, n = GetMenuItemCount(popup); i < n; ++i) {
      const UINT id = GetMenuItemID(popup, i);
      if (id < AFX_IDM_FIRST_MDICHILD || id == (UINT)-1) continue;
      char text[64];
      GetMenuStringA(popup, (UINT)i, text, sizeof text, MF_BYPOSITION);
      const bool checked = GetMenuState(popup, (UINT)i, MF_BYPOSITION) & MF_CHECKED;
      out.push_back((checked ? "*" : "") + std::to_string(id - AFX_IDM_FIRST_MDICHILD) + ":" +
                    text);
    }
    return out;
  }
  void CtrlKey(UINT vk) {
    HeadlessKey(VK_CONTROL, true);
    HeadlessPress(vk);
    HeadlessKey(VK_CONTROL, false);
    Pump();
  }
};

TEST_F(Menus, ThePopupThatOpensIsUpdatedThroughTheActiveViewsRoute) {
  template_->OpenDocumentFile(nullptr);
  Pump(true);
  const HMENU edit = PopupWith(ID_VIEW_ONLY);
  ASSERT_NE(edit, (HMENU)0);
  // Everything starts enabled; the update walk runs when the pop-up opens from the bar.
  EXPECT_FALSE(GetMenuState(edit, ID_NOBODY, MF_BYCOMMAND) & MF_GRAYED);
  HeadlessKey(VK_MENU, true);
  HeadlessPress('E');
  HeadlessKey(VK_MENU, false);
  HeadlessPress(VK_ESCAPE);
  HeadlessPress(VK_ESCAPE);
  Pump();
  struct Case {
    UINT id;
    UINT state;  // of MF_GRAYED | MF_CHECKED
    const char* text;
  };
  const Case cases[] = {
      {ID_VIEW_ONLY, 0, "&View command"},            // the view handles it
      {ID_DISABLED_BY_DOC, MF_GRAYED, "&Disabled"},  // the document's update handler
      {ID_NOBODY, MF_GRAYED, "&Nobody's"},           // no handler anywhere
      {ID_CHECKED_BY_DOC, MF_CHECKED, "On"},         // checked and renamed
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetMenuState(edit, c.id, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), c.state) << c.id;
    char text[64];
    GetMenuStringA(edit, c.id, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, c.text) << c.id;
  }

  // Choosing an item by its mnemonic runs the command in the view.
  HeadlessKey(VK_MENU, true);
  HeadlessPress('E');
  HeadlessKey(VK_MENU, false);
  HeadlessPress('V');
  Pump();
  EXPECT_EQ(g_route, (std::vector<std::string>{"view"}));

  // Without automatic disabling, an item nobody handles stays as it is.
  main_->m_bAutoMenuEnable = FALSE;
  EnableMenuItem(edit, ID_NOBODY, MF_BYCOMMAND | MF_ENABLED);
  main_->SendMessage(WM_INITMENUPOPUP, (WPARAM)edit, MAKELPARAM(1, FALSE));
  EXPECT_FALSE(GetMenuState(edit, ID_NOBODY, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(edit, ID_DISABLED_BY_DOC, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(Menus, TheActiveChildsTemplateKeysReachItsViewUnlessTheCommandIsDisabled) {
  CtrlKey('T');
  EXPECT_TRUE(g_route.empty()) << "without a child the template's keys are not in force";

  template_->OpenDocumentFile(nullptr);
  CtrlKey('T');
  EXPECT_EQ(g_route, (std::vector<std::string>{"view"}));
  // Ctrl+D names a command the document disables: the view does not get it.
  g_route.clear();
  CtrlKey('D');
  EXPECT_TRUE(g_route.empty());
  // The frame's own keys still work while a child is active: Ctrl+N opens a second document.
  CtrlKey('N');
  EXPECT_EQ(ChildCount(), 2);
}

TEST_F(Menus, TheBarIsTheTemplatesWhileAChildIsActiveAndListsTheChildren) {
  const HMENU own = Bar();
  ASSERT_NE(own, (HMENU)0);
  EXPECT_EQ(main_->m_hMenuDefault, own);
  EXPECT_EQ(GetMenuItemCount(own), 2);

  CDocument* first = template_->OpenDocumentFile(nullptr);
  EXPECT_EQ(Bar(), template_->m_hMenuShared);
  EXPECT_EQ(WindowList(), (std::vector<std::string>{"*0:&1 Picture1"}));
  CDocument* second = template_->OpenDocumentFile(nullptr);
  EXPECT_EQ(WindowList(), (std::vector<std::string>{"0:&1 Picture1", "*1:&2 Picture2"}));
  // The check follows the active child, and a list item activates its child.
  main_->MDINext();
  EXPECT_EQ(WindowList(), (std::vector<std::string>{"*0:&1 Picture1", "1:&2 Picture2"}));
  main_->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD + 1);
  EXPECT_EQ(main_->MDIGetActive(), FrameOf(second));
  // A renamed child is renamed in the list.
  FrameOf(second)->SetWindowText("Renamed");
  EXPECT_EQ(WindowList(), (std::vector<std::string>{"0:&1 Picture1", "*1:&2 Renamed"}));

  // When one closes the other is listed alone and numbered first.
  FrameOf(second)->SendMessage(WM_CLOSE);
  EXPECT_EQ(WindowList(), (std::vector<std::string>{"*0:&1 Picture1"}));
  // After the last one the frame's own menu is back, and no menu keeps a list.
  FrameOf(first)->SendMessage(WM_CLOSE);
  EXPECT_EQ(Bar(), own);
  EXPECT_TRUE(WindowList().empty());
  const HMENU shared = CMDIFrameWnd::GetWindowMenuPopup(template_->m_hMenuShared);
  EXPECT_EQ(GetMenuItemCount(shared), 1) << "only Cascade";
}

TEST_F(Menus, AMaximisedChildPutsItsSystemMenuAndButtonsInTheBar) {
  CDocument* first = template_->OpenDocumentFile(nullptr);
  CDocument* second = template_->OpenDocumentFile(nullptr);
  const int plain = GetMenuItemCount(template_->m_hMenuShared);
  main_->MDIMaximize(FrameOf(second));

  const HMENU bar = Bar();
  ASSERT_EQ(GetMenuItemCount(bar), plain + 4);
  const HMENU system = GetSubMenu(bar, 0);
  ASSERT_NE(system, (HMENU)0);
  EXPECT_NE(GetMenuState(system, SC_CLOSE, MF_BYCOMMAND), ~0u);
  EXPECT_TRUE(GetMenuState(system, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(system, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(GetMenuItemID(bar, plain + 1), (UINT)SC_MINIMIZE);
  EXPECT_EQ(GetMenuItemID(bar, plain + 2), (UINT)SC_RESTORE);
  EXPECT_EQ(GetMenuItemID(bar, plain + 3), (UINT)SC_CLOSE);

  // Close from that menu by keys (Alt, down into it, C) closes the child, not the frame; the
  // other child, maximised in its turn, puts its own items there.
  HeadlessPress(VK_MENU);
  HeadlessPress(VK_DOWN);
  HeadlessPress('C');
  Pump();
  ASSERT_TRUE(IsWindow(main_->m_hWnd));
  EXPECT_EQ(ChildCount(), 1);
  BOOL maximized = FALSE;
  EXPECT_EQ(main_->MDIGetActive(&maximized), FrameOf(first));
  EXPECT_TRUE(maximized);
  EXPECT_EQ(GetMenuItemCount(Bar()), plain + 4);

  // The restore button gives the bar back its own items.
  main_->SendMessage(WM_COMMAND, SC_RESTORE);
  EXPECT_FALSE(FrameOf(first)->IsZoomed());
  EXPECT_EQ(GetMenuItemCount(Bar()), plain);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(Bar(), 0), 0), (UINT)ID_FILE_NEW);
}

TEST_F(Menus, TheTemplatesMenuOutlivesAFrameDestroyedWithChildrenOpen) {
  template_->OpenDocumentFile(nullptr);
  template_->OpenDocumentFile(nullptr);
  main_->MDIMaximize(main_->MDIGetActive());
  const HMENU own = main_->m_hMenuDefault;
  main_->DestroyWindow();
  app_->m_pMainWnd = nullptr;
  EXPECT_TRUE(IsMenu(template_->m_hMenuShared)) << "the template still owns its menu";
  EXPECT_EQ(GetMenuItemCount(template_->m_hMenuShared), 3) << "with none of the child's items";
  EXPECT_EQ(GetMenuItemCount(CMDIFrameWnd::GetWindowMenuPopup(template_->m_hMenuShared)), 1)
      << "nor the window list";
  EXPECT_FALSE(IsMenu(own)) << "the frame's own menu went with it";
}

}  // namespace
