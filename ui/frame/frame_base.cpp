#include "ui/frame/frame_base.h"

#include "framework/bars/mini_frame.h"
#include "framework/core/exceptions.h"
#include "framework/thread/thread.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/position.h"
#include "ui/frame/float_frames.h"
#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/frame_bar_list.h"
#include "ui/frame/toolbars/toolbar_desc.h"

IMPLEMENT_DYNAMIC(CAppDockBar, CDockBar)
IMPLEMENT_DYNCREATE(CMDIFrameBase, CMDIFrameWnd)

// The notifications the system sends every top-level window; the frame's toolbars follow
// each of them.
BEGIN_MESSAGE_MAP(CMDIFrameBase, CMDIFrameWnd)
  ON_WM_WINDOWPOSCHANGED()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_SYSCOLORCHANGE, &CMDIFrameBase::OnSystemNotice)
  ON_MESSAGE(WM_WININICHANGE, &CMDIFrameBase::OnSystemNotice)
  ON_MESSAGE(WM_DEVMODECHANGE, &CMDIFrameBase::OnSystemNotice)
  ON_MESSAGE(WM_PALETTECHANGED, &CMDIFrameBase::OnSystemNotice)
  ON_MESSAGE(WM_FONTCHANGE, &CMDIFrameBase::OnSystemNotice)
  ON_MESSAGE(WM_TIMECHANGE, &CMDIFrameBase::OnSystemNotice)
  ON_MESSAGE(WM_DISPLAYCHANGE, &CMDIFrameBase::OnSystemNotice)
END_MESSAGE_MAP()

void CMDIFrameBase::EnableDocking(DWORD style) {
  CMDIFrameWnd::EnableDocking(style);
  m_pFloatingFrameClass = RUNTIME_CLASS(CBarFloatFrame);
}

CDockBar* CMDIFrameBase::NewDockBar() { return new CAppDockBar; }

void CMDIFrameBase::DockBar(CControlBar* bar, UINT id, LPCRECT rect) {
  if (auto* toolbar = dynamic_cast<CAppToolbar*>(bar)) {
    toolbar->SaveDockedRect();
    toolbar->SetDockSide(id);
    toolbar->SwitchOrientation(id != DOCKBAR_LEFT && id != DOCKBAR_RIGHT);
  }
  DockControlBar(bar, id, rect);
}

CToolbarFloatFrame* CMDIFrameBase::CreateToolbarFloatFrame(CControlBar* bar, DWORD style) {
  CFwObject* object = RUNTIME_CLASS(CToolbarFloatFrame)->CreateObject();
  if (object == nullptr) FwThrowMemoryException();
  auto* frame = static_cast<CToolbarFloatFrame*>(object);
  if (!frame->CreateFor(this, style, bar)) FwThrowResourceException();  // deleted itself
  return frame;
}

void CMDIFrameBase::FloatBar(CControlBar* bar, int x, int y, DWORD style) {
  if (CDockBar* dock = bar->m_pDockBar; dock && dock->m_bFloating && dock->GetDockedCount() == 1 &&
                                        (style & dock->GetBarStyle() & CBRS_ALIGN_ANY)) {
    dock->GetParent()->SetWindowPos(nullptr, x, y, 0, 0,
                                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  CToolbarFloatFrame* frame = CreateToolbarFloatFrame(bar, style);
  if (frame->GetOwner() == nullptr) frame->SetOwner(bar);
  auto* toolbar = dynamic_cast<CAppToolbar*>(bar);
  if (toolbar) toolbar->SaveDockedRect();
  frame->m_wndDockBar.DockControlBar(bar);
  if (toolbar) {
    toolbar->SetDockSide(AFX_IDW_DOCKBAR_FLOAT);
    toolbar->SwitchOrientation(TRUE);
  }
  frame->RecalcLayout();
  frame->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // Before this frame first shows, the floating frame waits for that show.
  if ((bar->GetStyle() & WS_VISIBLE) && IsWindowVisible()) {
    frame->ShowWindow(SW_SHOWNA);
    frame->UpdateWindow();
  }
  // The side the bar left gives its room back.
  RecalcLayout();
}

BOOL CMDIFrameBase::OnSetPreviewMode(BOOL preview, CPrintPreviewState* state) {
  const bool listed = HasFrameBarList(this);
  if (preview && listed) ToolbarsKeepVisibility(1, this);
  const BOOL result = CMDIFrameWnd::OnSetPreviewMode(preview, state);
  if (preview || !listed) return result;
  ToolbarsKeepVisibility(0, this);
  return 0;
}

void CMDIFrameBase::OnWindowPosChanged(WINDOWPOS* pos) {
  CMDIFrameWnd::OnWindowPosChanged(pos);
  if ((pos->flags & SWP_SHOWWINDOW) && firstShowPending && HasFrameBarList(this)) {
    ToolbarsKeepVisibility(0, this);
    firstShowPending = 0;
  }
}

void CMDIFrameBase::OnDestroy() {
  UnregisterFrame(this);
  CMDIFrameWnd::OnDestroy();
}

LRESULT CMDIFrameBase::OnSystemNotice(WPARAM, LPARAM) {
  const LRESULT result = Default();
  ForwardMessageToBarItems(this);
  return result;
}

int FrameDockBar(CFrameWnd* frame, CControlBar* bar, UINT id, LPCRECT rect) {
  if (frame == nullptr || !frame->IsKindOf(RUNTIME_CLASS(CMDIFrameBase))) return 0;
  static_cast<CMDIFrameBase*>(frame)->DockBar(bar, id, rect);
  return 1;
}

int FrameFloatBar(CFrameWnd* frame, CControlBar* bar, int x, int y, DWORD style) {
  if (frame == nullptr || !frame->IsKindOf(RUNTIME_CLASS(CMDIFrameBase))) return 0;
  static_cast<CMDIFrameBase*>(frame)->FloatBar(bar, x, y, style);
  return 1;
}

CFrameWnd* GetActiveDockFrame() {
  CWnd* main = AfxGetMainWnd();
  return main && main->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(main)
                                                         : nullptr;
}
