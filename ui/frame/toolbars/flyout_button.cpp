/*
 * Turns mouse input on a flyout button into opening, keeping or closing its flyout; the toolbox
 * variant also shows a current tool and runs it on a short press. Input comes by two ways,
 * captured button messages and the press tracking calls, and both work on the same pressed state
 * and g_openFlyoutBar. The pressed state outlasts the release while the flyout stays open, and
 * CloseFlyout pops the button up. The toolbox button opens its flyout at once only from its corner
 * and otherwise starts the bar's hold timer.
 */
#include "ui/frame/toolbars/flyout_button.h"

#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/flyout_bar.h"
#include "ui/frame/toolbars/toolbar_registry.h"

namespace {

constexpr UINT ONE_ROW_GROUP = 0x10000;  // the group's description flag: one row

bool InRect(const RECT& r, int x, int y) { return PtInRect(&r, POINT{x, y}) != FALSE; }

}  // namespace

void CFlyoutButtonItem::Attach(CAppToolbar* owner, HFONT font) {
  CTextButtonItem::Attach(owner, font);
  groupId = commandId;
}

int CFlyoutButtonItem::OpenFlyout(int, int) {
  if (bar == nullptr || bar->m_hWnd == 0) return 0;
  RECT window, r;
  bar->GetWindowRect(&window);
  GetRect(&r, SIDE_OWN);
  // A floating bar has no side to go by, so its shape decides: wider than high counts as
  // horizontal.
  const bool horizontal = orientation == SIDE_FLOATING
                              ? window.right - window.left > window.bottom - window.top
                              : !SideIsVertical(orientation);
  // Under the button on a horizontal bar, to its right on a vertical one.
  POINT at = {window.left + horzRect.left, window.top + horzRect.top};
  // One pixel less than the button, so that the flyout overlaps its edge: a height of 22 moves y
  // by 21.
  if (horizontal) at.y += r.bottom - r.top - 1;
  else at.x += r.right - r.left - 1;
  UINT groupBar = 0;
  if (!FindFlyoutGroupValue2(groupId, groupBar)) return 0;
  const CToolbarDesc* desc = FindToolbarDesc(int(groupBar));
  if (desc == nullptr) return 0;
  bar->OpenFlyout(this, at.x, at.y, groupBar, horizontal, (desc->flags & ONE_ROW_GROUP) != 0,
                  buttonWidth, buttonHeight, desc->name.GetString(), desc->ids.data(),
                  int(desc->ids.size()));
  return 1;
}

bool CFlyoutButtonItem::InItemOrFlyout(int x, int y) const {
  RECT r;
  GetRect(&r, SIDE_OWN);
  if (InRect(r, x, y)) return true;
  if (g_openFlyoutBar == nullptr || g_openFlyoutBar->m_hWnd == 0) return false;
  POINT screen = {x, y};
  bar->ClientToScreen(&screen);
  RECT flyout;
  g_openFlyoutBar->GetWindowRect(&flyout);
  return PtInRect(&flyout, screen) != FALSE;
}

void CFlyoutButtonItem::UpdateNow(bool flyoutToo) const {
  if (bar && bar->m_hWnd) bar->UpdateWindow();
  if (flyoutToo && g_openFlyoutBar && g_openFlyoutBar->m_hWnd) g_openFlyoutBar->UpdateWindow();
}

int CFlyoutButtonItem::OnButtonDown(UINT, int x, int y) {
  if (!enabled) return 1;
  bar->CaptureItem(this);
  // The pressed state is set after opening, not before: opening first closes a flyout already
  // there, which pops up its button, and that may be this one.
  OpenFlyout(x, y);
  SetPressState(true);
  Invalidate(FALSE);
  return 1;
}

// Dragged off the button into its open flyout: the flyout's press tracking takes over there.
int CFlyoutButtonItem::OnMouseMove(UINT flags, int x, int y) {
  if (!HoldsCapture()) return 1;
  RECT r;
  GetRect(&r, SIDE_OWN);
  if (InRect(r, x, y) || g_openFlyoutBar == nullptr || g_flyoutOwner != this || !Pressed())
    return 1;
  // The capture is given up before the flyout starts tracking; the point reaches its client
  // coordinates by way of the screen.
  bar->ReleaseItem();
  POINT p = {x, y};
  bar->ClientToScreen(&p);
  g_openFlyoutBar->ScreenToClient(&p);
  g_openFlyoutBar->ToolbarBeginPressTracking(flags, p);
  return 1;
}

int CFlyoutButtonItem::OnButtonUp(UINT, int x, int y) {
  if (!HoldsCapture()) return 1;
  bar->ReleaseItem();
  if (g_openFlyoutBar == nullptr) {
    SetPressState(false);
    Invalidate(FALSE);
  } else if (InItemOrFlyout(x, y)) {
    // The focus goes into the flyout so that losing it later closes the flyout.
    g_openFlyoutBar->SetFocus();
  } else {
    CloseFlyout();
  }
  return 1;
}

int CFlyoutButtonItem::OnTrackMove(UINT, int x, int y) {
  if (Pressed()) return 1;
  SetPressState(true);
  Invalidate(FALSE);
  OpenFlyout(x, y);
  UpdateNow(true);
  return 1;
}

int CFlyoutButtonItem::OnTrackRelease(UINT, int x, int y) {
  if (!Pressed()) return 1;
  if (g_openFlyoutBar && !InItemOrFlyout(x, y)) {
    CloseFlyout();
    // A busy flyout only notes the close for later, so the button is popped up here instead of
    // waiting for CloseFlyout.
    SetPressState(false);
    Invalidate(FALSE);
  }
  UpdateNow(false);
  return 1;
}

void CToolboxButtonItem::Attach(CAppToolbar* owner, HFONT font) {
  CFlyoutButtonItem::Attach(owner, font);
  // Starts as 1 so that the first Enable with customising off sees a change and repaints.
  customizeShown = 1;
  UINT tool = 0;
  if (FindFlyoutGroupValue1(groupId, tool)) SetCurrentTool(tool);
}

// An unknown tool returns 0 and leaves the current tool and its picture as they were.
int CToolboxButtonItem::SetCurrentTool(UINT toolId) {
  if (toolId == currentTool) return 1;
  const BarItemDesc* desc = FindItemDesc(toolId);
  if (desc == nullptr) return 0;
  currentTool = toolId;
  toolGlyphRow = desc->glyphRow;
  toolGlyphColumn = desc->glyphColumn;
  Invalidate(TRUE);
  return 1;
}

void CToolboxButtonItem::Enable(BOOL enable) {
  if (customizeShown != g_barCustomizeMode) {
    customizeShown = g_barCustomizeMode;
    Invalidate(TRUE);
  }
  CTextButtonItem::Enable(enable);
}

UINT CToolboxButtonItem::GetStringId() const {
  return g_barCustomizeMode ? commandId : currentTool;
}

void CToolboxButtonItem::PressAt(int x, int y) {
  pressX = x;
  pressY = y;
  RECT r;
  GetRect(&r, SIDE_OWN);
  // A third of the width serves for both axes: on a button 24 wide and 22 high the corner starts
  // at x 16 and y 14.
  const int side = (r.right - r.left) / 3;
  if (x >= r.right - side && y >= r.bottom - side) OpenFlyout(x, y);
  else bar->StartHoldTimer(this);
}

void CToolboxButtonItem::Choose() {
  // A tool that is already checked is not run a second time.
  if (CheckBits() == 1) return;
  Execute();
  SetCheck(1);
}

int CToolboxButtonItem::OnButtonDown(UINT, int x, int y) {
  if (!enabled) return 1;
  if (bar == nullptr) return 0;
  SetPressState(true);
  Invalidate(FALSE);
  bar->CaptureItem(this);
  PressAt(x, y);
  return 1;
}

int CToolboxButtonItem::OnButtonUp(UINT flags, int x, int y) {
  if (bar == nullptr) return 0;
  // Stopped before anything else, so that the hold ends with the release whichever way the press
  // turns out.
  bar->StopHoldTimer();
  if (g_openFlyoutBar == nullptr) {
    if (HoldsCapture()) bar->ReleaseItem();
    if (Pressed()) Choose();
    SetPressState(false);
    Invalidate(FALSE);
  }
  // Without a flyout the capture is already released and the base class returns at once; with one,
  // it chooses between focusing and closing it.
  return CFlyoutButtonItem::OnButtonUp(flags, x, y);
}

int CToolboxButtonItem::OnMouseMove(UINT flags, int x, int y) {
  if (g_openFlyoutBar || !HoldsCapture()) return CFlyoutButtonItem::OnMouseMove(flags, x, y);
  const bool was = Pressed();
  CTextButtonItem::OnMouseMove(flags, x, y);
  if (Pressed() == was) return 1;
  // Coming back onto the button starts the hold from the beginning; leaving it stops the timer.
  if (Pressed()) bar->StartHoldTimer(this);
  else bar->StopHoldTimer();
  return 1;
}

int CToolboxButtonItem::OnTrackMove(UINT, int x, int y) {
  if (Pressed()) return 1;
  SetPressState(true);
  Invalidate(FALSE);
  PressAt(x, y);
  UpdateNow(false);
  return 1;
}

int CToolboxButtonItem::OnTrackRelease(UINT, int x, int y) {
  if (!Pressed()) return 1;
  if (g_openFlyoutBar) {
    // The flyout stays open and the button pressed, until CloseFlyout pops it up.
    if (InItemOrFlyout(x, y)) {
      UpdateNow(false);
      return 1;
    }
    CloseFlyout();
  } else {
    bar->StopHoldTimer();
    RECT r;
    GetRect(&r, SIDE_OWN);
    if (InRect(r, x, y)) Choose();
  }
  SetPressState(false);
  Invalidate(FALSE);
  UpdateNow(false);
  return 1;
}
