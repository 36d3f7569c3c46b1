// The property bar's item lists: the item-list window with its pop-up grid (CBarItemList) and
// the self-sizing item row (CBarItemRow) as bar items. Their notifications go to the bar;
// while the bar is customised, a press drags the item and the other mouse input is swallowed.
#pragma once
#include "ui/controls/bar/prop_bar_item.h"
#include "ui/controls/item_wnd.h"

// Creates `window` hidden as a child of the bar, the item's size and command id, when it has no
// window yet.
void BarItemListCreate(CItemListWnd* window, const CPropBarItem* item, CAppToolbar* bar);

class CBarItemList : public CItemListWnd, public CPropBarItem {
  DECLARE_DYNAMIC(CBarItemList)
 public:
  ~CBarItemList() override;
  void Attach(CAppToolbar* owner, HFONT font) override {
    BarItemListCreate(this, this, owner);
    InitItem(owner, font, this);
  }
  void FocusItem() override { SetFocus(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CBarItemRow : public CItemRowWnd, public CPropBarItem {
  DECLARE_DYNAMIC(CBarItemRow)
 public:
  ~CBarItemRow() override;
  void Attach(CAppToolbar* owner, HFONT font) override {
    BarItemListCreate(this, this, owner);
    InitItem(owner, font, this);
  }
  void FocusItem() override { SetFocus(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
