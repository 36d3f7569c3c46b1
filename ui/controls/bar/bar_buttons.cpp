/*
 * Gives derived classes separate hooks for the button's face and the pop-up's cells, and keeps the
 * selection held at opening so that a cancel made from the pop-up can put it back before the base
 * class hears of it.
 */
#include "ui/controls/bar/bar_buttons.h"

IMPLEMENT_DYNAMIC(CBarButtons, CBarPicker)

void CBarButtons::Attach(CAppToolbar* owner, HFONT font) {
  // SetUp runs only when this call made the window; attaching again does not repeat it.
  if (m_hWnd == 0 && owner && Create(WS_TABSTOP, horzRect, owner, commandId)) SetUp();
  CBarPicker::Attach(owner, font);
}

void CBarButtons::DrawItem(HDC dc, int index, const RECT& rect, int where) {
  if (where == PICK_ON_BUTTON) DrawFace(dc, rect);
  else DrawCell(dc, index, rect);
}

void CBarButtons::DrawNoneCell(HDC dc, const RECT& rect, int where) {
  if (where != PICK_ON_BUTTON) CBarPicker::DrawNoneCell(dc, rect, where);
}

void CBarButtons::PickOpened() {
  openedWith_ = current;
  CBarPicker::PickOpened();
}

void CBarButtons::PickChosen(int value) {
  // A selection outside the cells, such as PICK_NONECELL (-3), skips OnChoose but still reaches
  // the base as a choice.
  if (current >= 0 && current < count) OnChoose(current);
  CBarPicker::PickChosen(value);
}

void CBarButtons::PickCancelled(int value) {
  if ((value & PICK_FROM_POPUP) && current != openedWith_) SetCurrent(openedWith_);
  CBarPicker::PickCancelled(value);
}
