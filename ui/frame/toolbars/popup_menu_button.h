// A bar button that opens a pop-up menu under itself: the menu is the button's (empty when
// made, destroyed with it) and the item chosen goes to the active frame as a command. A press
// within 50 ms of the menu closing is the click that closed it, and does nothing.
#pragma once
#include "platform/user/menu.h"
#include "ui/frame/toolbars/button_item.h"

inline constexpr DWORD POPUP_REPRESS_MS = 50;

class CPopupMenuButton : public CTextButtonItem {
 public:
  CPopupMenuButton();
  ~CPopupMenuButton() override;
  int HasDropArrow() const override { return 1; }
  HMENU GetMenu() override { return menu; }
  int OnButtonDown(UINT flags, int x, int y) override;

  HMENU menu = 0;
  DWORD closedAt = 0;  // tick count when the menu last closed
  int opened = 0;      // whether the menu ever closed
};
