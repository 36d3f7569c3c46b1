/*
 * Lays out, shows and draws a bar whose items stand in four keyed sets, together with hosted pane
 * windows and one window at its right end. A change of size, prompt, pane or right window goes to
 * LayoutWindows, which places the right window, then the panes, then the items through LayoutItems
 * and UpdateItemVisibility. That order matters, because item visibility is measured from where
 * those windows already stand. Changes of rows or position go through the frame's RecalcLayout
 * instead, and CalcFixedLayout answers with the height. While m_panes is not empty, prompts are
 * refused.
 */
#include "ui/frame/pane_bar.h"

#include <algorithm>

#include "foundation/ui/ui_resources.h"
#include "framework/doc/frame.h"
#include "framework/wnd/fw_ids.h"
#include "framework/wnd/wm_entries.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "framework/doc/resources.h"
#include "framework/thread/thread.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/rect.h"
#include "ui/frame/toolbars/bar_item.h"
#include "ui/frame/toolbars/toolbar_desc.h"
#include "ui/frame/toolbars/toolbar_edit.h"

IMPLEMENT_DYNAMIC(CPaneBar, CAppToolbar)

BEGIN_MESSAGE_MAP(CPaneBar, CAppToolbar)
  ON_WM_SIZE()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(WM_SETTEXT, &CPaneBar::OnSetText)
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// The context menu and its commands.
constexpr UINT MENU_PANE_BAR = 21779;
constexpr UINT CMD_RESET = 21771, CMD_HIDE = 53250, CMD_ONE_ROW = 53285, CMD_TWO_ROWS = 53286,
               CMD_TOP = 53287, CMD_BOTTOM = 53288, CMD_CUSTOMIZE = 53350;

}  // namespace

HFONT PaneBarFont() {
  HFONT font = UiGetFont();
  return font ? font : (HFONT)GetStockObject(DEFAULT_GUI_FONT);
}

// All four sets are made here and stay for the bar's life; DescFromIds only empties them.
// LayoutItems and UpdateItemVisibility use GetCurrentSet(1..4) without a null check and rely on
// this.
CPaneBar::CPaneBar() {
  buttonWidth = buttonHeight = 16;
  for (int region = PANE_REGION_ROW1_RIGHT; region <= PANE_REGION_ROW2_LEFT; ++region)
    buttonSets.SetAt(region, new CBarItemArray);
  currentContext = PANE_REGION_ROW1_RIGHT;
}

// Hosted panes still in the list belong to the bar and go with it. The right window is not
// deleted, as it belongs to whoever set it.
CPaneBar::~CPaneBar() {
  if (g_paneBar == this) g_paneBar = nullptr;
  for (CBarPaneWnd* pane : m_panes) delete pane;
}

BOOL CPaneBar::Create(CWnd* parent) {
  constexpr DWORD STYLE = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_FLYBY;
  auto* frame = static_cast<CFrameWnd*>(parent);
  if (!CAppToolbar::Create(frame, AFX_IDW_STATUS_BAR, STYLE, AFX_IDW_STATUS_BAR)) return FALSE;
  SetBarStyle(STYLE & CBRS_ALL);
  SetButtonSizeFromFont(16, 16);
  g_paneBar = this;
  // With the idle text held from the start, a first idle prompt finds nothing changed in
  // SetMessageText and causes no layout.
  m_message.LoadString(AFX_IDS_IDLEMESSAGE);
  return TRUE;
}

void CPaneBar::DescFromIds(const int* ids, int count) {
  ForEachButtonSet(buttonSets, [](int, CBarItemArray* set) {
    for (INT_PTR i = 0; i < set->GetSize(); ++i) BarItemPairDelete(set->GetAt(i));
    set->RemoveAll();
  });
  // Both may point at an item just deleted, so they are dropped before anything can use them.
  captureItem = trackItem = nullptr;
  currentContext = PANE_REGION_ROW1_RIGHT;
  for (int i = 0; i < count; ++i) {
    if (ids[i] == -1) {
      // Ids {a, -1, b, c} put a in region 1 and b and c in region 2. A -1 met in region 4 changes
      // nothing, so later ids keep going there.
      if (currentContext < PANE_REGION_ROW2_LEFT) ++currentContext;
      continue;
    }
    ToolbarAddButton(this, 0x7FFFFFFF, UINT(ids[i]), true);
  }
  // The adding loop leaves the last region it filled as the current one; calls that pass no region
  // should start from the first again.
  currentContext = PANE_REGION_ROW1_RIGHT;
  ApplyButtonSize();
  LayoutWindows();
}

CBarItemArray* CPaneBar::GetCurrentSet(int context) {
  CBarItemArray* set = nullptr;
  // Key 0 stands for the current region. A key that has no set gives null, which ForEachItem
  // skips.
  return buttonSets.Lookup(context ? context : currentContext, set) ? set : nullptr;
}

CBarItem* CPaneBar::LastVisibleItem(const CBarItemArray* set) {
  if (set == nullptr) return nullptr;
  for (INT_PTR i = set->GetSize(); i-- > 0;)
    if (set->GetAt(i)->IsVisible()) return set->GetAt(i);
  return nullptr;
}

void CPaneBar::ApplyButtonSize() {
  ForEachItem([this](int, CBarItem* item) {
    // An item may have a twin for each orientation, and either can be missing; both get the size
    // so that they stay alike.
    for (CBarItem* twin : {item->horzTwin, item->vertTwin})
      if (twin) twin->SetSize(buttonWidth, buttonHeight);
  });
}

// The tallest of the button height, the non-separator items and the right window plus 3 decides.
// With 16 pixel buttons and a right window 21 high the result is 24, for both rows alike.
int CPaneBar::RowHeight() {
  int h = buttonHeight;
  ForEachItem([&](int, CBarItem* item) {
    // An item not yet placed is attached first, because its rectangle is measured just below.
    if (!item->placed) AttachItemPair(item);
    if (item->IsSeparator()) return;
    RECT r;
    item->GetRect(&r, SIDE_OWN);
    h = std::max<int>(h, r.bottom - r.top);
  });
  if (m_right && m_right->m_hWnd) {
    CRect r;
    m_right->GetWindowRect(r);
    h = std::max(h, r.Height() + 3);
  }
  return h;
}

// The first row's right region packs from the pane area's right edge, so that it keeps clear of
// the right window.
int CPaneBar::RightRegionEdge() const {
  RECT area;
  GetPaneArea(&area);
  return area.right;
}

// Right regions subtract the width before placing and left regions add it afterwards, so item 0
// stands nearest the packing edge: from a right edge of 500, widths 20 and 30 start at 480 and
// 450. Items that do not fit are placed all the same; UpdateItemVisibility hides them.
void CPaneBar::LayoutItems(RECT& rect, BOOL, int) {
  const int h = RowHeight();
  const int rowY[2] = {int(rect.top) + 3, int(rect.top) + h + 5};
  auto moveTo = [](CBarItem* item, int x, int y) {
    for (CBarItem* twin : {item->horzTwin, item->vertTwin}) {
      if (twin == nullptr) continue;
      // Both rectangles of both twins go to the same corner, so the place holds whichever of them
      // is in use.
      for (RECT* r : {&twin->horzRect, &twin->vertRect})
        OffsetRect(r, x - r->left, y - r->top);
    }
  };
  // Without a window there is no client area to measure. The right regions then pack from 0, which
  // does not affect the height given back.
  const int right = m_hWnd ? RightRegionEdge() : 0;
  for (int region = PANE_REGION_ROW1_RIGHT; region <= PANE_REGION_ROW2_LEFT; ++region) {
    const bool fromRight = region == PANE_REGION_ROW1_RIGHT || region == PANE_REGION_ROW2_RIGHT;
    const int top = rowY[region > PANE_REGION_ROW1_LEFT ? 1 : 0];
    int x = fromRight ? right : int(rect.left) + 4;
    CBarItemArray* set = GetCurrentSet(region);
    for (INT_PTR i = 0; i < set->GetSize(); ++i) {
      CBarItem* item = set->GetAt(i);
      RECT r;
      item->GetRect(&r, SIDE_OWN);
      const int w = r.right - r.left, ih = r.bottom - r.top;
      if (fromRight) x -= w;
      moveTo(item, x, top + (h - ih) / 2);
      if (!fromRight) x += w;
    }
  }
  UpdateItemVisibility();
  // For h = 16 this gives 17 for one row and 34 for two. CalcFixedLayout takes its answer from
  // this value.
  rect.bottom = rect.top + (m_rows == 2 ? 2 * h + 2 : h + 1);
  rect.right = 0x7FFF;
}

// Reads the windows' present places, so panes and the right window must be moved before it runs.
// The limit starts at the client's right edge less the grip and drops to 1 left of the leftmost
// non-filling pane or the right window.
void CPaneBar::UpdateItemVisibility() {
  if (m_hWnd == 0) return;
  CRect client;
  GetClientRect(client);
  RECT grip;
  GetGripRect(&grip);
  int limit = client.right - (grip.right - grip.left);
  const bool filled = PaneFillsBar();
  for (CBarPaneWnd* pane : m_panes) {
    if (pane->FillsBar()) continue;
    CRect r;
    pane->GetWindowRect(r);
    ScreenToClient(r);
    if (r.left < limit) limit = r.left - 1;
  }
  if (m_right && m_right->m_hWnd && !filled) {
    CRect r;
    m_right->GetWindowRect(r);
    ScreenToClient(r);
    limit = std::min<int>(limit, r.left - 1);
  }
  const bool none = filled || m_messageShown;
  // The second row's items while the bar is one row high lie outside it.
  auto inRows = [&](const RECT& r) { return r.top < client.bottom; };
  int rightEdge = RightLimit();
  // Each row's right region has the lower key and is walked first, since the left region after it
  // needs rightEdge.
  for (int region = PANE_REGION_ROW1_RIGHT; region <= PANE_REGION_ROW2_LEFT; ++region) {
    const bool fromRight = region == PANE_REGION_ROW1_RIGHT || region == PANE_REGION_ROW2_RIGHT;
    CBarItemArray* set = GetCurrentSet(region);
    for (INT_PTR i = 0; i < set->GetSize(); ++i) {
      CBarItem* item = set->GetAt(i);
      RECT r;
      item->GetRect(&r, SIDE_OWN);
      if (fromRight) {
        item->Show(!none && inRows(r) && r.left >= client.left + 4 && r.right <= limit);
        // Moves on even when the item is hidden. If the leftmost right item starts at 400,
        // rightEdge is 399, and a left item ending at 399 still shows while one ending at 400 does
        // not.
        rightEdge = r.left - 1;
      } else {
        item->Show(!none && inRows(r) && r.right <= rightEdge && r.right <= limit);
      }
    }
  }
}

void CPaneBar::UpdateItems(CFrameWnd* target, BOOL disableIfNoHandler) {
  if (target == nullptr) return;
  CToolCmdUI state;
  ForEachItem([&](int, CBarItem* item) {
    if (item->IsSeparator()) return;
    state.item = item;
    state.m_nID = item->GetCommandId();
    // One state object serves all the items, so the mark is cleared for each.
    state.m_bEnableChanged = FALSE;
    // While customising, commands are not asked: each button is enabled and unchecked so that it
    // can be picked. Otherwise an item is asked when it is visible with automatic updates on, when
    // its group is in the mask, or when the mask is 0, which takes in hidden items too.
    if (g_barCustomizeMode) {
      item->Enable(TRUE);
      item->SetCheck(0);
    } else if ((item->IsVisible() && g_autoUpdateCmdUI) ||
               (item->updateGroups & g_updateGroupMask) || g_updateGroupMask == 0) {
      state.DoUpdate(target, disableIfNoHandler);
      item->Refresh();
    }
  });
}

void CPaneBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  if (m_messageShown || !g_autoUpdateCmdUI) return;
  const HWND focus = ::GetFocus();
  // IsChild is false for the bar's own window, so only focus in a window inside the bar holds the
  // update back.
  if (!(focus && ::IsChild(m_hWnd, focus))) UpdateItems(target, disableIfNoHandler);
}

CBarItem* CPaneBar::ItemFromPoint(int x, int y) {
  const POINT p = {x, y};
  CBarItem* found = nullptr;
  ForEachItem([&](int, CBarItem* item) {
    RECT r;
    item->GetRect(&r, SIDE_OWN);
    // The first match in region order wins. PtInRect leaves out the right and bottom edges, so
    // touching items do not both match.
    if (!found && item->IsVisible() && PtInRect(&r, p)) found = item;
  });
  return found;
}

int CPaneBar::IndexOfItem(CBarItem* item) {
  for (int region = PANE_REGION_ROW1_RIGHT; region <= PANE_REGION_ROW2_LEFT; ++region) {
    CBarItemArray* set = GetCurrentSet(region);
    for (INT_PTR i = 0; i < set->GetSize(); ++i)
      if (set->GetAt(i) == item) {
        // An index has meaning only within its region, so the region is made current for callers
        // that then use GetCurrentSet() without a key. When the item is not found the current
        // region stays.
        currentContext = region;
        return int(i);
      }
  }
  return -1;
}

// The context menu, the cursor and presses beside the items are the bar's own; the size and
// the showing of the window lay the regions out in the whole client area.
LRESULT CPaneBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CONTEXTMENU: {
      POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
      const POINT screen = p;
      ScreenToClient(&p);
      CBarItem* item = ItemFromPoint(p.x, p.y);
      if (item && item->IsEnabled() && item->OnContextMenu(screen.x, screen.y)) return 0;
      return CControlBar::WindowProc(message, wParam, lParam);
    }
    case WM_SETCURSOR: return CControlBar::WindowProc(message, wParam, lParam);
    case WM_LBUTTONDOWN: {
      const POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
      CBarItem* item = captureItem ? captureItem : ItemFromPoint(p.x, p.y);
      // A separator counts as empty bar, so a press on it can start dragging the bar; other items
      // get the toolbar's press handling.
      if (item && !item->IsSeparator()) break;
      return CControlBar::WindowProc(message, wParam, lParam);
    }
    case WM_DESTROY:
      if (g_paneBar == this) g_paneBar = nullptr;
      break;
    case WM_WINDOWPOSCHANGED: {
      // The base goes first, so that sizing is done before the items are updated. Updates passed
      // over while the bar was hidden are made up for when it is shown.
      const LRESULT result = CControlBar::WindowProc(message, wParam, lParam);
      if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW) {
        UpdateItems(static_cast<CFrameWnd*>(AfxGetMainWnd()), TRUE);
        Invalidate(FALSE);
      }
      return result;
    }
    default: break;
  }
  return CAppToolbar::WindowProc(message, wParam, lParam);
}

// The prompt the frame sends as the bar's window text.
LRESULT CPaneBar::OnSetText(WPARAM, LPARAM text) {
  SetMessageText(reinterpret_cast<LPCSTR>(text));
  return TRUE;
}

// Null and the idle text both mean that no prompt is shown. Either change needs a new layout,
// since a prompt hides the items and the right window, and the repaint is done at once.
BOOL CPaneBar::SetMessageText(LPCSTR text) {
  if (!m_panes.empty()) return FALSE;
  CString idle;
  idle.LoadString(AFX_IDS_IDLEMESSAGE);
  if (text == nullptr || idle == text) {
    if (!m_messageShown && m_message == idle) return TRUE;
    m_messageShown = 0;
    m_message = idle;
  } else {
    m_messageShown = 1;
    m_message = text;
  }
  LayoutWindows();
  Invalidate(FALSE);
  UpdateWindow();
  return TRUE;
}

// The size grip stays hidden (the system reports itself as NT): its place is 4 pixels wide.
void CPaneBar::GetGripRect(RECT* rect) const { *rect = {0, 0, 4, 0}; }

int CPaneBar::RightLimit() const {
  RECT client, grip;
  GetClientRect(&client);
  GetGripRect(&grip);
  return client.right - (grip.right - grip.left) - 4;
}

// The right window keeps 4 pixels to the edge, over the grip's place.
int CPaneBar::RightWindowLeft() const {
  RECT client;
  GetClientRect(&client);
  return client.right - 4 - m_rightWidth;
}

bool CPaneBar::PaneFillsBar() const {
  return std::any_of(m_panes.begin(), m_panes.end(), [](CBarPaneWnd* p) { return p->FillsBar(); });
}

// For a client 800 wide the right edge is 792 without a right window. With one 60 wide, that
// window starts at 736 and the area ends at 732.
void CPaneBar::GetPaneArea(RECT* rect) const {
  GetClientRect(rect);
  rect->left += 4;
  rect->top += 2;
  rect->bottom -= 2;
  rect->right = m_right ? RightWindowLeft() - 4 : RightLimit();
}

CBarPaneWnd* CPaneBar::AddPaneWindow(const CRuntimeClass* cls, const PaneCreateParams* params) {
  CFwObject* object = cls ? cls->CreateObject() : nullptr;
  if (object == nullptr) return nullptr;
  // The cast is unchecked, so `cls` must derive from CBarPaneWnd. The pane joins the list only
  // once its window exists; until then a failure deletes it here.
  auto* pane = static_cast<CBarPaneWnd*>(object);
  if (!pane->Create(this, params)) {
    delete pane;
    return nullptr;
  }
  m_panes.push_back(pane);
  LayoutWindows();
  Invalidate(TRUE);
  return pane;
}

BOOL CPaneBar::RemovePaneWindow(CBarPaneWnd* window) {
  auto it = std::find(m_panes.begin(), m_panes.end(), window);
  if (it == m_panes.end()) return FALSE;
  // Out of the list before it is destroyed, so that a layout during the destruction cannot reach
  // it. The caller's pointer is dead after this call.
  m_panes.erase(it);
  window->DestroyWindow();
  delete window;
  LayoutWindows();
  Invalidate(TRUE);
  UpdateWindow();
  return TRUE;
}

// Only the width is given; the window keeps its own height. Null gives its place back to the panes
// and items. A window replaced here is neither hidden nor destroyed.
void CPaneBar::SetRightWindow(CWnd* window, int width) {
  m_right = window;
  m_rightWidth = width;
  LayoutWindows();
}

// A filling pane spans the bar and hides the rest; the others pack leftwards from the right
// window. The items follow.
void CPaneBar::LayoutWindows() {
  if (m_hWnd == 0) return;
  CRect client;
  GetClientRect(client);
  const bool filled = PaneFillsBar();
  if (m_right && m_right->m_hWnd) {
    CRect r;
    m_right->GetWindowRect(r);
    const int top = std::max(0, (client.Height() - r.Height()) / 2);
    m_right->SetWindowPos(nullptr, RightWindowLeft(), top, m_rightWidth, r.Height(),
                          SWP_NOZORDER | SWP_NOACTIVATE);
    m_right->ShowWindow(filled || m_messageShown ? SW_HIDE : SW_SHOWNA);
  }
  RECT area;
  GetPaneArea(&area);
  int edge = area.right;
  bool shownFill = false;
  for (CBarPaneWnd* pane : m_panes) {
    // If several panes fill the bar, the first in the list is shown and the others are hidden.
    if (pane->FillsBar()) {
      CRect whole(client.left + 4, client.top + 2, RightLimit(), client.bottom - 2);
      pane->MoveTo(whole.left, whole.top, whole.right, whole.bottom);
      pane->ShowWindow(shownFill ? SW_HIDE : SW_SHOWNA);
      shownFill = true;
      continue;
    }
    const int width = pane->GetWidth(area.bottom - area.top);
    // From an edge of 732, widths 100 and 50 take 632 to 732 and 582 to 632. A negative width
    // takes all that is left, so panes after it get no width; a width too large is cut at the
    // area's left.
    const int left = width < 0 ? area.left : std::max<int>(area.left, edge - width);
    pane->MoveTo(left, area.top, edge, area.bottom);
    pane->ShowWindow(filled ? SW_HIDE : SW_SHOWNA);
    edge = left;
  }
  RECT items = client;
  LayoutItems(items, TRUE, SIDE_BOTTOM);
}

// Lays the items out from an empty rectangle at the origin just to learn the height, which moves
// them as well.
CSize CPaneBar::CalcFixedLayout(BOOL stretch, BOOL) {
  RECT r = {0, 0, 0, 0};
  LayoutItems(r, FALSE, SIDE_BOTTOM);
  return CSize(stretch ? 32767 : 0, r.bottom);
}

void CPaneBar::TogglePosition() {
  if (m_position == 2) {
    m_position = 3;
    SetBarStyle((m_dwStyle & ~CBRS_ALIGN_BOTTOM) | 0x2280);
  } else {
    m_position = 2;
    SetBarStyle((m_dwStyle & ~0x2A80) | CBRS_ALIGN_BOTTOM);
  }
  // The alignment style is already changed here, as the frame places the bar by it.
  if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
  Invalidate(FALSE);
}

void CPaneBar::SetRows(int rows) {
  if (rows == m_rows || (rows != 1 && rows != 2)) return;
  // Set before RecalcLayout, because the height that CalcFixedLayout reports depends on it. Row
  // counts other than 1 and 2 are ignored.
  m_rows = rows;
  if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
  Invalidate(TRUE);
}

// Nothing is offered while the progress fills the bar; the rows stay while a pane is hosted.
void CPaneBar::OnContextMenu(CWnd*, CPoint point) {
  if (PaneFillsBar()) return;
  HMENU menu = FwLoadMenu(MENU_PANE_BAR);
  HMENU popup = menu ? GetSubMenu(menu, 0) : 0;
  if (popup == 0) {
    if (menu) DestroyMenu(menu);
    return;
  }
  const UINT hosted = m_panes.empty() ? MF_ENABLED : MF_GRAYED;
  EnableMenuItem(popup, CMD_CUSTOMIZE,
                 MF_BYCOMMAND | (g_barCustomizeMode ? (UINT)MF_GRAYED : hosted));
  EnableMenuItem(popup, CMD_RESET, MF_BYCOMMAND | hosted);
  EnableMenuItem(popup, CMD_ONE_ROW, MF_BYCOMMAND | hosted);
  EnableMenuItem(popup, CMD_TWO_ROWS, MF_BYCOMMAND | hosted);
  CheckMenuItem(popup, AtTop() ? CMD_TOP : CMD_BOTTOM, MF_BYCOMMAND | MF_CHECKED);
  CheckMenuItem(popup, m_rows == 1 ? CMD_ONE_ROW : CMD_TWO_ROWS, MF_BYCOMMAND | MF_CHECKED);
  // TPM_RETURNCMD gives the choice back instead of posting it, so the menu can be destroyed before
  // the command runs. A cancelled menu gives 0, which matches no case.
  const UINT command = (UINT)TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x,
                                            point.y, 0, m_hWnd, nullptr);
  DestroyMenu(menu);
  CFrameWnd* frame = GetParentFrame();
  switch (command) {
    case CMD_RESET: ResetLayout(); break;
    case CMD_HIDE:
      if (frame) frame->ShowControlBar(this, FALSE, FALSE);
      break;
    case CMD_ONE_ROW: SetRows(1); break;
    case CMD_TWO_ROWS: SetRows(2); break;
    case CMD_TOP:
      if (!AtTop()) TogglePosition();
      break;
    case CMD_BOTTOM:
      if (AtTop()) TogglePosition();
      break;
    case CMD_CUSTOMIZE:
      if (frame) frame->SendMessage(WM_COMMAND, CMD_CUSTOMIZE);
      break;
    default: break;
  }
}

void CPaneBar::OnSize(UINT, int, int) { LayoutWindows(); }

// The line towards the frame's client area, then the prompt while one is shown, else the items.
bool CPaneBar::DrawItems(CDC* dc, const RECT& clip) {
  CRect client;
  GetClientRect(client);
  dc->FillSolidRect(client.left, AtTop() ? client.bottom - 1 : client.top, client.Width(), 1,
                    GetSysColor(COLOR_BTNHIGHLIGHT));
  if (PaneFillsBar()) return false;
  if (m_messageShown) {
    HGDIOBJ old = ::SelectObject(dc->m_hDC, PaneBarFont());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    RECT text;
    GetPaneArea(&text);
    // In two rows the prompt stays in the upper one: a bar 34 high has an area from 2 to 32, and
    // the text's bottom becomes 2 + 31 / 2 = 17.
    if (m_rows == 2) text.bottom = text.top + (text.bottom - text.top + 1) / 2;
    dc->DrawText(m_message, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc->m_hDC, old);
    return false;
  }
  bool customizeDrawn = false;
  ForEachButtonSet(buttonSets, [&](int, CBarItemArray* set) {
    // The call stands before the ||, so that a region already found true does not keep later
    // regions from being drawn.
    customizeDrawn = DrawItemsOf(*set, dc, clip) || customizeDrawn;
  });
  return customizeDrawn;
}
