#include "ui/frame/toolbars/toolbar_command_tree.h"

#include "ui/menus/menu_text.h"

bool CToolbarCommandTree::AcceptItem(CString& groupText, CString& itemText, UINT) {
  CString& text = itemText.IsEmpty() ? groupText : itemText;
  if (!(MenuTextModeFlags(text) & MENU_MODE_T)) return false;
  MenuTextClean(&text, MENU_CLEAN_MNEMONIC | MENU_CLEAN_TAB);
  return true;
}
