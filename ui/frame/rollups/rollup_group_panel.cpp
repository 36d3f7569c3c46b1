/*
 * Runs a roll-up window holding one or more pages: it creates and sizes the frame, rolls it up to
 * its caption, docks it, tears pages off and stores its layout in an archive. Messages enter at
 * WindowProc and OnCommand. Showing a page leads from Unroll through ShowPageInWindow to
 * FitToPage, which sizes the frame and hands the height to a timer-driven animation. The methods
 * share m_current, m_rolledUp, m_docked and m_shown, and changes of docking are followed by the
 * manager's Restack. Moves made through RollupPlace are counted, so that OnPositionChanged can
 * tell them from others.
 */
#include "ui/frame/rollups/rollup_group_panel.h"

#include <algorithm>

#include "framework/thread/thread.h"
#include "framework/wnd/fw_ids.h"
#include "framework/wnd/menu.h"
#include "platform/backend/keys.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "ui/frame/rollups/rollup_manager.h"

IMPLEMENT_SERIAL(CRollupGroupPanel, CRollupPanel, 1)

void (*g_rollupAnimateHook)(int height) = nullptr;

namespace {

int g_placing = 0;  // moves of the roll-up code under way

constexpr UINT_PTR ANIMATE_TIMER = 0x5201;
constexpr UINT ANIMATE_MS = 10;
// A docked window moved by at most this much stays docked.
constexpr int UNDOCK_X = 10;

// Asks the page whether it may close; true when it does not refuse.
bool PageMayClose(CTreeRollupPanel* page) {
  // A page without a window has nothing to refuse with. One that has a window answers by writing a
  // nonzero value through lParam; the message is sent, not posted, so the local variable is still
  // there.
  if (page == nullptr || page->m_hWnd == 0) return true;
  int refuse = 0;
  ::SendMessageA(page->m_hWnd, ROLLUP_MSG_QUERY_CLOSE, 0, (LPARAM)&refuse);
  return refuse == 0;
}

void ClosePage(CTreeRollupPanel* page) {
  if (page && page->m_hWnd) ::SendMessageA(page->m_hWnd, WM_COMMAND, ROLLUP_CMD_CLOSE, 0);
}

}  // namespace

BOOL RollupPlace(HWND window, HWND after, int x, int y, int width, int height, UINT flags) {
  // A counter and not a flag, because placings nest: sizing the frame sends WM_SIZE, and OnSize
  // then places the page from within the outer call.
  ++g_placing;
  const BOOL placed = SetWindowPos(window, after, x, y, width, height, flags);
  --g_placing;
  return placed;
}

CRollupGroupPanel::CRollupGroupPanel() { RollupLoadCaptionResources(); }

// Only the low byte of `side` is kept, so 0x0102 gives 2. The command target is the parent's
// window at this moment; if it is 0, pages without a dialog template cannot be opened by command.
CRollupGroupPanel::CRollupGroupPanel(CRollupManager* manager, CWnd* parent, int windowId,
                                     UINT titleId, int rolledUp, int docked, int windowWord,
                                     int windowFlag, int side)
    : m_manager(manager),
      m_windowId(windowId),
      m_titleId(titleId),
      m_windowFlag(windowFlag),
      m_rolledUp(rolledUp),
      m_windowWord(windowWord),
      m_docked(docked),
      m_side(side & 0xFF),
      m_commandTarget(parent ? parent->m_hWnd : 0) {
  m_pParentWnd = parent;
  if (titleId) m_title.LoadString(titleId);
  RollupLoadCaptionResources();
}

CRollupGroupPanel::~CRollupGroupPanel() {
  if (m_hWnd && IsWindow(m_hWnd)) {
    const int shown = m_shown;
    ::SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
    // A page may refuse the close just sent, which leaves the window standing. It is then
    // destroyed without asking, as the object is going away.
    if (m_hWnd) DestroyWindow();
    m_shown = shown;
  }
  ClearPages(m_ownsPages != 0);
}

// Makes the page the current one and does not look for duplicates: the page must not be in this
// list already, and its former window is not told.
void CRollupGroupPanel::AddPage(CTreeRollupPanel* page) {
  m_pages.push_back(page);
  page->m_window = this;
  if (page->m_hWnd && m_hWnd) ::SetParent(page->m_hWnd, m_hWnd);
  if (m_tree.m_hWnd) m_tree.InsertPage(page);
  m_current = page;
}

void CRollupGroupPanel::RemovePage(CTreeRollupPanel* page) {
  auto it = std::find(m_pages.begin(), m_pages.end(), page);
  if (it == m_pages.end()) return;
  m_pages.erase(it);
  if (m_tree.m_hWnd) m_tree.RemovePageItem(page);
  // The last page left becomes current whichever page was removed: with A, B and C listed and A
  // current, removing B makes C current.
  m_current = m_pages.empty() ? nullptr : m_pages.back();
}

void CRollupGroupPanel::MoveAllPagesFrom(CRollupGroupPanel* other) {
  std::vector<CTreeRollupPanel*> pages;
  // The swap empties the other window's list first, so the loop walks a list that AddPage does not
  // change.
  pages.swap(other->m_pages);
  other->m_current = nullptr;
  for (CTreeRollupPanel* page : pages) AddPage(page);
}

void CRollupGroupPanel::ClearPages(bool deletePages) {
  m_current = nullptr;
  if (deletePages)
    for (CTreeRollupPanel* page : m_pages) delete page;
  m_pages.clear();
  if (m_tree.m_hWnd) {
    m_tree.Clear();
    m_tree.InsertRoot(m_title);
    // The tree keeps just its root and is disabled; FitToPage enables it again when it next shows
    // it for several pages.
    m_tree.EnableWindow(FALSE);
  }
}

CTreeRollupPanel* CRollupGroupPanel::CurrentPage() {
  // Falls back on the first page, for instance after Serialize found no page with the stored id.
  // The result is null only when the window has no pages.
  if (m_current == nullptr && !m_pages.empty()) m_current = m_pages.front();
  return m_current;
}

CTreeRollupPanel* CRollupGroupPanel::PageAt(int index) {
  return index >= 0 && size_t(index) < m_pages.size() ? m_pages[size_t(index)] : nullptr;
}

CTreeRollupPanel* CRollupGroupPanel::PageById(int panelId) {
  for (CTreeRollupPanel* page : m_pages)
    if (page->m_panelId == panelId) return page;
  return nullptr;
}

void CRollupGroupPanel::SetTitle(const char* text) {
  m_title = text;
  // SWP_FRAMECHANGED has the frame worked out and drawn again with the new title. The window text
  // is a separate matter, set by ShowPageInWindow.
  if (m_hWnd) RollupPlace(m_hWnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                          SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Gives the rectangle in client coordinates of the owner, so that a saved position is relative to
// the owner's window; with no owner window it stays in screen coordinates.
RECT CRollupGroupPanel::RectInOwner() const {
  RECT r = {};
  ::GetWindowRect(m_hWnd, &r);
  if (m_pParentWnd && m_pParentWnd->m_hWnd)
    MapWindowPoints(0, m_pParentWnd->m_hWnd, (LPPOINT)&r, 2);
  return r;
}

BOOL CRollupGroupPanel::EnsureCreated(bool atCreationPoint) {
  if (m_hWnd) return TRUE;
  // Copied now because m_creationPoint is overwritten with the client rectangle below.
  const RECT point = m_creationPoint;
  if (!TreeViewRegisterClass() || !Create(ROLLUP_WINDOW_TEMPLATE, m_pParentWnd, 0)) return FALSE;
  m_shown = 1;
  if (m_title.IsEmpty() && m_manager) SetTitle(m_manager->MakeGroupTitle());
  ::GetClientRect(m_hWnd, &m_creationPoint);
  InflateRect(&m_creationPoint, 1, 0);
  // A given point comes before the saved place. A saved rectangle of no width or height means that
  // none was stored, and the window stays where Create put it.
  if (atCreationPoint) {
    RollupPlace(m_hWnd, 0, point.left, point.top, 0, 0,
                SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (m_savedRect.left != m_savedRect.right && m_savedRect.top != m_savedRect.bottom) {
    if (m_pParentWnd && m_pParentWnd->m_hWnd)
      MapWindowPoints(m_pParentWnd->m_hWnd, 0, (LPPOINT)&m_savedRect, 2);
    // Only the position is restored here; the size follows from the page when FitToPage runs, or
    // from the rolled height just below.
    RollupPlace(m_hWnd, 0, m_savedRect.left, m_savedRect.top, 0, 0,
                SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (m_rolledUp) {
    RECT r;
    ::GetWindowRect(m_hWnd, &r);
    RollupPlace(m_hWnd, 0, 0, 0, r.right - r.left, RollupRolledHeight(),
                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  FillTree();
  if (m_manager) m_manager->Restack(this);
  return TRUE;
}

BOOL CRollupGroupPanel::ShowPageInWindow(CTreeRollupPanel* page, LPARAM param, BOOL show) {
  if (!page->m_open) {
    // A zero `param` keeps the value stored earlier, so a page that was closed opens again with
    // the parameter it had.
    if (param) page->m_initParam = param;
    if (!page->Create(page->m_nIDTemplate, this, page->m_initParam)) return FALSE;
    page->m_open = 1;
    // A page made takes no keyboard focus from the document window, unless it keeps it.
    ReturnFocus();
  }
  m_current = page;
  // The tree follows without acting on its own selection (which would take the focus).
  m_treeQuiet = true;
  if (m_tree.m_hWnd) m_tree.SelectPage(page);
  m_treeQuiet = false;
  CString title = page->GetCaption();
  // A lone page gives the window its own caption; from two pages on the group's title takes its
  // place, unless that is empty.
  if (m_pages.size() >= 2 && !m_title.IsEmpty()) title = m_title;
  SetWindowTextA(m_hWnd, title);
  FitToPage(page);
  if (show && page->m_hWnd) ::ShowWindow(page->m_hWnd, SW_SHOW);
  UpdateWindow();
  return TRUE;
}

void CRollupGroupPanel::FitToPage(CTreeRollupPanel* page) {
  if (page == nullptr || page->m_hWnd == 0 || m_hWnd == 0) return;
  // Only a page that is alone in the window can be resized with it.
  const bool resizable = m_pages.size() == 1 && page->m_resizable;
  // The 8 covers a margin of 4 above and below the page. With a rolled height of 20, a fixed page
  // of 200 by 300 and no tree, the window becomes 212 wide and 20 + 8 + 300 = 328 high.
  int height = RollupRolledHeight() + 8 + (resizable ? GetSystemMetrics(SM_CYBORDER) : 0);
  RECT dialog;
  ::GetWindowRect(page->m_hWnd, &dialog);
  int pw = dialog.right - dialog.left, ph = dialog.bottom - dialog.top;
  const RECT& kept = page->m_rect;
  // A size remembered by OnSize wins over the one the dialog has now; an empty rectangle means
  // that nothing was remembered.
  if (kept.right != kept.left && kept.bottom != kept.top &&
      (kept.right - kept.left != pw || kept.bottom - kept.top != ph)) {
    pw = kept.right - kept.left;
    ph = kept.bottom - kept.top;
  }
  const int width = pw + 12;
  int top = 4;
  if (m_tree.m_hWnd && m_treeShown && m_pages.size() > 1) {
    RECT tree;
    ::GetWindowRect(m_tree.m_hWnd, &tree);
    MapWindowPoints(0, m_hWnd, (LPPOINT)&tree, 2);
    RollupPlace(m_tree.m_hWnd, 0, 0, 0, width - 10, tree.bottom - tree.top,
                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_tree.EnableWindow(TRUE);
    m_tree.ShowWindow(SW_SHOW);
    // Continuing that example, a tree whose bottom edge is at 60 puts the page at 64 and makes the
    // window 388 high.
    top = tree.bottom + 4;
    height += tree.bottom;
  } else if (m_tree.m_hWnd) {
    m_tree.ShowWindow(SW_HIDE);
  }
  height += ph;
  RollupPlace(page->m_hWnd, 0, 4, top, pw, ph, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT r;
  ::GetWindowRect(m_hWnd, &r);
  // Docked on side 2 the window keeps its right edge and grows to the left: with the edge at 1000
  // and a width of 212, left is 788.
  const int left = m_docked && m_side == 2 ? r.right - width : r.left;
  // The width is set in one go. A visible window whose height changes keeps its old height in the
  // placing below and is brought to the new one by AnimateHeight.
  const bool animate = ::IsWindowVisible(m_hWnd) && r.bottom - r.top != height;
  m_rolledUp = 0;
  const LONG style = GetStyle();
  const LONG wanted = resizable ? (style | WS_THICKFRAME) : (style & ~WS_THICKFRAME);
  // A changed frame style takes effect with the SWP_FRAMECHANGED of the next placing.
  if (wanted != style) ::SetWindowLongA(m_hWnd, GWL_STYLE, wanted);
  RollupPlace(m_hWnd, 0, left, r.top, width, animate ? r.bottom - r.top : height,
              SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  AnimateHeight(height);
}

void CRollupGroupPanel::SetHeight(int height) {
  RECT r;
  ::GetWindowRect(m_hWnd, &r);
  RollupPlace(m_hWnd, 0, 0, 0, r.right - r.left, height,
              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CRollupGroupPanel::AnimateStep() {
  // The step must still point towards the target. When the height has reached or passed it, or the
  // step has run down to zero or changed sign, the height is set to the target exactly.
  const bool going = m_animDown ? m_animHeight < m_animTarget && m_animStep > 0
                                : m_animHeight > m_animTarget && m_animStep < 0;
  if (!going || !::IsWindowVisible(m_hWnd)) {
    ::KillTimer(m_hWnd, ANIMATE_TIMER);
    SetHeight(m_animTarget);
    if (g_rollupAnimateHook) g_rollupAnimateHook(m_animTarget);
    m_animTarget = -1;
    return;
  }
  SetHeight(m_animHeight);
  if (g_rollupAnimateHook) g_rollupAnimateHook(m_animHeight);
  m_animHeight += m_animStep;
  m_animStep += m_animAcc;
}

void CRollupGroupPanel::AnimateHeight(int target) {
  if (m_hWnd == 0) return;
  RECT r;
  ::GetWindowRect(m_hWnd, &r);
  if (!::IsWindowVisible(m_hWnd)) {
    SetHeight(target);
    return;
  }
  m_animHeight = r.bottom - r.top;
  const int d = target - m_animHeight;
  // The step grows by m_animAcc each time. From 20 to 100 the step starts at 21 and gains 6,
  // giving heights of 20, 41, 68 and then 100, as the next value, 101, is past the target. A
  // shrink of less than 8 pixels yields a step of 0 or more and so jumps to the target at once.
  m_animStep = d / 4 + 1;
  m_animAcc = d / 16 + 1;
  m_animTarget = target;
  m_animDown = d > 0;
  AnimateStep();
  // A target of -1 means that the first step already finished the run. Setting a timer whose id is
  // still running replaces it, so a new target midway simply starts from the present height.
  if (m_animTarget >= 0) ::SetTimer(m_hWnd, ANIMATE_TIMER, ANIMATE_MS, nullptr);
}

void CRollupGroupPanel::RollUp() {
  CTreeRollupPanel* page = CurrentPage();
  if (page && page->m_hWnd) {
    // The page is asked before it is closed, and its refusal leaves the window unrolled. m_current
    // is kept, so Unroll brings the same page back.
    if (!PageMayClose(page)) return;
    ClosePage(page);
  }
  RollUpFrame(false);
}

void CRollupGroupPanel::RollUpFrame(bool immediate) {
  if (m_rolledUp || m_hWnd == 0) return;
  // Set before any placing, as OnSize would otherwise shrink a resizable page along with the
  // frame.
  m_rolledUp = 1;
  if (HWND tree = ::GetDlgItem(m_hWnd, ROLLUP_TREE_ID)) ::ShowWindow(tree, SW_HIDE);
  RECT r;
  ::GetWindowRect(m_hWnd, &r);
  const RECT& rolled = RollupRolledRect(r.right - r.left);
  const int height = immediate ? rolled.bottom - rolled.top : r.bottom - r.top;
  // On side 1 the left edge stays put; docked elsewhere, the right edge does while the width falls
  // to the rolled one. With that edge at 1000 and a rolled width of 120, left becomes 880.
  if (m_side == 1) {
    SetHeight(height);
  } else if (m_docked) {
    const int width = rolled.right - rolled.left;
    RollupPlace(m_hWnd, 0, r.right - width, r.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (GetStyle() & WS_THICKFRAME) {
    ::SetWindowLongA(m_hWnd, GWL_STYLE, GetStyle() & ~WS_THICKFRAME);
    RollupPlace(m_hWnd, 0, 0, 0, 0, 0,
                SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  if (immediate) {
    ::KillTimer(m_hWnd, ANIMATE_TIMER);
    m_animTarget = -1;
  } else {
    AnimateHeight(rolled.bottom - rolled.top);
  }
}

// Asks without closing anything, so a refusal leaves the pages as they were. With `askAll` false,
// only pages that have m_canClose set are asked.
bool CRollupGroupPanel::CanClosePages(bool askAll) {
  for (CTreeRollupPanel* page : m_pages)
    if (page->m_hWnd && (page->m_canClose || askAll) && !PageMayClose(page)) return false;
  return true;
}

void CRollupGroupPanel::Unroll() {
  if (m_manager) {
    CRollupGroupPanel* other = m_manager->LastOpenDocked(m_side);
    // A docked window that unrolls has the open one on its side rolled up, after its own pages
    // have had the chance to call the unrolling off.
    if (other && other != this && m_docked) {
      if (!CanClosePages(false)) return;
      other->RollUp();
    }
    if (m_docked && other != this && m_manager->LastWindow(m_side) != this) {
      m_manager->RemoveWindow(this);
      m_manager->AddWindow(this, -1);
      m_manager->Restack(this);
    }
  }
  CTreeRollupPanel* page = CurrentPage();
  if (page == nullptr) return;
  if (page->m_nIDTemplate)
    ShowPageInWindow(page, page->m_initParam, TRUE);
  else if (m_commandTarget)
    ::SendMessageA(m_commandTarget, WM_COMMAND, page->m_openCommand, 0);
}

BOOL CRollupGroupPanel::Close() {
  if (m_hWnd == 0) return 0;
  // All open pages have agreed before the first is closed, so a refusal cannot leave the group
  // half closed.
  if (!CanClosePages(true)) return 0;
  for (CTreeRollupPanel* page : m_pages) ClosePage(page);
  m_savedRect = RectInOwner();
  if (m_docked && m_manager) {
    // The flag is off just for the Restack, which then lays out the side without this window. It
    // is set again so that the window comes back docked.
    m_docked = 0;
    m_manager->Restack(this);
    m_docked = 1;
  }
  // Cleared before the window goes, so that a deactivation during its destruction makes OnActivate
  // return without posting another close.
  m_shown = 0;
  m_rolledUp = 1;
  return DestroyWindow();
}

void CRollupGroupPanel::Dock() {
  if (m_manager == nullptr || m_hWnd == 0) return;
  CRollupGroupPanel* open = m_manager->LastOpenDocked(m_side);
  // The window already open on this side rolls up at once, without asking its page or animating.
  if (!m_rolledUp && open && open != this) open->RollUpFrame(true);
  m_docked = 1;
  m_manager->RemoveWindow(this);
  m_manager->AddWindow(this, -1);
  RECT r;
  ::GetWindowRect(m_hWnd, &r);
  const RECT& area = m_manager->m_dockArea;
  // Side 1 lines up with the left edge of the dock area, other sides with the right: an area
  // ending at 1000 puts a window 212 wide at 788. The top is kept until Restack.
  const int left = m_side == 1 ? area.left : area.right - (r.right - r.left);
  RollupPlace(m_hWnd, 0, left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // A rolled-up window leaves the open one open, and that one is added to the manager again after
  // it.
  if (m_rolledUp && open && open != this) {
    m_manager->RemoveWindow(open);
    m_manager->AddWindow(open, -1);
  }
  m_manager->Restack(this);
}

void CRollupGroupPanel::TearOff() {
  CTreeRollupPanel* page = CurrentPage();
  if (m_manager == nullptr || page == nullptr || m_hWnd == 0) return;
  if (page->m_hWnd) ::SetFocus(page->m_hWnd);
  auto* torn = new CRollupGroupPanel;
  torn->m_manager = m_manager;
  torn->m_pParentWnd = m_pParentWnd;
  torn->m_commandTarget = m_commandTarget;
  torn->m_side = m_side;
  // The torn-off page floats where it was put, beside this window.
  torn->m_docked = 0;
  torn->m_windowId = -1;
  m_manager->AddWindow(torn, -1);
  RECT r;
  ::GetWindowRect(m_hWnd, &r);
  // The offset of 20 goes to the left for a window docked on side 2 and to the right for the rest.
  const int x = m_docked && m_side == 2 ? r.left - 20 : r.left + 20;
  torn->m_creationPoint = {x, r.top + 20, x, r.top + 20};
  // The new window is made before the page is touched, so a failure leaves the page where it is.
  if (!torn->EnsureCreated(true)) return;
  // The page is closed while it still belongs here, then moved, and its dialog is made afresh when
  // the new window unrolls. RemovePage has chosen another current page by then, which this window
  // shows.
  ClosePage(page);
  RemovePage(page);
  torn->AddPage(page);
  Unroll();
  torn->Unroll();
}

void CRollupGroupPanel::Pin() {
  m_pinned = 1;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CRollupGroupPanel::Unpin() {
  m_pinned = 0;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CRollupGroupPanel::ShowTree() {
  m_treeShown = 1;
  // The flag alone shows nothing: FitToPage brings the tree up when the flag is set and the window
  // has more than one page.
  FitToPage(CurrentPage());
}

void CRollupGroupPanel::HideTree() {
  m_treeShown = 0;
  FitToPage(CurrentPage());
}

void CRollupGroupPanel::Help() {
  CTreeRollupPanel* page = CurrentPage();
  if (page && page->m_hWnd)
    ::SendMessageA(page->m_hWnd, ROLLUP_MSG_COMMAND_HELP, 0, LPARAM(page->m_nIDHelp));
}

void CRollupGroupPanel::ReturnFocus() {
  CTreeRollupPanel* page = CurrentPage();
  if (page && page->m_open && !page->m_pageFlag && m_pParentWnd && m_pParentWnd->m_hWnd)
    ::SetFocus(m_pParentWnd->m_hWnd);
}

void CRollupGroupPanel::OnActivate(UINT state) {
  // A window that loses activation closes itself unless it is pinned, rolled up or showing a page
  // with m_stayOpen. The close is posted, so the window is not destroyed in the middle of
  // WM_ACTIVATE.
  if (state != WA_INACTIVE || !m_shown || m_pinned || m_rolledUp) return;
  CTreeRollupPanel* page = CurrentPage();
  if (page && page->m_stayOpen) return;
  ::PostMessageA(m_hWnd, WM_COMMAND, ROLLUP_CMD_CLOSE, 0);
}

void CRollupGroupPanel::OnSize() {
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  if (m_pages.size() != 1) return;
  CTreeRollupPanel* page = m_pages.front();
  // The first size seen is only recorded, since m_lastClient is still empty. After that a change
  // of the client area resizes the page, leaving 8 pixels for the margins: 220 by 308 gives 212 by
  // 300.
  if (page->m_hWnd && page->m_resizable && !m_rolledUp && !IsRectEmpty(&m_lastClient) &&
      !EqualRect(&client, &m_lastClient)) {
    RollupPlace(page->m_hWnd, 0, 0, 0, client.right - 8, client.bottom - 8,
                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::GetWindowRect(page->m_hWnd, &page->m_rect);
    // The size kept here is the one FitToPage uses when the page is next shown.
    MapWindowPoints(0, m_hWnd, (LPPOINT)&page->m_rect, 2);
  }
  m_lastClient = client;
}

void CRollupGroupPanel::OnMinMaxInfo(MINMAXINFO* info) {
  RECT w, c;
  ::GetWindowRect(m_hWnd, &w);
  ::GetClientRect(m_hWnd, &c);
  // The client rectangle starts at 0, so its right and bottom are its width and height, and the
  // differences are what the frame takes up.
  const int ncW = (w.right - w.left) - c.right, ncH = (w.bottom - w.top) - c.bottom;
  CTreeRollupPanel* page = CurrentPage();
  if (page && page->m_hWnd && page->m_resizable) {
    MINMAXINFO own = {};
    ::SendMessageA(page->m_hWnd, WM_GETMINMAXINFO, 0, (LPARAM)&own);
    // The page's own minimum counts if it names both measures. A page minimum of 150 by 100 with a
    // frame of 10 by 30 gives 168 by 138. Otherwise the width allows for three caption buttons and
    // 12 pixels, and the height may fall to the frame alone.
    if (own.ptMinTrackSize.x && own.ptMinTrackSize.y) {
      info->ptMinTrackSize = {own.ptMinTrackSize.x + 8 + ncW, own.ptMinTrackSize.y + 8 + ncH};
      return;
    }
  }
  info->ptMinTrackSize = {3 * g_rollupCaption.buttonWidth + 12 + ncW, ncH};
}

bool CRollupGroupPanel::OnSysCommand(WPARAM command, LPARAM lParam) {
  // The menu keys are the owner frame's: the window has no menu bar of its own.
  if (FwPassMenuKeyToOwner(m_hWnd, command, lParam)) return true;
  // Windows uses the low four bits of the command itself, so they are masked off before comparing.
  const UINT what = UINT(command & 0xFFF0);
  const bool popup = (GetStyle() & WS_POPUP) != 0;
  if (what == SC_CLOSE && lParam != 0) {
    ::PostMessageA(m_hWnd, WM_COMMAND, ROLLUP_CMD_CLOSE, 0);
    return true;
  }
  if (!popup) return false;
  // A rolled-up popup swallows the system commands that get this far, except for moving.
  if (m_rolledUp) return what != SC_MOVE;
  if (what == SC_SIZE) {
    CTreeRollupPanel* page = CurrentPage();
    if (page && page->m_hWnd && page->Query5095(command, lParam)) return true;
  }
  return false;
}

void CRollupGroupPanel::AfterMove() {
  const RECT old = m_moveStart;
  // Emptied at once, so that a second call for the same move does nothing.
  m_moveStart = {};
  if (!m_docked || IsRectEmpty(&old) || m_manager == nullptr) return;
  RECT now;
  ::GetWindowRect(m_hWnd, &now);
  // A small shift puts the window back: docked at left 800, it returns from 810 but undocks at
  // 811. Vertically the allowance is the caption's height.
  if (std::abs(now.left - old.left) <= UNDOCK_X &&
      std::abs(now.top - old.top) <= ROLLUP_CAPTION_HEIGHT) {
    RollupPlace(m_hWnd, 0, old.left, old.top, old.right - old.left, old.bottom - old.top,
                SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  m_docked = 0;
  m_manager->Restack(this);
}

void CRollupGroupPanel::OnPositionChanged() {
  RECT now;
  ::GetWindowRect(m_hWnd, &now);
  const RECT before = m_known;
  // Updated even when the change is ignored below, so the next comparison starts from the latest
  // place. The ignored ones are placings by the roll-up code, moves inside the size-move loop,
  // which WM_EXITSIZEMOVE settles, and the first rectangle seen.
  m_known = now;
  if (g_placing || m_inSizeMove || !m_docked || IsRectEmpty(&before)) return;
  if (now.left == before.left && now.top == before.top) return;
  m_moveStart = before;
  AfterMove();
}

void CRollupGroupPanel::OnContextMenu(POINT screen) {
  CMenu bar;
  if (!bar.LoadMenu(ROLLUP_MENU)) return;
  CMenu* menu = bar.GetSubMenu(0);
  if (menu == nullptr) return;
  if (m_docked) menu->DeleteMenu(ROLLUP_CMD_DOCK, MF_BYCOMMAND);
  if (m_pages.size() < 2) {
    menu->DeleteMenu(0, MF_BYPOSITION);
    for (UINT id : {ROLLUP_CMD_SHOW_TREE, ROLLUP_CMD_HIDE_TREE, ROLLUP_CMD_TEAR_OFF})
      menu->DeleteMenu(id, MF_BYCOMMAND);
    // Positions shift as items go, so this removes whatever has come to the top after the
    // deletions above.
    menu->DeleteMenu(0, MF_BYPOSITION);
  } else if (m_rolledUp) {
    menu->DeleteMenu(0, MF_BYPOSITION);
    for (UINT id : {ROLLUP_CMD_SHOW_TREE, ROLLUP_CMD_HIDE_TREE, ROLLUP_CMD_TEAR_OFF})
      menu->DeleteMenu(id, MF_BYCOMMAND);
  } else if (m_treeShown) {
    menu->DeleteMenu(0, MF_BYPOSITION);
    menu->DeleteMenu(ROLLUP_CMD_SHOW_TREE, MF_BYCOMMAND);
  } else {
    menu->DeleteMenu(ROLLUP_CMD_HIDE_TREE, MF_BYCOMMAND);
    // With the tree hidden the menu lists the pages in its place, from the top, with the current
    // one checked.
    UINT at = 0;
    for (CTreeRollupPanel* page : m_pages)
      menu->InsertMenu(at++, MF_BYPOSITION | MF_STRING | (page == CurrentPage() ? MF_CHECKED : 0),
                       page->m_openCommand, page->GetCaption());
  }
  menu->CheckMenuItem(ROLLUP_CMD_PIN, MF_BYCOMMAND | (m_pinned ? MF_CHECKED : MF_UNCHECKED));
  menu->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

bool CRollupGroupPanel::OnNcButtonDown(int hit, POINT) {
  if (hit != ROLLUP_HIT_ROLL_UP && hit != ROLLUP_HIT_UNROLL && hit != ROLLUP_HIT_CLOSE &&
      hit != ROLLUP_HIT_PIN)
    return false;
  ::SetCapture(m_hWnd);
  m_pressed = hit;
  if (m_marked != hit) MarkButton(hit);
  return true;
}

void CRollupGroupPanel::OnCaptureMove(POINT screen) {
  // The capture went to another window: the press is forgotten and the frame drawn again, with no
  // command run.
  if (::GetCapture() != m_hWnd) {
    m_pressed = 0;
    m_marked = 0;
    RollupPlace(m_hWnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return;
  }
  const int hit = HitTest(screen);
  const bool onButton = hit == ROLLUP_HIT_ROLL_UP || hit == ROLLUP_HIT_UNROLL ||
                        hit == ROLLUP_HIT_CLOSE || hit == ROLLUP_HIT_PIN;
  if (m_marked && m_marked != hit)
    MarkButton(m_marked);
  else if (onButton && m_marked != hit)
    MarkButton(hit);
}

void CRollupGroupPanel::OnCaptureRelease(POINT screen) {
  m_pressed = 0;
  ::ReleaseCapture();
  if (m_marked) MarkButton(m_marked);
  // The button under the pointer at release decides what happens; letting go elsewhere does
  // nothing.
  switch (HitTest(screen)) {
    case ROLLUP_HIT_ROLL_UP: RollUp(); break;
    case ROLLUP_HIT_UNROLL: Unroll(); break;
    // Posted, so that the window still exists for the focus step below.
    case ROLLUP_HIT_CLOSE: ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0); break;
    case ROLLUP_HIT_PIN:
      m_pinned = !m_pinned;
      PaintNonClient();
      break;
    default: break;
  }
  if (m_hWnd) ReturnFocus();
}

LRESULT CRollupGroupPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_NCCALCSIZE: {
      // Both forms of this message start with the window rectangle, so one cast serves whichever
      // value wParam has.
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r) *r = NcClientRect(*r);
      return 0;
    }
    case WM_NCHITTEST: return HitTest(point);
    case WM_NCPAINT: PaintNonClient(); return 0;
    case WM_NCACTIVATE:
      if (!(GetStyle() & 0x0100) && m_active != (wParam != 0)) {
        m_active = wParam != 0;
        PaintNonClient();
      }
      // The base class is not called, as the default handling would draw the standard caption over
      // this one. TRUE lets the change of activation go on.
      return TRUE;
    case WM_NCLBUTTONDOWN:
      if (OnNcButtonDown(int(wParam), point)) return 0;
      // With Alt the caption drags the window as a group.
      if (wParam == HTCAPTION && (GetKeyState(VK_MENU) & 0x8000)) {
        DragWindow(point);
        return 0;
      }
      // Noted before the default handling enters its move loop; AfterMove compares it with where
      // the window ends up.
      if (wParam == HTCAPTION && m_docked) ::GetWindowRect(m_hWnd, &m_moveStart);
      break;
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTCAPTION) {
        if (m_rolledUp)
          Unroll();
        else
          RollUp();
        return 0;
      }
      break;
    case WM_NCRBUTTONDOWN:
      if (wParam == HTCAPTION) {
        if (!DragWindow(point)) OnContextMenu(point);
        return 0;
      }
      break;
    case ROLLUP_MSG_DISCARD:
      // PostNcDestroy deletes the object during this call, so nothing may use a member after it.
      if (m_discarded) DestroyWindow();
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      if (m_pressed) {
        POINT screen = point;
        ::ClientToScreen(m_hWnd, &screen);
        if (message == WM_MOUSEMOVE)
          OnCaptureMove(screen);
        else
          OnCaptureRelease(screen);
        return 0;
      }
      break;
    case WM_TIMER:
      if (wParam == ANIMATE_TIMER) {
        AnimateStep();
        return 0;
      }
      break;
    case WM_ACTIVATE: OnActivate(LOWORD(wParam)); break;
    case WM_SIZE: {
      const LRESULT result = CRollupPanel::WindowProc(message, wParam, lParam);
      OnSize();
      return result;
    }
    case WM_GETMINMAXINFO: OnMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_SYSCOMMAND:
      if (OnSysCommand(wParam, lParam)) return 0;
      // A move begun from the system menu or keyboard has no caption press before it, so its start
      // is noted here.
      if ((wParam & 0xFFF0) == SC_MOVE && m_docked && IsRectEmpty(&m_moveStart))
        ::GetWindowRect(m_hWnd, &m_moveStart);
      break;
    case WM_ENTERSIZEMOVE: m_inSizeMove = true; break;
    case WM_WINDOWPOSCHANGED: {
      const LRESULT result = CRollupPanel::WindowProc(message, wParam, lParam);
      OnPositionChanged();
      return result;
    }
    case WM_EXITSIZEMOVE: {
      m_inSizeMove = false;
      const LRESULT result = CRollupPanel::WindowProc(message, wParam, lParam);
      AfterMove();
      ReturnFocus();
      return result;
    }
    case WM_CONTEXTMENU: OnContextMenu(point); return 0;
    // Not passed on, so that a page's refusal really keeps the window.
    case WM_CLOSE: Close(); return 0;
    case WM_DESTROY:
      // Revoked while the window handle is still valid, to match the registration in OnInitDialog.
      DragRevokeTarget(m_hWnd);
      ::KillTimer(m_hWnd, ANIMATE_TIMER);
      m_animTarget = -1;
      break;
    default: break;
  }
  return CRollupPanel::WindowProc(message, wParam, lParam);
}

BOOL CRollupGroupPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Menu commands and the messages this code posts itself have lParam 0. Notifications from
  // controls carry a window handle there and go to the base class.
  if (lParam == 0) {
    switch (LOWORD(wParam)) {
      case ROLLUP_CMD_CLOSE: Close(); return TRUE;
      case ROLLUP_CMD_DROPPED: Unroll(); return TRUE;
      case ROLLUP_CMD_ROLL_UP: RollUp(); return TRUE;
      case ROLLUP_CMD_DOCK: Dock(); return TRUE;
      case ROLLUP_CMD_PIN: m_pinned ? Unpin() : Pin(); return TRUE;
      case ROLLUP_CMD_DOCK_ALL: if (m_manager) m_manager->DockAll(0); return TRUE;
      case ROLLUP_CMD_SHOW_TREE: ShowTree(); return TRUE;
      case ROLLUP_CMD_HIDE_TREE: HideTree(); return TRUE;
      case ROLLUP_CMD_CLOSE_ALL: if (m_manager) m_manager->CloseAll(1); return TRUE;
      case ROLLUP_CMD_TEAR_OFF: TearOff(); return TRUE;
      default: break;
    }
  }
  return CRollupPanel::OnCommand(wParam, lParam);
}

// Only Close marks the window not shown: a window taken down with its owner at exit stays
// shown in the layout written after, and comes back at the next start.
void CRollupGroupPanel::PostNcDestroy() {
  // The object of a window that was merely closed stays alive, and EnsureCreated can make its
  // window again.
  if (m_discarded) delete this;
}

void CRollupGroupPanel::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // A window that is closed or hidden keeps the rectangle saved earlier.
    if (m_hWnd && ::IsWindowVisible(m_hWnd)) m_savedRect = RectInOwner();
    ar << m_title;
    CTreeRollupPanel* current = CurrentPage();
    // The order is the stored format and must match the reading below: eleven words, four for the
    // rectangle, then the current page's id. Values are cut to 16 bits, so a window id of -1 is
    // written as 0xFFFF and turned back into -1 on reading.
    for (int word : {int(m_titleId), m_windowId, m_shown, m_windowFlag, m_rolledUp, m_windowWord,
                     m_docked, m_treeShown, m_pinned, m_side, m_ownsPages, m_savedRect.left,
                      m_savedRect.top, m_savedRect.right, m_savedRect.bottom,
                     current ? current->m_panelId : 0})
      ar << uint16_t(word);
    ar.WriteCount(m_pages.size());
    for (CTreeRollupPanel* page : m_pages) ar.WriteObject(page);
    return;
  }
  uint16_t words[11] = {};
  ar >> m_title;
  for (uint16_t& word : words) ar >> word;
  m_titleId = words[0];
  m_windowId = words[1] == 0xFFFF ? -1 : words[1];
  m_shown = words[2];
  m_windowFlag = words[3];
  m_rolledUp = words[4];
  m_windowWord = words[5];
  m_docked = words[6];
  m_treeShown = words[7];
  m_pinned = words[8];
  m_side = words[9];
  RECT& saved = m_savedRect;
  for (LONG* field : {&saved.left, &saved.top, &saved.right, &saved.bottom}) {
    // Read as signed, so a left edge of -20, stored as 0xFFEC, comes back as -20 and not as 65516.
    int16_t value = 0;
    ar >> value;
    *field = value;
  }
  uint16_t currentId = 0;
  ar >> currentId;
  const ULONGLONG count = ar.ReadCount();
  // An object takes at least two bytes in the archive, so 100 bytes left can hold 50 pages at
  // most; a larger count is rejected before the loop starts.
  if (count > ar.GetBytesLeft() / 2) FwThrowArchiveException(CArchiveException::endOfFile);
  // Until every page has read, the window owns those it took: a damaged layout that throws
  // midway deletes them with it.
  for (ULONGLONG i = 0; i < count; ++i) {
    auto* page = static_cast<CTreeRollupPanel*>(ar.ReadObject(RUNTIME_CLASS(CTreeRollupPanel)));
    // An archive can hold a null object, which AddPage would dereference.
    if (page == nullptr) FwThrowArchiveException(CArchiveException::badIndex);
    AddPage(page);
  }
  m_ownsPages = words[10];
  // AddPage has left the last page current, so the choice is made anew from the stored id. If no
  // page matches, it stays null and CurrentPage picks the first one.
  m_current = nullptr;
  for (CTreeRollupPanel* page : m_pages)
    if (page->m_panelId == currentId) m_current = page;
}
