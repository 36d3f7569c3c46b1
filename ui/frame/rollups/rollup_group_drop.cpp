// The roll-up window's page tree and the drags of pages and groups between windows.
#include <algorithm>
#include <cstdlib>

#include "framework/doc/app.h"
#include "framework/wnd/data_exchange.h"
#include "platform/backend/keys.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "ui/frame/rollups/rollup_group_panel.h"
#include "ui/frame/rollups/rollup_manager.h"

namespace {

// Holds the capture until the pointer leaves the drag box around `start` (true) or the button
// is let go of, Esc pressed or the capture lost (false).
bool PointerLeavesDragBox(HWND window, POINT start) {
  // A move counts once it exceeds the system's drag allowance on either axis: with an allowance of
  // 4, a pointer 4 pixels away is still inside and one 5 pixels away has left.
  const int dx = GetSystemMetrics(SM_CXDRAG), dy = GetSystemMetrics(SM_CYDRAG);
  SetCapture(window);
  bool moved = false;
  MSG msg;
  // The capture is tested before each message, so a window that takes it over ends the wait with
  // `moved` still false.
  while (GetCapture() == window) {
    if (!GetMessageA(&msg, 0, 0, 0)) {
      // This inner loop has taken WM_QUIT off the queue, so it is posted again for the outer
      // message loop to end on.
      PostQuitMessage(int(msg.wParam));
      break;
    }
    if (msg.message == WM_MOUSEMOVE) {
      POINT p = {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
      // Mouse messages carry client coordinates of the window they are addressed to, while `start`
      // is a screen point.
      ClientToScreen(msg.hwnd, &p);
      if (std::abs(p.x - start.x) > dx || std::abs(p.y - start.y) > dy) {
        moved = true;
        break;
      }
    } else if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP ||
               (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)) {
      break;
    } else if (msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST) {
      // Messages other than mouse ones still go to their windows, so painting and timers carry on
      // during the wait; the remaining mouse messages are dropped.
      DispatchMessageA(&msg);
    }
  }
  // After a move the capture stays set for the drag that the caller starts. Otherwise it is
  // released, but not when another window has taken it.
  if (!moved && GetCapture() == window) ReleaseCapture();
  return moved;
}

}  // namespace

void CRollupGroupPanel::DoDataExchange(CDataExchange* pDX) {
  CRollupPanel::DoDataExchange(pDX);
  // The exchange can run more than once for a dialog, and the tree may be attached once only. A
  // template without the tree control leaves m_tree without a window, which the other methods test
  // for.
  if (::GetDlgItem(m_hWnd, ROLLUP_TREE_ID) && m_tree.m_hWnd == 0)
    DDX_Control(pDX, ROLLUP_TREE_ID, m_tree);
}

BOOL CRollupGroupPanel::OnInitDialog() {
  m_tree.m_window = this;
  m_dropTarget.m_window = this;
  const BOOL result = CRollupPanel::OnInitDialog();
  // WindowProc takes the registration back at WM_DESTROY.
  DragRegisterTarget(m_hWnd, &m_dropTarget);
  return result;
}

void CRollupGroupPanel::FillTree() {
  if (m_tree.m_hWnd == 0) return;
  m_tree.Clear();
  // The title has to be settled before the root item is inserted, as the root shows it.
  if (m_title.IsEmpty() && m_manager) SetTitle(m_manager->MakeGroupTitle());
  m_tree.InsertRoot(m_title);
  for (CTreeRollupPanel* page : m_pages) m_tree.InsertPage(page);
  m_tree.Expand(m_tree.Root(), TVE_EXPAND);
}

BOOL CRollupGroupPanel::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr && hdr->hwndFrom == m_tree.m_hWnd && hdr->code == TVN_SELCHANGEDA) {
    OnTreeSelChanged();
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CRollupPanel::OnNotify(wParam, lParam, pResult);
}

void CRollupGroupPanel::OnTreeSelChanged() {
  // A rolled-up window ignores selections, so code that selects a page in one must set m_current
  // itself, as MergeWindow does. m_treeQuiet is set while ShowPageInWindow moves the selection to
  // a page it is already showing.
  if (m_rolledUp || m_treeQuiet || m_pages.empty()) return;
  CTreeRollupPanel* chosen = m_tree.SelectedPage();
  if (chosen == nullptr) {
    // The root: the first page again.
    m_tree.SelectPage(m_pages.front());
    return;
  }
  if (std::find(m_pages.begin(), m_pages.end(), chosen) == m_pages.end()) {
    // Items are found by title, so with two pages of one title the tree may name a page that
    // has left: it is filled again and the current page stays.
    FillTree();
    m_tree.SelectPage(CurrentPage());
    return;
  }
  CTreeRollupPanel* current = CurrentPage();
  if (chosen != current) {
    if (current && current->m_hWnd)
      ::SendMessageA(current->m_hWnd, WM_COMMAND, ROLLUP_CMD_CLOSE, 0);
    // The page becomes current before it is opened, because one without a dialog template is
    // opened by the command target on receiving m_openCommand, and not by this method.
    m_current = chosen;
    if (chosen->m_nIDTemplate)
      ShowPageInWindow(chosen, chosen->m_initParam, TRUE);
    else if (m_commandTarget)
      ::SendMessageA(m_commandTarget, WM_COMMAND, chosen->m_openCommand, 0);
  }
  if (m_current && m_current->m_hWnd) ::SetFocus(m_current->m_hWnd);
}

// False means that no drag took place, which WindowProc uses to open the context menu on a plain
// right click. True says that a drag was run, whether or not anything accepted it.
bool CRollupGroupPanel::DragWindow(POINT start) {
  if (m_manager == nullptr || m_hWnd == 0) return false;
  if (!PointerLeavesDragBox(m_hWnd, start)) return false;
  const DragBlock block = {DragProcessId(), m_manager->m_serial, m_dragId};
  // The flag is set by AddDroppedPage or MergeWindow in the receiving window. The window is
  // discarded only when the move effect and the flag agree, so a group dropped on itself survives.
  g_rollupDropAccepted = false;
  const DragOutcome outcome = DragRun(
      m_hWnd, block, LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(ROLLUP_DRAG_CURSOR)));
  if (outcome.effect == DRAG_EFFECT_MOVE && g_rollupDropAccepted) Discard();
  return true;
}

// Adds the page here without touching the list of its former window; taking it out there is the
// caller's part.
bool CRollupGroupPanel::AddDroppedPage(CTreeRollupPanel* page) {
  g_rollupDropAccepted = false;
  if (page->m_window == this) return false;
  CTreeRollupPanel* current = CurrentPage();
  if (current && current->m_hWnd) ::SendMessageA(current->m_hWnd, WM_COMMAND, ROLLUP_CMD_CLOSE, 0);
  AddPage(page);
  // AddPage has already made the page current, so selecting it does not open it. The posted
  // ROLLUP_CMD_DROPPED does, by running Unroll once the drop has returned.
  m_tree.SelectPage(page);
  ::PostMessageA(m_hWnd, WM_COMMAND, ROLLUP_CMD_DROPPED, 0);
  g_rollupDropAccepted = true;
  return true;
}

bool CRollupGroupPanel::MergeWindow(CRollupGroupPanel* source) {
  g_rollupDropAccepted = false;
  if (source == this) return false;
  CTreeRollupPanel* current = CurrentPage();
  if (current && current->m_open && current->m_hWnd)
    ::SendMessageA(current->m_hWnd, WM_COMMAND, ROLLUP_CMD_CLOSE, 0);
  // Read before the move, which empties the source's list and clears its current page.
  CTreeRollupPanel* chosen = source->CurrentPage();
  MoveAllPagesFrom(source);
  if (chosen) m_tree.SelectPage(chosen);
  // AddPage leaves the last page moved as the current one. If A, B and C arrive and B was showing,
  // the selection above switches from C back to B, but a rolled-up window ignores it and needs the
  // assignment.
  if (chosen && m_rolledUp) m_current = chosen;
  source->m_current = nullptr;
  ::PostMessageA(m_hWnd, WM_COMMAND, ROLLUP_CMD_DROPPED, 0);
  g_rollupDropAccepted = true;
  return true;
}

void CRollupGroupPanel::NewWindowAtPoint(int x, int y, CTreeRollupPanel* page) {
  if (m_manager == nullptr) return;
  auto* made = new CRollupGroupPanel;
  made->m_manager = m_manager;
  made->m_pParentWnd = m_pParentWnd;
  made->m_commandTarget = m_commandTarget;
  made->m_side = m_side;
  made->m_docked = 0;
  made->m_windowId = -1;
  m_manager->AddWindow(made, -1);
  // An empty rectangle serves as a point: EnsureCreated takes its left and top and leaves the size
  // alone.
  made->m_creationPoint = {x, y, x, y};
  if (!made->EnsureCreated(true)) {
    // The page stays where it was.
    AddPage(page);
    return;
  }
  made->AddDroppedPage(page);
  made->Unroll();
  made->SetFocus();
}

void CRollupGroupPanel::Discard() {
  if (m_manager) {
    if (m_docked) {
      // Restack runs with the window already undocked but still listed, and m_manager is cleared
      // only after both calls have used it.
      m_docked = 0;
      m_manager->Restack(this);
    }
    m_manager->RemoveWindow(this);
  }
  m_manager = nullptr;
  // The destructor then deletes no page that is still listed.
  m_ownsPages = 0;
  m_discarded = true;
  // DragWindow calls this from inside the window's own message handling, so the object must
  // outlive the call. The posted message destroys the window later, and PostNcDestroy then deletes
  // the object. Without a window it is deleted at once, and the caller must not touch it again.
  if (m_hWnd) {
    ::ShowWindow(m_hWnd, SW_HIDE);
    ::PostMessageA(m_hWnd, ROLLUP_MSG_DISCARD, 0, 0);
  } else {
    delete this;
  }
}
