// The lock-key panes: Caps Lock, Num Lock and Scroll Lock, each showing its key's state (the
// pane's text plain when on, embossed when off) and turning the key when pressed.
#pragma once
#include "ui/frame/toolbars/text_pane_item.h"

class CLockKeyItem : public CWideButtonItem {
 public:
  CLockKeyItem(UINT key, UINT textId);
  void Draw(CDC* dc) override;
  // The key's state as the display has it; a change repaints the pane.
  void Refresh() override;
  int OnButtonDown(UINT flags, int x, int y) override;

  int keyOn = -1;  // the state last seen; none before the first refresh
  UINT virtualKey;
};

CBarItem* CreateCapsLockItem();
CBarItem* CreateNumLockItem();
CBarItem* CreateScrollLockItem();

// Turns a lock key: Num Lock through the keyboard state where the system has the new shell,
// else by a synthesised press and release. 0 does nothing.
void ToggleLockKey(UINT key);
