#include "ui/controls/page_navigator.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/ui/ui_resources.h"
#include "framework/thread/thread.h"
#include "framework/wnd/fw_ids.h"
#include "framework/wnd/gdi.h"
#include "framework/wnd/wm_entries.h"
#include "platform/base/tick.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"

IMPLEMENT_DYNAMIC(CViewPaneBase, CFramePane)
IMPLEMENT_DYNAMIC(CImagePane, CViewPaneBase)
IMPLEMENT_DYNAMIC(CPageCounter, CButton)
IMPLEMENT_DYNAMIC(PageNavigator, CWnd)

BEGIN_MESSAGE_MAP(CPageCounter, CButton)
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(PageNavigator, CWnd)
  ON_WM_CREATE()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_WINDOWPOSCHANGED()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_TIMER()
  ON_MESSAGE(WM_DRAWITEM, &PageNavigator::OnDrawItem)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &PageNavigator::OnIdleUpdateCmdUI)
  ON_COMMAND(NAV_ID_FIRST, &PageNavigator::OnFirst)
  ON_COMMAND(NAV_ID_PREVIOUS, &PageNavigator::OnPrevious)
  ON_COMMAND(NAV_ID_NEXT, &PageNavigator::OnNext)
  ON_COMMAND(NAV_ID_LAST, &PageNavigator::OnLast)
  ON_COMMAND(NAV_ID_COUNTER, &PageNavigator::OnCounter)
END_MESSAGE_MAP()

namespace {

constexpr DWORD BUTTON_STYLE = 0x5400000B;  // child, visible, clip-siblings, owner-drawn
constexpr UINT BMP_PREVIOUS = 21772, BMP_NEXT = 21773, BMP_INSERT = 21778, BMP_LAST = 21779,
               BMP_FIRST = 21780;
constexpr UINT REPEAT_MS = 100;
constexpr DWORD REPEAT_DELAY_MS = 250;
constexpr const char* SAMPLE_NUMBER = "0000";
constexpr const char* SAMPLE_CHARACTER = "0";
// The blue weight of the label colour test, and where a hidden left edge starts.
constexpr double KBLUE = 0.5;

int FontHeight() { return (8 * ::GetSystemMetrics(SM_CYHSCROLL) - 8) / 16; }

// The UI font at the height and weight; the UI font's own weight, then the stock font, when
// that cannot be made.
HFONT MakeUiFont(int height, int weight) {
  LOGFONTA lf = {};
  HFONT ui = UiGetFont();
  if (ui && ::GetObjectA(ui, sizeof lf, &lf)) {
    const LONG ownWeight = lf.lfWeight;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    if (HFONT made = ::CreateFontIndirectA(&lf)) return made;
    lf.lfWeight = ownWeight;
    if (HFONT made = ::CreateFontIndirectA(&lf)) return made;
  }
  return 0;
}

HFONT OrStock(HFONT font) { return font ? font : (HFONT)::GetStockObject(ANSI_VAR_FONT); }

SIZE TextSize(HDC dc, HFONT font, const char* text) {
  const HGDIOBJ old = ::SelectObject(dc, OrStock(font));
  SIZE size = {0, 0};
  ::GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &size);
  ::SelectObject(dc, old);
  return size;
}

void Line(HDC dc, COLORREF colour, int x0, int y0, int x1, int y1) {
  const HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
  const HGDIOBJ old = ::SelectObject(dc, pen);
  ::MoveToEx(dc, x0, y0, nullptr);
  ::LineTo(dc, x1, y1);
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
}

// A button's face: black along the top, right and bottom (the left edge is the neighbour's),
// raised or pressed inside.
void DrawFace(HDC dc, RECT r, bool pressed) {
  r.right -= 1;
  r.bottom -= 1;
  const COLORREF black = RGB(0, 0, 0), shadow = ::GetSysColor(COLOR_BTNSHADOW),
                 light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  Line(dc, black, r.left, r.top, r.right, r.top);
  Line(dc, black, r.right, r.top, r.right, r.bottom);
  Line(dc, black, r.left, r.bottom, r.right + 1, r.bottom);
  const RECT in = {r.left, r.top + 1, r.right, r.bottom};
  if (pressed) {
    Line(dc, shadow, in.left, in.top, in.left, in.bottom);
    Line(dc, shadow, in.left, in.top, in.right, in.top);
    const RECT face = {in.left + 1, in.top + 1, in.right, in.bottom};
    ::FillRect(dc, &face, ::GetSysColorBrush(COLOR_BTNFACE));
    return;
  }
  Line(dc, light, in.left, in.top, in.left, in.bottom);
  Line(dc, light, in.left, in.top, in.right, in.top);
  Line(dc, shadow, in.right - 1, in.top, in.right - 1, in.bottom);
  Line(dc, shadow, in.left, in.bottom - 1, in.right, in.bottom - 1);
  const RECT face = {in.left + 1, in.top + 1, in.right - 1, in.bottom - 1};
  ::FillRect(dc, &face, ::GetSysColorBrush(COLOR_BTNFACE));
  Line(dc, shadow, face.right - 1, face.top, face.right - 1, face.bottom);
  Line(dc, shadow, face.left, face.bottom - 1, face.right, face.bottom - 1);
}

// The 12 x 12 glyph ANDed onto the face, so its white leaves the face colour.
void DrawGlyph(HDC dc, const RECT& r, UINT bitmapId, bool pressed) {
  HBITMAP glyph = ::LoadBitmapA(AppGetResourceModule(), bitmapId);
  if (glyph == 0) return;
  HDC source = ::CreateCompatibleDC(dc);
  const HGDIOBJ old = ::SelectObject(source, glyph);
  const int x = r.left + (r.right - r.left - 12) / 2 + (pressed ? 1 : 0);
  const int y = r.top + (r.bottom - r.top - 12) / 2 + (pressed ? 1 : 0);
  ::BitBlt(dc, x, y, 12, 12, source, 0, 0, SRCAND);
  ::SelectObject(source, old);
  ::DeleteDC(source);
  ::DeleteObject(glyph);
}

}  // namespace

CImagePane::~CImagePane() {
  delete leftClickPane;
  delete doubleClickPane;
  delete rightClickPane;
}

// The counter.

CPageCounter::~CPageCounter() {
  delete pane;
  if (font) ::DeleteObject(font);
}

void CPageCounter::UpdateFont() {
  const int metric = ::GetSystemMetrics(SM_CYHSCROLL);
  if (font && metric == fontMetric + 1) return;
  if (font) ::DeleteObject(font);
  font = MakeUiFont(FontHeight(), FW_NORMAL);
  fontMetric = metric - 1;
}

void CPageCounter::SetCounter(int shown, int total) {
  n = shown;
  m = total;
  const std::string text = std::to_string(n) + ResLoadString(NAV_STR_COUNTER_OF) + std::to_string(m);
  SetWindowText(text.c_str());
  if (navigator) navigator->LayoutChildren();
}

int CPageCounter::GetIdealWidth() {
  UpdateFont();
  const std::string sample =
      std::string(SAMPLE_NUMBER) + ResLoadString(NAV_STR_COUNTER_OF) + SAMPLE_NUMBER;
  HDC dc = ::GetDC(m_hWnd);
  const SIZE size = TextSize(dc, font, sample.c_str());
  ::ReleaseDC(m_hWnd, dc);
  return size.cx + 8;
}

void CPageCounter::OnLButtonDblClk(UINT, CPoint) {
  if (pane) pane->Invoke();
  Default();
}

// The navigator.

PageNavigator::PageNavigator() { counter.navigator = this; }

PageNavigator::~PageNavigator() {
  for (CPageTabItem* tab : tabs) delete tab;
  if (normalFont) ::DeleteObject(normalFont);
  if (boldFont) ::DeleteObject(boldFont);
  delete tabPane;
  delete insertBeforePane;
  delete insertAfterPane;
}

BOOL PageNavigator::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  const LPCSTR className = AfxRegisterWndClass(0, ::LoadCursorA(0, IDC_ARROW), 0, 0);
  return CreateEx(0, className, "", style | WS_CLIPCHILDREN, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, parent->m_hWnd,
                  (HMENU)(UINT_PTR)id, nullptr);
}

int PageNavigator::OnCreate(CREATESTRUCTA* cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  UpdateFonts();
  const RECT one = {0, 0, 1, 1};
  firstButton.Create("|<", BUTTON_STYLE, one, this, NAV_ID_FIRST);
  prevButton.Create("<", BUTTON_STYLE, one, this, NAV_ID_PREVIOUS);
  counter.Create("", BUTTON_STYLE, one, this, NAV_ID_COUNTER);
  nextButton.Create(">", BUTTON_STYLE, one, this, NAV_ID_NEXT);
  lastButton.Create(">|", BUTTON_STYLE, one, this, NAV_ID_LAST);
  LayoutChildren();
  return 0;
}

void PageNavigator::UpdateFonts() {
  const int metric = ::GetSystemMetrics(SM_CYHSCROLL);
  if (boldFont && metric == tabHeight + 1) return;
  tabHeight = metric - 1;
  slant = tabHeight / 2;
  if (normalFont) ::DeleteObject(normalFont);
  if (boldFont) ::DeleteObject(boldFont);
  normalFont = MakeUiFont(FontHeight(), FW_NORMAL);
  boldFont = MakeUiFont(FontHeight(), FW_BOLD);
  HDC dc = ::GetDC(m_hWnd);
  const SIZE sample = TextSize(dc, boldFont, SAMPLE_CHARACTER);
  ::ReleaseDC(m_hWnd, dc);
  textY = (tabHeight - sample.cy) / 2 + 1;
}

void PageNavigator::LayoutChildren() {
  if (m_hWnd == 0) return;
  const int a = ::GetSystemMetrics(SM_CXHSCROLL), b = ::GetSystemMetrics(SM_CYHSCROLL);
  const int c = counter.m_hWnd ? counter.GetIdealWidth() : 0;
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  struct Place {
    CWnd* child;
    int x, width;
  };
  for (const Place& p : {Place{&firstButton, 0, a}, Place{&prevButton, a - 1, a},
                         Place{&counter, 2 * a - 2, c}, Place{&nextButton, 2 * a + c - 3, a},
                         Place{&lastButton, 3 * a + c - 4, a}}) {
    if (p.child->m_hWnd) ::SetWindowPos(p.child->m_hWnd, 0, p.x, 0, p.width, b, flags);
  }
  tabOrigin = 4 * a + c - 4;
}

int PageNavigator::StripRight() const {
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  return client.right;
}

void PageNavigator::LayoutTabs(int from) {
  HDC dc = ::GetDC(m_hWnd);
  for (int i = std::max(from, 0); i < Count(); ++i) {
    CPageTabItem* tab = tabs[size_t(i)];
    const SIZE label = TextSize(dc, boldFont, tab->text.GetString());
    tab->left = i == 0 ? 0 : tabs[size_t(i) - 1]->right - slant - 1;
    tab->right = tab->left + 2 * (labelMargin + slant) + label.cx - 1;
  }
  ::ReleaseDC(m_hWnd, dc);
}

void PageNavigator::TabPolygon(int index, POINT out[4]) const {
  const CPageTabItem* tab = tabs[size_t(index)];
  const int d = tabOrigin - scrollOffset;
  out[0] = {tab->left + d, 1};
  out[1] = {tab->left + slant + d, tabHeight};
  out[2] = {tab->right - slant + d, tabHeight};
  out[3] = {tab->right + d, 1};
}

int PageNavigator::InsertTab(int index, const char* label) {
  if (index < 0 || index > Count()) index = Count();
  auto* tab = new CPageTabItem;
  tab->text = label;
  tabs.insert(tabs.begin() + index, tab);
  LayoutTabs(index);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return 1;
}

int PageNavigator::SetTabText(int index, const char* label) {
  if (index < 0 || index >= Count()) return 0;
  if (std::strcmp(tabs[size_t(index)]->text.GetString(), label) == 0) return 1;
  tabs[size_t(index)]->text = label;
  LayoutTabs(index);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return 1;
}

int PageNavigator::DeleteTab(int index) {
  if (index < 0 || index >= Count()) return 0;
  delete tabs[size_t(index)];
  tabs.erase(tabs.begin() + index);
  if (index == current) current = -1;
  else if (current > index) --current;
  if (!tabs.empty()) LayoutTabs(index);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return 1;
}

void PageNavigator::DeleteAllTabs() {
  for (CPageTabItem* tab : tabs) delete tab;
  tabs.clear();
  current = -1;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

int PageNavigator::GetTabRect(int index, RECT* rect) const {
  if (index < 0 || index >= Count()) {
    *rect = {0, 0, 0, 0};
    return 0;
  }
  const int d = tabOrigin - scrollOffset;
  *rect = {tabs[size_t(index)]->left + d, 0, tabs[size_t(index)]->right + d, tabHeight + 1};
  return 1;
}

void PageNavigator::InvalidateTab(int index) {
  RECT r;
  if (!m_hWnd || !GetTabRect(index, &r)) return;
  r.right += 1;
  ::InvalidateRect(m_hWnd, &r, FALSE);
}

int PageNavigator::SetCurrentTab(int index) {
  if (index == current) return current;
  if (index >= Count()) return -1;
  InvalidateTab(current);
  current = index < 0 ? -1 : index;
  if (current < 0) return -1;
  if (insertBeforePane && prevButton.m_hWnd) ::InvalidateRect(prevButton.m_hWnd, nullptr, TRUE);
  if (insertAfterPane && nextButton.m_hWnd) ::InvalidateRect(nextButton.m_hWnd, nullptr, TRUE);
  InvalidateTab(current);
  EnsureTabVisible(current);
  return current;
}

int PageNavigator::HitTest(POINT point) const {
  POINT polygon[4];
  auto inside = [&](int i) {
    TabPolygon(i, polygon);
    HRGN region = ::CreatePolygonRgn(polygon, 4, WINDING);
    const BOOL hit = region && ::PtInRegion(region, point.x, point.y);
    if (region) ::DeleteObject(region);
    return hit != 0;
  };
  if (current >= 0 && inside(current)) return current;
  const int width = StripRight();
  int sum = 0;
  for (int i = std::max(firstVisible - 1, 0); i < Count() && sum <= width; ++i) {
    if (inside(i)) return i;
    sum += tabs[size_t(i)]->right - tabs[size_t(i)]->left + 1;
  }
  return -1;
}

void PageNavigator::SetFirstVisibleTab(int k) {
  if (tabs.empty()) {
    firstVisible = scrollOffset = 0;
    return;
  }
  k = std::clamp(k, 0, Count() - 1);
  // The last tabs that fill the strip: the first of them is as far as the strip scrolls.
  const int strip = StripRight() - tabOrigin;
  int largest = Count() - 1, sum = 0;
  for (int i = Count() - 1; i >= 1; --i) {
    sum += tabs[size_t(i)]->right - tabs[size_t(i)]->left + 1;
    if (sum > strip) {
      largest = i;
      break;
    }
    largest = i - 1;
  }
  firstVisible = std::min(k, std::max(largest, 0));
  scrollOffset = tabs[size_t(firstVisible)]->left;
}

void PageNavigator::ScrollTabs(int n) {
  if (n == 0) return;
  const int old = scrollOffset;
  SetFirstVisibleTab(firstVisible + n);
  if (scrollOffset != old && m_hWnd) {
    RECT area;
    ::GetClientRect(m_hWnd, &area);
    area.left = tabOrigin;
    ::ScrollWindowEx(m_hWnd, old - scrollOffset, 0, &area, &area, 0, nullptr, SW_INVALIDATE);
  }
}

void PageNavigator::EnsureTabVisible(int index) {
  if (index < 0 || index >= Count()) return;
  if (index < firstVisible) {
    ScrollTabs(index - firstVisible);
    return;
  }
  const int visibleRight = StripRight() - tabOrigin + scrollOffset;
  int beyond = 0;
  for (int i = firstVisible; i <= index; ++i)
    if (tabs[size_t(i)]->right > visibleRight) ++beyond;
  if (beyond > 0) ScrollTabs(beyond);
}

void PageNavigator::SetTabHandler(CImagePane* pane) {
  tabPane = pane;
  if (pane) pane->navigator = this;
}

void PageNavigator::SetInsertHandlers(CFramePane* before, CFramePane* after) {
  delete insertBeforePane;
  delete insertAfterPane;
  insertBeforePane = before;
  insertAfterPane = after;
}

void PageNavigator::SetCounterHandler(CFramePane* pane) {
  delete counter.pane;
  counter.pane = pane;
}

// Painting.

BOOL PageNavigator::OnEraseBkgnd(CDC*) { return TRUE; }

void PageNavigator::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
  const COLORREF black = RGB(0, 0, 0);
  const int fillIndex = activeLook ? COLOR_WINDOW : COLOR_APPWORKSPACE;
  const COLORREF fill = ::GetSysColor(fillIndex);
  Line(dc, black, 0, tabHeight, client.right, tabHeight);
  // The top line: black, but in the fill colour under the current tab, which joins the view.
  RECT currentBox;
  if (GetTabRect(current, &currentBox)) {
    Line(dc, black, 0, 0, currentBox.left, 0);
    Line(dc, fill, currentBox.left, 0, currentBox.right + 1, 0);
    Line(dc, black, currentBox.right + 1, 0, client.right, 0);
  } else {
    Line(dc, black, 0, 0, client.right, 0);
  }
  ::SetBkMode(dc, TRANSPARENT);
  const UINT oldAlign = ::SetTextAlign(dc, TA_CENTER);
  const int d = tabOrigin - scrollOffset;
  int sum = 0;
  for (int i = std::max(firstVisible - 1, 0); i < Count() && sum <= client.right; ++i) {
    const CPageTabItem* tab = tabs[size_t(i)];
    POINT polygon[4];
    TabPolygon(i, polygon);
    const bool isCurrent = i == current;
    if (isCurrent) {
      HRGN region = ::CreatePolygonRgn(polygon, 4, WINDING);
      if (region) {
        HBRUSH brush = ::GetSysColorBrush(fillIndex);
        ::FillRgn(dc, region, brush);
        ::DeleteObject(region);
      }
      const COLORREF back = ::GetSysColor(COLOR_APPWORKSPACE);
      const int weight = int(GetBValue(back) * KBLUE) + GetGValue(back) + GetRValue(back);
      ::SetTextColor(dc, weight > 189 ? RGB(0, 0, 0) : RGB(255, 255, 255));
    } else {
      ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    }
    const HGDIOBJ oldFont = ::SelectObject(dc, OrStock(isCurrent ? boldFont : normalFont));
    const int x = ((tab->left + slant + d) + (tab->right - slant + d)) / 2;
    ::TextOutA(dc, x, textY, tab->text.GetString(), tab->text.GetLength());
    ::SelectObject(dc, oldFont);
    // The outline: a left edge that starts halfway down under its left neighbour.
    POINT leftTop = polygon[0];
    if (i != 0 && !isCurrent)
      leftTop = {tab->left + int(slant * KBLUE + KBLUE) + d, 1 + int(tabHeight * KBLUE + KBLUE)};
    Line(dc, black, leftTop.x, leftTop.y, polygon[1].x, polygon[1].y);
    Line(dc, black, polygon[2].x, polygon[2].y, polygon[3].x, polygon[3].y);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    Line(dc, shadow, polygon[1].x + 1, tabHeight - 1, polygon[2].x, tabHeight - 1);
    if (!isCurrent) Line(dc, shadow, polygon[2].x - 1, polygon[2].y, polygon[3].x - 1, polygon[3].y);
    sum += tab->right - tab->left + 1;
  }
  ::SetTextAlign(dc, oldAlign);
  ::EndPaint(m_hWnd, &ps);
}

LRESULT PageNavigator::OnDrawItem(WPARAM, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (item->itemAction == ODA_FOCUS) return TRUE;
  const bool pressed = item->itemAction == ODA_SELECT && (item->itemState & ODS_SELECTED) &&
                       !(item->itemState & ODS_DISABLED);
  // A held button repeats.
  if (item->itemAction == ODA_SELECT) {
    if (item->itemState & ODS_SELECTED) {
      repeatStart = GetTickCount();
      repeatTimer = ::SetTimer(m_hWnd, item->CtlID, REPEAT_MS, nullptr);
    } else if (repeatTimer) {
      ::KillTimer(m_hWnd, repeatTimer);
      repeatTimer = 0;
      repeatStart = 0;
    }
  }
  HDC dc = item->hDC;
  RECT r = item->rcItem;
  if (item->CtlID == NAV_ID_COUNTER) {
    RECT client = r;
    DrawFace(dc, {r.left, r.top, r.right + 1, r.bottom + 1}, false);
    counter.UpdateFont();
    char text[64] = {};
    ::GetWindowTextA(item->hwndItem, text, sizeof text);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    const UINT oldAlign = ::SetTextAlign(dc, TA_CENTER);
    const HGDIOBJ oldFont = ::SelectObject(dc, OrStock(counter.font));
    const SIZE one = TextSize(dc, counter.font, SAMPLE_CHARACTER);
    ::TextOutA(dc, client.left + (client.right - client.left) / 2,
               (client.bottom - client.top - one.cy) / 2 + 1, text, int(std::strlen(text)));
    ::SelectObject(dc, oldFont);
    ::SetTextAlign(dc, oldAlign);
    return TRUE;
  }
  DrawFace(dc, r, pressed);
  UINT glyph = 0;
  switch (item->CtlID) {
    case NAV_ID_PREVIOUS: glyph = AtFirst() && insertBeforePane ? BMP_INSERT : BMP_PREVIOUS; break;
    case NAV_ID_NEXT: glyph = AtLast() && insertAfterPane ? BMP_INSERT : BMP_NEXT; break;
    case NAV_ID_LAST: glyph = BMP_LAST; break;
    case NAV_ID_FIRST: glyph = BMP_FIRST; break;
    default: break;
  }
  if (glyph) DrawGlyph(dc, r, glyph, pressed);
  return TRUE;
}

// Size and position.

void PageNavigator::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  UpdateFonts();
  LayoutChildren();
  LayoutTabs(0);
  if (current >= 0) {
    EnsureTabVisible(current - 1);
    EnsureTabVisible(current);
  }
}

void PageNavigator::OnWindowPosChanged(WINDOWPOS* position) {
  CWnd::OnWindowPosChanged(position);
  if ((position->flags & (SWP_NOMOVE | SWP_NOSIZE)) == (SWP_NOMOVE | SWP_NOSIZE)) return;
  RECT r;
  ::GetWindowRect(m_hWnd, &r);
  const int height = ::GetSystemMetrics(SM_CYHSCROLL);
  if (r.bottom - r.top != height)
    ::SetWindowPos(m_hWnd, 0, 0, 0, r.right - r.left, height,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Clicks.

void PageNavigator::ClickTab(int index, UINT flags, int doubleClick, POINT point,
                             CViewPaneBase* pane) {
  click = {flags, point.x, point.y, doubleClick, index};
  if (index != -1) SetCurrentTab(index);
  if (pane && index != -1) {
    pane->navigator = this;
    pane->Invoke();
  } else if (CWnd* parent = GetParent()) {
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 1), (LPARAM)m_hWnd);
  }
  click = {0, 0, 0, 0, -1};
}

void PageNavigator::OnLButtonDown(UINT flags, CPoint point) {
  ClickTab(HitTest(point), flags, 0, point, tabPane ? tabPane->leftClickPane : nullptr);
  Default();
}

void PageNavigator::OnLButtonDblClk(UINT flags, CPoint point) {
  ClickTab(HitTest(point), flags, 1, point, tabPane ? tabPane->doubleClickPane : nullptr);
  Default();
}

void PageNavigator::OnRButtonDown(UINT flags, CPoint point) {
  ClickTab(HitTest(point), flags, 0, point, tabPane ? tabPane->rightClickPane : nullptr);
  Default();
}

namespace {
// Every button command first gives the keyboard back to the navigator's own top-level window,
// which hands it on to its view.
void FocusOwnWindow(const CWnd* navigator) {
  if (const HWND top = ::GetAncestor(navigator->m_hWnd, GA_ROOT)) ::SetFocus(top);
}
}  // namespace

void PageNavigator::OnFirst() {
  FocusOwnWindow(this);
  ClickTab(0, 0, 0, {0, 0}, tabPane ? tabPane->leftClickPane : nullptr);
}

void PageNavigator::OnLast() {
  FocusOwnWindow(this);
  ClickTab(std::max(Count() - 1, 0), 0, 0, {0, 0}, tabPane ? tabPane->leftClickPane : nullptr);
}

void PageNavigator::OnPrevious() {
  FocusOwnWindow(this);
  if (AtFirst() && insertBeforePane) {
    insertBeforePane->Invoke();
    return;
  }
  ScrollTabs(-1);
  ClickTab(current - 1, 0, 0, {0, 0}, tabPane ? tabPane->leftClickPane : nullptr);
}

void PageNavigator::OnNext() {
  FocusOwnWindow(this);
  if (AtLast() && insertAfterPane) {
    insertAfterPane->Invoke();
    return;
  }
  ScrollTabs(1);
  ClickTab(current + 1, 0, 0, {0, 0}, tabPane ? tabPane->leftClickPane : nullptr);
}

void PageNavigator::OnCounter() {
  FocusOwnWindow(this);
  if (counter.pane) counter.pane->Invoke();
}

void PageNavigator::OnTimer(UINT_PTR id) {
  if (GetTickCount() - repeatStart <= REPEAT_DELAY_MS) return;
  if (id == NAV_ID_PREVIOUS) ScrollTabs(-1);
  if (id == NAV_ID_NEXT) ScrollTabs(1);
}

// Idle time.

void PageNavigator::IdleUpdate() {
  if (::IsWindowVisible(m_hWnd) && tabPane) tabPane->Invoke();
  if (counter.m_hWnd) {
    const int n = current + 1, m = Count();
    if (n != counter.n || m != counter.m) counter.SetCounter(n, m);
  }
  const int atLast = AtLast(), atFirst = AtFirst();
  if (atLast != atLastShown) {
    atLastShown = atLast;
    if (nextButton.m_hWnd) ::InvalidateRect(nextButton.m_hWnd, nullptr, TRUE);
  }
  if (atFirst != atFirstShown) {
    atFirstShown = atFirst;
    if (prevButton.m_hWnd) ::InvalidateRect(prevButton.m_hWnd, nullptr, TRUE);
  }
}

LRESULT PageNavigator::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  IdleUpdate();
  return 0;
}

void PageTabsRefresh(PageNavigator* strip, int pageCount, int currentPage,
                     const std::function<std::string(int page)>& pageName) {
  const int oldCount = strip->Count();
  for (int i = 0; i < pageCount; ++i) {
    const std::string name = pageName(i);
    if (i < oldCount) strip->SetTabText(i, name.c_str());
    else strip->InsertTab(i, name.c_str());
  }
  for (int surplus = oldCount - pageCount; surplus > 0; --surplus) strip->DeleteTab(pageCount);
  strip->SetCurrentTab(currentPage);
}
