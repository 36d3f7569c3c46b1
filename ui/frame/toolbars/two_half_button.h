// A button split along the bar into two halves, each with its own check state and its own
// command (the item's command and the next), each showing the tip of its command as text. An
// update gives one check value a half: the half's index plus twice its check (2, 1 checks the
// first half, 0, 3 the second, 0, 1 neither).
#pragma once
#include "ui/frame/toolbars/button_item.h"

class CTwoHalfButtonItem : public CTextButtonItem {
 public:
  void Attach(CAppToolbar* bar, HFONT font) override;
  void SetCheck(int value) override;
  void SetSize(int cx, int cy) override;
  void Draw(CDC* dc) override;
  int OnButtonDown(UINT flags, int x, int y) override;

  // Whether half 0 or 1 shows checked.
  bool HalfChecked(int half) const { return halfChecked[half & 1] != 0; }
  // The half under (x, y), in bar coordinates.
  int HalfAt(int x, int y) const;
  // The rectangle of half 0 or 1.
  RECT HalfRect(int half) const;

  CString halfText[2];
  int halfChecked[2] = {0, 0};
  int pressedHalf = 0;

 protected:
  void Release() override;

 private:
  void Layout();
};

CBarItem* CreateTwoHalfButtonItem();
