// The handles and the drag pictures on a headless view: every handle style and the centre mark
// erase themselves when drawn again, the cursors, the colour picture that locks, unlocks at the
// cursor and moves in one copy, the outline drawn twice, and the outline image of a thin image.
#include <gtest/gtest.h>

#include <vector>

#include "document/handle_geometry.h"
#include "document/interaction/drag_feedback.h"
#include "document/interaction/handles.h"
#include "platform/backend/headless/headless.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/paint.h"
#include "platform/user/snapshot.h"
#include "raster/image.h"
#include "tests/document/interaction/view_fixture.h"

namespace interaction_test {
namespace {

// Surface pixels hold red in the high byte of 0xRRGGBB, while the RGB macro used for the brush
// puts it in the low byte, so the two forms cannot be exchanged.
constexpr uint32_t kRed = 0xFF0000;

// Copies the visible width of each row and skips any padding after it, so two snapshots compare
// equal exactly when the pixels do.
std::vector<uint32_t> Pixels(const Surface& s) {
  std::vector<uint32_t> out;
  for (int y = 0; y < s.height; ++y) out.insert(out.end(), SurfaceRow(s, y), SurfaceRow(s, y) + s.width);
  return out;
}

// The count keeps running for the life of the surface, so a test takes it before and after a step
// and compares the difference.
int Presents(HWND window) {
  HeadlessSurfaceState state;
  HeadlessGetSurface(WindowDisplaySurface(window), &state);
  return state.presents;
}

class FeedbackTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    Show(40, 30, 100, 80);
    ASSERT_EQ(LoadHandleResources(), 1);
  }
  void TearDown() override {
    // The handle resources go before the view, the reverse of the order in which SetUp made them.
    FreeHandleResources();
    ViewTest::TearDown();
  }
  // A 10 x 10 red picture, opaque over its inner 6 x 6 square.
  static DragImage* RedSquare() {
    HDC screen = GetDC(0);
    // The bitmap is made compatible with the screen DC, because a new memory DC holds a monochrome
    // bitmap and would give one without colour.
    auto* picture = new DragImage{0, 0, CreateCompatibleBitmap(screen, 10, 10), 0};
    std::vector<uint8_t> bits(2 * 10, 0);  // monochrome rows of 16 bits, top first
    // The leftmost pixel is the highest bit, so 0x3F sets x 2..7, and the second byte, with x 8
    // and 9, stays 0. Rows 2..7 then make 6 x 6 = 36 opaque pixels.
    for (int y = 2; y < 8; ++y) bits[size_t(y) * 2] = 0x3F;
    picture->mask = CreateBitmap(10, 10, 1, 1, bits.data());
    HDC mem = CreateCompatibleDC(screen);
    const HGDIOBJ old = SelectObject(mem, picture->colour);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT all = {0, 0, 10, 10};
    FillRect(mem, &all, red);
    DeleteObject(red);
    // The bitmap is taken out of the DC before the DC is deleted, since a bitmap can be selected
    // into only one DC at a time and the feedback has yet to draw it.
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(0, screen);
    return picture;
  }
};

TEST_F(FeedbackTest, HandlesAndTheCentreMarkEraseThemselves) {
  POINT p[HANDLE_COUNT + 1];
  const RectL box = {20, 15, 70, 55};
  RectHandlePoints(p, &box);
  // RectHandlePoints fills the eight points on the edge only; the centre is set by hand, (20 + 70)
  // / 2 and (15 + 55) / 2.
  p[HANDLE_CENTRE] = {45, 35};
  const std::vector<uint32_t> before = Pixels(Client());
  // The styles are walked as consecutive numbers. Each must change the screen once and restore it
  // exactly on the second draw, or the next style would start from a dirty picture.
  for (int style = HANDLE_STYLE_SQUARES; style <= HANDLE_STYLE_CORNER_MARKS; ++style) {
    ASSERT_EQ(DrawHandles(style, p, view_->m_hWnd, 0), 1) << style;
    EXPECT_NE(Pixels(Client()), before) << style;
    ASSERT_EQ(DrawHandles(style, p, view_->m_hWnd, 0), 1) << style;
    EXPECT_EQ(Pixels(Client()), before) << "style " << style << " drawn twice";
  }
  ASSERT_EQ(DrawCentreMark(&p[HANDLE_CENTRE], view_->m_hWnd, 0), 1);
  EXPECT_NE(Pixels(Client()), before);
  ASSERT_EQ(DrawCentreMark(&p[HANDLE_CENTRE], view_->m_hWnd, 0), 1);
  EXPECT_EQ(Pixels(Client()), before);
  EXPECT_EQ(DrawHandles(7, p, view_->m_hWnd, 0), 0);
}

TEST_F(FeedbackTest, Cursors) {
  // Handles are numbered clockwise from the upper left, so 0 and 4 are opposite corners and 1 and
  // 5 opposite edges, which share a cursor. The centre, 8, has none.
  EXPECT_EQ(HandleCursor(0), HandleCursor(4));
  EXPECT_EQ(HandleCursor(1), HandleCursor(5));
  EXPECT_NE(HandleCursor(1), HandleCursor(3));
  EXPECT_EQ(HandleCursor(8), HCURSOR(0));
  const HandleResources* r = GetHandleResources();
  ASSERT_NE(r, nullptr);
  // The skew cursors belong to edge handles: 1 lies on the upper edge and 7 on the left one, while
  // corner 2 gets none.
  EXPECT_EQ(HandleCustomCursor(1), r->skewEdgeCursor);
  EXPECT_EQ(HandleCustomCursor(7), r->skewSideCursor);
  EXPECT_EQ(HandleCustomCursor(2), HCURSOR(0));
  EXPECT_NE(r->cursorA, HCURSOR(0));
  EXPECT_NE(r->cursorB, HCURSOR(0));
}

TEST_F(FeedbackTest, APictureLocksUnlocksAtTheCursorAndMovesInOneCopy) {
  const std::vector<uint32_t> before = Pixels(Client());
  CXorImageFeedback feedback(view_->m_hWnd, {0, 0, 100, 80});
  feedback.SetPicture(RedSquare());
  const POINT at = {20, 20};
  feedback.Begin(&at);
  EXPECT_EQ(feedback.shown, 1);
  EXPECT_EQ(Count(kRed), 36) << "the opaque part only";
  EXPECT_EQ(PixelAt(24, 24), kRed);
  EXPECT_EQ(PixelAt(20, 20), 0xFFFFFFu) << "transparent there";

  feedback.Lock();
  feedback.Lock();
  // Locks are counted: after two of them one unlock still leaves the picture hidden.
  feedback.Unlock();
  EXPECT_EQ(Count(kRed), 0) << "still locked";
  HeadlessMouseMove(50, 40);  // the view lies at the screen's corner
  feedback.Unlock();
  EXPECT_EQ(Count(kRed), 36);
  // The second unlock reads the cursor again rather than the place from before the lock: 50 + 4
  // and 40 + 4 fall inside the opaque square.
  EXPECT_EQ(PixelAt(54, 44), kRed) << "back at the cursor";

  const int presents = Presents(view_->m_hWnd);
  const POINT next = {51, 40};
  feedback.Move(&next);
  EXPECT_EQ(Presents(view_->m_hWnd), presents + 1) << "one copy of the union";
  // The opaque columns go from 52..57 to 53..58, so 52 is uncovered and 57 stays red. Erasing and
  // drawing are presented together, so no state without the picture reaches the window.
  EXPECT_EQ(PixelAt(52, 44), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(57, 44), kRed);
  const POINT far = {80, 60};
  // This place does not overlap the last one, so a count of 36 also proves that the old square was
  // erased.
  feedback.Move(&far);
  EXPECT_EQ(Count(kRed), 36);
  feedback.End();
  EXPECT_EQ(Pixels(Client()), before);
}

TEST_F(FeedbackTest, AnOutlineDrawnTwiceLeavesTheScreen) {
  const std::vector<uint32_t> before = Pixels(Client());
  std::vector<uint8_t> bits(2 * 8, 0);
  // Each row is one byte of pixels and one of padding. 0xFF fills the first and last rows and 0x81
  // sets only the end pixels, which makes a frame one pixel wide.
  for (int y = 0; y < 8; ++y) bits[size_t(y) * 2] = y == 0 || y == 7 ? 0xFF : 0x81;
  CXorOutlineFeedback feedback(view_->m_hWnd, {0, 0, 100, 80});
  feedback.SetPicture(new DragShape{4, 4, CreateBitmap(8, 8, 1, 1, bits.data())});
  const POINT at = {30, 30};
  feedback.Move(&at);  // begins
  feedback.Move(&at);  // drawn
  EXPECT_NE(Pixels(Client()), before);
  // A move to the same place has to draw an even number of times, once to erase and once to show;
  // a single draw would leave the screen without the outline.
  feedback.Move(&at);  // off and on again at the same place
  EXPECT_NE(Pixels(Client()), before);
  feedback.End();
  EXPECT_EQ(Pixels(Client()), before);
  // The lock comes after End, with nothing on screen, so the move below must not begin a new drag
  // picture.
  feedback.Lock();
  feedback.Move(&at);
  EXPECT_EQ(feedback.shown, 0) << "nothing while locked";
}

TEST_F(FeedbackTest, OutlineImagesOfThinImagesAreNull) {
  const ColorRec set = ClrPlain(CLR_BW, 1, 0, 0, 0);
  ImageHeader* thin = ImgCreate(IMG_BITS1, 1, 5, 0, 0, IMG_STORE_TILES, &set, nullptr);
  // An image one pixel wide yields null rather than an empty image, so callers have to check the
  // result.
  EXPECT_EQ(ImgOutlineImage(nullptr, thin, 0), nullptr);
  ImageHeader* square = ImgCreate(IMG_BITS1, 6, 6, 0, 0, IMG_STORE_TILES, &set, nullptr);
  ImageHeader* outline = ImgOutlineImage(nullptr, square, 1);
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->width, 6);
  ImgFree(outline);
  ImgFree(thin);
}

}  // namespace
}  // namespace interaction_test
