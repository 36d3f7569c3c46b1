// The item-list window itself: set-up, the recent row, the notifications, the mouse and keys,
// and painting the row and its drop-down button.
#include "ui/controls/item_wnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/res_string.h"
#include "framework/wnd/menu.h"
#include "framework/wnd/wm_entries.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/frame_draw.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"

IMPLEMENT_DYNAMIC(CItemListWnd, CWnd)
IMPLEMENT_DYNAMIC(CItemListWndCb, CItemListWnd)

BEGIN_MESSAGE_MAP(CItemListWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_CANCELMODE()
  ON_WM_KEYDOWN()
  ON_WM_CONTEXTMENU()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_ENABLE()
  ON_MESSAGE(ITEM_WND_CLOSE_POPUP, &CItemListWnd::OnClosePopupMsg)
END_MESSAGE_MAP()

CItemListWnd::CItemListWnd() {
  m_items = static_cast<int*>(std::calloc(1, sizeof(int)));
  m_itemCount = m_items ? 1 : 0;
}

CItemListWnd::~CItemListWnd() {
  if (ItemPopupCurrent() && ItemPopupCurrent()->m_owner == this) ClosePopup();
  delete m_ownedObject;
  std::free(m_ownedBuffer);
  std::free(m_items);
  delete m_desc;
  for (auto& entry : m_itemData) {
    m_mapKey = entry.first;
    ReleaseItemData(entry.second);
  }
  m_itemData.clear();
}

BOOL CItemListWnd::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  if (cls == nullptr || !CWnd::Create(cls, text, style, rect, parent, id)) return FALSE;
  m_notifyWnd = parent ? parent->m_hWnd : 0;
  if (LPSTR s = ResLoadString(ITEM_WND_DEFAULT_TEXT)) SetWindowText(s);
  return TRUE;
}

BOOL CItemListWnd::Create(const RECT& rect, CWnd* parent, UINT id) {
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  if (cls == nullptr || !CWnd::Create(cls, "", WS_CHILD | WS_VISIBLE, rect, parent, id))
    return FALSE;
  m_notifyWnd = parent ? parent->m_hWnd : 0;
  return TRUE;
}

void CItemListWnd::Setup(const ItemGridDesc& desc) {
  if (m_notifyWnd == 0) m_notifyWnd = ::GetParent(m_hWnd);
  if (GetWindowTextLength() == 0)
    if (LPSTR s = ResLoadString(ITEM_WND_DEFAULT_TEXT)) SetWindowText(s);
  delete m_desc;
  m_desc = new ItemGridDesc(desc);
  m_maxRows = desc.rows;
  if (desc.flags & IWS_VALUE_PAIR) {
    m_panelParam1 = 1;
    m_panelParam2 = 100;
  }
  m_style = desc.flags & IWS_STYLE_MASK;
  LayoutButton(&m_buttonRect);
}

void CItemListWnd::PostNcDestroy() {
  if (m_autoDelete) delete this;
}

void CItemListWnd::SetItems(const int* items, int count) {
  count = std::max(0, count);
  int* row = static_cast<int*>(std::malloc(sizeof(int) * std::max(1, count)));
  if (row == nullptr) return;
  if (count > 0) std::memcpy(row, items, sizeof(int) * size_t(count));
  std::free(m_items);
  m_items = row;
  m_itemCount = count;
  Invalidate(TRUE);
}

void CItemListWnd::SetItemData(int item, void* data) { m_itemData[item] = data; }

void CItemListWnd::SetCurrent(int item, BOOL hooks) {
  m_value = item;
  if (hooks) {
    if (item == ITEM_SPECIAL) OnSpecialSelect();
    else OnSelect();
  }
  m_changed = 1;
  if (std::find(m_items, m_items + m_itemCount, item) != m_items + m_itemCount) {
    if (item == ITEM_MORE) Invalidate(TRUE);
    return;
  }
  if (m_itemCount == 0) return;
  if (!m_itemData.empty()) {
    auto it = m_itemData.find(m_items[0]);
    if (it != m_itemData.end()) {
      m_mapKey = it->first;
      void* data = it->second;
      m_itemData.erase(it);
      ReleaseItemData(data);
      m_mapKey = ITEM_NONE;
    }
  }
  std::memmove(m_items, m_items + 1, sizeof(int) * size_t(m_itemCount - 1));
  m_items[m_itemCount - 1] = item;
  Invalidate(TRUE);
}

void CItemListWnd::GetItemArea(RECT* rect) const {
  GetClientRect(rect);
  rect->right = m_buttonRect.left;
  rect->left += 3;
  rect->top += 3;
  rect->bottom -= 3;
}

int CItemListWnd::HitTest(int x, int y) const {
  RECT area;
  GetItemArea(&area);
  const POINT p = {x, y};
  if (!PtInRect(&area, p) || m_desc == nullptr || m_desc->cellSize <= 0) return ITEM_NONE;
  const int index = (x - area.left) / m_desc->cellSize;
  return index < m_itemCount ? m_items[index] : ITEM_NONE;
}

// Hooks.

void CItemListWnd::Notify(UINT code) {
  if (m_notifyWnd == 0) return;
  ::SendMessageA(m_notifyWnd, WM_COMMAND, MAKEWPARAM((WORD)GetDlgCtrlID(), (WORD)code),
                 (LPARAM)m_hWnd);
}

void CItemListWnd::LayoutButton(RECT* rect) {
  GetClientRect(rect);
  rect->left = std::max(rect->left, rect->right - GetSystemMetrics(SM_CYVSCROLL));
}

void CItemListWnd::GetButtonRect(RECT* rect) { *rect = m_buttonRect; }
void CItemListWnd::OnSelect() { Notify(ITEM_WND_SELECT); }
void CItemListWnd::OnPick() { Notify(ITEM_WND_PICK); }
void CItemListWnd::OnHover() { Notify(ITEM_WND_HOVER); }
void CItemListWnd::OnReleaseCapture() { Notify(ITEM_WND_CAPTURE_RELEASED); }
void CItemListWnd::OnPopupClosed() { Notify(ITEM_WND_POPUP_CLOSED); }
void CItemListWnd::OnBeforePopup() { Notify(ITEM_WND_BEFORE_POPUP); }
void CItemListWnd::OnFurtherHook1() { Notify(ITEM_WND_FURTHER_1); }
void CItemListWnd::OnFurtherHook2() { Notify(ITEM_WND_FURTHER_2); }
void CItemListWnd::OnSpecialPick() { Notify(ITEM_WND_SPECIAL_PICK); }
void CItemListWnd::OnSpecialSelect() { Notify(ITEM_WND_SPECIAL_SELECT); }
void CItemListWnd::ReleaseItemData(void*) {}
void CItemListWnd::DrawItem(HDC, int, int, int, int, int) {}
void CItemListWnd::DrawCell(HDC dc, int item, int left, int top, int right, int bottom) {
  DrawItem(dc, item, left, top, right, bottom);
}
void CItemListWnd::OnFurtherDrawHook() {}

void CItemListWnd::OnCommandHook() {
  m_notifying = 1;
  Notify(ITEM_WND_COMMAND);
  m_notifying = 0;
}

BOOL CItemListWnd::OnMoreHook() {
  Notify(ITEM_WND_MORE);
  return TRUE;
}

void CItemListWnd::OnMore() {
  m_value = ITEM_MORE;
  ClosePopup();
  if (OnMoreHook()) SetCurrent(ITEM_MORE, FALSE);
}

BOOL CItemListWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (lParam == 0 && wParam == ITEM_POPUP_MORE) {
    OnMore();
    return TRUE;
  }
  if (lParam == 0 && wParam == ITEM_POPUP_COMMAND) {
    OnCommandHook();
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

// Mouse and keys.

LRESULT CItemListWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETDLGCODE) return DLGC_WANTARROWS;
  return CWnd::WindowProc(message, wParam, lParam);
}

void CItemListWnd::OnLButtonDown(UINT, CPoint point) {
  SetCapture(m_hWnd);
  SetFocus();
  RECT button;
  GetButtonRect(&button);
  if (!PtInRect(&button, point)) return;
  m_pressRect = button;
  if (ItemPopupCurrent() && ItemPopupCurrent()->m_owner == this) {
    ClosePopup();
    return;
  }
  m_buttonState = 2;
  if (HDC dc = ::GetDC(m_hWnd)) {
    PaintButton(dc);
    ::ReleaseDC(m_hWnd, dc);
  }
  OpenPopup();
}

void CItemListWnd::OnLButtonUp(UINT, CPoint point) {
  if (::GetCapture() != m_hWnd) return;
  ReleaseCapture();
  if (!(ItemPopupCurrent() && ItemPopupCurrent()->m_owner == this)) m_buttonState = 1;
  Invalidate(TRUE);
  RECT button;
  GetButtonRect(&button);
  if (PtInRect(&button, point)) return;
  const int hit = HitTest(point.x, point.y);
  if (hit == ITEM_NONE) return;
  m_value = hit;
  if (hit == ITEM_SPECIAL) OnSpecialSelect();
  else OnSelect();
}

void CItemListWnd::OnLButtonDblClk(UINT, CPoint point) {
  if (!(m_style & IWS_DOUBLE_PICKS)) return;
  const int hit = HitTest(point.x, point.y);
  m_picked = m_value = hit;
  if (hit == ITEM_NONE) return;
  if (hit == ITEM_SPECIAL) OnSpecialPick();
  else OnPick();
}

void CItemListWnd::OnMouseMove(UINT, CPoint point) {
  m_hover = HitTest(point.x, point.y);
  if (m_hover != ITEM_NONE && m_hover != ITEM_SPECIAL) OnHover();
}

void CItemListWnd::OnCancelMode() {
  if (::GetCapture() == m_hWnd) ReleaseCapture();
  OnReleaseCapture();
}

void CItemListWnd::OnKeyDown(UINT key, UINT, UINT flags) {
  // The keyboard's Down keys carry scan codes with bit 0x10 or 0x40.
  const UINT scan = flags & 0xFF;
  if ((key == VK_DOWN && (scan & 0x50)) || key == VK_SPACE) {
    OpenPopup();
    return;
  }
  Default();
}

void CItemListWnd::OnContextMenu(CWnd*, CPoint point) {
  if (::GetCapture()) return;
  if (m_desc == nullptr || m_desc->menu == nullptr) {
    Default();
    return;
  }
  m_desc->menu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, CWnd::FromHandle(m_notifyWnd));
}

void CItemListWnd::OnSetFocus(CWnd*) { Invalidate(TRUE); }
void CItemListWnd::OnKillFocus(CWnd*) { Invalidate(TRUE); }

void CItemListWnd::OnEnable(BOOL enable) {
  m_buttonState = enable ? 1 : 3;
  Invalidate(TRUE);
}

// Painting.

BOOL CItemListWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CItemListWnd::PaintButton(HDC dc) {
  RECT r;
  GetButtonRect(&r);
  if (IsRectEmpty(&r)) return;
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &r, m_buttonState == 2 ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  // The down arrow: a triangle of lines 10/25 of the button's width across.
  const int w = r.right - r.left, across = std::max(3, w * 10 / 25) | 1;
  const int shift = m_buttonState == 2 ? 1 : 0;
  const int x0 = r.left + (w - across) / 2 + shift;
  const int y0 = r.top + (r.bottom - r.top - (across + 1) / 2) / 2 + shift;
  auto glyph = [&](int dx, int dy, int colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colour));
    HGDIOBJ old = SelectObject(dc, pen);
    for (int i = 0; i <= across / 2; ++i) {
      MoveToEx(dc, x0 + i + dx, y0 + i + dy, nullptr);
      LineTo(dc, x0 + across - i + dx, y0 + i + dy);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
  };
  if (m_buttonState == 3) {
    glyph(1, 1, COLOR_BTNHIGHLIGHT);
    glyph(0, 0, COLOR_BTNSHADOW);
  } else {
    glyph(0, 0, COLOR_BTNTEXT);
  }
}

void CItemListWnd::PaintRow(HDC dc) {
  RECT area;
  GetItemArea(&area);
  if (m_itemCount <= 0 || area.right <= area.left) return;
  const int width = (area.right - area.left) / m_itemCount;
  for (int i = 0; i < m_itemCount; ++i) {
    RECT cell = {area.left + i * width, area.top, area.left + (i + 1) * width, area.bottom};
    FrameRect(dc, &cell, GetSysColorBrush(COLOR_BTNSHADOW));
    RECT inner = cell;
    InflateRect(&inner, -1, -1);
    if (m_items[i] == ITEM_SPECIAL) {
      FillRect(dc, &inner, GetSysColorBrush(COLOR_BTNFACE));
      const int widths[2] = {2, 1}, colours[2] = {COLOR_BTNFACE, COLOR_BTNTEXT};
      for (int k = 0; k < 2; ++k) {
        HPEN pen = CreatePen(PS_SOLID, widths[k], GetSysColor(colours[k]));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, inner.left, inner.top, nullptr);
        LineTo(dc, inner.right, inner.bottom);
        MoveToEx(dc, inner.right - 1, inner.top, nullptr);
        LineTo(dc, inner.left - 1, inner.bottom);
        SelectObject(dc, old);
        DeleteObject(pen);
      }
    } else {
      DrawCell(dc, m_items[i], inner.left, inner.top, inner.right, inner.bottom);
    }
  }
}

void CItemListWnd::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m_hWnd, &ps);
  if (dc == 0) return;
  RECT client;
  GetClientRect(&client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  PaintButton(dc);
  PaintRow(dc);
  if (::GetFocus() == m_hWnd) {
    RECT area;
    GetItemArea(&area);
    InflateRect(&area, 1, 1);
    DrawFocusRect(dc, &area);
  }
  EndPaint(m_hWnd, &ps);
}

// The callback window.

void CItemListWndCb::DrawItem(HDC dc, int item, int left, int top, int right, int bottom) {
  if (m_drawFn == nullptr) return CItemListWnd::DrawItem(dc, item, left, top, right, bottom);
  const RECT cell = {left, top, right, bottom};
  m_drawFn(m_hWnd, dc, item, &cell, m_desc ? m_desc->drawData : nullptr);
}

void CItemListWndCb::DrawCell(HDC dc, int item, int left, int top, int right, int bottom) {
  if (m_cellDrawFn == nullptr) return CItemListWnd::DrawCell(dc, item, left, top, right, bottom);
  const RECT cell = {left, top, right, bottom};
  m_cellDrawFn(m_hWnd, dc, item, &cell, m_cellDrawData);
}
