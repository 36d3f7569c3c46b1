/*
 * Keeps the roll-up windows of one owner in two lists, one for each side, whose order is also the
 * stacking order of the docked windows. Panel definitions or a stored layout fill the lists, and
 * Attach then sets owner and command target and reopens what was shown. Opening a page runs from
 * OpenRollUp, which settles the window's place, through ShowPage, which creates and fills it.
 * Restack lays out a side against the dock area, held in screen coordinates and refreshed when the
 * owner's layout changes. The manager deletes the windows still in its lists, while its menu
 * entries are rebuilt with each group menu.
 */
#include "ui/frame/rollups/rollup_manager.h"

#include <algorithm>
#include <new>

#include "framework/doc/mdi.h"
#include "framework/wnd/fw_ids.h"
#include "framework/wnd/wnd.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "ui/frame/layout/layout_store.h"

IMPLEMENT_DYNAMIC(CRollupMenuEntry, CFwObject)

namespace {

// The rectangle of `window`, moved by (dx, dy) and kept within the full-screen client area:
// its right and bottom meet the screen's at most, its left and top never become negative.
POINT KeptOnScreen(const RECT& r, int dx, int dy) {
  const int screenW = GetSystemMetrics(SM_CXFULLSCREEN);
  const int screenH = GetSystemMetrics(SM_CYFULLSCREEN);
  int x = r.left + dx, y = r.top + dy;
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (x + w > screenW) x = screenW - w;
  if (y + h > screenH) y = screenH - h;
  // The clamp to zero comes last, so a window larger than the area keeps its top-left corner in
  // view and overhangs at the right or bottom. With an area 1920 wide, a window 300 wide at 1800
  // moves to 1620, and one 2000 wide first gets -80 and then 0.
  return {std::max(x, 0), std::max(y, 0)};
}

// Serialises a list as the framework's object array: a count and one object reference each.
void SerializeList(CArchive& ar, CRollupPanelArray& list) {
  if (ar.IsStoring()) {
    ar.WriteCount(list.size());
    for (CRollupGroupPanel* window : list) ar.WriteObject(window);
    return;
  }
  const ULONGLONG count = ar.ReadCount();
  // An object reference takes at least two bytes in the archive, so a larger count can only come
  // from damaged data: with 10 bytes left, 5 is the highest count accepted. The test stops such a
  // count before the loop starts.
  if (count > ar.GetBytesLeft() / 2) FwThrowArchiveException(CArchiveException::endOfFile);
  for (ULONGLONG i = 0; i < count; ++i) {
    auto* window = static_cast<CRollupGroupPanel*>(ar.ReadObject(RUNTIME_CLASS(CRollupGroupPanel)));
    // A null reference is refused because the manager's loops use their list entries without a
    // null test. Windows read before the failure stay in the caller's list, and the caller has to
    // delete them.
    if (window == nullptr) FwThrowArchiveException(CArchiveException::badIndex);
    list.push_back(window);
  }
}

uint32_t NextSerial() {
  // The count is shared by all managers of the process: the first gets 1, the next 2, and 0
  // appears only after the counter wraps.
  static uint32_t last = 0;
  return ++last;
}

void DeleteList(CRollupPanelArray& list) {
  while (!list.empty()) {
    CRollupGroupPanel* window = list.back();
    list.pop_back();
    // Makes the window the owner of its pages again before it is deleted, even if they had been
    // marked as handed over. No close message is sent here, so a caller whose windows may be on
    // the screen closes them first.
    window->m_ownsPages = 1;
    delete window;
  }
}

}  // namespace

CRollupManager::CRollupManager(HWND owner)
    : m_serial(NextSerial()), m_owner(owner), m_commandTarget(owner) {}

CRollupManager::~CRollupManager() {
  ClearGroups();
  for (auto* list : {&m_left, &m_right}) {
    while (!list->empty()) {
      CRollupGroupPanel* window = list->back();
      window->m_ownsPages = 1;
      // The send returns only when WM_CLOSE has been handled, so the system window gets its close
      // while the object still exists and is still listed.
      if (window->m_hWnd) ::SendMessageA(window->m_hWnd, WM_CLOSE, 0, 0);
      list->pop_back();
      delete window;
    }
  }
  // Comes after the deletion of the windows, whose captions are drawn with these shared resources.
  RollupReleaseCaptionResources();
}

void CRollupManager::ClearGroups() {
  // The entries belong to the manager. The list is emptied right after, so no lookup by menu id
  // can meet a deleted entry.
  for (CRollupMenuEntry* entry : m_groups) delete entry;
  m_groups.clear();
}

void CRollupManager::SetOwner(HWND owner) {
  m_owner = owner;
  CWnd* parent = CWnd::FromHandle(owner);
  for (auto* list : {&m_left, &m_right})
    for (CRollupGroupPanel* w : *list) {
      w->SetOwnerWindow(parent);
      // Windows that already exist are moved under the new owner at once; the others have only the
      // stored parent to change.
      if (w->m_hWnd) ::SetParent(w->m_hWnd, owner);
    }
}

void CRollupManager::SetCommandTarget(HWND target) {
  m_commandTarget = target;
  // Each window holds its own copy of the target, so changing only the manager's member would
  // leave the windows with the old one.
  for (auto* list : {&m_left, &m_right})
    for (CRollupGroupPanel* w : *list) w->m_commandTarget = target;
}

void CRollupManager::Attach(HWND owner, HWND target) {
  if (owner) SetOwner(owner);
  // Without a target the owner passed in takes its place. Both handles must be set before Restore,
  // which measures the owner and sends open commands to the target. If both arguments are null,
  // the owner stays as it was and the target becomes null.
  SetCommandTarget(target ? target : owner);
  Restore();
}

// Stops at the first definition that fails and keeps the windows and pages made before it. A null
// or empty table returns false and leaves the group id range unchanged.
bool CRollupManager::AddPanels(const RollupPanelDef* defs, int count, UINT firstGroupId,
                               UINT lastGroupId) {
  if (defs == nullptr || count <= 0) return false;
  m_firstGroupId = firstGroupId;
  m_lastGroupId = lastGroupId;
  for (int i = 0; i < count; ++i)
    if (!CreateFromDef(defs[i])) return false;
  return true;
}

bool CRollupManager::CreateFromDef(const RollupPanelDef& def) {
  CWnd* parent = CWnd::FromHandle(m_owner);
  // Definitions with the same window id share one window: two with id 5 give one window with two
  // pages, the later one current, and only the first decides side, docking and flags. The id -1 is
  // never looked up, since many windows may carry it; each such definition gets a window of its
  // own.
  CRollupGroupPanel* window = def.windowId == -1 ? nullptr : FindWindowById(def.windowId);
  if (window == nullptr) {
    window = new (std::nothrow) CRollupGroupPanel(this, parent, def.windowId, UINT(def.titleId),
                                                  1, def.docked, def.windowWord,
                                                  def.windowId == -1 ? 1 : def.windowFlag,
                                                  def.side);
    if (window == nullptr) return false;
    window->m_commandTarget = m_commandTarget;
    // The window is listed before its page is made, so it already belongs to the manager if the
    // page cannot be allocated.
    ListOf(window->m_side).push_back(window);
  }
  auto* page = new (std::nothrow)
      CTreeRollupPanel(window, def.panelId, UINT(def.templateId), UINT(def.openCommand),
                       UINT(def.helpId), def.resizable, def.pageFlag);
  if (page == nullptr) return false;
  page->m_proc = def.proc;
  window->AddPage(page);
  return true;
}

void CRollupManager::SetPanelProcedures(const RollupPanelProc* pairs, int count) {
  // Pairs are matched by panel id, so their order does not matter unless an id occurs twice, when
  // the later pair wins. Ids without a page are passed over, and so is a null table.
  for (int i = 0; pairs && i < count; ++i)
    if (CTreeRollupPanel* page = FindRollUp(pairs[i].panelId)) page->m_proc = pairs[i].proc;
}

void CRollupManager::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The three numbers are stored in 16 bits and must fit 0 to 65535; 70000 would come back as
    // 4464. The loading branch has to read them in this same order.
    ar << uint16_t(m_startupMode) << uint16_t(m_firstGroupId) << uint16_t(m_lastGroupId);
    SerializeList(ar, m_left);
    SerializeList(ar, m_right);
    return;
  }
  uint16_t mode = 0, first = 0, last = 0;
  ar >> mode >> first >> last;
  // Loading fills local lists first. If the archive throws halfway, the half-read windows are
  // deleted and the manager keeps its present windows and numbers; the old ones are closed only
  // after both lists were read in full.
  CRollupPanelArray left, right;
  try {
    SerializeList(ar, left);
    SerializeList(ar, right);
  } catch (CException&) {
    DeleteList(left);
    DeleteList(right);
    throw;
  }
  for (auto* list : {&m_left, &m_right}) {
    for (CRollupGroupPanel* w : *list)
      if (w->m_hWnd) ::SendMessageA(w->m_hWnd, WM_CLOSE, 0, 0);
    DeleteList(*list);
  }
  m_left = std::move(left);
  m_right = std::move(right);
  // A window belongs to the side whose list it was stored in, whatever its own word says.
  for (CRollupGroupPanel* w : m_left) w->m_side = 1;
  // Only side 1 contradicts the right list and becomes 2; other values are kept.
  for (CRollupGroupPanel* w : m_right)
    if (w->m_side == 1) w->m_side = 2;
  m_startupMode = mode;
  m_firstGroupId = first;
  m_lastGroupId = last;
  CWnd* parent = CWnd::FromHandle(m_owner);
  for (auto* list : {&m_left, &m_right})
    for (CRollupGroupPanel* w : *list) {
      w->m_manager = this;
      w->SetOwnerWindow(parent);
      w->m_commandTarget = m_owner;
      // Startup mode 1 marks each window as shown, so Restore, which skips windows not marked so,
      // brings them all up.
      if (m_startupMode == 1) w->m_shown = w->m_pinned = 1;
    }
}

bool CRollupManager::SaveLayout() {
  int version = ROLLUP_LAYOUT_VERSION;
  CArchive* ar = LayoutOpenFileStream(false, ROLLUP_LAYOUT_STREAM, ROLLUP_LAYOUT_KEY, version,
                                      ROLLUP_LAYOUT_FILE, nullptr);
  if (ar == nullptr) return false;
  try {
    Serialize(*ar);
  } catch (CException&) {
    LayoutAbortStream(ar);
    return false;
  }
  // The result is that of closing the stream, so a layout written without an exception can still
  // count as not saved.
  return LayoutCloseStream(ar);
}

bool CRollupManager::LoadLayout(const RollupPanelProc* pairs, int count) {
  m_procs = pairs;
  m_procCount = count;
  int version = ROLLUP_LAYOUT_VERSION;
  CArchive* ar = LayoutOpenFileStream(true, ROLLUP_LAYOUT_STREAM, ROLLUP_LAYOUT_KEY, version,
                                      ROLLUP_LAYOUT_FILE, nullptr);
  if (ar == nullptr) return false;
  // The open call can change the version it was given. A layout of another version is turned down
  // before anything is read, so the present windows stay.
  if (version != ROLLUP_LAYOUT_VERSION) {
    LayoutCloseStream(ar);
    return false;
  }
  try {
    Serialize(*ar);
  } catch (CException&) {
    LayoutCloseStream(ar);
    return false;
  }
  LayoutCloseStream(ar);
  // The procedures are set by panel id and need the loaded pages, so this follows Serialize.
  // DockAll(1) then only sets flags; placing the windows is left to Restore.
  SetPanelProcedures(pairs, count);
  if (m_startupMode == 1) DockAll(1);
  return true;
}

CTreeRollupPanel* CRollupManager::FindPage(CRollupPanelArray& list, int panelId,
                                           CRollupGroupPanel** window) {
  for (CRollupGroupPanel* w : list) {
    // Set for each window searched, not only for a match. After a miss it names the last window
    // looked at, so callers may use it only when a page is returned.
    if (window) *window = w;
    if (CTreeRollupPanel* page = w->PageById(panelId)) return page;
  }
  return nullptr;
}

CTreeRollupPanel* CRollupManager::FindRollUp(int panelId) {
  // The left side is searched first, so it wins if both sides have a page with this id.
  CTreeRollupPanel* page = FindPage(m_left, panelId, nullptr);
  return page ? page : FindPage(m_right, panelId, nullptr);
}

CTreeRollupPanel* CRollupManager::FindPageByHandle(HWND handle) {
  // Pages without a dialog have a null handle, so without this test a null argument would match
  // the first of them.
  if (handle == 0) return nullptr;
  for (auto* list : {&m_left, &m_right})
    for (CRollupGroupPanel* w : *list)
      for (CTreeRollupPanel* page : w->m_pages)
        if (page->m_hWnd == handle) return page;
  return nullptr;
}

CRollupGroupPanel* CRollupManager::FindWindowById(int windowId) {
  for (auto* list : {&m_left, &m_right})
    for (CRollupGroupPanel* w : *list)
      if (w->m_windowId == windowId) return w;
  return nullptr;
}

CRollupGroupPanel* CRollupManager::FindWindowByTitle(const char* title) {
  for (auto* list : {&m_left, &m_right})
    for (CRollupGroupPanel* w : *list)
      if (w->m_title == title) return w;
  return nullptr;
}

CRollupGroupPanel* CRollupManager::LastWindow(int side) {
  CRollupPanelArray& list = ListOf(side);
  // The last window in the list is the lowest in its docked stack, the one place where an unrolled
  // window covers no caption below it.
  return list.empty() ? nullptr : list.back();
}

CRollupGroupPanel* CRollupManager::LastOpenDocked(int side) {
  CRollupPanelArray& list = ListOf(side);
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->m_docked && !(*it)->m_rolledUp) return *it;
  return nullptr;
}

CRollupPanel* CRollupManager::RollUpFindByWindow(HWND handle) {
  if (handle == 0) return nullptr;
  for (auto* list : {&m_left, &m_right})
    for (CRollupGroupPanel* w : *list)
      if (w->m_hWnd == handle) return w;
  return FindPageByHandle(handle);
}

bool CRollupManager::HasWindow(const CRollupGroupPanel* window) const {
  // Compares addresses only and reads nothing through the pointer.
  for (const auto* list : {&m_left, &m_right})
    if (std::find(list->begin(), list->end(), window) != list->end()) return true;
  return false;
}

CRollupGroupPanel* CRollupManager::FindWindowByDragId(uint64_t id) {
  // An id whose window has left the lists finds nothing, where a stored pointer would still point
  // somewhere.
  for (auto* list : {&m_left, &m_right})
    for (CRollupGroupPanel* w : *list)
      if (w->m_dragId == id) return w;
  return nullptr;
}

CTreeRollupPanel* CRollupManager::FindPageByDragId(uint64_t id) {
  for (auto* list : {&m_left, &m_right})
    for (CRollupGroupPanel* w : *list)
      for (CTreeRollupPanel* page : w->m_pages)
        if (page->m_dragId == id) return page;
  return nullptr;
}

CTreeRollupPanel* CRollupManager::OpenRollUp(int panelId, int unroll, LPARAM param, int atPoint,
                                             int x, int y, int show) {
  CRollupGroupPanel* window = nullptr;
  CTreeRollupPanel* page = FindPage(m_left, panelId, &window);
  if (page == nullptr) page = FindPage(m_right, panelId, &window);
  if (page == nullptr) return nullptr;
  if (atPoint) {
    // Opening at a point makes the window float. Restack then passes it over and moves the docked
    // windows below it up into the gap.
    window->m_docked = 0;
    if (window->m_shown) Restack(window);
  }
  // A docked window moves to the end of its stack before it opens, and the window that was last
  // rolls up first. With A, B, C stacked, opening a page of A rolls up C and leaves the order B,
  // C, A, so the unrolled window hangs below the other captions.
  if (window->m_docked && LastWindow(window->m_side) != window) {
    CRollupGroupPanel* last = LastWindow(window->m_side);
    if (last->m_hWnd) ::SendMessageA(last->m_hWnd, WM_COMMAND, ROLLUP_CMD_ROLL_UP, 0);
    RemoveWindow(window);
    AddWindow(window, -1);
    if (window->m_shown) Restack(window);
  }
  if (atPoint) {
    // The point is stored before EnsureCreated(true), which places a new window there; a window
    // that exists is simply moved.
    window->m_creationPoint = {x, y, x, y};
    if (window->m_hWnd)
      RollupPlace(window->m_hWnd, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else if (!window->EnsureCreated(true))
      return nullptr;
  }
  return ShowPage(window, page, unroll, param, show);
}

CTreeRollupPanel* CRollupManager::ShowPage(CRollupGroupPanel* window, CTreeRollupPanel* page,
                                           int unroll, LPARAM param, int show) {
  if (window == nullptr || page == nullptr) return page;
  if (!window->EnsureCreated()) return nullptr;
  if (LastWindow(window->m_side) != window) Restack(window);
  // A window not on the screen yet takes its size before it shows, without an animation.
  const bool fresh = !::IsWindowVisible(window->m_hWnd);
  // A window not yet visible is only moved here. It is shown at the end, once its page has been
  // fitted.
  ClampToScreen(window, show && !fresh);
  CTreeRollupPanel* result = page;
  CTreeRollupPanel* current = window->CurrentPage();
  if (current != page) {
    // The old page closes before the new one opens, as only the current page may have a live
    // dialog.
    if (current && current->m_open && current->m_hWnd)
      current->SendMessage(WM_COMMAND, ROLLUP_CMD_CLOSE, 0);
    // If the window is rolled up and no unrolling is asked for, the page is not opened but is
    // still returned. A non-null result therefore does not mean that a dialog exists;
    // GetPageHandle tells that.
    if (unroll || !window->m_rolledUp)
      result = window->ShowPageInWindow(page, param, show) ? page : nullptr;
  } else if (unroll) {
    result = window->ShowPageInWindow(page, param, show) ? page : nullptr;
  }
  // The handle is tested again because opening the page runs dialog code that may have destroyed
  // the window.
  if (show && fresh && window->m_hWnd) ::ShowWindow(window->m_hWnd, SW_SHOWNOACTIVATE);
  return result;
}

int CRollupManager::IsPageOpen(int panelId) {
  const CTreeRollupPanel* page = FindRollUp(panelId);
  return page ? page->m_open : 0;
}

HWND CRollupManager::GetPageHandle(int panelId) {
  const CTreeRollupPanel* page = FindRollUp(panelId);
  // Both the open flag and a handle are needed, so a page that has a dialog but is not marked open
  // gives 0, and PostToPage then returns FALSE.
  return page && page->m_open ? page->m_hWnd : 0;
}

BOOL CRollupManager::Broadcast(bool post, CRollupPanelArray& list, UINT message, WPARAM wParam,
                               LPARAM lParam) {
  BOOL result = FALSE;
  for (CRollupGroupPanel* w : list) {
    CTreeRollupPanel* page = w->CurrentPage();
    if (w->m_hWnd == 0 || page == nullptr || page->m_hWnd == 0) continue;
    // The post stands left of the ||, since otherwise the first success would keep the remaining
    // pages from getting the message. Posting reports whether any post succeeded; sending reports
    // the answer of the last page reached.
    if (post)
      result = PostMessageA(page->m_hWnd, message, wParam, lParam) || result;
    else
      result = BOOL(::SendMessageA(page->m_hWnd, message, wParam, lParam));
  }
  return result;
}

BOOL CRollupManager::PostToPage(int panelId, UINT message, WPARAM wParam, LPARAM lParam) {
  if (panelId < 0) {
    // A negative id addresses the current pages of both sides. Each side is posted to in its own
    // call, so success on the left does not skip the right.
    const BOOL left = Broadcast(true, m_left, message, wParam, lParam);
    return Broadcast(true, m_right, message, wParam, lParam) || left;
  }
  const HWND page = GetPageHandle(panelId);
  return page ? PostMessageA(page, message, wParam, lParam) : FALSE;
}

bool CRollupManager::SetPageSize(int panelId, int width, int height) {
  CTreeRollupPanel* page = FindRollUp(panelId);
  if (page == nullptr || page->m_hWnd == 0) return false;
  RollupPlace(page->m_hWnd, 0, 0, 0, width, height,
              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The recorded rectangle is updated before the window is fitted around the page, keeping its
  // top-left corner: with left 10 and width 200, right becomes 210. GetPageRect returns this
  // record and does not measure the dialog.
  page->m_rect.right = page->m_rect.left + width;
  page->m_rect.bottom = page->m_rect.top + height;
  page->m_window->FitToPage(page);
  return true;
}

bool CRollupManager::GetPageRect(int panelId, RECT* rect) {
  const CTreeRollupPanel* page = FindRollUp(panelId);
  if (page == nullptr || page->m_hWnd == 0 || rect == nullptr) return false;
  *rect = page->m_rect;
  return true;
}

void CRollupManager::SetPageStayOpen(int panelId, int value) {
  if (CTreeRollupPanel* page = FindRollUp(panelId)) page->m_stayOpen = value;
}

RECT CRollupManager::OwnerFreeArea() {
  RECT free = {};
  CWnd* owner = CWnd::FromHandlePermanent(m_owner);
  if (owner)
    owner->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &free);
  else if (m_owner)
    ::GetClientRect(m_owner, &free);
  return free;
}

void CRollupManager::SetDockArea(const RECT& rect) {
  m_dockArea = rect;
  // Turns client into screen coordinates, treating the rectangle as two points. With the owner's
  // client origin at (100, 80), the area (0, 30)-(800, 600) becomes (100, 110)-(900, 680).
  if (m_owner) MapWindowPoints(m_owner, 0, (LPPOINT)&m_dockArea, 2);
}

void CRollupManager::Restack(CRollupGroupPanel* window) {
  if (window == nullptr || window->m_hWnd == 0) return;
  RECT r;
  ::GetWindowRect(window->m_hWnd, &r);
  // The window passed in picks the side, and its width sets the shared rolled-up rectangle if that
  // is still empty. Docked rolled-up windows all take that common width, while a floating one
  // keeps its own.
  const RECT& rolled = RollupRolledRect(r.right - r.left);
  const int rolledW = rolled.right - rolled.left, rolledH = rolled.bottom - rolled.top;
  if (window->m_rolledUp) {
    const int w = window->m_docked ? rolledW : r.right - r.left;
    if (r.bottom - r.top != rolledH || r.right - r.left != w)
      RollupPlace(window->m_hWnd, 0, 0, 0, w, rolledH,
                  SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // An empty dock area has not been set yet and is taken from the owner at first use.
  if (m_dockArea.right == m_dockArea.left && m_dockArea.bottom == m_dockArea.top)
    SetDockArea(OwnerFreeArea());
  const int side = window->m_side;
  int top = m_dockArea.top;
  for (CRollupGroupPanel* w : ListOf(side)) {
    if (!w->m_shown || w->m_hWnd == 0 || !w->m_docked) continue;
    RECT cur;
    ::GetWindowRect(w->m_hWnd, &cur);
    if (w->m_rolledUp) {
      // On the right side the windows line up by their right edge: an area ending at 1000 and a
      // width of 200 give left 800. A window already in place is not moved, so repeated calls cost
      // little.
      const int left = side == 1 ? m_dockArea.left : m_dockArea.right - rolledW;
      if (cur.left != left || cur.top != top || cur.right - cur.left != rolledW ||
          cur.bottom - cur.top != rolledH)
        RollupPlace(w->m_hWnd, 0, left, top, rolledW, rolledH, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      const int left = side == 1 ? m_dockArea.left : m_dockArea.right - (cur.right - cur.left);
      if (cur.left != left || cur.top != top)
        RollupPlace(w->m_hWnd, 0, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Each docked window takes only a caption's height, even when unrolled. With a step of 24 and
    // the area's top at 100, tops are 100, 124 and 148; a window after an unrolled one would lie
    // over it, which is why OpenRollUp moves the window it opens to the end.
    top += rolled.bottom;
  }
}

void CRollupManager::MoveFloating(CRollupGroupPanel* window, int dx, int dy) {
  RECT r;
  ::GetWindowRect(window->m_hWnd, &r);
  const POINT to = KeptOnScreen(r, dx, dy);
  RollupPlace(window->m_hWnd, 0, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CRollupManager::OwnerLayoutChanged(const RECT& rect) {
  RECT screen = rect;
  if (m_owner) MapWindowPoints(m_owner, 0, (LPPOINT)&screen, 2);
  if (EqualRect(&screen, &m_dockArea)) return;
  // Floating windows follow the top-left corner of the area: if it moves from 100 to 130, they go
  // 30 to the right. If only the size changes, both offsets are 0 and the windows are merely kept
  // on the screen.
  const int dx = screen.left - m_dockArea.left, dy = screen.top - m_dockArea.top;
  m_dockArea = screen;
  for (auto* list : {&m_left, &m_right})
    for (CRollupGroupPanel* w : *list) {
      if (!w->m_shown || w->m_hWnd == 0) continue;
      if (w->m_docked)
        Restack(w);
      else
        MoveFloating(w, dx, dy);
    }
}

void CRollupManager::TakeDockAreaFromClient() {
  CWnd* owner = CWnd::FromHandlePermanent(m_owner);
  HWND client = 0;
  if (auto* mdi = dynamic_cast<CMDIFrameWnd*>(owner))
    client = mdi->m_hWndMDIClient;
  else if (m_owner)
    client = ::GetDlgItem(m_owner, AFX_IDW_PANE_FIRST);
  // Without an MDI client window or a first pane there is nothing to measure, and the dock area
  // stays as it is.
  if (client == 0) return;
  RECT area;
  ::GetClientRect(client, &area);
  if (EqualRect(&area, &m_dockArea)) return;
  POINT origin = {0, 0};
  ::ClientToScreen(client, &origin);
  const int dx = origin.x - m_dockArea.left, dy = origin.y - m_dockArea.top;
  for (auto* list : {&m_left, &m_right})
    for (CRollupGroupPanel* w : *list)
      if (!w->m_docked && w->m_hWnd) MoveFloating(w, dx, dy);
  SetDockArea(area);
}

void CRollupManager::ClampToScreen(CRollupGroupPanel* window, int show) {
  if (window == nullptr || window->m_hWnd == 0) return;
  RECT r;
  ::GetWindowRect(window->m_hWnd, &r);
  const POINT to = KeptOnScreen(r, 0, 0);
  // With HWND_TOP and no SWP_NOZORDER the window also comes to the front, but is not activated.
  RollupPlace(window->m_hWnd, HWND_TOP, to.x, to.y, 0, 0,
              SWP_NOSIZE | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : 0));
}

void CRollupManager::AddWindow(CRollupGroupPanel* window, int position) {
  CRollupPanelArray& list = ListOf(window->m_side);
  // A negative position or one past the end appends: in a list of three, 1 inserts before the
  // second window, and 3 or -1 appends.
  if (position < 0 || size_t(position) >= list.size())
    list.push_back(window);
  else
    list.insert(list.begin() + position, window);
}

int CRollupManager::RemoveWindow(CRollupGroupPanel* window) {
  // The list is chosen by the window's present side, so the window must be removed before m_side
  // changes; otherwise it is not found and -1 comes back. The object itself is not deleted.
  CRollupPanelArray& list = ListOf(window->m_side);
  auto it = std::find(list.begin(), list.end(), window);
  if (it == list.end()) return -1;
  const int position = int(it - list.begin());
  list.erase(it);
  return position;
}

void CRollupManager::DockAll(int markOnly) {
  for (auto* list : {&m_left, &m_right}) {
    for (CRollupGroupPanel* w : *list) {
      w->m_docked = 1;
      if (markOnly)
        w->m_rolledUp = 1;
      else if (!w->m_rolledUp && w->m_hWnd)
        ::SendMessageA(w->m_hWnd, WM_COMMAND, ROLLUP_CMD_ROLL_UP, 0);
    }
    // A second pass, because Restack lays out the whole side and needs each window's docked flag
    // set first.
    if (!markOnly)
      for (CRollupGroupPanel* w : *list)
        if (w->m_shown) Restack(w);
  }
}

void CRollupManager::CloseAll(int rollFirst) {
  for (auto* list : {&m_left, &m_right}) {
    // Works on a copy, since closing a window can change the list, and goes from the last window
    // to the first. The handle is tested again after rolling up, as that message may have ended
    // the window.
    const CRollupPanelArray copy = *list;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
      CRollupGroupPanel* w = *it;
      if (w->m_hWnd == 0) continue;
      if (rollFirst && !w->m_rolledUp)
        ::SendMessageA(w->m_hWnd, WM_COMMAND, ROLLUP_CMD_ROLL_UP, 0);
      if (w->m_hWnd) ::SendMessageA(w->m_hWnd, WM_COMMAND, ROLLUP_CMD_CLOSE, 0);
    }
  }
}

// When hiding, only a visible window records its place, so a second hide does not overwrite what
// the first one saved.
void CRollupManager::ShowAll(int show) {
  for (auto* list : {&m_left, &m_right})
    for (CRollupGroupPanel* w : *list) {
      if (w->m_hWnd == 0) continue;
      // A hidden window keeps the place it had, against the owner as it stands now.
      if (!show && ::IsWindowVisible(w->m_hWnd)) w->m_savedRect = w->RectInOwner();
      ::ShowWindow(w->m_hWnd, show ? SW_SHOWNORMAL : SW_HIDE);
    }
}

void CRollupManager::Restore() {
  SetDockArea(OwnerFreeArea());
  for (auto* list : {&m_left, &m_right}) {
    // Opening a page can move its window to the end of the list, so the loop runs over a copy.
    const CRollupPanelArray copy = *list;
    for (CRollupGroupPanel* w : copy) {
      if (!w->m_shown) continue;
      CTreeRollupPanel* page = w->CurrentPage();
      if (page == nullptr) continue;
      const bool wasUnrolled = !w->m_rolledUp;
      if (wasUnrolled) {
        // A window stored as unrolled is first marked rolled up, so that opening its page really
        // unrolls it. An open flag without a dialog is left over from the stored state and is
        // cleared.
        w->m_rolledUp = 1;
        if (page->m_open && page->m_hWnd == 0) page->m_open = 0;
      }
      // The page is reopened by its own command, so the target's handler opens it as on a user's
      // request. Rolled-up windows, pages with a live dialog, and the case without a target go
      // straight to ShowPage.
      if (wasUnrolled && !page->m_open && m_commandTarget)
        ::SendMessageA(m_commandTarget, WM_COMMAND, page->m_openCommand, 0);
      else
        ShowPage(w, page, wasUnrolled, 0, 1);
    }
  }
  if (m_commandTarget && ::IsWindow(m_commandTarget)) ::SetFocus(m_commandTarget);
}

CString CRollupManager::MakeGroupTitle() {
  CString format;
  format.LoadString(ROLLUP_STR_GROUP_TITLE);
  if (format.GetLength() > 255) format = format.Left(255);
  // Takes the lowest free number, so gaps are filled: with 1 and 3 in use the result has 2. When
  // all numbers are taken the title is empty.
  for (int n = 1; n <= ROLLUP_GROUP_TITLES; ++n) {
    CString title;
    title.Format(format, n);
    if (FindWindowByTitle(title) == nullptr) return title;
  }
  return CString();
}

bool CRollupManager::BuildGroupMenu(CMenu* menu) {
  if (menu == nullptr || menu->m_hMenu == 0) return false;
  int position = 0;
  // Goes backwards so that a deletion does not shift the items still to be visited. The position
  // ends at the lowest deleted item: with items 2 to 4 in the range it becomes 2, and the new
  // entries go there. With none in the range it stays 0, the top of the menu.
  for (int i = menu->GetMenuItemCount() - 1; i >= 0; --i) {
    const UINT id = menu->GetMenuItemID(i);
    if (id >= m_firstGroupId && id <= m_lastGroupId) {
      menu->DeleteMenu(UINT(i), MF_BYPOSITION);
      position = i;
    }
  }
  ClearGroups();
  for (auto* list : {&m_left, &m_right})
    for (CRollupGroupPanel* w : *list) {
      if (w->m_pages.size() < 2) continue;
      auto* entry = new CRollupMenuEntry;
      // An untitled group takes its menu title as its own.
      if (w->m_title.IsEmpty()) w->SetTitle(MakeGroupTitle());
      entry->title = w->m_title;
      // Ids follow the order in which groups are found, not the sorted order. If Beta is found
      // first it gets the first id, and Alpha gets the next one although it stands above.
      entry->menuId = m_firstGroupId + UINT(m_groups.size());
      CTreeRollupPanel* page = w->CurrentPage();
      entry->panelId = UINT(page->m_panelId);
      entry->openCommand = page->m_openCommand;
      // Finds the first entry whose title is not smaller, ignoring case. The same index serves the
      // list and the menu, which keeps both in one order.
      auto at = std::find_if(m_groups.begin(), m_groups.end(), [&](CRollupMenuEntry* e) {
        return e->title.CompareNoCase(entry->title) >= 0;
      });
      const int index = int(at - m_groups.begin());
      m_groups.insert(at, entry);
      menu->InsertMenu(UINT(position + index), MF_BYPOSITION | MF_STRING, entry->menuId,
                       entry->title);
    }
  if (!m_groups.empty()) return true;
  CString none;
  none.LoadString(ROLLUP_STR_NO_GROUPS);
  // The placeholder uses the first group id, so the next rebuild removes it like any entry.
  // CommandForGroupId returns 0 for it because the list is empty.
  menu->InsertMenu(UINT(position), MF_BYPOSITION | MF_STRING, m_firstGroupId, none);
  return false;
}

bool CRollupManager::BuildGroupMenuFromHandle(HMENU handle) {
  CMenu menu;
  menu.Attach(handle);
  const bool built = BuildGroupMenu(&menu);
  // Without the detach, the destructor of the local CMenu would destroy the caller's menu.
  menu.Detach();
  return built;
}

UINT CRollupManager::CommandForGroupId(UINT menuId) {
  for (const CRollupMenuEntry* entry : m_groups)
    if (entry->menuId == menuId) return entry->openCommand;
  return 0;
}

CRollupManager* RollupManagerOf(CRollupHost* host) {
  // Gives null for a null host or one of another class.
  return dynamic_cast<CRollupManager*>(host);
}
