// Flyout buttons: a button standing for a group of commands that opens the group's flyout bar
// beside itself, and the toolbox's group button, which stands for the tool last chosen from
// its group: a click chooses that tool, a held press or one on its bottom-right corner opens
// the flyout.
#pragma once
#include "ui/frame/toolbars/button_item.h"

class CFlyoutButtonItem : public CTextButtonItem {
 public:
  void Attach(CAppToolbar* bar, HFONT font) override;
  int HasDropArrow() const override { return 1; }
  int OnContextMenu(int, int) override { return 0; }
  int OnButtonDown(UINT flags, int x, int y) override;
  int OnButtonUp(UINT flags, int x, int y) override;
  int OnMouseMove(UINT flags, int x, int y) override;
  int OnTrackMove(UINT flags, int x, int y) override;
  int OnTrackRelease(UINT flags, int x, int y) override;

  // Opens the group's flyout beside the button (the point is not used); 0 when the group has
  // no toolbar description.
  virtual int OpenFlyout(int x, int y);

  UINT groupId = 0;  // the group's command id

 protected:
  // Whether the bar client point lies on the item or in the open flyout's window.
  bool InItemOrFlyout(int x, int y) const;
  // The bar's and the flyout's windows repainted now.
  void UpdateNow(bool flyoutToo) const;
};

class CToolboxButtonItem : public CFlyoutButtonItem {
 public:
  void Attach(CAppToolbar* bar, HFONT font) override;
  void Enable(BOOL enable) override;
  UINT GetStringId() const override;
  void SetCommandValue(int toolId) override { SetCurrentTool(UINT(toolId)); }
  int OnButtonDown(UINT flags, int x, int y) override;
  int OnButtonUp(UINT flags, int x, int y) override;
  int OnMouseMove(UINT flags, int x, int y) override;
  int OnTrackMove(UINT flags, int x, int y) override;
  int OnTrackRelease(UINT flags, int x, int y) override;

  // The tool the button stands for and shows; 0 when no item kind has the id.
  virtual int SetCurrentTool(UINT toolId);
  // The held press's end: the flyout opens.
  void OpenAtPressPoint() { OpenFlyout(pressX, pressY); }

  UINT currentTool = 0;
  UINT toolGlyphRow = 0;
  UINT toolGlyphColumn = 0;
  int customizeShown = 0;  // the customise mode the button was last painted for
  int pressX = 0, pressY = 0;

 protected:
  // A press at the bar client point: the flyout now on the bottom-right corner (a square a
  // third of the button wide), else after the hold.
  void PressAt(int x, int y);
  // The click's end: the tool chosen unless it is already.
  void Choose();
};
