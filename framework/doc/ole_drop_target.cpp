/*
 * Turns the platform's drag calls, which bring handles and screen points, into overridable calls
 * with window objects and client points. DragEnter and DragOver keep the answered effect in
 * m_lastEffect for Drop to use. Register starts the calls for one window, and Revoke frees the
 * object to register again.
 */
#include "framework/doc/ole_drop_target.h"

#include "framework/wnd/wnd.h"
#include "platform/user/position.h"

namespace {

CPoint ClientPoint(HWND window, POINT screen) {
  ScreenToClient(window, &screen);
  return CPoint(screen.x, screen.y);
}

}  // namespace

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* window) {
  // The handle is stored only once the platform accepts, so Revoke never undoes a registration
  // that failed.
  if (window == nullptr || m_hWnd || !RegisterDragDrop(window->m_hWnd, this)) return FALSE;
  m_hWnd = window->m_hWnd;
  return TRUE;
}

void COleDropTarget::Revoke() {
  if (m_hWnd) RevokeDragDrop(m_hWnd);
  m_hWnd = 0;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, const IDataObject*, DWORD, CPoint) {
  return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, const IDataObject*, DWORD, CPoint) {
  return DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(CWnd*) {}

BOOL COleDropTarget::OnDrop(CWnd*, const IDataObject*, DROPEFFECT, CPoint) { return FALSE; }

DWORD COleDropTarget::DragEnter(HWND window, const IDataObject* data, DWORD keys, POINT point) {
  m_lastEffect = OnDragEnter(CWnd::FromHandle(window), data, keys, ClientPoint(window, point));
  return m_lastEffect;
}

DWORD COleDropTarget::DragOver(HWND window, const IDataObject* data, DWORD keys, POINT point) {
  m_lastEffect = OnDragOver(CWnd::FromHandle(window), data, keys, ClientPoint(window, point));
  return m_lastEffect;
}

void COleDropTarget::DragLeave(HWND window) {
  m_lastEffect = DROPEFFECT_NONE;
  OnDragLeave(CWnd::FromHandle(window));
}

DWORD COleDropTarget::Drop(HWND window, const IDataObject* data, DWORD, POINT point) {
  // Saved before the reset, because OnDrop needs the last answer while the next drag must start
  // from none. A refused drop returns none, whatever the drag had promised.
  const DROPEFFECT effect = m_lastEffect;
  m_lastEffect = DROPEFFECT_NONE;
  return OnDrop(CWnd::FromHandle(window), data, effect, ClientPoint(window, point)) ? effect
                                                                                     : DROPEFFECT_NONE;
}
