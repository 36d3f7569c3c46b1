// A window's target for data dragged onto it from other programs: registered with the window,
// it hears of the drags over it (the window object, the drag's data object, the MK_* keys held
// and the point in the window's client coordinates) and answers the effect a drop would have;
// by default it takes nothing. It revokes itself when it goes.
#pragma once
#include "framework/wnd/fw_types.h"
#include "platform/user/drop.h"

class CWnd;

typedef DWORD DROPEFFECT;

class COleDropTarget : private IDropTarget {
 public:
  COleDropTarget() = default;
  virtual ~COleDropTarget();
  COleDropTarget(const COleDropTarget&) = delete;
  COleDropTarget& operator=(const COleDropTarget&) = delete;

  // FALSE when the window has a target already.
  BOOL Register(CWnd* window);
  void Revoke();

  virtual DROPEFFECT OnDragEnter(CWnd* window, const IDataObject* data, DWORD keyState,
                                 CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* window, const IDataObject* data, DWORD keyState,
                                CPoint point);
  virtual void OnDragLeave(CWnd* window);
  // `effect` is the last one the drag over the window answered; TRUE when the drop was taken.
  virtual BOOL OnDrop(CWnd* window, const IDataObject* data, DROPEFFECT effect, CPoint point);

 private:
  DWORD DragEnter(HWND window, const IDataObject* data, DWORD keys, POINT point) override;
  DWORD DragOver(HWND window, const IDataObject* data, DWORD keys, POINT point) override;
  void DragLeave(HWND window) override;
  DWORD Drop(HWND window, const IDataObject* data, DWORD keys, POINT point) override;

  HWND m_hWnd = 0;
  DROPEFFECT m_lastEffect = DROPEFFECT_NONE;
};
