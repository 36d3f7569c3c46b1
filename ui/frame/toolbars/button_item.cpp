/*
 * Runs the toolbar's push buttons, which show a text, a user glyph or a stock glyph, along with a
 * toggling and a latching variant. A press captures the item in its bar, moves switch the pressed
 * state as the pointer leaves and returns, and the button-up gives the capture back before calling
 * Release, the step that variants can override. Commands are posted, not sent, so their handlers
 * run after the mouse code has returned. UpdateLayout measures the text for each orientation and
 * has to run again when the text, the text mode or the button size changes.
 */
#include "ui/frame/toolbars/button_item.h"

#include <algorithm>
#include <new>

#include "foundation/ui/ui_resources.h"
#include "framework/thread/thread.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/flyout_bar.h"
#include "ui/frame/toolbars/glyph_renderer.h"
#include "ui/menus/ui_record.h"

namespace {

constexpr const char* PLACEHOLDER_TEXT = "Button";
constexpr DWORD PATCOPY_ROP = 0x00F00021;

// The upright font, or the turned one of a vertical side; null when that one is missing.
HFONT FontFor(int side) {
  if (side == SIDE_RIGHT) return UiGetRotatedFont270();
  if (side == SIDE_LEFT) return UiGetRotatedFont90();
  return UiGetFont();
}

}  // namespace

// The glyph array belongs to the item; Serialize allocates it with new[].
CTextButtonItem::~CTextButtonItem() { delete[] userGlyph; }

void CTextButtonItem::Attach(CAppToolbar* owner, HFONT font) {
  CToolButtonItem::Attach(owner, font);
  // Overwrites the whole state word, so a check mark from before does not survive attaching.
  buttonState = 1;
}

// True implies that bar is set, and callers rely on this when they use bar without a test of their
// own.
bool CTextButtonItem::HoldsCapture() const { return bar && bar->GetCaptureItem() == this; }

void CTextButtonItem::Enable(BOOL enable) {
  if (enable != enabled) {
    // Invalidating only marks the area; the painting comes later and sees the new value.
    Invalidate(FALSE);
    enabled = enable;
  }
  // Disabling in the middle of a press must give up the capture, or the button would go on
  // receiving the mouse. Clearing the pressed state keeps the command from being posted.
  if (!enable && HoldsCapture()) {
    bar->ReleaseItem();
    if (Pressed()) {
      SetPressState(false);
      Invalidate(FALSE);
    }
  }
}

void CTextButtonItem::SetCheck(int value) {
  if (value == CheckBits()) return;
  // The check state is the two-bit field 0xC; the other bits stay. Setting 2 on state 0x5 gives
  // 0x1 | 0x8 = 0x9. Values other than 0, 1 and 2 leave the field as it was.
  if (value == 0) buttonState &= ~0xCu;
  else if (value == 1) buttonState = (buttonState & ~0xCu) | 0x4u;
  else if (value == 2) buttonState = (buttonState & ~0xCu) | 0x8u;
  Invalidate(FALSE);
}

int CTextButtonItem::GetCheck() const {
  switch (CheckBits()) {
    case 1: return 1;
    case 2: return 2;
    case 3: return -1;
    default: return 0;
  }
}

void CTextButtonItem::SetPressed(BOOL pressed) {
  SetPressState(pressed != FALSE);
  Invalidate(FALSE);
}

void CTextButtonItem::SetText(const char* value) {
  // Set even when the text is the same: from now on the text counts as custom, so Serialize stores
  // it and EnsureText no longer fetches the default.
  customText = 1;
  if (text == value) return;
  text = value;
  if (showText) UpdateLayout();
  // A new text can change the item's length and so shift its neighbours, hence the whole bar is
  // repainted.
  if (bar && bar->m_hWnd) bar->InvalidateRect(nullptr, FALSE);
}

void CTextButtonItem::SetShowText(BOOL show) {
  if (show == showText) return;
  showText = show;
  // Needed in both directions: turning the text off brings the lengths back to the plain button
  // size.
  UpdateLayout();
  if (bar && bar->m_hWnd) bar->InvalidateRect(nullptr, FALSE);
}

void CTextButtonItem::EnsureText() {
  // The default is the tooltip text. If that is empty too, or a custom text was set empty, the
  // placeholder steps in.
  if (text.IsEmpty() && !customText) GetDefaultText(text);
  if (text.IsEmpty()) text = PLACEHOLDER_TEXT;
}

void CTextButtonItem::CancelPress() {
  if (!HoldsCapture()) return;
  // Ends the press without calling Release, so no command is posted.
  bar->ReleaseItem();
  SetPressState(false);
}

void CTextButtonItem::GetDefaultText(CString& out) const { GetTooltipText(out); }

void CTextButtonItem::GetGlyph(UINT& row, UINT& column) const {
  row = glyphRow;
  column = glyphColumn;
}

// The class follows the thickness across the bar: 24 x 22, 32 x 30 or 40 x 38.
void CTextButtonItem::SetSize(int cx, int cy) {
  // The thickness rounds up to the next class: a horizontal bar with cy 26 is over 22 but within
  // 30, so the button becomes 32 x 30.
  const int across = SideIsVertical(orientation) ? cx : cy;
  const int small = SideIsVertical(orientation) ? 24 : 22;
  const int middle = SideIsVertical(orientation) ? 32 : 30;
  if (across <= small) buttonWidth = 24, buttonHeight = 22;
  else if (across <= middle) buttonWidth = 32, buttonHeight = 30;
  else buttonWidth = 40, buttonHeight = 38;
  vertRect.right = vertRect.left + buttonWidth;
  horzRect.bottom = horzRect.top + buttonHeight;
  UpdateLayout();
}

void CTextButtonItem::UpdateLayout() {
  horzLength = horzLength2 = buttonWidth;
  vertLength5 = vertLength4 = buttonHeight;
  // Without text both rectangles get the same size, which lets GetRect answer from horzRect for
  // either orientation.
  if (!showText) {
    horzRect.right = horzRect.left + buttonWidth;
    horzRect.bottom = horzRect.top + buttonHeight;
    vertRect.right = vertRect.left + buttonWidth;
    vertRect.bottom = vertRect.top + buttonHeight;
    return;
  }
  const HWND window = AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : 0;
  // With no main window this is the screen's context; ReleaseDC must be given the same window
  // value.
  const HDC dc = GetDC(window);
  int lengths[3] = {0, 0, 0};
  // The order fixes where the results go: [0] is the horizontal length, [1] that of SIDE_RIGHT and
  // [2] that of SIDE_LEFT.
  const HFONT fonts[3] = {UiGetFont(), UiGetRotatedFont270(), UiGetRotatedFont90()};
  int previous = 0;
  for (int i = 0; i < 3; ++i) {
    if (fonts[i] == 0) {
      // A missing font borrows the length measured before it, or 0 if it is the first.
      lengths[i] = previous;
      continue;
    }
    const HGDIOBJ old = SelectObject(dc, fonts[i]);
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(dc, text.GetString(), text.GetLength(), &extent);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    // One average character of margin at each end: a text 50 wide with an average width of 6 gives
    // 62. The extent is measured along the baseline for turned fonts as well.
    lengths[i] = previous = extent.cx + 2 * metrics.tmAveCharWidth;
  }
  ReleaseDC(window, dc);
  horzRect.right = horzRect.left + lengths[0];
  vertLength5 = lengths[1];
  vertLength4 = lengths[2];
  // vertRect can hold only one of the two vertical lengths; GetRect puts in the one for the side
  // asked about.
  vertRect.bottom = vertRect.top + vertLength5;
}

void CTextButtonItem::GetRect(RECT* out, int side) const {
  if (!showText) {
    *out = horzRect;
    return;
  }
  // Until the item is placed its lengths are measured afresh on each request.
  if (!placed) const_cast<CTextButtonItem*>(this)->UpdateLayout();
  if (SideIsVertical(orientation)) {
    // The item's own orientation picks the rectangle; `side` only picks the length. A vertical
    // item asked about a horizontal side therefore gets a rectangle of zero length.
    const int code = side == SIDE_OWN ? orientation : side;
    *out = vertRect;
    out->bottom = out->top + (code == SIDE_RIGHT ? vertLength5 : code == SIDE_LEFT ? vertLength4 : 0);
    return;
  }
  *out = horzRect;
}

UINT CTextButtonItem::LookFlags() const {
  UINT flags = enabled ? 0u : UINT(GLYPH_DISABLED);
  if (CheckBits() == 1) flags |= GLYPH_CHECKED;
  else if (CheckBits() == 2) flags |= GLYPH_INDETERMINATE;
  // Pressed replaces the checked look, while the indeterminate flag stays.
  if (Pressed()) flags = (flags | GLYPH_PRESSED) & ~GLYPH_CHECKED;
  if (HasDropArrow()) flags |= GLYPH_DROP_ARROW;
  return flags;
}

void CTextButtonItem::Draw(CDC* dc) {
  if (!shown || g_glyphRenderer == nullptr) return;
  RECT r;
  GetRect(&r, SIDE_OWN);
  const UINT flags = LookFlags();
  if (showText) {
    DrawContent(dc, r, flags);
  } else if (userGlyph) {
    g_glyphRenderer->DrawUserGlyph(dc->m_hDC, r, userGlyph, USER_GLYPH_BYTES, flags,
                                   buttonWidth != 40);
  } else {
    UINT row, column;
    GetGlyph(row, column);
    g_glyphRenderer->DrawGlyph(dc->m_hDC, r, row, int(column), flags, buttonWidth != 32);
  }
}

void CTextButtonItem::DrawContent(CDC* dc, const RECT& rect, UINT flags) {
  const HDC h = dc->m_hDC;
  // Everything set below, such as font, colours, clip region and brush origin, is undone by the
  // single RestoreDC at the end.
  const int saved = SaveDC(h);
  RECT inside = rect;
  if (flags & GLYPH_CHECKED) {
    // A checked text button borrows the pressed frame; the dotted fill is added only when it is
    // enabled.
    flags = (flags & ~GLYPH_CHECKED) | GLYPH_PRESSED;
    GlyphDrawFrame(h, inside, flags);
    if (!(flags & GLYPH_DISABLED)) {
      SetBkColor(h, GetSysColor(COLOR_BTNFACE));
      SetTextColor(h, GetSysColor(COLOR_BTNHIGHLIGHT));
      // The dots start at the button's corner, however much of the bar is being repainted.
      POINT corner = {inside.left, inside.top};
      // The brush origin is given in device units, so the corner has to be converted first.
      LPtoDP(h, &corner, 1);
      SetBrushOrgEx(h, corner.x, corner.y, nullptr);
      const HGDIOBJ old = SelectObject(h, UiKitHalftoneBrush());
      PatBlt(h, inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top,
             PATCOPY_ROP);
      SelectObject(h, old);
    }
  } else {
    GlyphDrawFrame(h, inside, flags);
  }
  SetBkMode(h, TRANSPARENT);
  int side = orientation;
  HFONT font = FontFor(side);
  // Without the turned font the text is drawn upright, and side changes too so that the position
  // is worked out for upright text.
  if (font == 0) font = UiGetFont(), side = SIDE_TOP;
  SelectObject(h, font);
  TEXTMETRICA metrics = {};
  GetTextMetricsA(h, &metrics);
  SIZE extent = {0, 0};
  GetTextExtentPoint32A(h, text.GetString(), text.GetLength(), &extent);
  const int th = metrics.tmHeight, tw = extent.cx;
  const LONG L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
  int x = (L + R - tw) / 2, y = (T + B - th) / 2;
  // Turned text starts at one end of the bar's length. In a 24 x 60 button at (0, 0) with th 14
  // and tw 40, SIDE_LEFT starts at (5, 50) and runs up to 10, while SIDE_RIGHT starts at (19, 10)
  // and runs down to 50.
  if (side == SIDE_LEFT) x = (L + R - th) / 2, y = (T + B + tw) / 2;
  else if (side == SIDE_RIGHT) x = (L + R + th) / 2, y = (T + B - tw) / 2;
  y = std::max<int>(y, T + 2);
  // An upright text too wide for the button keeps its beginning and is clipped at its end: tw 50
  // in a width of 40 gives x = -5, raised to 2.
  x = std::max<int>(x, L + 2);
  IntersectClipRect(h, inside.left, inside.top, inside.right, inside.bottom);
  if (flags & GLYPH_DISABLED) {
    SetTextColor(h, GetSysColor(COLOR_BTNHIGHLIGHT));
    // The light copy one pixel down and right, with the shadow colour drawn over it, gives the
    // engraved look of disabled text.
    TextOutA(h, x + 1, y + 1, text.GetString(), text.GetLength());
    SetTextColor(h, GetSysColor(COLOR_BTNSHADOW));
  } else {
    SetTextColor(h, GetSysColor(COLOR_BTNTEXT));
  }
  TextOutA(h, x, y, text.GetString(), text.GetLength());
  RestoreDC(h, saved);
}

void CTextButtonItem::Execute() { PostCommand(commandId); }

void CTextButtonItem::PostCommand(UINT id) {
  if (bar == nullptr) return;
  CWnd* target = bar->GetOwner();
  if (target == nullptr) target = bar->GetParent();
  // Only the low 16 bits of id are sent. A high word of 1 with a zero lParam is the form of a
  // command that comes from an accelerator.
  if (target) target->PostMessage(WM_COMMAND, MAKEWPARAM(LOWORD(id), 1), 0);
}

int CTextButtonItem::Serialize(CArchive& ar, int version) {
  // The button's own fields precede the base record, and reading has to follow the same order.
  // Version 5 holds neither of the two blocks here.
  if (version > 5) {
    if (ar.IsStoring()) {
      ar << uint32_t(showText) << uint32_t(customText);
      // A text that is not custom is left out, and the reader leaves its own text unchanged.
      if (customText) ar << text;
    } else {
      uint32_t show = 0, custom = 0;
      ar >> show >> custom;
      showText = int(show);
      customText = int(custom);
      if (customText) ar >> text;
    }
  }
  if (version >= 30) {
    if (ar.IsStoring()) {
      ar << uint32_t(userGlyph ? 1 : 0);
      if (userGlyph) ar.Write(userGlyph, USER_GLYPH_BYTES);
    } else {
      uint32_t has = 0;
      ar >> has;
      // With any other value the item keeps the glyph it already has.
      if (has == 1) {
        delete[] userGlyph;
        userGlyph = new uint8_t[USER_GLYPH_BYTES];
        ar.ReadExact(userGlyph, USER_GLYPH_BYTES);
      }
    }
  }
  return CBarItem::Serialize(ar, version);
}

// The button properties sheet comes with the Customize dialog; until then no button offers
// its image menu.
bool CTextButtonItem::CloseFlyoutBar() {
  if (bar == nullptr || !bar->IsFlyoutBar()) return false;
  CloseFlyout();
  // True tells the caller that the flyout is closing and that it should return without touching
  // the item again.
  return true;
}

void CTextButtonItem::Release() {
  // A press that ended outside the button has lost its pressed state and posts nothing.
  if (Pressed()) Execute();
}

int CTextButtonItem::OnButtonDown(UINT, int, int) {
  // The press is consumed but nothing is captured, so the moves and the button-up that follow are
  // ignored.
  if (!enabled) return 1;
  bar->CaptureItem(this);
  SetPressState(true);
  Invalidate(FALSE);
  return 1;
}

int CTextButtonItem::OnMouseMove(UINT, int x, int y) {
  if (!HoldsCapture()) return 1;
  RECT r;
  GetRect(&r, SIDE_OWN);
  SetPressState(PtInRect(&r, POINT{x, y}) != FALSE);
  Invalidate(FALSE);
  return 1;
}

int CTextButtonItem::OnButtonUp(UINT, int, int) {
  if (!HoldsCapture()) return 1;
  bar->ReleaseItem();
  // Asked before Release, which is virtual and may run a variant's code. The pressed state is
  // cleared only after Release, because Release tests it.
  const bool flyout = bar->IsFlyoutBar();
  Release();
  if (flyout) {
    CloseFlyoutBar();
    return 1;
  }
  SetPressState(false);
  Invalidate(FALSE);
  return 1;
}

int CTextButtonItem::OnTrackMove(UINT, int, int) {
  // Needs no capture; the state set here is what lets Release in OnTrackRelease post the command.
  SetPressState(true);
  Invalidate(FALSE);
  return 1;
}

int CTextButtonItem::OnTrackRelease(UINT, int x, int y) {
  RECT r;
  GetRect(&r, SIDE_OWN);
  if (PtInRect(&r, POINT{x, y})) {
    Release();
    if (CloseFlyoutBar()) return 1;
  }
  SetPressState(false);
  Invalidate(FALSE);
  return 1;
}

int CToggleButtonItem::OnButtonUp(UINT flags, int x, int y) {
  // The mark flips before the base posts the command, and only if the pointer is still on the
  // button. An indeterminate button becomes checked.
  if (HoldsCapture() && Pressed()) SetCheck(CheckBits() == 1 ? 0 : 1);
  return CTextButtonItem::OnButtonUp(flags, x, y);
}

void CToolboxItem::Release() {
  // A button that is already checked stays so and posts nothing, so clicking it again has no
  // effect; nothing in this method clears the mark.
  if (!Pressed() || CheckBits() == 1) return;
  Execute();
  SetCheck(1);
}

// These three creators give null when memory runs out.
CBarItem* CreateTextButtonItem() { return new (std::nothrow) CTextButtonItem; }
CBarItem* CreateToggleButtonItem() { return new (std::nothrow) CToggleButtonItem; }
CBarItem* CreateToolboxItem() { return new (std::nothrow) CToolboxItem; }
