#include "ui/frame/toolbars/split_button.h"

#include <new>

#include "platform/user/rect.h"
#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/glyph_renderer.h"

namespace {

constexpr int EXTRA_HEIGHT = 4;  // a split button stands taller than the bar's buttons

}  // namespace

void CSplitButtonItem::Attach(CAppToolbar* owner, HFONT font) {
  CToolButtonItem::Attach(owner, font);
  splitState = 0x1 | 0x4;
}

void CSplitButtonItem::SetSize(int cx, int cy) {
  CToolButtonItem::SetSize(cx, cy);
  buttonHeight = cy + EXTRA_HEIGHT;
}

void CSplitButtonItem::GetRect(RECT* out, int) const {
  *out = {horzRect.left, horzRect.top, horzRect.left + buttonWidth, horzRect.top + buttonHeight};
}

bool CSplitButtonItem::HoldsCapture() const { return bar && bar->GetCaptureItem() == this; }

void CSplitButtonItem::SetHalfPress(int half, bool down) {
  const int shift = half ? 2 : 0;
  splitState = (splitState & ~(0x3u << shift)) | ((down ? 2u : 1u) << shift);
}

void CSplitButtonItem::SetHalfCheck(int half, UINT code) {
  const int shift = half ? 6 : 4;
  splitState = (splitState & ~(0x3u << shift)) | ((code & 0x3u) << shift);
}

void CSplitButtonItem::Enable(BOOL enable) {
  if (enable != enabled) {
    Invalidate(FALSE);
    enabled = enable;
  }
  if (enable || !HoldsCapture()) return;
  bar->ReleaseItem();
  for (int half = 0; half < 2; ++half) {
    if (HalfPress(half) != 2) continue;
    SetHalfPress(half, false);
    Invalidate(FALSE);
  }
}

void CSplitButtonItem::SetCheck(int value) {
  const int half = value & 1;
  const UINT requested = UINT(value >> 1) & 0x3;
  if (HalfCheck(half) == requested) return;
  // Checking one half of the pair unchecks the other, unchecking it checks the other, and an
  // indeterminate half makes both indeterminate.
  const UINT own = requested == 1 ? 1 : requested == 2 ? 2 : 0;
  const UINT partner = requested == 1 ? 0 : requested == 2 ? 2 : 1;
  SetHalfCheck(half, own);
  if (splitOptions & SPLIT_EXCLUSIVE) SetHalfCheck(1 - half, partner);
  Invalidate(FALSE);
}

void CSplitButtonItem::GetGlyph(UINT& row, UINT& column) const {
  row = glyphRow;
  column = glyphColumn;
}

void CSplitButtonItem::ExecuteHalf(int half) {
  if (bar == nullptr) return;
  CWnd* target = bar->GetOwner();
  if (target == nullptr) target = bar->GetParent();
  const UINT id = commandId + (half ? 1u : 0u);
  if (target) target->PostMessage(WM_COMMAND, MAKEWPARAM(LOWORD(id), 1), 0);
}

void CSplitButtonItem::Draw(CDC* dc) {
  if (!shown || g_glyphRenderer == nullptr) return;
  RECT r;
  GetRect(&r, SIDE_OWN);
  UINT flags[2];
  for (int half = 0; half < 2; ++half) {
    UINT f = enabled ? 0u : UINT(GLYPH_DISABLED);
    if (HalfCheck(half) & 1) f |= GLYPH_CHECKED;
    else if (HalfCheck(half) & 2) f |= GLYPH_INDETERMINATE;
    if (HalfPress(half) == 2) f = (f | GLYPH_PRESSED) & ~GLYPH_CHECKED;
    flags[half] = f;
  }
  UINT row, column;
  GetGlyph(row, column);
  g_glyphRenderer->DrawSplitGlyph(dc->m_hDC, r, row, int(column), flags[0], flags[1],
                                  buttonWidth != 32);
}

bool CSplitButtonItem::InUpperHalf(int x, int y) const {
  RECT r;
  GetRect(&r, SIDE_OWN);
  r.bottom = r.top + (r.bottom - r.top) / 2;
  return PtInRect(&r, POINT{x, y}) != FALSE;
}

int CSplitButtonItem::OnButtonDown(UINT, int x, int y) {
  if (!IsEnabled() || bar == nullptr) return 1;
  bar->CaptureItem(this);
  pressedUpper = InUpperHalf(x, y) ? 1 : 0;
  SetHalfPress(pressedUpper ? 0 : 1, true);
  Invalidate(FALSE);
  return 1;
}

int CSplitButtonItem::OnMouseMove(UINT, int x, int y) {
  if (!HoldsCapture()) return 1;
  RECT r;
  GetRect(&r, SIDE_OWN);
  const bool inside = PtInRect(&r, POINT{x, y}) != FALSE;
  const bool upper = InUpperHalf(x, y);
  // Only the half the press began in goes down, and only while the mouse is over it.
  SetHalfPress(0, inside && pressedUpper && upper);
  SetHalfPress(1, inside && !pressedUpper && !upper);
  Invalidate(FALSE);
  return 1;
}

int CSplitButtonItem::OnButtonUp(UINT, int, int) {
  if (!HoldsCapture()) return 1;
  bar->ReleaseItem();
  const int down = HalfPress(0) == 2 ? 0 : HalfPress(1) == 2 ? 1 : -1;
  if (down >= 0) {
    ExecuteHalf(down);
    if (splitOptions & SPLIT_EXCLUSIVE) SetCheck(2 + down);
  }
  pressedUpper = 0;
  SetHalfPress(0, false);
  SetHalfPress(1, false);
  Invalidate(FALSE);
  return 1;
}

CBarItem* CreateSplitButtonItem() { return new (std::nothrow) CSplitButtonItem(0); }
CBarItem* CreateExclusiveSplitButtonItem() {
  return new (std::nothrow) CSplitButtonItem(SPLIT_EXCLUSIVE);
}
