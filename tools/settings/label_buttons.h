// The property bar's text buttons: the label buttons, whose caption string depends on their
// command (one of them, the group button, follows the selection), and a switch that shows its
// command's tip as its text. Each takes its caption when made, and at an update while it has
// none. GUI thread only.
#pragma once
#include "ui/frame/toolbars/button_item.h"

inline constexpr UINT CMD_GROUP_OR_UNGROUP = 35102;

// The caption string of a label button of kind A or B for `command`.
UINT LabelButtonACaption(UINT command);
UINT LabelButtonBCaption(UINT command);

class CLabelButtonA : public CTextButtonItem {
 public:
  void Attach(CAppToolbar* bar, HFONT font) override;
  void Refresh() override;
};

class CLabelButtonB : public CTextButtonItem {
 public:
  void Attach(CAppToolbar* bar, HFONT font) override;
  void Refresh() override;
};

// A switch: a click flips its check; its text is its command's tip.
class CTextToggleButton : public CToggleButtonItem {
 public:
  void Attach(CAppToolbar* bar, HFONT font) override;
};

CBarItem* CreateLabelButtonA();
CBarItem* CreateLabelButtonB();
CBarItem* CreateTextToggleButton();
