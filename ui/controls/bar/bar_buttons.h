// The property bar's picker base: a bar picker whose derived class draws each cell and the
// button's face and takes the choice. A cancelled pop-up shows the selection it opened with
// again.
#pragma once
#include "ui/controls/bar/bar_picker.h"

class CBarButtons : public CBarPicker {
  DECLARE_DYNAMIC(CBarButtons)
 public:
  // No selection (-3) until the set-up chooses one.
  CBarButtons() { current = PICK_NONECELL; }

  // Makes the window when there is none and then runs the set-up before the item starts.
  void Attach(CAppToolbar* bar, HFONT font) override;

  virtual void SetUp() {}
  virtual void DrawCell(HDC, int index, const RECT& rect) { (void)index, (void)rect; }
  virtual void DrawFace(HDC, const RECT&) {}
  // The cell chosen in the pop-up or by the keys.
  virtual void OnChoose(int index) { (void)index; }

  void DrawItem(HDC dc, int index, const RECT& rect, int where) override;
  // No selection leaves the face empty.
  void DrawNoneCell(HDC dc, const RECT& rect, int where) override;
  void PickOpened() override;
  void PickChosen(int value) override;
  void PickCancelled(int value) override;

 protected:
  int openedWith_ = PICK_NONECELL;
};
