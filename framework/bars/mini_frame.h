// Small floating frames: a tool-window frame with a caption (CMiniFrameWnd), and the one that
// holds floating control bars in its own dock bar AFX_IDW_DOCKBAR_FLOAT and fits itself to
// them (CMiniDockFrameWnd). A floating frame is owned by the frame whose bars it holds;
// closing it hides its bars, and it goes when its last bar leaves.
#pragma once
#include "framework/bars/control_bar.h"
#include "framework/doc/frame.h"

class CMiniFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMiniFrameWnd)
 public:
  BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, const RECT& rect,
                CWnd* owner, UINT id = 0);

 protected:
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  // The menu keys go to the owner's menu bar (FwPassMenuKeyToOwner).
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CMiniDockFrameWnd : public CMiniFrameWnd {
  DECLARE_DYNCREATE(CMiniDockFrameWnd)
 public:
  CMiniDockFrameWnd() : m_wndDockBar(TRUE) {}

  // A floating frame of `owner`'s bars; its dock bar is horizontal unless `barStyle` aligns
  // left or right, and takes several bars with CBRS_FLOAT_MULTI.
  virtual BOOL Create(CFrameWnd* owner, DWORD barStyle);

  CDockBar m_wndDockBar;

 protected:
  void OnClose();

  DECLARE_MESSAGE_MAP()
};
