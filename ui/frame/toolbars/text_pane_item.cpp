#include "ui/frame/toolbars/text_pane_item.h"

#include <algorithm>

#include "foundation/ui/ui_resources.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "ui/frame/toolbars/app_toolbar.h"

CWideButtonItem::CWideButtonItem() {
  horzRect = {0, 0, 100, 22};
  vertRect = {0, 0, 22, 100};
}

void CWideButtonItem::Attach(CAppToolbar* owner, HFONT font) {
  CToolButtonItem::Attach(owner, font);
  SetTextWidth(0);
}

void CWideButtonItem::AttachFitText(CAppToolbar* owner, HFONT font) {
  CToolButtonItem::Attach(owner, font);
  const int length = MeasureText() + 30;
  horzRect.right = horzRect.left + length;
  vertRect.bottom = vertRect.top + length;
}

void CWideButtonItem::SetText(const char* text) {
  const char* value = text ? text : "";
  if (paneText == value) return;
  paneText = value;
  if (IsVisible()) Invalidate(FALSE);
}

void CWideButtonItem::SetLength(int length) {
  if (SideIsVertical(orientation)) vertRect.bottom = vertRect.top + length;
  else horzRect.right = horzRect.left + length;
}

void CWideButtonItem::SetTextWidth(int width) {
  SetLength(std::max(width, MeasureText() + 4));
  Invalidate(TRUE);
}

int CWideButtonItem::MeasureText() const {
  if (bar == nullptr || bar->m_hWnd == 0) return 0;
  const HDC dc = ::GetDC(bar->m_hWnd);
  const HGDIOBJ old = SelectObject(dc, HFONT(bar->SendMessage(WM_GETFONT)));
  SIZE extent = {0, 0};
  GetTextExtentPoint32A(dc, paneText, paneText.GetLength(), &extent);
  SelectObject(dc, old);
  ::ReleaseDC(bar->m_hWnd, dc);
  return extent.cx;
}

void CWideButtonItem::SetSize(int cx, int cy) {
  const bool vertical = SideIsVertical(orientation);
  const int across = vertical ? cx : cy;
  if (across <= (vertical ? 24 : 22)) buttonWidth = 16, buttonHeight = 16;
  else if (across <= (vertical ? 32 : 30)) buttonWidth = 32, buttonHeight = 30;
  else buttonWidth = 40, buttonHeight = 38;
  vertRect.right = vertRect.left + buttonWidth;
  horzRect.bottom = horzRect.top + buttonHeight;
}

void CWideButtonItem::Draw(CDC* dc) { DrawPane(dc, false, IsEnabled() != 0); }

void CWideButtonItem::DrawLeftText(CDC* dc) { DrawPane(dc, true, IsEnabled() != 0); }

// Vertical panes keep upright text: the program has no turned fonts.
void CWideButtonItem::DrawPane(CDC* dc, bool fromStart, bool on) {
  if (!shown) return;
  const int saved = SaveDC(dc->m_hDC);
  dc->SetBkMode(TRANSPARENT);
  RECT r;
  GetRect(&r, SIDE_OWN);
  HFONT font = UiGetFont();
  SelectObject(dc->m_hDC, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  SIZE extent = {0, 0};
  GetTextExtentPoint32A(dc->m_hDC, paneText, paneText.GetLength(), &extent);
  const int x = fromStart ? r.left + 4 : (r.left + r.right - extent.cx) / 2 - 1;
  const int y = (r.top + r.bottom - extent.cy) / 2;
  IntersectClipRect(dc->m_hDC, r.left, r.top, r.right, r.bottom);
  if (!on) {
    dc->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    dc->TextOut(x + 1, y + 1, paneText);
    dc->SetTextColor(GetSysColor(COLOR_BTNSHADOW));
  } else {
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
  }
  dc->TextOut(x, y, paneText);
  dc->Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  RestoreDC(dc->m_hDC, saved);
}
