// The command tree of the Customize dialog's toolbars page: the commands that may be toolbar
// buttons (mode letter T), with their texts cleaned of the mnemonic and the tab part. Pop-ups
// whose commands are all refused stay as empty groups. GUI thread only.
#pragma once
#include "ui/menus/menu_command_tree.h"

class CCustomizeToolbarsPage;

class CToolbarCommandTree : public CMenuCommandTree {
 public:
  CToolbarCommandTree() { keepEmptyGroups = 1; }
  bool AcceptItem(CString& groupText, CString& itemText, UINT commandId) override;

  CCustomizeToolbarsPage* m_page = nullptr;
};
