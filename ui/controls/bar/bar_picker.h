// The property bar's picker: a drop-down picker that is a bar item, 24 x 22, which shows its
// arrow on horizontal bars and only a corner mark on vertical ones. The end of a choice goes to
// the bar: a choice as the item's commit, a cancel as its cancel.
#pragma once
#include "ui/controls/bar/prop_bar_item.h"
#include "ui/controls/picker_button.h"

class CBarPicker : public CPickerButton, public CPropBarItem {
  DECLARE_DYNAMIC(CBarPicker)
 public:
  CBarPicker();
  ~CBarPicker() override;

  // Makes the window (hidden, a child of the bar, the bar entry's command id) when there is
  // none, then starts the item in its orientation.
  void Attach(CAppToolbar* bar, HFONT font) override;
  void SetOrientation(int side) override;

  void PickChosen(int value) override;
  void PickCancelled(int value) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The arrow or the corner mark, and the rectangle, of the item's orientation.
  void FitOrientation();
};
