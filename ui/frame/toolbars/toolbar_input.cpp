// The toolbar's messages: the mouse goes to the item that holds the capture, else to the item
// under the pointer, or the bar acts itself (drags, toggles its docking, shows its menu);
// Tab, Enter and Esc move the focus among and commit the property bar's focusable items.
#include <algorithm>

#include "foundation/ui/ui_resources.h"
#include "framework/doc/frame.h"
#include "framework/thread/thread.h"
#include "platform/comctl/tooltip.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/bar_tooltip.h"
#include "ui/frame/toolbars/flyout_button.h"
#include "ui/frame/toolbars/toolbar_registry.h"

namespace {

// Width in pixels of the strip at an item's end where it can be resized.
constexpr int RESIZE_EDGE = 3;
constexpr UINT WM_NOTIFYFORMAT = 0x0055;
constexpr LPARAM NF_QUERY = 3;
constexpr LRESULT NFR_ANSI = 1;

// The high bit of the key state means down, as of the message being handled and not of this
// moment.
bool Held(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// Signed, because coordinates go negative when the mouse is captured and leaves the bar to the
// left or above.
POINT ClientPoint(LPARAM lParam) { return {short(LOWORD(lParam)), short(HIWORD(lParam))}; }

CWnd* OwnerOrParent(CWnd* bar) {
  CWnd* owner = bar->GetOwner();
  return owner ? owner : bar->GetParent();
}

}  // namespace

// While `captureItem` is set, OnMouseMessage sends it the mouse messages wherever the pointer is.
// Returns the window that had the capture before.
HWND CAppToolbar::CaptureItem(CBarItem* item) {
  captureItem = item;
  return ::SetCapture(m_hWnd);
}

void CAppToolbar::ReleaseItem() {
  // Cleared first, since ReleaseCapture notifies the window before it returns.
  captureItem = nullptr;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

// The bar has a single hold timer, so a new start replaces both the waiting item and the running
// time.
BOOL CAppToolbar::StartHoldTimer(CBarItem* item) {
  if (item == nullptr) return FALSE;
  holdItem = item;
  holdTimerOn = SetTimer(BAR_HOLD_TIMER, UINT(holdDelay)) != 0;
  return holdTimerOn;
}

BOOL CAppToolbar::StopHoldTimer() {
  holdTimerOn = 0;
  return KillTimer(BAR_HOLD_TIMER);
}

// Selects the item for customizing, or nothing with null. Separators cannot be selected, and
// selecting the same item again does nothing.
void CAppToolbar::SetCustomizeItem(CBarItem* item, BOOL redraw) {
  if ((item && item->IsSeparator()) || item == g_customizeItem) return;
  CBarItem* old = g_customizeItem;
  g_customizeItem = item;
  if (!redraw) return;
  // The old and the new item can be on different toolbars, so each is redrawn through its own bar.
  for (CBarItem* each : {old, item}) {
    if (each == nullptr || each->bar == nullptr || each->bar->m_hWnd == 0) continue;
    RECT r;
    each->GetRect(&r, SIDE_OWN);
    each->bar->InvalidateRect(&r, FALSE);
    each->bar->UpdateWindow();
  }
}

bool CAppToolbar::OnResizeEdge(POINT client) const {
  CBarItem* item = g_customizeItem;
  if (item == nullptr || item->bar != this || !item->CanResize() || (barFlags & BAR_FIXED_ITEMS))
    return false;
  RECT r;
  item->GetRect(&r, SIDE_OWN);
  if (!PtInRect(&r, client)) return false;
  // PtInRect leaves out the right and bottom edges, so for an item ending at x = 100 the strip is
  // 97 to 99. On a vertical bar it lies along the bottom.
  return IsVertical() ? client.y >= r.bottom - RESIZE_EDGE : client.x >= r.right - RESIZE_EDGE;
}

// Returns true when the message is dealt with and must not reach the default handling, which
// includes presses that are deliberately ignored.
bool CAppToolbar::OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT p = ClientPoint(lParam);
  const UINT flags = UINT(wParam);
  CBarItem* item = captureItem ? captureItem : ItemFromPoint(p.x, p.y);
  const bool usable = item && item->IsEnabled();
  POINT screen = p;
  ClientToScreen(&screen);
  switch (message) {
    case WM_LBUTTONDOWN:
      // A press or release of one button while the other is held is swallowed, so two actions
      // never overlap.
      if (Held(VK_RBUTTON)) return true;
      if (item && !item->IsSeparator()) {
        // In a customize drag a disabled item can be picked up as well, so `usable` is not asked
        // here.
        if (IsCustomizeDrag()) BeginItemDrag(screen);
        else if (barFlags & BAR_PRESS_TRACKING) ToolbarBeginPressTracking(flags, p);
        else if (usable) item->OnButtonDown(flags, p.x, p.y);
      } else if (m_pDockBar) {
        // A press on a separator or on an empty place takes hold of the bar itself, provided it
        // stands in a dock bar.
        StartDrag(screen);
      }
      return true;
    case WM_LBUTTONUP:
      if (Held(VK_RBUTTON)) return true;
      // After a click that the item reports as done, a focus inside the bar goes back to the
      // owner, so typing does not stay in the toolbar.
      if (usable && item->OnButtonUp(flags, p.x, p.y)) {
        const HWND focus = ::GetFocus();
        if (focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus)))
          if (CWnd* owner = OwnerOrParent(this)) owner->SetFocus();
      }
      return true;
    case WM_LBUTTONDBLCLK:
      if (item == nullptr || item->IsSeparator()) ToggleDocking();
      else if (usable) item->OnButtonDblClk(flags, p.x, p.y);
      return true;
    case WM_MOUSEMOVE:
      if (usable) item->OnMouseMove(flags, p.x, p.y);
      return true;
    case WM_RBUTTONDBLCLK:
      if (usable) item->OnRButtonDblClk(flags, p.x, p.y);
      return true;
    case WM_RBUTTONDOWN:
      if (Held(VK_LBUTTON)) return true;
      if (usable && !item->IsSeparator() && !IsCustomizeDrag()) item->OnRButtonDown(flags, p.x, p.y);
      return true;
    case WM_RBUTTONUP:
      if (Held(VK_LBUTTON)) return true;
      // False lets the default handling run, which turns the release into WM_CONTEXTMENU;
      // WindowProc then shows the item's or the bar's menu.
      return usable && item->OnRButtonUp(flags, p.x, p.y);
    default: return false;
  }
}

bool CAppToolbar::OnKeyInBar(MSG* msg) {
  const HWND focus = msg->hwnd;
  RECT r;
  ::GetWindowRect(focus, &r);
  // The focused window belongs to an item, which is found by the window's centre rather than by a
  // handle.
  POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ScreenToClient(&centre);
  CBarItem* current = ItemFromPoint(centre.x, centre.y);
  if (msg->wParam == VK_TAB) {
    const BOOL forward = !Held(VK_SHIFT);
    auto* inner = dynamic_cast<CFocusBarItem*>(current);
    // An item with several parts uses up Tab until its last part in that direction is passed; only
    // then does the focus leave the item.
    if (inner && inner->HasInnerFocusParts() && inner->MoveInnerFocus(forward)) return true;
    CBarItem* next = current;
    // Goes round the enabled items until it meets a tab stop, comes back to the current item or
    // finds none.
    do next = NextEnabledItem(next, forward);
    while (next && next != current && !next->IsTabStop());
    if (auto* focusable = dynamic_cast<CFocusBarItem*>(next)) focusable->TakeFocus();
    return true;
  }
  // Enter commits, Esc cancels, every focusable item once; the focus goes back to the frame.
  CBarItemArray* set = GetCurrentSet();
  for (INT_PTR i = 0; set && i < set->GetSize(); ++i) {
    auto* each = dynamic_cast<CFocusBarItem*>(set->GetAt(i));
    if (each == nullptr || !each->IsEnabled()) continue;
    if (msg->wParam == VK_RETURN) each->Commit();
    else each->Cancel();
  }
  if (dockSite) dockSite->SetFocus();
  return true;
}

// Sees messages for the bar's child windows too, so a press on an item's own control also selects
// the item and raises the bar.
BOOL CAppToolbar::PreTranslateMessage(MSG* msg) {
  const UINT m = msg->message;
  if (m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_NCLBUTTONDOWN || m == WM_NCRBUTTONDOWN) {
    if (g_barCustomizeMode) {
      POINT p = msg->pt;
      ScreenToClient(&p);
      if (CBarItem* hit = ItemFromPoint(p.x, p.y)) SetCustomizeItem(hit, TRUE);
    }
    // Brings the floating frame to the front without activating it, so the active window stays as
    // it is.
    if (IsFloating())
      if (CFrameWnd* floating = GetParentFrame())
        ::SetWindowPos(floating->m_hWnd, HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // Only keys sent to a child window of the bar are taken; otherwise Tab, Enter and Esc keep their
  // usual meaning.
  if (m == WM_KEYDOWN && (msg->wParam == VK_TAB || msg->wParam == VK_RETURN ||
                          msg->wParam == VK_ESCAPE) && ::IsChild(m_hWnd, msg->hwnd))
    return OnKeyInBar(msg);
  RelayToolTip(this, msg);
  const bool mouse = (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
                     (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
  if (!mouse && CWnd::PreTranslateMessage(msg)) return TRUE;
  if (g_flybyOwner == nullptr) g_flybyLastHit = -1;
  return CControlBar::PreTranslateMessage(msg);
}

LRESULT CAppToolbar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: case WM_MOUSEMOVE:
    case WM_RBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONUP:
      if (OnMouseMessage(message, wParam, lParam)) return 0;
      break;
    case WM_CANCELMODE:
      // The item hears of the cancel first, and the base class still gets the message afterwards.
      if (captureItem) captureItem->OnCancelMode();
      break;
    case WM_CONTEXTMENU: {
      const POINT screen = {short(LOWORD(lParam)), short(HIWORD(lParam))};
      POINT p = screen;
      ScreenToClient(&p);
      CBarItem* item = ItemFromPoint(p.x, p.y);
      // A disabled item, or one that declines, leaves the click to the bar's own menu.
      if (!(item && item->IsEnabled() && item->OnContextMenu(screen.x, screen.y)))
        ShowBarMenu(this, screen.x, screen.y);
      return 0;
    }
    case WM_TIMER:
      if (wParam == BAR_HOLD_TIMER) {
        // Windows timers repeat, so this one is stopped at its first tick to act once per hold.
        // `holdItem` is cleared before the button opens, so nothing stays waiting.
        StopHoldTimer();
        CBarItem* held = holdItem;
        holdItem = nullptr;
        if (auto* button = dynamic_cast<CToolboxButtonItem*>(held)) button->OpenAtPressPoint();
      }
      break;
    case WM_SETCURSOR: {
      if (!g_barCustomizeMode) break;
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(&p);
      const bool edge = OnResizeEdge(p);
      SetCursor(LoadCursorA(0, edge ? (IsVertical() ? IDC_SIZENS : IDC_SIZEWE) : IDC_ARROW));
      return TRUE;
    }
    case WM_NOTIFYFORMAT:
      // Asks common controls for ANSI notifications, which is the form of the tooltip text request
      // handled under WM_NOTIFY.
      if (lParam == NF_QUERY) return NFR_ANSI;
      break;
    case WM_MEASUREITEM: return 0;  // the owner measures its own items only
    case WM_GETFONT: return LRESULT(UiGetFont());
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      // The tooltip asks for its text only when it needs it. On TTN_SHOW it is raised above the
      // other windows, and 0 keeps its default position.
      if (header && header->code == TTN_NEEDTEXTA) return OnNeedText(header);
      if (header && header->code == TTN_SHOW) {
        ::SetWindowPos(header->hwndFrom, HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return 0;
      }
      break;
    }
    // Reports the background as erased so that it is not cleared before each paint, which would
    // flicker; painting has to cover the whole bar.
    case WM_ERASEBKGND: return TRUE;
    case WM_WINDOWPOSCHANGED: {
      // The base class goes first, so that the layout below works with the window's new state.
      const LRESULT result = CControlBar::WindowProc(message, wParam, lParam);
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!(pos->flags & SWP_NOSIZE)) {
        LayoutInClient();
        Invalidate(FALSE);
      }
      // Items are brought up to date as the bar appears, without waiting for the next idle update.
      if (pos->flags & SWP_SHOWWINDOW) {
        UpdateItems(static_cast<CFrameWnd*>(AfxGetMainWnd()), TRUE);
        Invalidate(FALSE);
      }
      return result;
    }
    case WM_DESTROY:
      // The timer stops before the sets go, so no later tick can reach a held item that has been
      // deleted.
      StopHoldTimer();
      DeleteSets();
      break;
    default: break;
  }
  return CControlBar::WindowProc(message, wParam, lParam);
}

// Starts the drag that fits the mode: of the item in a customize drag, else of the whole bar if it
// stands in a dock bar.
void BarPress(CAppToolbar* bar, POINT screen) {
  if (bar == nullptr) return;
  if (IsCustomizeDrag()) bar->BeginItemDrag(screen);
  else if (bar->m_pDockBar) bar->StartDrag(screen);
}

// Unlike BarPress, starts an item drag without asking whether a customize drag is on.
void BarCustomizePress(CAppToolbar* bar, POINT screen) {
  if (bar) bar->BeginItemDrag(screen);
}
