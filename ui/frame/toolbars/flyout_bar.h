// Flyouts: the small floating toolbar that a flyout button opens beside itself with the buttons
// of its group, at most one open in the program. CloseFlyout destroys it, window and object,
// and pops its button up.
#pragma once
#include "ui/frame/toolbars/app_toolbar.h"

class CFlyoutBar : public CAppToolbar {
 public:
  CFlyoutBar();
  bool IsFlyoutBar() const override { return true; }
  BOOL ToolbarPressTrackingLoop() override;
  int TrackDrag() override;
  // Torn off: the group's own toolbar shows where the flyout was dropped, docked or floating,
  // and the flyout closes.
  void EndDrag() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Clearing the flag runs a close asked for meanwhile (the object may be gone after it).
  void SetBusy(int flag);

  int busy = 0;          // inside one of its own loops
  int closePending = 0;  // a close waits for the loop's end
  UINT groupBarId = 0;   // the toolbar id of the group's own toolbar
};

extern CBarItem* g_flyoutOwner;  // the button that opened the open flyout
extern int g_flyoutClosing;

void CloseFlyout();

// The floating width limit of a flyout of `count` buttons `buttonWidth` wide: at most eight
// rows under a horizontal owner, as many columns beside a vertical one; a one-row group lies in
// one column under a horizontal owner, in one row beside a vertical one.
int FlyoutFloatWidth(int count, bool horizontalOwner, bool oneRow, int buttonWidth, int margin);
// Where a flyout of `size` anchored at `at` stands on a screen of `screen`: beside a vertical
// owner it goes to the button's left when it would pass the right edge; under a horizontal one
// it goes above the button when it would pass the bottom.
POINT FlyoutKeepOnScreen(POINT at, SIZE size, bool horizontalOwner, int buttonWidth,
                         int buttonHeight, SIZE screen);
