// The image view control in a host window: the zoom ladder, fitting, clamping and panning, the
// settle notification on the virtual clock, picking, the marker and the XOR zoom label.
#include "effects/dialogs/image_view_ctl.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/res_module.h"
#include "foundation/ui/ui_startup.h"
#include "platform/gdi/draw.h"
#include "platform/kernel/modules.h"
#include "platform/user/paint.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/screen/display_context.h"
#include "tests/platform/controls/controls_fixture.h"

namespace {

constexpr int ID = 90;

struct Heard {
  UINT message;
  UINT code;
  ImageViewNotify data;
};

class ImageViewTest : public ControlHost {
 protected:
  void SetUp() override {
    ControlHost::SetUp();
    if (g_resModule == 0) {
      ASSERT_NE(ResLoadModule(RES_MODULE_NAME), 0u);
    }
    ASSERT_TRUE(ImageViewRegister());
    display = ImgDisplayCreate();
    ASSERT_NE(display, nullptr);
    MoveWindow(host, 0, 0, 700, 400, TRUE);
    log.handler = [this](HWND w, UINT m, WPARAM wp, LPARAM lp, LRESULT*) {
      if (w != host) return false;
      if (m == WM_COMMAND && LOWORD(wp) == ID) heard.push_back({m, HIWORD(wp), {}});
      if (m == WM_NOTIFY) {
        const auto* n = reinterpret_cast<const ImageViewNotify*>(lp);
        heard.push_back({m, n->header.code, *n});
      }
      return false;
    };
    HeadlessClockStart(1000);
  }
  void TearDown() override {
    HeadlessClockStop();
    if (view) DestroyWindow(view);
    for (ImageHeader* i : images) ImgFree(i);
    ImgDisplayFree(display);
    ImageViewUnregister();
    ControlHost::TearDown();
  }
  // A view whose inner rect is w x h showing a new RGB image of iw x ih in `colour`.
  void Make(int w, int h, int iw, int ih, DWORD style = IVS_PAN, ColorRec colour = Grey()) {
    view = CreateWindowExA(0, IMAGE_VIEW_CLASS, "", WS_CHILD | WS_VISIBLE | style, 0, 0,
                           w + 2 * IV_BORDER, h + 2 * IV_BORDER, host, (HMENU)(UINT_PTR)ID,
                           GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(view, 0u);
    images.push_back(ImgCreate(IMG_RGB24, iw, ih, 72, 72, 2, &colour, nullptr));
    ASSERT_TRUE(ImageViewSetImage(host, ID, images.back(), display));
    InvalidateRect(view, nullptr, FALSE);
    PumpIdle();
  }
  static ColorRec Grey() { return ClrPlain(CLR_RGB, 90, 120, 150, 0); }
  int Zoom() { return ImageViewZoomPercent(ImageViewGetContext(host, ID)); }
  LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
  void Click(int x, int y, bool left = true) {
    SendMessageA(view, left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, left ? MK_LBUTTON : MK_RBUTTON,
                 At(x, y));
    SendMessageA(view, left ? WM_LBUTTONUP : WM_RBUTTONUP, 0, At(x, y));
  }
  void Drag(int x0, int y0, int x1, int y1) {
    SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, At(x0, y0));
    SendMessageA(view, WM_MOUSEMOVE, MK_LBUTTON, At(x1, y1));
    SendMessageA(view, WM_LBUTTONUP, 0, At(x1, y1));
  }
  void Advance(DWORD ms) {
    HeadlessClockAdvance(ms);
    PumpIdle();
  }
  int Settled() {
    int n = 0;
    for (const Heard& h : heard) n += h.message == WM_COMMAND && h.code == IVN_SETTLED;
    return n;
  }
  std::vector<UINT> Codes() {
    std::vector<UINT> out;
    for (const Heard& h : heard)
      if (h.message == WM_NOTIFY) out.push_back(h.code);
    return out;
  }
  void SetZoom(int device, int image) {
    const ImageViewScale s = {image, -image, device, device};
    ASSERT_TRUE(ImageViewSetScale(host, ID, &s));
  }
  RectL Device() {
    RectL r = {};
    EXPECT_TRUE(ImageViewGetVisibleDeviceRect(host, ID, &r));
    return r;
  }
  std::vector<COLORREF> Pixels(int x0, int y0, int x1, int y1) {
    std::vector<COLORREF> out;
    const HDC dc = GetDC(view);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) out.push_back(GetPixel(dc, x, y));
    ReleaseDC(view, dc);
    return out;
  }

  DisplayContext* display = nullptr;
  HWND view = 0;
  std::vector<ImageHeader*> images;
  std::vector<Heard> heard;
};

TEST_F(ImageViewTest, ZoomStepsFollowTheLadderBothWays) {
  Make(300, 300, 1000, 1000);
  struct Case {
    int device, image;
    bool in;
    std::vector<int> expected;
  } cases[] = {
      {1, 1, true, {200, 300, 400, 600, 1600, 1600}},
      {1, 1, false, {50, 33, 25, 10, 10}},
      {73, 100, true, {100}},
      {73, 100, false, {50}},
      {250, 100, false, {200}},
      {250, 100, true, {300}},
  };
  for (const Case& c : cases) {
    SetZoom(c.device, c.image);
    std::vector<int> got;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      Click(150, 150, c.in);
      got.push_back(Zoom());
    }
    EXPECT_EQ(got, c.expected) << c.device << ":" << c.image << (c.in ? " in" : " out");
  }
  // Once the last notification came, the zoom out at 10 % changes nothing and brings none.
  SetZoom(1, 10);
  Advance(1000);
  heard.clear();
  Click(150, 150, false);
  Advance(1000);
  EXPECT_EQ(Zoom(), 10);
  EXPECT_EQ(Settled(), 0);
}

TEST_F(ImageViewTest, ZoomToFitTakesTheSmallerAxisRoundedToTens) {
  struct Case {
    int w, h, iw, ih, percent;
  } cases[] = {{300, 300, 400, 300, 75}, {600, 300, 100, 20, 600}, {300, 300, 10, 10, 1600}};
  for (const Case& c : cases) {
    Make(c.w, c.h, c.iw, c.ih);
    ASSERT_TRUE(ImageViewZoomToFit(host, ID));
    EXPECT_EQ(Zoom(), c.percent) << c.iw << "x" << c.ih;
    DestroyWindow(view);
    view = 0;
  }
}

TEST_F(ImageViewTest, SmallImagesStayCentredAndLargeOnesCoverTheView) {
  Make(300, 300, 50, 40);
  const RectL centred = {3 + 125, 3 + 130, 3 + 125 + 49, 3 + 130 + 39};
  Drag(150, 150, 200, 190);
  RectL d = Device();
  EXPECT_EQ(std::vector<int>({d.x0, d.top, d.x1, d.bottom}),
            std::vector<int>({centred.x0, centred.top, centred.x1, centred.bottom}));
  DestroyWindow(view);
  Make(300, 300, 1000, 800);
  for (const POINT delta : {POINT{500, 400}, POINT{-2000, -2000}, POINT{40, 30}}) {
    Drag(150, 150, 150 + delta.x, 150 + delta.y);
    d = Device();
    EXPECT_EQ(std::vector<int>({d.x0, d.top, d.x1, d.bottom}), std::vector<int>({3, 3, 302, 302}))
        << delta.x;
  }
}

TEST_F(ImageViewTest, APanNeedsMoreThanThreePixelsElseTheReleaseZooms) {
  Make(300, 300, 1000, 1000);
  RectL before;
  ImageViewGetVisibleRect(host, ID, &before);
  Drag(150, 150, 153, 147);
  EXPECT_EQ(Zoom(), 200);
  SetZoom(1, 1);
  const POINT middle = {500, 500};
  ImageViewSetCenter(host, ID, &middle);
  ImageViewGetVisibleRect(host, ID, &before);
  Drag(150, 150, 154, 150);
  EXPECT_EQ(Zoom(), 100);
  RectL after;
  ImageViewGetVisibleRect(host, ID, &after);
  EXPECT_EQ(after.x0, before.x0 - 4);
  EXPECT_EQ(after.top, before.top);
}

TEST_F(ImageViewTest, TheSettleNotificationComesASecondAfterTheLastRelease) {
  Make(300, 300, 1000, 1000);
  SetZoom(1, 4);
  Click(150, 150, false);  // 25 % -> 10 %
  Advance(999);
  EXPECT_EQ(Settled(), 0);
  Advance(1);
  EXPECT_EQ(Settled(), 1);
  // A press while one is pending, released without a change (10 % is the floor), still brings
  // it a second after the release.
  SetZoom(1, 4);
  Click(150, 150, false);
  Advance(500);
  Click(150, 150, false);
  Advance(999);
  EXPECT_EQ(Settled(), 1);
  Advance(1);
  EXPECT_EQ(Settled(), 2);
  EXPECT_EQ(heard.back().message, UINT(WM_COMMAND));
}

TEST_F(ImageViewTest, PickingSendsTheColourPerMoveAndOnceOnRelease) {
  Make(300, 300, 100, 100, IVS_PAN, ClrPlain(CLR_RGB, 10, 20, 30, 0));
  ImageViewSetZoomMode(host, ID, IV_PICK);
  SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, At(150, 150));
  for (int x = 140; x < 145; ++x) SendMessageA(view, WM_MOUSEMOVE, MK_LBUTTON, At(x, 150));
  SendMessageA(view, WM_MOUSEMOVE, MK_LBUTTON, At(20, 20));  // outside the image
  SendMessageA(view, WM_LBUTTONUP, 0, At(150, 150));
  EXPECT_EQ(Codes(), std::vector<UINT>({IVN_HOVER, IVN_HOVER, IVN_HOVER, IVN_HOVER, IVN_HOVER,
                                        IVN_PICKED}));
  const ColorRec& c = heard.back().data.color;
  EXPECT_EQ(std::vector<int>({c.comp[0], c.comp[1], c.comp[2]}), std::vector<int>({10, 20, 30}));
  EXPECT_EQ(GetCapture(), HWND(0));
}

TEST_F(ImageViewTest, MarkersNotifyTheirPointAndStayWithinTheRect) {
  Make(300, 300, 101, 51);
  ASSERT_TRUE(ImageViewSetMarker(host, ID, nullptr));
  ASSERT_EQ(Codes(), std::vector<UINT>({IVN_MARKER}));
  EXPECT_EQ(std::vector<int>({heard[0].data.x, heard[0].data.y}), std::vector<int>({50, 25}));
  // The corners of the rect are places; one pixel beyond is refused and the marker stays.
  const POINT corner = {100, 50}, right = {101, 50}, below = {0, -1};
  EXPECT_TRUE(ImageViewSetMarker(host, ID, &corner));
  EXPECT_FALSE(ImageViewSetMarker(host, ID, &right));
  EXPECT_FALSE(ImageViewSetMarker(host, ID, &below));
  POINT m;
  ASSERT_TRUE(ImageViewGetMarker(host, ID, &m));
  EXPECT_EQ(std::vector<int>({m.x, m.y}), std::vector<int>({100, 50}));
  // A user's click in mode 4 places it; one outside the image does not.
  ImageViewSetZoomMode(host, ID, IV_POINT);
  heard.clear();
  RectL d = Device();
  Click(d.x0 + 10, d.top + 5);
  Click(d.x0 - 10, d.top + 5);
  ASSERT_EQ(Codes(), std::vector<UINT>({IVN_MARKER}));
  EXPECT_EQ(std::vector<int>({heard[0].data.x, heard[0].data.y}), std::vector<int>({10, 45}));
}

TEST_F(ImageViewTest, TheZoomLabelDrawnTwiceIsGone) {
  Make(300, 300, 200, 200, IVS_PAN | IVS_LABEL);
  const RectL d = Device();
  const std::vector<COLORREF> plain(40 * 14, Pixels(d.x0 + 150, d.top + 150, d.x0 + 151,
                                                     d.top + 151)[0]);
  const auto labelled = Pixels(d.x0, d.top, d.x0 + 40, d.top + 14);
  EXPECT_NE(labelled, plain);
  // A drag removes it (the image is too small to move) and its end draws it again.
  SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, At(150, 150));
  SendMessageA(view, WM_MOUSEMOVE, MK_LBUTTON, At(160, 160));
  EXPECT_EQ(Pixels(d.x0, d.top, d.x0 + 40, d.top + 14), plain);
  SendMessageA(view, WM_LBUTTONUP, 0, At(160, 160));
  EXPECT_EQ(Pixels(d.x0, d.top, d.x0 + 40, d.top + 14), labelled);
}

// The label inverts the image under its glyphs and leaves the rest as it is, so it reads dark
// on a light image and cyan on a red one; it starts two pixels in from the image's left edge.
TEST_F(ImageViewTest, TheZoomLabelInvertsTheImageUnderItsGlyphs) {
  for (const ColorRec& colour : {ClrPlain(CLR_RGB, 245, 250, 250, 0),
                                 ClrPlain(CLR_RGB, 20, 20, 220, 0)}) {
    Make(300, 300, 200, 200, IVS_PAN | IVS_LABEL, colour);
    const COLORREF plain = RGB(colour.comp[2], colour.comp[1], colour.comp[0]);
    const COLORREF inverse = RGB(255 - colour.comp[2], 255 - colour.comp[1],
                                 255 - colour.comp[0]);
    const RectL d = Device();
    const auto box = Pixels(d.x0, d.top, d.x0 + 40, d.top + 14);
    int inverted = 0;
    for (size_t i = 0; i < box.size(); ++i) {
      ASSERT_TRUE(box[i] == plain || box[i] == inverse) << "pixel " << i;
      if (box[i] == inverse) {
        ++inverted;
        EXPECT_GE(i % 40, 2u) << "pixel " << i;
      }
    }
    EXPECT_GT(inverted, 20) << "the glyphs of \"100%\"";
    DestroyWindow(view);
    view = 0;
  }
}

TEST_F(ImageViewTest, PaintingPartOfTheViewKeepsTheZoomLabel) {
  Make(300, 300, 200, 200, IVS_PAN | IVS_LABEL | IVS_MARKER);
  const RectL d = Device();
  const auto labelled = Pixels(d.x0, d.top, d.x0 + 40, d.top + 14);
  // A marker placed away from the label paints only around its old and new places.
  ImageViewSetZoomMode(host, ID, IV_POINT);
  Click(d.x0 + 120, d.top + 120);
  PumpIdle();
  EXPECT_EQ(Pixels(d.x0, d.top, d.x0 + 40, d.top + 14), labelled);
  // A part uncovered elsewhere, and one over half the label.
  RECT part = {d.x0 + 60, d.top + 60, d.x0 + 90, d.top + 90};
  InvalidateRect(view, &part, FALSE);
  PumpIdle();
  EXPECT_EQ(Pixels(d.x0, d.top, d.x0 + 40, d.top + 14), labelled);
  part = {d.x0, d.top, d.x0 + 15, d.top + 7};
  InvalidateRect(view, &part, FALSE);
  PumpIdle();
  EXPECT_EQ(Pixels(d.x0, d.top, d.x0 + 40, d.top + 14), labelled);
}

TEST_F(ImageViewTest, AnImageDrawnWhileARepaintIsDueStays) {
  // The view just shown, and the dialog where views beside it were hidden, have their repaints
  // still to come when a preview is drawn into it.
  Make(300, 300, 200, 200);
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  images.push_back(ImgCreate(IMG_RGB24, 300, 300, 72, 72, 2, &red, nullptr));
  InvalidateRect(view, nullptr, FALSE);
  SetWindowLongPtrA(host, GWL_STYLE, GetWindowLongPtrA(host, GWL_STYLE) & ~WS_CLIPCHILDREN);
  InvalidateRect(host, nullptr, TRUE);
  ASSERT_TRUE(ImageViewDrawImage(host, ID, images.back(), 2));
  PumpIdle();
  EXPECT_EQ(Pixels(150, 150, 151, 151)[0], RGB(255, 0, 0));
}

TEST_F(ImageViewTest, AnImageDrawnIntoTheViewKeepsTheViewsZoomLabel) {
  // A flat image at 200 %, and a flat stand-in of the view's size drawn 1:1 over it (a preview
  // at screen resolution): the two look alike, the label saying 200 % over both.
  Make(300, 300, 200, 200, IVS_PAN | IVS_LABEL);
  Click(150, 150);
  ASSERT_EQ(Zoom(), 200);
  const RectL d = Device();
  const auto own = Pixels(d.x0, d.top, d.x0 + 40, d.top + 14);
  ASSERT_NE(own, std::vector<COLORREF>(own.size(), Pixels(150, 150, 151, 151)[0]));
  const ColorRec grey = Grey();
  images.push_back(ImgCreate(IMG_RGB24, 300, 300, 72, 72, 2, &grey, nullptr));
  ASSERT_TRUE(ImageViewDrawImage(host, ID, images.back(), 2));
  EXPECT_EQ(Pixels(d.x0, d.top, d.x0 + 40, d.top + 14), own);
  // A view told that its image is its source at 3:2 labels the zoom against the source.
  ASSERT_TRUE(ImageViewSetLabelScale(host, ID, 3, 2));
  EXPECT_EQ(ImageViewLabelPercent(host, ID), 300);
  ASSERT_TRUE(ImageViewSetLabelScale(host, ID, 0, 0));
  EXPECT_EQ(ImageViewLabelPercent(host, ID), 200);
}

}  // namespace
