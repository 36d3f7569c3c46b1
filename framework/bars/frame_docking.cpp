// The frame's side of control bars: its list of bars, its dock bars, docking and floating,
// and showing bars at once or at the next idle time.
#include "framework/bars/control_bar.h"
#include "framework/bars/mini_frame.h"
#include "framework/core/exceptions.h"
#include "framework/doc/frame.h"

namespace {

// The sides in the order they are made and looked at: each dock bar's id and bar style.
struct DockSide {
  UINT id;
  DWORD style;
};
constexpr DockSide DOCK_SIDES[] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT},
};

}  // namespace

void CFrameWnd::AddControlBar(CControlBar* bar) {
  if (!m_listControlBars.Find(bar)) m_listControlBars.AddTail(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar) {
  if (POSITION pos = m_listControlBars.Find(bar)) m_listControlBars.RemoveAt(pos);
}

CControlBar* CFrameWnd::GetControlBar(UINT id) {
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
    auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    if (bar->m_hWnd && (UINT)bar->GetDlgCtrlID() == id) return bar;
  }
  return nullptr;
}

void CFrameWnd::EnableDocking(DWORD dockStyle) {
  m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
  for (const DockSide& side : DOCK_SIDES) {
    if (!(side.style & dockStyle & CBRS_ALIGN_ANY) || GetControlBar(side.id)) continue;
    CDockBar* dock = NewDockBar();
    if (!dock->Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | side.style,
                      side.id))
      FwThrowResourceException();  // the bar has deleted itself
  }
}

CDockBar* CFrameWnd::NewDockBar() { return new CDockBar; }

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, LPCRECT rect) {
  CControlBar* dock = dockBarId ? GetControlBar(dockBarId) : nullptr;
  if (dock == nullptr) {
    // The side the bar is aligned to now, else the first side it may dock on.
    for (const DockSide& side : DOCK_SIDES)
      if ((side.style & CBRS_ALIGN_ANY) == (bar->GetBarStyle() & CBRS_ALIGN_ANY))
        dock = GetControlBar(side.id);
    for (const DockSide& side : DOCK_SIDES)
      if (dock == nullptr && (side.style & bar->m_dwDockStyle & CBRS_ALIGN_ANY))
        dock = GetControlBar(side.id);
  }
  if (dock == nullptr || !dock->IsDockBar()) return;
  static_cast<CDockBar*>(dock)->DockControlBar(bar, rect);
}

CMiniDockFrameWnd* CFrameWnd::CreateFloatingFrame(DWORD style) {
  const CRuntimeClass* cls =
      m_pFloatingFrameClass ? m_pFloatingFrameClass : RUNTIME_CLASS(CMiniDockFrameWnd);
  CFwObject* object = cls->CreateObject();
  if (object == nullptr || !object->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd))) {
    delete object;
    FwThrowMemoryException();
  }
  auto* frame = static_cast<CMiniDockFrameWnd*>(object);
  if (!frame->Create(this, style)) FwThrowResourceException();  // the frame has deleted itself
  return frame;
}

void CFrameWnd::FloatControlBar(CControlBar* bar, CPoint point, DWORD style) {
  // A bar floating alone in a frame of a fitting alignment only moves with its frame.
  if (CDockBar* dock = bar->m_pDockBar; dock && dock->m_bFloating && dock->GetDockedCount() == 1 &&
                                        (style & dock->GetBarStyle() & CBRS_ALIGN_ANY)) {
    dock->GetParent()->SetWindowPos(nullptr, point.x, point.y, 0, 0,
                                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  if (bar->GetBarStyle() & CBRS_SIZE_DYNAMIC) {
    style |= CBRS_SIZE_DYNAMIC;
    if (style & CBRS_ORIENT_VERT) style = (style & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_TOP;
  }
  CMiniDockFrameWnd* frame = CreateFloatingFrame(style);
  frame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  frame->m_wndDockBar.DockControlBar(bar);
  frame->RecalcLayout();
  if (bar->GetStyle() & WS_VISIBLE) {
    frame->ShowWindow(SW_SHOWNA);
    frame->UpdateWindow();
  }
  RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL delay) {
  CFrameWnd* frame = bar->GetDockingFrame();
  if (frame == nullptr) return;
  if (delay) {
    bar->DelayShow(show);
    frame->DelayRecalcLayout();
  } else {
    bar->SetWindowPos(nullptr, 0, 0, 0, 0,
                      SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE |
                          (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    bar->DelayShow(show);  // no delayed change left to contradict this one
    frame->RecalcLayout();
  }
  // A floating frame shows while one of its bars does, once this frame shows: one shown and
  // hidden again before, as bars are laid out, may never come back under a window manager that
  // had not yet seen it shown.
  if (bar->IsFloating()) {
    const int visible = bar->m_pDockBar->GetDockedVisibleCount();
    if (visible > 0 && show && IsWindowVisible())
      frame->ShowWindow(SW_SHOWNA);
    else if (visible == 0)
      frame->ShowWindow(SW_HIDE);
  }
  if (frame != this) RecalcLayout();
}

void CFrameWnd::CommitDelayedBars() {
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;)
    static_cast<CControlBar*>(m_listControlBars.GetNext(pos))->RecalcDelayShow();
}
