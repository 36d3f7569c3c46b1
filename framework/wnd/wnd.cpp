// Window objects: the handle maps, attaching and subclassing, creation and destruction, and
// the plain window calls.
#include "framework/wnd/wnd.h"

#include <algorithm>
#include <cstring>

#include "framework/core/module_state.h"
#include "framework/doc/frame.h"
#include "framework/thread/thread.h"
#include "framework/wnd/menu.h"
#include "framework/wnd/wnd_state.h"
#include "platform/base/atoms.h"
#include "platform/base/codepage.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/msgbox.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/timer.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

FwWndState& FwThisWndState() {
  static thread_local FwWndState state;
  return state;
}

CWnd::~CWnd() {
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this && IsWindow(m_hWnd)) DestroyWindow();
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) Detach();
}

CWnd* CWnd::FromHandle(HWND h) { return FwThisWndState().windows.FromHandle(h); }

CWnd* CWnd::FromHandlePermanent(HWND h) {
  return h ? FwThisWndState().windows.LookupPermanent(h) : nullptr;
}

void CWnd::DeleteTempMap() { FwThisWndState().windows.DeleteTemp(); }

size_t CWnd::TemporaryCount() { return FwThisWndState().windows.TemporaryCount(); }

BOOL CWnd::Attach(HWND h) {
  return FromHandlePermanent(h) == nullptr && FwThisWndState().windows.Attach(this, h);
}

HWND CWnd::Detach() { return FwThisWndState().windows.Detach(this); }

BOOL CWnd::SubclassWindow(HWND h) {
  if (!IsWindow(h) || !Attach(h)) return FALSE;
  PreSubclassWindow();
  const auto old = (WNDPROC)SetWindowLongPtrA(h, GWL_WNDPROC, (LONG_PTR)FwWndProc);
  if (old != FwWndProc) m_pfnSuper = old;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  const HWND control = parent ? ::GetDlgItem(parent->m_hWnd, (int)id) : 0;
  return control && SubclassWindow(control);
}

HWND CWnd::UnsubclassWindow() {
  if (m_pfnSuper) SetWindowLongPtrA(m_hWnd, GWL_WNDPROC, (LONG_PTR)m_pfnSuper);
  m_pfnSuper = nullptr;
  return Detach();
}

FwCreationHook::FwCreationHook(CWnd* wnd, LPCSTR className) : m_wnd(wnd) {
  FwWndState& state = FwThisWndState();
  m_outerWnd = state.pWndInit;
  m_outerClass = state.initClass;
  char name[256] = "";
  if (IS_INTRESOURCE(className)) GlobalGetAtomNameA((ATOM)(ULONG_PTR)className, name, sizeof name);
  state.pWndInit = wnd;
  state.initClass = IS_INTRESOURCE(className) ? name : className;
}

FwCreationHook::~FwCreationHook() {
  FwWndState& state = FwThisWndState();
  state.pWndInit = m_outerWnd;
  state.initClass = m_outerClass;
}

bool FwCreationHook::Attached() const { return FwThisWndState().pWndInit != m_wnd; }

CWnd* FwTakePending(HWND hwnd) {
  FwWndState& state = FwThisWndState();
  CWnd* wnd = state.pWndInit;
  if (wnd == nullptr || wnd->m_hWnd != 0) return nullptr;
  char name[256];
  if (GetClassNameA(hwnd, name, sizeof name) == 0 || !CharEqualNoCase(name, state.initClass))
    return nullptr;
  state.pWndInit = nullptr;
  return wnd;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs) {
  if (cs.lpszClass == nullptr) {
    FwRegisterStandardClasses();
    cs.lpszClass = FW_WND_CLASS;
  }
  return TRUE;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT nID, void* context) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, nID, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT nID, LPVOID param) {
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, parent ? parent->m_hWnd : 0,
                  (HMENU)(UINT_PTR)nID, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int cx, int cy, HWND parent, HMENU idOrMenu, LPVOID param) {
  CREATESTRUCTA cs = {};
  cs.dwExStyle = exStyle;
  cs.lpszClass = className;
  cs.lpszName = windowName;
  cs.style = (LONG)style;
  cs.x = x;
  cs.y = y;
  cs.cx = cx;
  cs.cy = cy;
  cs.hwndParent = parent;
  cs.hMenu = idOrMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = param;
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }

  // The window's first message attaches this object; a class of another procedure never
  // calls the framework, so its window is subclassed once it exists.
  FwCreationHook hook(this, cs.lpszClass);
  const HWND hwnd =
      CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y, cs.cx,
                      cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  const bool attached = hook.Attached();
  if (hwnd == 0) {
    // A window that got as far as its first message has been through WM_NCDESTROY, and the
    // object has had its PostNcDestroy; one that never got there has it now.
    if (!attached) PostNcDestroy();
    return FALSE;
  }
  if (!attached) SubclassWindow(hwnd);
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  if (m_hWnd == 0) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

void CWnd::OnFinalNcDestroy() {
  if (CWinThread* thread = AfxGetThread(); thread && thread->m_pMainWnd == this) {
    // The main window going ends the thread's message loop.
    thread->m_pMainWnd = nullptr;
    PostQuitMessage(0);
  }
  if (m_pfnSuper) SetWindowLongPtrA(m_hWnd, GWL_WNDPROC, (LONG_PTR)m_pfnSuper);
  m_pfnSuper = nullptr;
  Detach();
  PostNcDestroy();
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return PostMessageA(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep,
                                    BOOL permanentOnly) const {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (CWnd* wnd = FromHandlePermanent(child)) {
      FwCallWndProc(wnd, child, message, wParam, lParam);
    } else if (!permanentOnly) {
      SendMessageA(child, message, wParam, lParam);
    }
    if (deep && IsWindow(child)) {
      CWnd holder;
      holder.m_hWnd = child;
      holder.SendMessageToDescendants(message, wParam, lParam, deep, permanentOnly);
      holder.m_hWnd = 0;
    }
  }
}

DWORD CWnd::GetStyle() const { return (DWORD)GetWindowLongA(m_hWnd, GWL_STYLE); }

DWORD CWnd::GetExStyle() const { return (DWORD)GetWindowLongA(m_hWnd, GWL_EXSTYLE); }

namespace {

BOOL ModifyStyleOf(HWND hwnd, int index, DWORD remove, DWORD add, UINT swpFlags) {
  const DWORD style = (DWORD)GetWindowLongA(hwnd, index);
  const DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  SetWindowLongA(hwnd, index, (LONG)changed);
  if (swpFlags)
    ::SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
  return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
  return ModifyStyleOf(m_hWnd, GWL_STYLE, remove, add, swpFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) {
  return ModifyStyleOf(m_hWnd, GWL_EXSTYLE, remove, add, swpFlags);
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::SetParent(CWnd* parent) {
  return FromHandle(::SetParent(m_hWnd, parent ? parent->m_hWnd : 0));
}

CWnd* CWnd::GetOwner() const { return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent(); }

CWnd* CWnd::GetTopLevelParent() const {
  if (m_hWnd == 0) return nullptr;
  HWND top = m_hWnd;
  for (HWND up; (up = ::GetParent(top)) != 0;) top = up;
  return FromHandle(top);
}

CFrameWnd* CWnd::GetParentFrame() const {
  if (m_hWnd == 0) return nullptr;
  for (HWND up = ::GetParent(m_hWnd); up; up = ::GetParent(up)) {
    CWnd* wnd = FromHandlePermanent(up);
    if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(wnd);
  }
  return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
  CFrameWnd* frame = IsKindOf(RUNTIME_CLASS(CFrameWnd))
                         ? const_cast<CFrameWnd*>(static_cast<const CFrameWnd*>(this))
                         : GetParentFrame();
  while (frame) {
    CFrameWnd* outer = frame->GetParentFrame();
    if (outer == nullptr) break;
    frame = outer;
  }
  return frame;
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

int CWnd::SetDlgCtrlID(int id) { return (int)SetWindowLongPtrA(m_hWnd, GWL_ID, id); }

CWnd* CWnd::GetDescendantWindow(int id, BOOL permanentOnly) const {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (::GetDlgCtrlID(child) != id) continue;
    CWnd* wnd = permanentOnly ? FromHandlePermanent(child) : FromHandle(child);
    if (wnd) return wnd;
  }
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    CWnd holder;
    holder.m_hWnd = child;
    CWnd* found = holder.GetDescendantWindow(id, permanentOnly);
    holder.m_hWnd = 0;
    if (found) return found;
  }
  return nullptr;
}

CWnd* CWnd::GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }

void CWnd::SetWindowText(LPCSTR text) { SetWindowTextA(m_hWnd, text); }

void CWnd::GetWindowText(CString& text) const {
  const int length = GetWindowTextLengthA(m_hWnd);
  GetWindowTextA(m_hWnd, text.GetBufferSetLength(length), length + 1);
  text.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const { return GetWindowTextLengthA(m_hWnd); }

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }

BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }

BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }

BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }

BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }

BOOL CWnd::IsChild(const CWnd* wnd) const { return wnd && ::IsChild(m_hWnd, wnd->m_hWnd); }

void CWnd::MoveWindow(int x, int y, int cx, int cy, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, cx, cy, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : 0, x, y, cx, cy, flags);
}

void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }

void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }

void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }

void CWnd::ClientToScreen(LPRECT rect) const { MapWindowPoints(m_hWnd, 0, (LPPOINT)rect, 2); }

void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }

void CWnd::ScreenToClient(LPRECT rect) const { MapWindowPoints(0, m_hWnd, (LPPOINT)rect, 2); }

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }

void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }

CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }

void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT ms, TIMERPROC proc) {
  return ::SetTimer(m_hWnd, id, ms, proc);
}

BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

void CWnd::CenterWindow(CWnd* alternateOwner) {
  CWnd* owner = alternateOwner ? alternateOwner : GetOwner();
  RECT area;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  CRect around = area;
  if (owner && owner->IsWindowVisible() && !owner->IsIconic()) owner->GetWindowRect(around);
  CRect mine;
  GetWindowRect(mine);
  int x = (around.left + around.right) / 2 - mine.Width() / 2;
  int y = (around.top + around.bottom) / 2 - mine.Height() / 2;
  x = std::max<int>(area.left, std::min<int>(x, area.right - mine.Width()));
  y = std::max<int>(area.top, std::min<int>(y, area.bottom - mine.Height()));
  if (GetStyle() & WS_CHILD) {
    POINT p = {x, y};
    ::ScreenToClient(::GetParent(m_hWnd), &p);
    x = p.x;
    y = p.y;
  }
  SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type) {
  return MessageBoxA(m_hWnd, text, caption, type);
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

BOOL CWnd::SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : 0); }

CMenu* CWnd::GetSystemMenu(BOOL revert) const {
  return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert));
}

void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
