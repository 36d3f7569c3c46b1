/*
 * Lays out, draws and hit-tests one button as two equal halves. Layout sizes the item from the two
 * captions on attaching and on each resize, and HalfRect cuts the item's rectangle for Draw and
 * HalfAt alike, so the half that is seen is the half that is hit. A press stores its half in
 * pressedHalf, which Draw then uses for the pressed look and Release for the command to post.
 */
#include "ui/frame/toolbars/two_half_button.h"

#include <algorithm>
#include <new>

#include "platform/user/rect.h"
#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/glyph_renderer.h"

void CTwoHalfButtonItem::Attach(CAppToolbar* owner, HFONT font) {
  for (int half = 0; half < 2; ++half)
    if (halfText[half].IsEmpty()) BarItemStringPart(commandId + UINT(half), true, halfText[half]);
  CTextButtonItem::Attach(owner, font);
  Layout();
}

void CTwoHalfButtonItem::SetCheck(int value) {
  const int half = value & 1, check = (value >> 1) & 1;
  if (halfChecked[half] == check) return;
  halfChecked[half] = check;
  Invalidate(FALSE);
}

void CTwoHalfButtonItem::SetSize(int cx, int cy) {
  CTextButtonItem::SetSize(cx, cy);
  Layout();
}

// Each half as long as the longer text needs, and at least a button.
void CTwoHalfButtonItem::Layout() {
  // UpdateLayout measures the item's single text, so each caption takes its place there in turn;
  // the last pass, without text, sets the rectangles that are then stretched. With buttonWidth 23
  // and captions needing 60 and 48, length is 60 and the item 120 long in either direction of the
  // bar.
  const CString kept = text;
  int length = buttonWidth;
  for (const CString& caption : halfText) {
    text = caption;
    showText = 1;
    UpdateLayout();
    length = std::max<int>(length, horzRect.right - horzRect.left);
  }
  showText = 0;
  text = kept;
  UpdateLayout();
  horzRect.right = horzRect.left + 2 * length;
  vertRect.bottom = vertRect.top + 2 * length;
}

RECT CTwoHalfButtonItem::HalfRect(int half) const {
  RECT r;
  GetRect(&r, SIDE_OWN);
  if (r.bottom - r.top > r.right - r.left) {
    const LONG middle = (r.top + r.bottom) / 2;
    (half ? r.top : r.bottom) = middle;
  } else {
    const LONG middle = (r.left + r.right) / 2;
    (half ? r.left : r.right) = middle;
  }
  return r;
}

int CTwoHalfButtonItem::HalfAt(int x, int y) const {
  // A point outside half 1, even one off the button, counts as half 0.
  const RECT second = HalfRect(1);
  return PtInRect(&second, POINT{x, y}) ? 1 : 0;
}

void CTwoHalfButtonItem::Draw(CDC* dc) {
  if (!shown || g_glyphRenderer == nullptr) return;
  const CString kept = text;
  for (int half = 0; half < 2; ++half) {
    UINT flags = enabled ? 0u : UINT(GLYPH_DISABLED);
    if (halfChecked[half]) flags |= GLYPH_CHECKED;
    // While held down, a checked half shows pressed only.
    if (Pressed() && pressedHalf == half) flags = (flags | GLYPH_PRESSED) & ~GLYPH_CHECKED;
    text = halfText[half];
    DrawContent(dc, HalfRect(half), flags);
  }
  text = kept;
}

int CTwoHalfButtonItem::OnButtonDown(UINT flags, int x, int y) {
  // Set before the base handler, so that whatever it triggers already sees the new half.
  pressedHalf = HalfAt(x, y);
  return CTextButtonItem::OnButtonDown(flags, x, y);
}

void CTwoHalfButtonItem::Release() {
  if (Pressed()) PostCommand(commandId + UINT(pressedHalf));
}

CBarItem* CreateTwoHalfButtonItem() { return new (std::nothrow) CTwoHalfButtonItem; }
