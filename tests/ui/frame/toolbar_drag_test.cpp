// Toolbars moved by the mouse between the frame's sides and floating frames: the input is
// queued on the headless display before the press is taken, so that the drag's own loop takes
// the moves, the keys and the release that follow the press.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "foundation/ui/ui_kit.h"
#include "framework/bars/mini_frame.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "tests/platform/user/golden.h"
#include "tests/ui/frame/toolbar_fixture.h"
#include "ui/frame/toolbars/dock_layout.h"
#include "ui/frame/toolbars/frame_bar_list.h"
#include "ui/frame/toolbars/toolbar_desc.h"
#include "ui/frame/toolbars/toolbar_sounds.h"

namespace {

// The frame base with its layout passes counted.
class CountingFrame : public CMDIFrameBase {
 public:
  void RecalcLayout(BOOL notify = TRUE) override {
    ++layouts;
    CMDIFrameBase::RecalcLayout(notify);
  }
  int layouts = 0;
};

bool SameScreen(const Surface& a, const Surface& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (SurfaceRow(a, y)[x] != SurfaceRow(b, y)[x]) return false;
  return true;
}

int Played(UINT labelId) { return SoundPlayedCount(SoundEventName(labelId)); }

class BarDrag : public ToolbarTest {
 protected:
  void SetUp() override {
    ToolbarTest::SetUp();
    HeadlessClockStart(100000);
    if (UiKitHalftoneBrush() == 0) UiKitMakeHalftoneBrush();
    frame_->DestroyWindow();
    counting_ = new CountingFrame;
    frame_ = counting_;
    ASSERT_TRUE(frame_->LoadFrame(100));
    frame_->MoveWindow(20, 20, 640, 480);
    frame_->ShowWindow(SW_SHOW);
    frame_->EnableDocking(CBRS_ALIGN_ANY);
    SetFrameBarList(frame_, frame_);
    Pump();
    GetClipCursor(&clipBefore_);
  }
  void TearDown() override {
    HeadlessClockStop();
    ToolbarTest::TearDown();
  }

  // A screen point on the bar's border, where no item lies.
  static POINT Grip(CAppToolbar* bar) {
    POINT p = {1, 1};
    bar->ClientToScreen(&p);
    return p;
  }
  static CRect Window(CWnd* wnd) {
    CRect r;
    wnd->GetWindowRect(&r);
    return r;
  }
  RECT DockRect(UINT id) { return Window(frame_->GetControlBar(id)); }
  RECT FrameClient() {
    RECT r;
    frame_->GetClientRect(&r);
    frame_->ClientToScreen(&r);
    return r;
  }

  // A press at `from`, moves along `path`, `between` run before the release (keys), then the
  // release, unless `release` is false; the press is taken last, which runs the drag.
  void Drag(POINT from, const std::vector<POINT>& path, const std::function<void()>& between = {},
            bool release = true) {
    HeadlessClockAdvance(1000);  // no double click with the press before
    HeadlessMouseMove(from.x, from.y);
    HeadlessButton(BB_LEFT, true);
    // Moves that follow each other are taken as one: a Shift press keeps them apart.
    for (POINT p : path) HeadlessMouseMove(p.x, p.y), HeadlessPress(VK_SHIFT);
    if (between) between();
    if (release) HeadlessButton(BB_LEFT, false);
    Pump();
  }
  // Drags the docked bar to the middle of the frame, where it floats: its floating frame and a
  // point of that frame's caption.
  void FloatBar(CAppToolbar* bar, CWnd** floating, POINT* caption) {
    const RECT client = FrameClient();
    const POINT centre = {(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    Drag(Grip(bar), {{centre.x - 30, centre.y}, centre});
    ASSERT_TRUE(bar->IsFloating());
    *floating = bar->GetParentFrame();
    const CRect w = Window(*floating);
    *caption = {w.CenterPoint().x, w.top};
    while (caption->y < w.bottom &&
           (*floating)->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(caption->x, caption->y)) != HTCAPTION)
      ++caption->y;
    ASSERT_LT(caption->y, w.bottom) << "the frame has a caption";
  }
  void ExpectIdle(CAppToolbar* bar) {
    EXPECT_FALSE(bar->dragging);
    EXPECT_EQ(bar->desktopDC, HDC(0));
    EXPECT_EQ(GetCapture(), HWND(0));
    RECT clip;
    GetClipCursor(&clip);
    EXPECT_EQ(CRect(clip), CRect(clipBefore_));
  }

  CountingFrame* counting_ = nullptr;
  RECT clipBefore_ = {0, 0, 0, 0};
};

TEST_F(BarDrag, SmallMovesKeepTheSideAndADropInPlaceDoesNothing) {
  MakeBar({CMD_A, CMD_B}, SIDE_TOP, 1);
  CAppToolbar* bar = nullptr;
  int id = 2;
  const int m = GetSystemMetrics(SM_CXHTHUMB);
  // Upwards from the left bar's top into the top dock bar: within the square around the start
  // the bar stays on the left.
  struct Case {
    int up;
    int side;
  };
  for (const Case c : {Case{m - 2, SIDE_LEFT}, Case{m + 4, SIDE_TOP}}) {
    SCOPED_TRACE(c.up);
    if (bar) bar->DestroyWindow();
    bar = MakeBar({CMD_A, CMD_B}, SIDE_LEFT, id++);
    ASSERT_NE(bar, nullptr);
    const POINT from = Grip(bar);
    Drag(from, {{from.x, from.y - c.up / 2}, {from.x, from.y - c.up}});
    EXPECT_EQ(bar->dockSide, c.side);
    ExpectIdle(bar);
  }

  // A drop where the bar stands: no sound, no layout pass.
  const CRect before = Window(bar);
  const int docks = Played(SOUND_BAR_DOCK), floats = Played(SOUND_BAR_FLOAT);
  const int layouts = counting_->layouts;
  Drag(Grip(bar), {Grip(bar)});
  EXPECT_EQ(before, CRect(bar->lastDrawnRect));
  EXPECT_EQ(Played(SOUND_BAR_DOCK), docks);
  EXPECT_EQ(Played(SOUND_BAR_FLOAT), floats);
  EXPECT_EQ(counting_->layouts, layouts);
  ExpectIdle(bar);
}

TEST_F(BarDrag, DropsDockOnASideOrFloatInTheMiddle) {
  CAppToolbar* bar = MakeBar({CMD_A, CMD_B}, SIDE_TOP, 1);
  const RECT client = FrameClient();
  const int middleY = (client.top + client.bottom) / 2;

  // Top to left: docked in the left dock bar at the rectangle drawn last, with the dock sound.
  int docks = Played(SOUND_BAR_DOCK);
  const RECT left = DockRect(0xE81C);
  Drag(Grip(bar), {{left.left + 40, middleY}, {left.left + 4, middleY}});
  EXPECT_EQ(bar->dockSide, SIDE_LEFT);
  EXPECT_EQ(bar->prevDockSide, SIDE_TOP);
  EXPECT_EQ(bar->m_pDockBar->GetDlgCtrlID(), 0xE81C);
  EXPECT_EQ(Played(SOUND_BAR_DOCK), docks + 1);
  EXPECT_TRUE(bar->IsVertical());
  ExpectIdle(bar);

  // The middle: floating at the floating shape's top left, top-aligned, with the float sound;
  // a float-multi bar's floating dock bar takes several bars.
  for (const DWORD multi : {DWORD(0), DWORD(CBRS_FLOAT_MULTI)}) {
    SCOPED_TRACE(multi);
    if (bar->IsFloating()) bar->ToggleDocking();
    bar->SetBarStyle(bar->GetBarStyle() | multi);
    const int floats = Played(SOUND_BAR_FLOAT);
    const POINT centre = {(client.left + client.right) / 2, middleY};
    Drag(Grip(bar), {{centre.x - 30, centre.y}, centre});
    ASSERT_TRUE(bar->IsFloating());
    EXPECT_EQ(bar->dockSide, SIDE_FLOATING);
    auto* floating = static_cast<CMiniDockFrameWnd*>(bar->GetParentFrame());
    EXPECT_EQ(Window(floating).left, bar->floatDragRect.left);
    EXPECT_EQ(Window(floating).top, bar->floatDragRect.top);
    EXPECT_EQ(floating->m_wndDockBar.GetBarStyle() & (CBRS_ALIGN_TOP | CBRS_FLOAT_MULTI),
              CBRS_ALIGN_TOP | multi);
    EXPECT_EQ(Played(SOUND_BAR_FLOAT), floats + 1);
    EXPECT_FALSE(bar->IsVertical());
    ExpectIdle(bar);
  }

  // A floating bar dropped elsewhere in the middle only moves with its frame.
  docks = Played(SOUND_BAR_DOCK);
  const int floats = Played(SOUND_BAR_FLOAT);
  CWnd* floating = bar->GetParentFrame();
  const RECT was = Window(floating);
  const POINT from = Grip(bar);
  Drag(from, {{from.x + 30, from.y + 20}, {from.x + 60, from.y + 40}});
  EXPECT_EQ(bar->GetParentFrame(), floating);
  EXPECT_EQ(Window(floating).left, was.left + 60);
  EXPECT_EQ(Window(floating).top, was.top + 40);
  EXPECT_EQ(Played(SOUND_BAR_DOCK) + Played(SOUND_BAR_FLOAT), docks + floats);
}

// A floating toolbar's caption drags the bar itself: dropped over a side, it docks there; a
// click on it leaves the bar where it floats.
TEST_F(BarDrag, AFloatingBarsCaptionDragsItOntoASide) {
  CAppToolbar* bar = MakeBar({CMD_A, CMD_B}, SIDE_TOP, 1);
  const RECT client = FrameClient();
  const POINT centre = {(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  CWnd* floating = nullptr;
  POINT caption;
  ASSERT_NO_FATAL_FAILURE(FloatBar(bar, &floating, &caption));
  const CRect w = Window(floating);
  // A click on it moves nothing.
  Drag(caption, {});
  ASSERT_EQ(bar->GetParentFrame(), floating);
  EXPECT_EQ(Window(floating), w);
  const int docks = Played(SOUND_BAR_DOCK);
  const RECT left = DockRect(0xE81C);
  Drag(caption, {{left.left + 40, centre.y}, {left.left + 4, centre.y}});
  EXPECT_FALSE(bar->IsFloating());
  EXPECT_EQ(bar->dockSide, SIDE_LEFT);
  EXPECT_EQ(bar->m_pDockBar->GetDlgCtrlID(), 0xE81C);
  EXPECT_EQ(Played(SOUND_BAR_DOCK), docks + 1);
  ExpectIdle(bar);
}

// A drag whose one move goes straight to where the button is let go (the move that tells a drag
// from a click) leaves the bar there, not where it was.
TEST_F(BarDrag, ACaptionDragOfOneMoveEndsWhereTheButtonIsReleased) {
  CAppToolbar* bar = MakeBar({CMD_A, CMD_B}, SIDE_TOP, 1);
  CWnd* floating = nullptr;
  POINT caption;
  ASSERT_NO_FATAL_FAILURE(FloatBar(bar, &floating, &caption));
  const CRect w = Window(floating);
  Drag(caption, {{caption.x + 60, caption.y + 40}});
  ASSERT_EQ(bar->GetParentFrame(), floating);
  EXPECT_EQ(Window(floating).left, w.left + 60);
  EXPECT_EQ(Window(floating).top, w.top + 40);
  ExpectIdle(bar);
}

TEST_F(BarDrag, CtrlForcesFloatingWhileItIsHeld) {
  struct Case {
    bool releasedBeforeDrop;
    int side;
  };
  for (const Case c : {Case{false, SIDE_FLOATING}, Case{true, SIDE_LEFT}}) {
    SCOPED_TRACE(c.releasedBeforeDrop);
    CAppToolbar* bar = MakeBar({CMD_A, CMD_B}, SIDE_TOP, c.releasedBeforeDrop ? 2 : 1);
    ASSERT_NE(bar, nullptr);
    const RECT left = DockRect(0xE81C);
    const int y = (FrameClient().top + FrameClient().bottom) / 2;
    Drag(Grip(bar), {{left.left + 30, y}, {left.left + 4, y}}, [&] {
      HeadlessKey(VK_CONTROL, true);
      if (c.releasedBeforeDrop) HeadlessKey(VK_CONTROL, false);
    });
    if (!c.releasedBeforeDrop) HeadlessKey(VK_CONTROL, false);
    Pump();
    EXPECT_EQ(bar->dockSide, c.side);
    // The feedback last drawn had the floating shape only while Ctrl was held.
    EXPECT_EQ(bar->lastDrawnDithered, c.side == SIDE_FLOATING);
    ExpectIdle(bar);
    bar->DestroyWindow();
    Pump();
  }
}

TEST_F(BarDrag, AnEmptyDockBarTakesTheBarWhenTheSquareTouchesIt) {
  const int m = GetSystemMetrics(SM_CXHTHUMB);
  struct Case {
    int away;  // from the right dock bar's edge
    int side;
  };
  for (const Case c : {Case{m - 3, SIDE_RIGHT}, Case{m + 3, SIDE_FLOATING}}) {
    SCOPED_TRACE(c.away);
    CAppToolbar* bar = MakeBar({CMD_A, CMD_B}, SIDE_TOP, c.away);
    ASSERT_NE(bar, nullptr);
    const RECT right = DockRect(0xE81D);
    ASSERT_EQ(right.right, right.left);
    const int y = (FrameClient().top + FrameClient().bottom) / 2;
    Drag(Grip(bar), {{right.left - 60, y}, {right.left - c.away, y}});
    EXPECT_EQ(bar->dockSide, c.side);
    bar->DestroyWindow();
    Pump();
  }
}

TEST_F(BarDrag, ABarDroppedOnTheLeadBarsSideLandsBeyondIt) {
  CAppToolbar* lead = MakeBar({CMD_A, CMD_B}, SIDE_TOP, 1);
  FrameLeadBarRegister(lead);
  CAppToolbar* bar = MakeBar({CMD_A, CMD_B, CMD_C}, SIDE_LEFT, 2);
  const RECT l = Window(lead);
  Drag(Grip(bar), {{l.left + 40, l.bottom + 30}, {l.left + 10, l.bottom - 6}});
  EXPECT_EQ(bar->dockSide, SIDE_TOP);
  EXPECT_GE(Window(bar).top, Window(lead).bottom);
  EXPECT_EQ(Window(lead).top, l.top);
}

TEST_F(BarDrag, EscTheRightButtonAQuitAndALostCaptureCancel) {
  CAppToolbar* bar = MakeBar({CMD_A, CMD_B}, SIDE_TOP, 1);
  // Where the feedback was drawn: the frame's client area below the bar.
  RECT area = FrameClient();
  area.top = Window(bar).bottom;
  auto overlay = [&] {
    Surface screen;
    EXPECT_TRUE(HeadlessScreenshot(&screen));
    return SurfaceCrop(screen, area);
  };
  const Surface before = overlay();
  const CRect was = Window(bar);
  const POINT middle = {(FrameClient().left + FrameClient().right) / 2,
                        (FrameClient().top + FrameClient().bottom) / 2};
  struct Case {
    const char* name;
    std::function<void()> cancel;
  };
  const Case cases[] = {
      {"Esc", [] { HeadlessPress(VK_ESCAPE); }},
      {"right button", [] { HeadlessButton(BB_RIGHT, true); }},
      // Dispatched by the loop, the cancel-mode message takes the capture away.
      {"capture lost", [&] { PostMessageA(bar->m_hWnd, WM_CANCELMODE, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drag(Grip(bar), {middle}, c.cancel, false);
    // The buttons let go of after the cancel, their messages dropped (no bar menu).
    HeadlessButton(BB_RIGHT, false);
    HeadlessButton(BB_LEFT, false);
    MSG msg;
    while (PeekMessageA(&msg, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) continue;
    EXPECT_FALSE(bar->IsFloating());
    EXPECT_EQ(was, Window(bar));
    ExpectIdle(bar);
    EXPECT_TRUE(SameScreen(before, overlay()));
  }

  // A quit message met by the loop is posted again and cancels the drag.
  HeadlessClockAdvance(1000);
  HeadlessMouseMove(Grip(bar).x, Grip(bar).y);
  HeadlessButton(BB_LEFT, true);
  HeadlessMouseMove(middle.x, middle.y);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, bar->m_hWnd, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
  PostQuitMessage(7);
  DispatchMessageA(&msg);
  EXPECT_FALSE(bar->IsFloating());
  ExpectIdle(bar);
  HeadlessButton(BB_LEFT, false);
  ASSERT_TRUE(PeekMessageA(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, WPARAM(7));
}

TEST_F(BarDrag, DoubleClicksToggleBetweenTheLastFloatingAndDockedPlaces) {
  MakeBar({CMD_A}, SIDE_TOP, 1);
  CAppToolbar* bar = MakeBar({CMD_A, CMD_B}, SIDE_TOP, 2);
  bar->floatPos = {300, 260};
  const CRect docked = Window(bar);
  const POINT grip = {1, 1};
  bar->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(grip.x, grip.y));
  ASSERT_TRUE(bar->IsFloating());
  EXPECT_EQ(Window(bar->GetParentFrame()).left, 300);
  EXPECT_EQ(Window(bar->GetParentFrame()).top, 260);
  EXPECT_EQ(bar->prevDockSide, SIDE_TOP);

  bar->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(grip.x, grip.y));
  Pump();
  ASSERT_FALSE(bar->IsFloating());
  EXPECT_EQ(bar->dockSide, SIDE_TOP);
  EXPECT_EQ(docked, Window(bar));
}

}  // namespace

namespace {

// The feedback on the desktop's overlay: the docked shape a 1 x 1 white frame, the floating
// shape the halftone frame one pixel inside it, SM_CXFRAME - 1 by SM_CYFRAME - 1; erased, the
// overlay is as before.
TEST_F(BarDrag, TheFeedbackShowsTheDockedOrTheFloatingShape) {
  CAppToolbar* bar = MakeBar({CMD_A, CMD_B}, SIDE_TOP, 1);
  const RECT shape = {300, 300, 364, 330};
  const RECT crop = {296, 296, 368, 334};
  // What the desktop's context drew shows once the context is given back.
  auto screen = [&] {
    if (bar->desktopDC) UnlockDesktopDC(bar->desktopDC), bar->desktopDC = LockDesktopDC();
    Surface s;
    EXPECT_TRUE(HeadlessScreenshot(&s));
    return SurfaceCrop(s, crop);
  };
  const Surface before = screen();
  struct Case {
    int side;
    const char* golden;
    RECT drawn;
    SIZE border;
  };
  const Case cases[] = {
      {SIDE_TOP, "toolbar_drag_dock", shape, {1, 1}},
      {SIDE_FLOATING, "toolbar_drag_float", {301, 301, 363, 329},
       {GetSystemMetrics(SM_CXFRAME) - 1, GetSystemMetrics(SM_CYFRAME) - 1}},
  };
  bar->desktopDC = LockDesktopDC();
  ASSERT_NE(bar->desktopDC, HDC(0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    bar->hitSide = c.side;
    bar->horzDragRect = bar->floatDragRect = shape;
    bar->lastDrawnRect = {0, 0, 0, 0};
    bar->lastDrawnSize = {0, 0};
    EXPECT_EQ(bar->DrawDragRect(FALSE), c.side == SIDE_FLOATING);
    EXPECT_EQ(CRect(bar->lastDrawnRect), CRect(c.drawn));
    EXPECT_EQ(CSize(bar->lastDrawnSize), CSize(c.border));
    EXPECT_EQ(CompareGolden(screen(), "ui/frame", c.golden), "");
    bar->DrawDragRect(TRUE);
    EXPECT_TRUE(SameScreen(screen(), before));
  }
  UnlockDesktopDC(bar->desktopDC);
  bar->desktopDC = 0;
}

}  // namespace
