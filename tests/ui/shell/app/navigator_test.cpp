// The navigator pop-up over a document window: opened by the view's N key and by the corner
// button of its scroll bars, its marker placed from the view's visible area and drawn inverted,
// the pointer held over the thumbnail and moving the view, and how each way of ending leaves the
// view, the pointer and the grab.
#include <functional>
#include <string>
#include <vector>

#include "document/tool_ids.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/scroll.h"
#include "platform/user/snapshot.h"
#include "platform/user/window.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tools/settings/navigator_dialog.h"
#include "ui/shell/docframe/pane_frame.h"

namespace {

constexpr char CAPTION[] = "Navigator";

SCROLLINFO Bar(CImageView* view, int bar) {
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  EXPECT_TRUE(view->GetBarInfo(bar, &info)) << bar;
  return info;
}

// The bar's last position: its maximum less a page, plus one.
int LastPos(const SCROLLINFO& info) { return info.nMax + 1 - int(info.nPage); }

CNavigatorDlg* Navigator(HWND dialog) {
  return dynamic_cast<CNavigatorDlg*>(CWnd::FromHandlePermanent(dialog));
}

// A point of the thumbnail's control on the screen.
POINT OnThumb(HWND dialog, int x, int y) {
  POINT p = {x, y};
  ::ClientToScreen(::GetDlgItem(dialog, NAVIGATOR_THUMB), &p);
  return p;
}

// The screen as shown, at a point.
uint32_t ShownAt(POINT p) {
  Surface screen;
  if (!HeadlessScreenshot(&screen)) return 0;
  return SurfaceRow(screen, p.y)[p.x] & 0xFFFFFF;
}

bool Held(RECT* rect = nullptr) {
  RECT held;
  return HeadlessConfinement(rect ? rect : &held);
}

class NavigatorTest : public DocWindowTest {
 protected:
  // The squares zoomed so far that both bars scroll, shown from (300, 200), the pointer over the
  // middle of the view.
  void Open(int zoom = 16) {
    ASSERT_EQ(OpenDocWindow(TestRecord()), 1);
    view_ = ActiveImageView();
    ASSERT_NE(view_, nullptr);
    SetZoom(view_, zoom, 1, nullptr);
    if (zoom > 1) view_->ScrollBy(300, 200, 1, 1);
    Pump();
    RECT client;
    ::GetClientRect(view_->m_hWnd, &client);
    over_ = {client.right / 2, client.bottom / 2};
    ::ClientToScreen(view_->m_hWnd, &over_);
    HeadlessMouseMove(over_.x, over_.y);
    Pump();
  }
  // N over the view with the steps running while the pop-up is up.
  void PressN(std::vector<KeyStep> steps) {
    shown_ = 0;
    steps.insert(steps.begin(), {WaitFor(CAPTION), [this](HWND dialog) { shown_ = dialog; }});
    Steps(std::move(steps));
    PressKey('N');
  }

  CImageView* view_ = nullptr;
  POINT over_ = {0, 0};
  HWND shown_ = 0;  // the pop-up N showed
};

TEST_F(NavigatorTest, TheMarkerStandsForTheVisibleAreaAndThePointerMovesTheView) {
  Open();
  const SCROLLINFO h = Bar(view_, SB_HORZ), v = Bar(view_, SB_VERT);
  ASSERT_EQ(h.nPos, 300);
  ASSERT_EQ(v.nPos, 200);
  POINT corner = {0, 0};  // the marker's top-left corner as opened
  uint32_t inverted = 0;
  PressN({
      [&](HWND dialog) {
        CNavigatorDlg* dlg = Navigator(dialog);
        ASSERT_NE(dlg, nullptr);
        // The thumbnail keeps the document's proportions (96 x 64) in its control.
        const ImageHeader* thumb = dlg->m_thumb;
        ASSERT_NE(thumb, nullptr);
        EXPECT_NEAR(thumb->width * 64, thumb->height * 96, 96);
        RECT control;
        ::GetClientRect(::GetDlgItem(dialog, NAVIGATOR_THUMB), &control);
        EXPECT_EQ(control.right, thumb->width + 4);
        EXPECT_EQ(control.bottom, thumb->height + 4);
        // The marker is the page's share of the thumbnail, placed where the view is scrolled.
        const NavigatorAxis& x = dlg->m_axis[0];
        const NavigatorAxis& y = dlg->m_axis[1];
        EXPECT_EQ(x.range, LastPos(h));
        EXPECT_EQ(x.travel + x.marker, thumb->width);
        EXPECT_NEAR(x.marker, double(h.nPage) * thumb->width / (h.nMax + 1), 1.0);
        EXPECT_NEAR(y.marker, double(v.nPage) * thumb->height / (v.nMax + 1), 1.0);
        EXPECT_NEAR(dlg->m_marker.x, 300.0 * x.travel / x.range, 0.5);
        EXPECT_NEAR(dlg->m_marker.y, 200.0 * y.travel / y.range, 0.5);
        // It opened with the marker's centre under the pointer, which is held over the
        // thumbnail, one pixel a place of the marker, and captured.
        const POINT centre =
            OnThumb(dialog, 2 + dlg->m_marker.x + x.marker / 2, 2 + dlg->m_marker.y + y.marker / 2);
        EXPECT_EQ(centre.x, over_.x);
        EXPECT_EQ(centre.y, over_.y);
        EXPECT_EQ(HeadlessPointer().x, over_.x);
        EXPECT_EQ(HeadlessPointer().y, over_.y);
        RECT held;
        ASSERT_TRUE(Held(&held));
        const POINT first = OnThumb(dialog, 2 + x.marker / 2, 2 + y.marker / 2);
        EXPECT_EQ(held.left, first.x);
        EXPECT_EQ(held.top, first.y);
        EXPECT_EQ(held.right - held.left, x.travel + 1);
        EXPECT_EQ(held.bottom - held.top, y.travel + 1);
        EXPECT_EQ(::GetCapture(), dialog);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, NAVIGATOR_THUMB)));
        corner = OnThumb(dialog, 2 + dlg->m_marker.x, 2 + dlg->m_marker.y);
        inverted = ShownAt(corner);
        HeadlessMouseMove(over_.x + 10, over_.y + 5);
      },
      [&](HWND dialog) {
        // The marker follows the pointer and the view scrolls by the thumbnail's scale.
        CNavigatorDlg* dlg = Navigator(dialog);
        ASSERT_NE(dlg, nullptr);
        const NavigatorAxis& x = dlg->m_axis[0];
        const NavigatorAxis& y = dlg->m_axis[1];
        const int placeX = NavigatorMarkerAt(x, 300) + 10, placeY = NavigatorMarkerAt(y, 200) + 5;
        EXPECT_EQ(dlg->m_marker.x, placeX);
        EXPECT_EQ(dlg->m_marker.y, placeY);
        EXPECT_EQ(view_->GetBarPos(SB_HORZ), NavigatorScrollAt(x, placeX));
        EXPECT_EQ(view_->GetBarPos(SB_VERT), NavigatorScrollAt(y, placeY));
        EXPECT_NEAR(view_->GetBarPos(SB_HORZ) - 300, 10.0 * x.range / x.travel,
                    double(x.range) / x.travel);
        EXPECT_EQ(dlg->m_moved, 1);
        // The old marker was taken off: the corner shows the thumbnail's own pixel, the
        // inverse of what the marker showed there.
        EXPECT_EQ(ShownAt(corner), inverted ^ 0xFFFFFFu);
        EXPECT_EQ(ShownAt(OnThumb(dialog, 2 + placeX, 2 + placeY + 1)),
                  ShownAt(OnThumb(dialog, 2 + placeX - 1, 2 + placeY + 1)) ^ 0xFFFFFFu)
            << "the new marker's left edge is inverted against its neighbour";
        HeadlessMouseMove(0, 0);
      },
      [&](HWND dialog) {
        // The pointer stays on the thumbnail; the marker's first place is the bars' first.
        RECT held;
        ASSERT_TRUE(Held(&held));
        EXPECT_EQ(HeadlessPointer().x, held.left);
        EXPECT_EQ(HeadlessPointer().y, held.top);
        EXPECT_EQ(Navigator(dialog)->m_marker.x, 0);
        EXPECT_EQ(view_->GetBarPos(SB_HORZ), 0);
        EXPECT_EQ(view_->GetBarPos(SB_VERT), 0);
        HeadlessMouseMove(5000, 5000);
      },
      [&](HWND dialog) {
        // The far corner reaches the bars' last positions.
        RECT held;
        ASSERT_TRUE(Held(&held));
        EXPECT_EQ(HeadlessPointer().x, held.right - 1);
        EXPECT_EQ(HeadlessPointer().y, held.bottom - 1);
        EXPECT_EQ(Navigator(dialog)->m_marker.x, Navigator(dialog)->m_axis[0].travel);
        EXPECT_EQ(view_->GetBarPos(SB_HORZ), LastPos(h));
        EXPECT_EQ(view_->GetBarPos(SB_VERT), LastPos(v));
        HeadlessButton(BB_LEFT, true);
      },
  });
  EXPECT_TRUE(PendingKeySteps().empty()) << "the pop-up came up and took every step";
  EXPECT_FALSE(::IsWindow(shown_));
  // A click ends it where it is, the pointer back where N was pressed.
  EXPECT_EQ(view_->GetBarPos(SB_HORZ), LastPos(h));
  EXPECT_EQ(view_->GetBarPos(SB_VERT), LastPos(v));
  EXPECT_EQ(HeadlessPointer().x, over_.x);
  EXPECT_EQ(HeadlessPointer().y, over_.y);
  EXPECT_FALSE(Held());
  EXPECT_EQ(::GetCapture(), HWND(0));
  HeadlessButton(BB_LEFT, false);
  Pump();
}

TEST_F(NavigatorTest, EscapePutsTheViewBackAndEveryOtherEndKeepsIt) {
  struct End {
    const char* what;
    KeyStep step;
    bool back;            // the view returns to where it was
    bool pointerReturns;  // the pointer goes back to where N was pressed
  };
  const End ends[] = {
      {"Escape", Press(VK_ESCAPE), true, true},
      {"Enter", Press(VK_RETURN), false, true},
      {"another window in front",
       [](HWND dialog) { HeadlessFocus(WindowDisplaySurface(dialog), false); }, false, false},
  };
  Open();
  for (const End& end : ends) {
    view_->ScrollBy(300, 200, 1, 1);
    Pump();
    HeadlessMouseMove(over_.x, over_.y);
    Pump();
    int movedH = -1, movedV = -1;
    PressN({[&](HWND) { HeadlessMouseMove(over_.x + 7, over_.y - 6); },
            [&](HWND) {
              movedH = view_->GetBarPos(SB_HORZ);
              movedV = view_->GetBarPos(SB_VERT);
            },
            end.step});
    EXPECT_TRUE(PendingKeySteps().empty()) << end.what;
    EXPECT_FALSE(::IsWindow(shown_)) << end.what;
    EXPECT_GT(movedH, 300) << end.what;
    EXPECT_LT(movedV, 200) << end.what;
    EXPECT_EQ(view_->GetBarPos(SB_HORZ), end.back ? 300 : movedH) << end.what;
    EXPECT_EQ(view_->GetBarPos(SB_VERT), end.back ? 200 : movedV) << end.what;
    EXPECT_EQ(HeadlessPointer().x == over_.x && HeadlessPointer().y == over_.y, end.pointerReturns)
        << end.what;
    EXPECT_FALSE(Held()) << end.what;
    EXPECT_EQ(::GetCapture(), HWND(0)) << end.what;
  }
}

TEST_F(NavigatorTest, AViewThatShowsTheWholeImageHasAMarkerOverTheWholeThumbnail) {
  Open(1);
  ASSERT_FALSE(view_->m_hScrollShown || view_->m_vScrollShown);
  PressN({[&](HWND dialog) {
            CNavigatorDlg* dlg = Navigator(dialog);
            ASSERT_NE(dlg, nullptr);
            for (const NavigatorAxis& axis : dlg->m_axis) EXPECT_EQ(axis.travel, 0);
            EXPECT_EQ(dlg->m_axis[0].marker, dlg->m_thumb->width);
            EXPECT_EQ(dlg->m_axis[1].marker, dlg->m_thumb->height);
            RECT held;
            ASSERT_TRUE(Held(&held));
            EXPECT_EQ(held.right - held.left, 1);
            EXPECT_EQ(held.bottom - held.top, 1);
            HeadlessMouseMove(over_.x + 40, over_.y + 30);
          },
          [&](HWND dialog) {
            EXPECT_EQ(Navigator(dialog)->m_marker.x, 0);
            EXPECT_EQ(Navigator(dialog)->m_marker.y, 0);
            EXPECT_EQ(Navigator(dialog)->m_moved, 0);
          },
          Press(VK_ESCAPE)});
  EXPECT_TRUE(PendingKeySteps().empty());
}

TEST_F(NavigatorTest, APalettedDocumentHasAnRgbThumbnailOfItsColours) {
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  DocRecord* record = DocFromBitmap(
      ImgCreate(IMG_PAL8_STD, 900, 700, RES_96DPI, RES_96DPI, IMG_STORE_TILES, &red, nullptr));
  ASSERT_NE(record, nullptr);
  DocSetFileName(record, "paletted.png");
  ASSERT_EQ(OpenDocWindow(record), 1);
  view_ = ActiveImageView();
  ASSERT_NE(view_, nullptr);
  SetZoom(view_, 4, 1, nullptr);
  Pump();
  bool seen = false;
  PressN({[&](HWND dialog) {
            const ImageHeader* thumb = Navigator(dialog)->m_thumb;
            ASSERT_NE(thumb, nullptr);
            EXPECT_EQ(thumb->type, IMG_RGB24);
            // Inside the marker, away from its outline, the thumbnail shows the red.
            const CNavigatorDlg* dlg = Navigator(dialog);
            EXPECT_EQ(ShownAt(OnThumb(dialog, 2 + dlg->m_marker.x + 3, 2 + dlg->m_marker.y + 3)),
                      0xFF0000u);
            seen = true;
          },
          Press(VK_ESCAPE)});
  EXPECT_TRUE(seen);
}

TEST_F(NavigatorTest, TheCornerButtonOpensItAtThePressAndTheTextToolKeepsN) {
  Open();
  CPaneFrameWnd* pane = view_->GetPaneWnd();
  ASSERT_NE(pane, nullptr);
  const HWND corner = ::GetDlgItem(pane->m_hWnd, PANE_ID_CORNER);
  ASSERT_NE(corner, HWND(0));
  RECT box;
  ::GetWindowRect(corner, &box);
  const POINT press = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  HeadlessMouseMove(press.x, press.y);
  Pump();
  bool opened = false;
  Steps({WaitFor(CAPTION),
         [&](HWND dialog) {
           opened = Navigator(dialog) != nullptr;
           // On the screen, the marker's centre as near the press as the screen lets it be.
           RECT placed;
           ::GetWindowRect(dialog, &placed);
           EXPECT_LE(placed.right, 1024);
           EXPECT_LE(placed.bottom, 768);
           EXPECT_EQ(Navigator(dialog)->m_invokedAt.x, press.x);
           EXPECT_EQ(Navigator(dialog)->m_invokedAt.y, press.y);
         },
         Press(VK_ESCAPE)});
  HeadlessButton(BB_LEFT, true);
  Pump();
  HeadlessButton(BB_LEFT, false);
  Pump();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(PendingKeySteps().empty());

  // While the text tool is current, N is the tool's.
  g_app->m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(TOOL_TEXT, 1), 0);
  Pump();
  HeadlessMouseMove(over_.x, over_.y);
  Pump();
  opened = false;
  Steps({WaitFor(CAPTION), [&](HWND) { opened = true; }, Press(VK_ESCAPE)});
  PressKey('N');
  EXPECT_FALSE(opened);
  Steps({});
}

}  // namespace
