// What the roll-up panels' tests share: a panel opened through the application's roll-up
// manager with its page and its item list, and the name of a list row.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/shell/app/doc_window_fixture.h"
#include "ui/controls/item_list.h"
#include "ui/controls/rollup_access.h"
#include "ui/frame/rollups/app_rollup_manager.h"
#include "ui/frame/rollups/tree_rollup_panel.h"

// Opens panel `panel` and answers its list `listId` (0 when it cannot), its page in `page`.
inline HWND OpenPanelList(UINT panel, int listId, HWND* page) {
  auto* manager = static_cast<CAppRollupManager*>(g_rollupHost);
  EXPECT_TRUE(manager && manager->OpenPanel(panel));
  Pump();
  CTreeRollupPanel* found = manager ? manager->FindRollUp(panel) : nullptr;
  *page = found ? found->m_hWnd : 0;
  const HWND list = GetDlgItem(*page, listId);
  EXPECT_NE(list, HWND(0));
  return list;
}

inline std::string ItemListRowName(HWND list, int row) {
  char name[ITEM_LIST_NAME_BYTES] = "";
  SendMessageA(list, ILM_GETNAME, row, (LPARAM)name);
  return name;
}
