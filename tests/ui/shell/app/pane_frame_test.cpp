// The pane frame of a document window: its bars and the corner button, the layout it leaves
// alone while minimised or empty, the bars' scroll messages passed on to the view, a small
// image centred without bars, and the view's grid snapping.
#include "document/docclass/image_document.h"
#include "foundation/units.h"
#include "platform/user/scroll.h"
#include "platform/user/window.h"
#include "raster/draw_context.h"
#include "tests/ui/shell/app/tool_road.h"
#include "tools/constraints.h"
#include "ui/shell/docframe/doc_pane_frame.h"
#include "ui/shell/docframe/ruler_panes.h"

namespace {

const ColorRec kGrey = ClrPlain(CLR_RGB, 128, 128, 128, 0);

RECT ChildRect(HWND parent, int id) {
  RECT r = {0, 0, 0, 0};
  HWND child = ::GetDlgItem(parent, id);
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(0, parent, (POINT*)&r, 2);
  return r;
}

TEST_F(ToolRoad, BothBarsMakeTheCornerButtonAndOneBarNone) {
  Open(96, 64, kGrey, 16, 1);
  CPaneFrameWnd* pane = view_->GetPaneWnd();
  ASSERT_NE(pane, nullptr);
  ASSERT_TRUE(pane->hasHScroll && pane->hasVScroll);
  RECT inside;
  pane->GetInsideRect(&inside);
  HWND corner = ::GetDlgItem(pane->m_hWnd, PANE_ID_CORNER);
  ASSERT_NE(corner, 0u);
  const RECT at = ChildRect(pane->m_hWnd, PANE_ID_CORNER);
  EXPECT_EQ(at.left, inside.right);
  EXPECT_EQ(at.top, inside.bottom);
  EXPECT_EQ((WNDPROC)::GetWindowLongPtrA(corner, GWLP_WNDPROC), CornerButtonProc);
  EXPECT_TRUE(::IsWindowEnabled(corner));
  // One bar: no corner box; both again: a new one, which the layout makes the button.
  pane->SetScrollStyle(WS_VSCROLL);
  EXPECT_EQ(::GetDlgItem(pane->m_hWnd, PANE_ID_CORNER), 0u);
  pane->SetScrollStyle(WS_VSCROLL | WS_HSCROLL);
  HWND again = ::GetDlgItem(pane->m_hWnd, PANE_ID_CORNER);
  ASSERT_NE(again, 0u);
  EXPECT_NE((WNDPROC)::GetWindowLongPtrA(again, GWLP_WNDPROC), CornerButtonProc);
  pane->RecalcLayout();
  EXPECT_EQ((WNDPROC)::GetWindowLongPtrA(again, GWLP_WNDPROC), CornerButtonProc);
}

TEST_F(ToolRoad, AMinimisedOrEmptyPaneFrameIsNotLaidOut) {
  Open(96, 64, kGrey, 16, 1);
  CPaneFrameWnd* pane = view_->GetPaneWnd();
  const RECT laidOut = ChildRect(pane->m_hWnd, PANE_ID_VSCROLL);
  ::MoveWindow(pane->GetScrollBarCtrl(SB_VERT), 5, 5, 16, 50, FALSE);
  pane->SendMessage(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(300, 200));
  pane->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 200));
  pane->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 0));
  EXPECT_EQ(ChildRect(pane->m_hWnd, PANE_ID_VSCROLL).left, 5);
  // The rulers' relayout pane lays it out as a size does.
  CRelayoutPane relayout(pane);
  EXPECT_EQ(relayout.Invoke(), 1);
  EXPECT_EQ(ChildRect(pane->m_hWnd, PANE_ID_VSCROLL).left, laidOut.left);
}

TEST_F(ToolRoad, TheBarsScrollMessagesReachTheView) {
  Open(96, 64, kGrey, 16, 1);
  CPaneFrameWnd* pane = view_->GetPaneWnd();
  for (int bar : {SB_VERT, SB_HORZ}) {
    const UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    const LPARAM from = (LPARAM)pane->GetScrollBarCtrl(bar);
    ::SendMessageA(pane->m_hWnd, message, SB_TOP, from);
    EXPECT_EQ(view_->GetBarPos(bar), 0) << bar;
    ::SendMessageA(pane->m_hWnd, message, SB_LINEDOWN, from);
    EXPECT_EQ(view_->GetBarPos(bar), view_->LineStep(bar)) << bar;
  }
}

TEST_F(ToolRoad, ASmallImageIsCentredWithoutBars) {
  Open(40, 30, kGrey);
  CPaneFrameWnd* pane = view_->GetPaneWnd();
  EXPECT_FALSE(pane->hasHScroll || pane->hasVScroll);
  EXPECT_EQ(::GetDlgItem(pane->m_hWnd, PANE_ID_CORNER), 0u);
  POINT origin;
  CtxGetDeviceOrigin(&origin, view_->m_ctx);
  const RECT client = Client();
  EXPECT_EQ(origin.x, (client.right - 40) / 2);
  EXPECT_EQ(origin.y, (client.bottom - 30) / 2);
}

TEST_F(ToolRoad, GridSnappingFollowsTheDocumentsGrid) {
  Open(200, 150, kGrey, 2, 1);
  CImageDocument* doc = view_->GetImageDocument();
  POINT o;
  CtxGetDeviceOrigin(&o, view_->m_ctx);
  // A grid of 10 pixels across and 5 down: 20 and 10 device pixels at 200 %.
  doc->origin[0] = UnitToInternal(UNIT_PIXEL, RES_96DPI, 10);
  doc->origin[1] = UnitToInternal(UNIT_PIXEL, RES_96DPI, 5);
  struct Case {
    POINT from;
    int flags;
    POINT to;
  };
  const Case cases[] = {
      {{o.x + 40, o.y + 30}, 2, {o.x + 60, o.y + 30}},  // on a line: one whole step on
      {{o.x + 40, o.y + 30}, 1, {o.x + 20, o.y + 30}},  // and one back
      {{o.x + 45, o.y + 33}, 16, {o.x + 40, o.y + 30}},
      {{o.x + 50, o.y + 35}, 16, {o.x + 60, o.y + 40}},  // halfway: the later line
      {{o.x + 45, o.y + 33}, 8, {o.x + 45, o.y + 40}},
  };
  for (const Case& c : cases) {
    POINT p = c.from;
    SnapToGrid(view_, &p, c.flags);
    EXPECT_EQ(p.x, c.to.x) << c.flags;
    EXPECT_EQ(p.y, c.to.y) << c.flags;
  }
  // A grid of nothing snaps nothing.
  doc->origin[0] = doc->origin[1] = 0;
  POINT p = {o.x + 45, o.y + 33};
  EXPECT_EQ(SnapToGrid(view_, &p, 16), 0);
  EXPECT_EQ(p.x, o.x + 45);
  // The view's toggle turns snapping on for the drags' constraints.
  doc->origin[0] = doc->origin[1] = UnitToInternal(UNIT_PIXEL, RES_96DPI, 10);
  SendFrameCommand(ID_VIEW_SNAP_GRID);
  EXPECT_EQ(view_->m_snapGrid, 1);
  POINT q = {o.x + 23, o.y + 17}, anchor = {o.x + 2, o.y + 2};
  ConstrainPoint(&q, &anchor, 7);
  EXPECT_EQ(q.x, o.x + 20);
  EXPECT_EQ(anchor.y, o.y);
  SendFrameCommand(ID_VIEW_SNAP_GRID);
  EXPECT_EQ(view_->m_snapGrid, 0);
}

}  // namespace
