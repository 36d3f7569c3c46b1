// The preview's client window over the headless screen, inside a preview frame of its own: its
// children laid out around the view, the grip, scrolling by the bars, the zero point from the
// rulers' notifications, the rulers' scale, and zooming with the keys and the zoom tool.
#include "print/preview/ui/client_wnd.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/res_module.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/units.h"
#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "platform/backend/keys.h"
#include "platform/controls/controls.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/scroll.h"
#include "platform/user/window.h"
#include "print/preview/preview_layout.h"
#include "print/preview/ui/client_geometry.h"
#include "ui/controls/ruler_scale.h"
#include "print/preview/ui/preview_frame.h"
#include "print/preview/ui/print_preview.h"
#include "print/print_job.h"
#include "tests/platform/user/user_fixture.h"

namespace {

class PreviewClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = std::make_unique<CWinApp>("Limner Test");
    ASSERT_TRUE(ControlsRegisterClasses());
    // The rulers' glyphs and fonts come from the program's resource module.
    previousResources_ = AfxGetResourceHandle();
    AfxSetResourceHandle(g_resModule);
    ASSERT_EQ(UiInitResources(), 1);
    request_ = PrnRequestCreate();
    ASSERT_NE(request_, nullptr);
    job_ = request_->job;
    job_->paperWidth = job_->printableWidth = PRN_LETTER_WIDTH;
    job_->paperHeight = job_->printableHeight = PRN_LETTER_HEIGHT;
    preview_ = std::make_unique<CPrintPreview>(job_);
    // The test's own zoom state stands in for the preview's.
    delete preview_->layout;
    preview_->layout = &layout_;
    preview_->statusBarVisible = 0;
    frame_ = new CPreviewFrameWnd(preview_.get());
    ASSERT_TRUE(frame_->CreateEx(0, AfxRegisterWndClass(0), "Preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 0, 0, 640, 480, 0, 0, nullptr));
    preview_->frame = frame_;
    ASSERT_TRUE(client_.Create(preview_.get()));
    ::MoveWindow(client_.m_hWnd, 0, 0, 600, 400, TRUE);
    PumpIdle();
    // The zoom state as the first paint sets it up: the whole sheet in the view.
    RECT view;
    client_.GetViewRect(&view);
    const PrnRect sheet = {-PRN_LETTER_WIDTH / 2, PRN_LETTER_HEIGHT / 2, PRN_LETTER_WIDTH / 2,
                           -PRN_LETTER_HEIGHT / 2};
    HDC dc = ::GetDC(client_.m_hWnd);
    layout_.Init(view, dc, CPreviewLayout::SheetLimit(sheet), PVL_MAX_ZOOM);
    ::ReleaseDC(client_.m_hWnd, dc);
    layout_.sheetRect = sheet;
    layout_.FitSheet();
  }
  void TearDown() override {
    client_.DestroyWindow();
    if (::IsWindow(frame_->m_hWnd)) frame_->DestroyWindow();
    PumpIdle();
    preview_->frame = nullptr;
    preview_->layout = nullptr;
    preview_.reset();
    PrnRequestFree(request_);
    UiFreeResources();
    AfxSetResourceHandle(previousResources_);
    app_.reset();
  }
  static RECT ChildRect(HWND child) {
    RECT r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(0, ::GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  void Notify(int code) {
    ::SendMessageA(client_.m_hWnd, RULER_NOTIFY_MSG, MAKEWPARAM(PREVIEW_RULER_ID, code), 0);
  }

  std::unique_ptr<CWinApp> app_;
  HINSTANCE previousResources_ = 0;
  PrintRequest* request_ = nullptr;
  PrintJob* job_ = nullptr;
  CPreviewLayout layout_;
  std::unique_ptr<CPrintPreview> preview_;
  CPreviewFrameWnd* frame_ = nullptr;
  CPreviewClientWnd client_;
};

// The scroll bar right of the view, the strip under it, the grip in the corner; the rulers
// take the top and left edges.
TEST_F(PreviewClientTest, ChildrenAroundTheView) {
  EXPECT_EQ(job_->previewWindow, client_.m_hWnd);
  RECT view;
  client_.GetViewRect(&view);
  RECT client;
  ::GetClientRect(client_.m_hWnd, &client);
  EXPECT_GT(view.left, 0);
  EXPECT_GT(view.top, 0);
  EXPECT_EQ(view.right, client.right - ::GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(view.bottom, client.bottom - ::GetSystemMetrics(SM_CYHSCROLL));
  const RECT bar = ChildRect(client_.vScroll.m_hWnd);
  EXPECT_EQ(bar.left, view.right);
  EXPECT_EQ(bar.top, view.top);
  EXPECT_EQ(bar.bottom, view.bottom);
  const RECT strip = ChildRect(client_.split.m_hWnd);
  EXPECT_EQ(strip.left, view.left);
  EXPECT_EQ(strip.top, view.bottom);
  EXPECT_EQ(strip.right, view.right);
  const RECT grip = ChildRect(client_.grip.m_hWnd);
  EXPECT_EQ(grip.left, view.right);
  EXPECT_EQ(grip.top, view.bottom);
  // Without rulers the corner is not lost.
  preview_->rulersVisible = 0;
  RECT bare;
  client_.GetViewRect(&bare);
  EXPECT_EQ(bare.left, 0);
  EXPECT_EQ(bare.top, 0);
}

// The grip sizes the frame only with the status bar hidden and the frame not maximized.
TEST_F(PreviewClientTest, GripOnlyWithoutStatusBar) {
  EXPECT_TRUE(::IsWindowEnabled(client_.grip.m_hWnd));
  preview_->statusBarVisible = 1;
  client_.LayoutChildren();
  EXPECT_FALSE(::IsWindowEnabled(client_.grip.m_hWnd));
  EXPECT_FALSE(::GetWindowLongA(client_.grip.m_hWnd, GWL_STYLE) & SBS_SIZEGRIP);
  preview_->statusBarVisible = 0;
  ::ShowWindow(frame_->m_hWnd, SW_MAXIMIZE);
  client_.LayoutChildren();
  EXPECT_FALSE(::IsWindowEnabled(client_.grip.m_hWnd));
}

// Tracking the thumb does not scroll; releasing it does, and the bar follows the view.
TEST_F(PreviewClientTest, ThumbScrollsOnRelease) {
  layout_.SetZoom(2.0);
  const PrnRect before = layout_.view;
  SCROLLINFO info = {sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  layout_.GetScrollInfo(PVL_AXIS_VERT, &info);
  const int target = info.nPos + int(info.nPage) / 2;
  ::SendMessageA(client_.m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, target),
                 LPARAM(client_.vScroll.m_hWnd));
  EXPECT_EQ(layout_.view.top, before.top);
  ::SendMessageA(client_.m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, target),
                 LPARAM(client_.vScroll.m_hWnd));
  EXPECT_NE(layout_.view.top, before.top);
  SCROLLINFO after = {sizeof after, SIF_ALL, 0, 0, 0, 0, 0};
  layout_.GetScrollInfo(PVL_AXIS_VERT, &after);
  EXPECT_EQ(client_.vScroll.GetScrollPos(), after.nPos);
  EXPECT_EQ(client_.view.layoutNeeded, 1);
  // A line down moves the view a tenth of its height.
  const PrnRect now = layout_.view;
  ::SendMessageA(client_.m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), LPARAM(client_.vScroll.m_hWnd));
  EXPECT_EQ(layout_.view.top - now.top, (now.bottom - now.top) / 10);
}

// A dropped zero point moves the rulers' origin off the page's corner; the corner's double click
// puts it back.
TEST_F(PreviewClientTest, ZeroPointDroppedAndReset) {
  client_.pageOrigin = {-PRN_LETTER_WIDTH / 2, PRN_LETTER_HEIGHT / 2};
  client_.view.rulerState->notifyValue = RULER_FLAG_BOTH;
  client_.view.rulerState->dropPt = {200, 150};
  Notify(RULER_N_LINE_END);
  const POINT at = layout_.WindowToLayout(200, 150);
  EXPECT_EQ(client_.zeroOffset.x, at.x - client_.pageOrigin.x);
  EXPECT_EQ(client_.zeroOffset.y, at.y - client_.pageOrigin.y);
  POINT origin;
  RulerGetOrigin(client_.view.rulerState, &origin);
  EXPECT_EQ(origin.x, 200);
  EXPECT_EQ(origin.y, 150);
  Notify(RULER_N_CORNER_DBLCLK);
  EXPECT_EQ(client_.zeroOffset.x, 0);
  EXPECT_EQ(client_.zeroOffset.y, 0);
  const POINT corner = layout_.LayoutToWindow(client_.pageOrigin.x, client_.pageOrigin.y);
  RulerGetOrigin(client_.view.rulerState, &origin);
  EXPECT_EQ(origin.x, corner.x);
  EXPECT_EQ(origin.y, corner.y);
  // Codes outside the rulers' range are not the client window's.
  EXPECT_FALSE(client_.OnRulerNotify(1127));
}

// The rulers count inches of the sheet at the view's zoom, from the page's corner.
TEST_F(PreviewClientTest, RulersMeasureTheSheet) {
  client_.pageOrigin = {-PRN_LETTER_WIDTH / 2, PRN_LETTER_HEIGHT / 2};
  for (double zoom : {0.5, 1.0, 3.0}) {
    layout_.SetZoom(zoom);
    client_.UpdateRulers();
    const RulerState* state = client_.view.rulerState;
    const RulerAxis axis = {UNIT_INCH, state->resolutionX, state->scaleX, state->originX};
    const POINT corner = layout_.LayoutToWindow(client_.pageOrigin.x, client_.pageOrigin.y);
    const POINT inch = layout_.LayoutToWindow(client_.pageOrigin.x + 2 * PRN_UNITS_PER_INCH, 0);
    EXPECT_NEAR(RulerValueAt(axis, corner.x), 0.0, 0.02) << zoom;
    EXPECT_NEAR(RulerValueAt(axis, inch.x), 2.0, 0.02) << zoom;
  }
}

// F3 halves the zoom; in zoom mode a click zooms in at the point, Shift with the click and the
// right button zoom out.
TEST_F(PreviewClientTest, ZoomByKeysAndClicks) {
  const double fitted = layout_.GetZoom();
  ::SendMessageA(client_.m_hWnd, WM_KEYDOWN, VK_F3, 1);
  EXPECT_NEAR(layout_.GetZoom(), fitted * 0.5, fitted * 0.01);
  // F4 fits the content, which stays the mode while nothing is placed.
  ::SendMessageA(client_.m_hWnd, WM_KEYDOWN, VK_F4, 1);
  EXPECT_EQ(layout_.zoomMode, PVZ_CONTENT);
  layout_.FitSheet();
  preview_->mouseMode = 1;
  const double before = layout_.GetZoom();
  ::SendMessageA(client_.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 200));
  ::SendMessageA(client_.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(301, 201));
  EXPECT_NEAR(layout_.GetZoom(), before * PVL_ZOOM_IN_STEP, before * 0.01);
  // Back through the history: the earlier view returns.
  ::SendMessageA(client_.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(300, 200));
  EXPECT_NEAR(layout_.GetZoom(), before, before * 0.01);
  ::SendMessageA(client_.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(300, 200));
  ::SendMessageA(client_.m_hWnd, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(300, 200));
  EXPECT_NEAR(layout_.GetZoom(), before * 0.5, before * 0.01);
  // A band of 5 pixels or more zooms to its rectangle.
  ::SendMessageA(client_.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
  ::SendMessageA(client_.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 160));
  ::SendMessageA(client_.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(200, 160));
  EXPECT_GT(layout_.GetZoom(), before);
  EXPECT_EQ(client_.input.bandActive, 0);
  EXPECT_EQ(::GetCapture(), HWND(0));
}

}  // namespace
