// The property bar's text buttons: the label buttons, whose caption string depends on their
// command (one of them, the group button, follows the selection), and a push button and a switch
// that show their command's tip as their text. Each takes its caption when made, and at an
// update while it has none. GUI thread only.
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

// A push button: a click runs its command; its text is its command's tip.
class CTextCommandButton : public CTextButtonItem {
 public:
  void Attach(CAppToolbar* bar, HFONT font) override;
};

// A switch: a click flips its check; its text is its command's tip.
class CTextToggleButton : public CToggleButtonItem {
 public:
  void Attach(CAppToolbar* bar, HFONT font) override;
};

CBarItem* CreateLabelButtonA();
CBarItem* CreateLabelButtonB();
CBarItem* CreateTextCommandButton();
CBarItem* CreateTextToggleButton();
