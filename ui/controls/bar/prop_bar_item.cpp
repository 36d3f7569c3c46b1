/*
 * Makes a control window act as a toolbar item with an optional label on either side. The
 * rectangle kept for the item covers the control alone: GetRect adds the labels outward, while
 * MoveTo and SetItemWidth take the whole item's place and width and subtract the labels again, so
 * the three must agree. Labels are painted on the bar itself, so showing, hiding or enabling the
 * control has to invalidate them separately. InitItem comes first, since it stores the control
 * that the other methods test for.
 */
#include "ui/controls/bar/prop_bar_item.h"

#include <cstring>

#include "foundation/ui/ui_resources.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "ui/frame/toolbars/glyph_renderer.h"

CPropBarItem::CPropBarItem() { itemFlags |= 0x1; }

// The label pointers must be set before this call: a label added later keeps a size of 0 until
// MeasureLabels runs again. Measuring comes last because it needs the bar's window for a device
// context.
void CPropBarItem::InitItem(CAppToolbar* owner, HFONT font, CWnd* window) {
  control = window;
  // The bar paints its face through a picture of its own; it must leave its controls alone.
  if (owner && owner->m_hWnd) owner->ModifyStyle(0, WS_CLIPCHILDREN);
  // The qualified call avoids virtual dispatch, which would lead back into an override that itself
  // calls InitItem.
  CBarItem::Attach(owner, font);
  enabled = 1;
  MeasureLabels();
}

int CPropBarItem::LeftExtra() const {
  return Horizontal() && HasLeftLabel() ? leftSize.cx + LABEL_GAP : 0;
}
int CPropBarItem::RightExtra() const {
  return Horizontal() && HasRightLabel() ? rightSize.cx + LABEL_GAP : 0;
}

// The position comes from the stored rectangle and, for the current orientation, the size from the
// live window. The labels are tested directly rather than through LeftExtra because `side` may
// differ from the current orientation. A control at 100 to 150 with a left label 30 wide gives 68
// to 150.
void CPropBarItem::GetRect(RECT* out, int side) const {
  if (side == SIDE_OWN) side = orientation;
  RECT r = RectFor(side);
  if (placed && side == orientation && control && control->m_hWnd && bar && bar->m_hWnd) {
    RECT w;
    control->GetWindowRect(&w);
    r.right = r.left + (w.right - w.left);
    r.bottom = r.top + (w.bottom - w.top);
  }
  if (!SideIsVertical(side)) {
    if (HasLeftLabel()) r.left -= leftSize.cx + LABEL_GAP;
    if (HasRightLabel()) r.right += rightSize.cx + LABEL_GAP;
  }
  *out = r;
}

// `x` is the left edge of the whole item. With a label 30 wide, x = 10 puts the control at 42, and
// GetRect then reports 10 again.
void CPropBarItem::MoveTo(int x, int y) {
  x += LeftExtra();
  CToolButtonItem::MoveTo(x, y);
  if (control && control->m_hWnd)
    control->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
}

// `width` includes labels and gaps: 120 with labels of 30 and 20 leaves 120 - 32 - 22 = 66 for the
// control. The window keeps its height.
void CPropBarItem::SetItemWidth(int width) {
  RECT& r = Horizontal() ? horzRect : vertRect;
  width -= LeftExtra() + RightExtra();
  r.right = r.left + width;
  if (control && control->m_hWnd) {
    RECT w;
    control->GetWindowRect(&w);
    control->SetWindowPos(nullptr, 0, 0, width, w.bottom - w.top, SWP_NOMOVE | SWP_NOZORDER);
  }
}

void CPropBarItem::Show(BOOL show) {
  shown = show;
  if (!placed || control == nullptr || control->m_hWnd == 0) return;
  InvalidateLabels();
  control->SetWindowPos(nullptr, 0, 0, 0, 0,
                        (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOSIZE | SWP_NOMOVE |
                            SWP_NOZORDER);
}

void CPropBarItem::Draw(CDC* dc) {
  if (placed && control && control->m_hWnd) control->UpdateWindow();
  DrawLabels(dc);
}

RECT CPropBarItem::LeftLabelRect() const {
  RECT r;
  GetRect(&r, SIDE_OWN);
  r.right = r.left + leftSize.cx;
  return r;
}

RECT CPropBarItem::RightLabelRect() const {
  RECT r;
  GetRect(&r, SIDE_OWN);
  r.left = r.right - rightSize.cx;
  return r;
}

void DrawLabelText(HDC dc, HFONT font, const char* text, RECT r, UINT align, bool on) {
  const HGDIOBJ oldFont = SelectObject(dc, font);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = GetTextColor(dc);
  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align;
  if (on) {
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextA(dc, text, -1, &r, format);
  } else {
    // The disabled look is a highlight copy one pixel down and right with the grey text over it,
    // so the grey must be drawn second.
    RECT lit = r;
    OffsetRect(&lit, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(dc, text, -1, &lit, format);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(dc, text, -1, &r, format);
  }
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
}

void DrawLabelGlyph(HDC dc, const RECT& glyph, const RECT& r, bool on) {
  if (g_glyphRenderer) g_glyphRenderer->DrawImage(dc, r, glyph, on, false);
}

void CPropBarItem::DrawLabels(CDC* dc) {
  if (!Horizontal() || !IsVisible()) return;
  const bool on = IsEnabled() != FALSE;
  // Text wins over a glyph when both are set, the same choice MeasureLabels makes.
  if (leftText) DrawLabelText(dc->m_hDC, UiGetFont(), leftText, LeftLabelRect(), DT_LEFT, on);
  else if (leftImage) DrawLabelGlyph(dc->m_hDC, *leftImage, LeftLabelRect(), on);
  if (rightText) DrawLabelText(dc->m_hDC, UiGetFont(), rightText, RightLabelRect(), DT_RIGHT, on);
  else if (rightImage) DrawLabelGlyph(dc->m_hDC, *rightImage, RightLabelRect(), on);
}

void CPropBarItem::MeasureLabels() {
  auto measure = [this](const char* text, const RECT* image, SIZE* size) {
    *size = {0, 0};
    if (text && bar && bar->m_hWnd) {
      const HDC dc = ::GetDC(bar->m_hWnd);
      // The extent depends on the selected font, so this must be the font DrawLabels uses.
      const HGDIOBJ old = SelectObject(dc, UiGetFont());
      GetTextExtentPoint32A(dc, text, int(std::strlen(text)), size);
      SelectObject(dc, old);
      ::ReleaseDC(bar->m_hWnd, dc);
    } else if (image) {
      *size = {image->right - image->left, image->bottom - image->top};
    }
  };
  measure(leftText, leftImage, &leftSize);
  measure(rightText, rightImage, &rightSize);
}

void CPropBarItem::InvalidateLabels() {
  if (bar == nullptr || bar->m_hWnd == 0) return;
  const RECT left = LeftLabelRect(), right = RightLabelRect();
  if (HasLeftLabel()) bar->InvalidateRect(&left, TRUE);
  if (HasRightLabel()) bar->InvalidateRect(&right, TRUE);
}

int CPropBarItem::LabelsWidth() const {
  // Without labels the answer is half an icon's width, not 0. The gaps are not counted, unlike in
  // LeftExtra and RightExtra.
  if (!HasLeftLabel() && !HasRightLabel()) return GetSystemMetrics(SM_CXICON) / 2;
  return (HasLeftLabel() ? leftSize.cx : 0) + (HasRightLabel() ? rightSize.cx : 0);
}

BOOL CPropBarItem::IsEnabled() const {
  return placed && control && control->m_hWnd ? control->IsWindowEnabled() : FALSE;
}

BOOL CPropBarItem::IsVisible() const {
  return placed && control && control->m_hWnd ? control->IsWindowVisible() : FALSE;
}

void CPropBarItem::Enable(BOOL enable) {
  enabled = enable;
  if (control == nullptr || control->m_hWnd == 0) return;
  // Negating both sides compares truth values, so 1 and any other nonzero BOOL count as equal and
  // an unchanged state causes no repaint.
  if (!control->IsWindowEnabled() == !enable) return;
  control->EnableWindow(enable);
  InvalidateLabels();
}

BOOL CPropBarItem::HasItemFocus() const {
  const HWND focus = ::GetFocus();
  return control && control->m_hWnd && focus &&
         (focus == control->m_hWnd || ::IsChild(control->m_hWnd, focus));
}

void CPropBarItem::SetText(const char* text) {
  if (control && control->m_hWnd) control->SetWindowText(text);
}

void CPropBarItem::SetFont(HFONT font) {
  if (control && control->m_hWnd) control->SendMessage(WM_SETFONT, WPARAM(font), FALSE);
}

void CPropBarItem::FocusItem() {
  if (control && control->m_hWnd) control->SetFocus();
}

// Takes bar client coordinates and passes screen coordinates on. A point on neither label returns
// 0 and leaves the press to the caller.
int CPropBarItem::PressLabel(int x, int y) {
  const POINT p = {x, y};
  const RECT left = LeftLabelRect(), right = RightLabelRect();
  if (!((HasLeftLabel() && PtInRect(&left, p)) || (HasRightLabel() && PtInRect(&right, p))))
    return 0;
  POINT screen = p;
  bar->ClientToScreen(&screen);
  BarPress(bar, screen);
  return 1;
}

void CPropBarItem::NotifyItemCommit() {
  // The cast gives null for a null bar or one that is no sink, and the notice is then dropped.
  if (auto* sink = dynamic_cast<IPropBarSink*>(bar)) sink->ItemCommitted(this);
}

void CPropBarItem::NotifyItemCancel() {
  if (auto* sink = dynamic_cast<IPropBarSink*>(bar)) sink->ItemCancelled(this);
}

bool BarCustomizeFilter(HWND window, CAppToolbar* bar, HWND cursorTo, UINT message,
                        WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  const bool clientMouse = message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
  const bool ncMouse = message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK;
  if (!(clientMouse || ncMouse || message == WM_SETCURSOR) || !IsCustomizeDrag()) return false;
  if (message == WM_SETCURSOR) {
    *result = cursorTo ? ::SendMessageA(cursorTo, WM_SETCURSOR, wParam, lParam) : TRUE;
    return true;
  }
  if (message == WM_LBUTTONDOWN || message == WM_NCLBUTTONDOWN) {
    // The casts to short keep the sign: a low word of 0xFFF6 is -10, as happens on a monitor left
    // of the primary one.
    POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
    // Client presses carry client coordinates, while non-client ones are in screen coordinates
    // already.
    if (message == WM_LBUTTONDOWN) ::ClientToScreen(window, &p);
    BarCustomizePress(bar, p);
  }
  return true;
}
