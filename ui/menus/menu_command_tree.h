// The command tree of the Customize pages: the main menu as the resources hold it (pop-ups as
// groups, commands as leaves), then one group a listed user-command provider with its items.
// Each page derives its own tree and filters the items (AcceptItem); the selection is kept in
// step across the pages through the Customize sheet. GUI thread only.
#pragma once
#include "framework/core/fw_string.h"
#include "platform/comctl/imagelist.h"
#include "ui/controls/command_tree.h"

class CPropertyPage;

// The bitmap of the item images (16 pixels a cell, green the mask colour): a closed group, an
// open one, a command.
inline constexpr UINT MENU_TREE_BITMAP = 21761;
inline constexpr int MENU_TREE_IMAGE_GROUP = 0;
inline constexpr int MENU_TREE_IMAGE_GROUP_OPEN = 1;
inline constexpr int MENU_TREE_IMAGE_COMMAND = 11;
// The data of a user command's leaf; groups hold 0 and menu commands their id.
inline constexpr DWORD_PTR MENU_TREE_USER_COMMAND = 0xFFFFFFFF;

class CMenuCommandTree : public CCommandTreeWnd {
  DECLARE_DYNAMIC(CMenuCommandTree)
 public:
  CMenuCommandTree() = default;
  ~CMenuCommandTree() override;

  // Whether an item goes into the tree; the texts may be changed to what the tree shows. A
  // pop-up or a provider comes with its text first and an empty second, a menu command with an
  // empty first, its text second and its id, a user command with its provider's name and its
  // item (id 0). The texts of pop-ups and commands still hold their '&' and tab part. The base
  // takes every item.
  virtual bool AcceptItem(CString& groupText, CString& itemText, UINT commandId);

  // Empties the tree, adds the main menu and the providers, and selects the leaf of
  // `selectId`, or the first item when there is none (or it is 0).
  void Fill(UINT selectId);
  // The same fill; then the leaf `itemName` of the provider group `providerName` is selected
  // when there is one.
  void FillAndSelectUserCommand(const char* providerName, const char* itemName);
  // The description of `item` (the caret item when null): a user command's from its provider,
  // a command's the first line of the string of its id. False when there is no item.
  bool GetItemDescription(CString* out, HTREEITEM item);
  // The Customize sheet that is `page`'s parent remembers `item`'s text and data.
  void SaveSelection(CPropertyPage* page, HTREEITEM item);
  // Selects the item the sheet remembers: a menu command by its id, a user command or a group
  // by its text. Nothing changes when it is no longer there.
  void RestoreSelection(CPropertyPage* page);

  // Nonzero keeps a pop-up group whose items were all refused.
  int keepEmptyGroups = 0;

 protected:
  void AddMenu(HMENU menu, HTREEITEM parent, UINT selectId);
  void AddProviders(const char* providerName, const char* itemName);

  HIMAGELIST m_images = 0;
  int m_imagesMade = 0;

 private:
  void FillWith(UINT selectId, const char* providerName, const char* itemName);
  void MakeImages();
  void AddMenuItems(HMENU menu, HTREEITEM parent, UINT selectId);

  HTREEITEM m_remembered = nullptr;
};
