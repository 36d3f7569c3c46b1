// The property bar's two menu buttons, each a pop-up menu button holding its fixed commands.
#pragma once
#include "ui/frame/toolbars/popup_menu_button.h"

class CPopupMenuButtonA : public CPopupMenuButton {
 public:
  CPopupMenuButtonA();
};

class CPopupMenuButtonB : public CPopupMenuButton {
 public:
  CPopupMenuButtonB();
};

CBarItem* CreatePopupMenuButtonA();
CBarItem* CreatePopupMenuButtonB();
