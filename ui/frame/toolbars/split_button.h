// Split buttons: one button cut into an upper and a lower half with one glyph split between
// them. Each half is pressed, checked and run on its own: the upper half sends the button's
// command, the lower half the next one. The exclusive kind makes the halves a pair of states:
// a click checks the half clicked and unchecks the other.
#pragma once
#include "ui/frame/toolbars/bar_item.h"

// splitState: bits 0-1 upper press, 2-3 lower press (1 up, 2 down); bits 4-5 upper check, 6-7
// lower check (0 none, 1 checked, 2 indeterminate).
inline constexpr UINT SPLIT_EXCLUSIVE = 0x1;

class CSplitButtonItem : public CToolButtonItem {
 public:
  explicit CSplitButtonItem(UINT options = 0) : splitOptions(options) {}
  void Attach(CAppToolbar* bar, HFONT font) override;
  void SetSize(int cx, int cy) override;
  void GetRect(RECT* out, int side) const override;
  BOOL IsEnabled() const override { return enabled && shown; }
  void Enable(BOOL enable) override;
  // `value` = state x 2 + half (half 0 upper, 1 lower; state 1 checked, 2 indeterminate).
  void SetCheck(int value) override;
  void Draw(CDC* dc) override;
  int OnButtonDown(UINT flags, int x, int y) override;
  int OnButtonUp(UINT flags, int x, int y) override;
  int OnMouseMove(UINT flags, int x, int y) override;

  virtual void GetGlyph(UINT& row, UINT& column) const;
  // Sends the command of half 0 (the button's) or 1 (the next).
  virtual void ExecuteHalf(int half);

  // The half's press (1 up, 2 down) and check (0, 1, 2) codes.
  UINT HalfPress(int half) const { return (splitState >> (half ? 2 : 0)) & 0x3; }
  UINT HalfCheck(int half) const { return (splitState >> (half ? 6 : 4)) & 0x3; }
  bool InUpperHalf(int x, int y) const;

  UINT splitState = 0;
  UINT splitOptions = 0;
  int pressedUpper = 0;

 private:
  bool HoldsCapture() const;
  void SetHalfPress(int half, bool down);
  void SetHalfCheck(int half, UINT code);
};

CBarItem* CreateSplitButtonItem();
CBarItem* CreateExclusiveSplitButtonItem();
