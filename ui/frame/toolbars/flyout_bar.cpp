/*
 * Opens a flyout as a floating toolbar, runs its mouse and focus handling and closes it again.
 * OpenFlyout creates and fills the bar and records it and its button in g_openFlyoutBar and
 * g_flyoutOwner, which CloseFlyout clears. Closing deletes the object, so it must not happen
 * inside a loop that still uses it: SetBusy marks such loops, CloseFlyout then only notes the
 * request, and clearing the mark carries it out.
 */
#include "ui/frame/toolbars/flyout_bar.h"

#include <algorithm>

#include "framework/doc/frame.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/window.h"
#include "ui/frame/frame_base.h"
#include "ui/frame/toolbars/button_item.h"
#include "ui/frame/toolbars/toolbar_desc.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/frame/toolbars/toolbar_sounds.h"

CBarItem* g_flyoutOwner = nullptr;
int g_flyoutClosing = 0;

namespace {

constexpr UINT FLYOUT_BAR_ID = UINT(-1);
constexpr int FLYOUT_ROWS = 8;

}  // namespace

CFlyoutBar::CFlyoutBar() { barFlags |= BAR_PRESS_TRACKING; }

void CFlyoutBar::SetBusy(int flag) {
  busy = flag;
  // The request is cleared first, since CloseFlyout may delete this object and no member can be
  // touched after it.
  if (flag || !closePending) return;
  closePending = 0;
  CloseFlyout();
}

BOOL CFlyoutBar::ToolbarPressTrackingLoop() {
  SetBusy(1);
  // Kept in a local because SetBusy(0) may delete this object before the return.
  const BOOL released = CAppToolbar::ToolbarPressTrackingLoop();
  SetBusy(0);
  return released;
}

int CFlyoutBar::TrackDrag() {
  SetBusy(1);
  const int dropped = CAppToolbar::TrackDrag();
  SetBusy(0);
  return dropped;
}

void CFlyoutBar::EndDrag() {
  CAppToolbar::EndDrag();
  // Looked up once the base class has ended the drag, as dockSide read below has to describe the
  // drop. Without a toolbar for the group, the flyout stays open where it was dropped.
  CAppToolbar* group = FindBarById(int(groupBarId), dockSite);
  if (group == nullptr || dockSite == nullptr) return;
  dockSite->ShowControlBar(group, TRUE, FALSE);
  if (dockSide != SIDE_FLOATING) {
    RECT docked;
    GetWindowRect(&docked);
    FrameDockBar(dockSite, group, DockBarOfSide(dockSide), &docked);
    dockSite->SetFocus();
    SoundPlayEvent(SoundEventName(SOUND_BAR_DOCK));
    dockSite->RecalcLayout();
  } else {
    group->SetFloatWidth(floatWidthLimit);
    FrameFloatBar(dockSite, group, floatDragRect.left, floatDragRect.top,
                  CBRS_ALIGN_TOP | (m_dwStyle & CBRS_FLOAT_MULTI));
    dockSite->SetFocus();
    SoundPlayEvent(SoundEventName(SOUND_BAR_FLOAT));
  }
  CloseFlyout();  // waits for the drag's loop to end
}

// A press on a button goes to the press tracking of the bar that opened the flyout when that
// bar tracks presses, so that the release reaches either bar's button under the mouse.
LRESULT CFlyoutBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN: {
      // Signed, as a captured mouse can be left of or above the client area: a low word of 0xFFFB
      // means -5.
      POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
      CBarItem* item = captureItem ? captureItem : ItemFromPoint(p.x, p.y);
      CAppToolbar* owner = g_flyoutOwner ? g_flyoutOwner->bar : nullptr;
      if (item == nullptr || item->IsSeparator() || owner == nullptr || owner->m_hWnd == 0 ||
          !(owner->barFlags & BAR_PRESS_TRACKING))
        break;
      ClientToScreen(&p);
      owner->ScreenToClient(&p);
      // The tracking runs in the owner while this procedure is still on the stack, so a close
      // asked for meanwhile must wait.
      SetBusy(1);
      owner->ToolbarBeginPressTracking(UINT(wParam), p);
      SetBusy(0);  // may close the flyout: nothing of it is used after this
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam != VK_ESCAPE) break;
      CloseFlyout();
      return 0;
    case WM_KILLFOCUS: {
      const HWND to = HWND(wParam);
      // Focus going to a child window keeps the flyout open. After a close the base class is not
      // called, because the object may be gone.
      if (to == m_hWnd || (to && ::IsChild(m_hWnd, to))) break;
      CloseFlyout();
      return 0;
    }
    default: break;
  }
  return CAppToolbar::WindowProc(message, wParam, lParam);
}

void CloseFlyout() {
  auto* flyout = static_cast<CFlyoutBar*>(g_openFlyoutBar);
  if (g_flyoutClosing || flyout == nullptr) return;
  if (flyout->busy) {
    flyout->closePending = 1;
    return;
  }
  // Destroying the window that has the focus sends it WM_KILLFOCUS, whose handler calls
  // CloseFlyout again; the flag ends that inner call.
  g_flyoutClosing = 1;
  if (flyout->m_hWnd) {
    // A floating bar sits in a frame of its own; destroying that frame takes the bar's window with
    // it and leaves no empty frame behind.
    CFrameWnd* frame = flyout->IsFloating() ? flyout->GetParentFrame() : nullptr;
    if (frame && frame != flyout->dockSite) frame->DestroyWindow();
    else flyout->DestroyWindow();
  }
  g_flyoutClosing = 0;
  delete flyout;
  g_openFlyoutBar = nullptr;
  SoundPlayEvent(SoundEventName(SOUND_FLYOUT_CLOSE));
  if (auto* owner = dynamic_cast<CTextButtonItem*>(g_flyoutOwner)) owner->SetPressed(FALSE);
  g_flyoutOwner = nullptr;
}

int FlyoutFloatWidth(int count, bool horizontalOwner, bool oneRow, int buttonWidth, int margin) {
  if (oneRow) return horizontalOwner ? 0 : 0x7FFFFFFF;
  const int n = std::max(count, 1);
  // Rounded up: 20 buttons under a horizontal owner give 27 / 8 = 3 columns. Beside a vertical one
  // that 3 becomes the number of rows, and 22 / 3 = 7 the columns.
  int columns = (n + FLYOUT_ROWS - 1) / FLYOUT_ROWS;
  if (!horizontalOwner) columns = (n + columns - 1) / columns;
  return buttonWidth * columns + 2 * margin;
}

POINT FlyoutKeepOnScreen(POINT at, SIZE size, bool horizontalOwner, int buttonWidth,
                         int buttonHeight, SIZE screen) {
  if (!horizontalOwner) {
    // For x 980, a flyout 75 wide, a button 23 wide and a screen of 1000, x becomes 882; the right
    // edge, 957, then meets the button's left.
    if (at.x + size.cx > screen.cx) at.x -= buttonWidth + size.cx;
    if (at.y + size.cy > screen.cy) at.y = screen.cy - size.cy;
  } else {
    if (at.x + size.cx > screen.cx) at.x = screen.cx - size.cx;
    if (at.y + size.cy > screen.cy) at.y -= buttonHeight + size.cy;
  }
  return at;
}

CAppToolbar* CAppToolbar::OpenFlyout(CBarItem* item, int x, int y, UINT groupBar, bool horizontal,
                                     bool oneRow, int width, int height, const char* name,
                                     const int* ids, int count) {
  if (g_openFlyoutBar) CloseFlyout();
  auto* flyout = new CFlyoutBar;
  g_openFlyoutBar = flyout;
  g_flyoutOwner = item;
  if (!flyout->Create(dockSite, int(FLYOUT_BAR_ID), 0, 0xE800)) {
    delete flyout;
    g_openFlyoutBar = nullptr;
    g_flyoutOwner = nullptr;
    return nullptr;
  }
  flyout->SetWindowText(name);
  flyout->SetFloatWidth(FlyoutFloatWidth(count, horizontal, oneRow, width, marginX));
  flyout->buttonWidth = width;
  flyout->buttonHeight = height;
  ToolbarFillFromIds(flyout, ids, count);
  flyout->ApplyButtonSize();
  flyout->EnableDocking(CBRS_ALIGN_ANY);
  flyout->groupBarId = groupBar;
  // Measured only after the width limit, the button size and the buttons are set, and before the
  // place is chosen from it.
  const CSize size = flyout->CalcSize(SIDE_FLOATING);
  const POINT at = FlyoutKeepOnScreen(
      {x, y}, size, horizontal, width, height,
      {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
  FrameFloatBar(dockSite, flyout, at.x, at.y, CBRS_ALIGN_TOP);
  dockSite->ShowControlBar(flyout, TRUE, FALSE);
  SoundPlayEvent(SoundEventName(SOUND_FLYOUT_OPEN));
  return flyout;
}
