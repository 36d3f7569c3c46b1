// The animated selection outlines on a headless view with the virtual clock: the kinds drawn in
// turn and the moving phase, the timer's starts and stops, rebuilds of other views, new client
// sizes and hidden kinds, the object outline choice, bands, the states that draw nothing, the
// colours, masks at the image's edges and the pictures of a mask, a zoomed mask and objects.
#include <gtest/gtest.h>

#include <string>

#include "document/commands/pending_paste.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/interaction/interaction_hooks.h"
#include "document/interaction/marquee.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/timer.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "tests/document/interaction/view_fixture.h"
#include "tests/platform/user/golden.h"
#include "tests/raster/rect_print.h"

namespace interaction_test {
namespace {

// Written as 0xRRGGBB because Count compares pixels in that form.
constexpr uint32_t kBlack = 0x000000, kBlue = 0x0000FF, kRed = 0xFF0000, kWhite = 0xFFFFFF;

// The caller owns the result: Select frees its mask after use, while Object and Paste hand theirs
// to a node.
ImageHeader* Mask(int32_t w, int32_t h, int level) {
  ImageHeader* mask = ImgCreate(IMG_MASK8, w, h, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  ImgFill(mask, level);
  return mask;
}

class MarqueeTest : public ViewTest {
 protected:
  // The mask 255 over the rect, its outline and bounds made.
  void Select(const RectL& rect) {
    // Rects here are x0, top, x1, bottom in image rows that count upward, with both edges inside,
    // so {5, 50, 25, 40} is 21 by 11 pixels.
    ImageHeader* mask = DocGetMask(record_, 1, 0);
    ImageHeader* part = Mask(RectWidth(rect), RectHeight(rect), 255);
    ImgComposite(nullptr, mask, rect.x0, rect.bottom, RectWidth(rect), RectHeight(rect), nullptr,
                 part, 0, 0, RectWidth(rect), RectHeight(rect), nullptr, COMP_PLAIN);
    ImgFree(part);
    // These calls must follow the composite, so that the outline and bounds are those of the new
    // pixels.
    DocRedrawMask(nullptr, record_, nullptr, 0);
    DocAttachMask(record_, nullptr);
  }
  ObjectNode* Object(const RectL& rect, int editable) {
    const ColorRec grey = ClrPlain(CLR_RGB, 128, 128, 128, 0);
    ObjectNode* node = NodeCreate(ImgCreate(IMG_RGB24, RectWidth(rect), RectHeight(rect), 0, 0,
                                            IMG_STORE_TILES, &grey, nullptr));
    node->rect = node->box = rect;
    // The outline depends on this mask: a node without one is not counted among the outlined
    // objects, whatever the outline choice is.
    node->nodeMask = Mask(RectWidth(rect), RectHeight(rect), 255);
    node->editable = editable;
    DocAppendObject(record_, node);
    return node;
  }
  void Paste(const RectL& rect) {
    auto* pending = new PendingPaste{};
    pending->node = NodeCreate(ImgCreate(IMG_RGB24, RectWidth(rect), RectHeight(rect), 0, 0,
                                         IMG_STORE_TILES, nullptr, nullptr));
    pending->node->rect = rect;
    pending->node->nodeMask = Mask(RectWidth(rect), RectHeight(rect), 255);
    doc_->pendingPaste = pending;
  }
  // Selections, objects and pastes have to be in place before this call, because the rebuild makes
  // the outlines from them. Attaching comes first since a view that does not own the outlines
  // cannot rebuild them, and Pump then clears the paints, as a waiting paint would keep the next
  // tick from drawing.
  void Attach() {
    ASSERT_TRUE(MarqueeAttachView(view_));
    ViewRebuildMarquees(view_);
    Pump();
  }
  // The next tick of the timer.
  void Tick() { Advance(MARQUEE_TICK_MS); }
};

TEST_F(MarqueeTest, TicksDrawTheKindsInTurnAndThePhaseMovesAfterTheMask) {
  Show(80, 60, 100, 80);
  // The three shapes lie apart, so no outline covers another and each colour can be counted on its
  // own.
  Select({5, 50, 25, 40});
  Object({40, 50, 60, 40}, 1);
  Paste({5, 20, 25, 10});
  Attach();
  // The field names the kind that the next tick draws, so after attaching nothing is on the screen
  // yet.
  EXPECT_EQ(g_marquee.current, MARQUEE_OBJECTS);
  EXPECT_EQ(Count(kBlue) + Count(kRed) + Count(kBlack), 0);
  Tick();
  EXPECT_GT(Count(kBlue), 0) << "the objects first";
  EXPECT_EQ(Count(kRed) + Count(kBlack), 0);
  Tick();
  EXPECT_GT(Count(kRed), 0) << "then the paste";
  EXPECT_EQ(Count(kBlack), 0);
  EXPECT_EQ(g_marquee.phase, 0);
  Tick();
  EXPECT_GT(Count(kBlack), 0) << "then the mask";
  EXPECT_EQ(g_marquee.phase, 1);
  EXPECT_EQ(g_marquee.current, MARQUEE_OBJECTS);
  // One round of the kinds uses one phase. The round above left the phase at 1, so seven more
  // rounds take it through 2 to 7 and back to 0, which makes eight phases in all.
  for (int expected : {2, 3, 4, 5, 6, 7, 0}) {
    for (int i = 0; i < MARQUEE_KINDS; ++i) Tick();
    EXPECT_EQ(g_marquee.phase, expected);
  }
}

TEST_F(MarqueeTest, TheTimerCountsTheStartedKinds) {
  Show(40, 30, 60, 50);
  Attach();
  HWND window = view_->m_hWnd;
  EXPECT_EQ(g_marquee.running, 3);
  EXPECT_NE(g_marquee.timerId, 0u);
  MarqueeStop(view_, MARQUEE_OBJECTS);
  EXPECT_EQ(g_marquee.running, 2);
  EXPECT_NE(g_marquee.timerId, 0u) << "two kinds still run";
  EXPECT_TRUE(MarqueeStart(view_, MARQUEE_OBJECTS));
  // The second start succeeds as well but adds nothing to the count, so a single stop is still
  // enough to end the kind.
  EXPECT_TRUE(MarqueeStart(view_, MARQUEE_OBJECTS));
  EXPECT_EQ(g_marquee.running, 3) << "a kind started twice counts once";
  for (int kind = 0; kind < MARQUEE_KINDS; ++kind) MarqueeStop(view_, kind);
  EXPECT_EQ(g_marquee.running, 0);
  EXPECT_EQ(g_marquee.timerId, 0u);
  // KillTimer returns FALSE for a timer that does not exist, which shows that the timer itself is
  // gone and not just the stored id.
  EXPECT_FALSE(KillTimer(window, MARQUEE_TIMER_ID)) << "the last stop killed it";
  // Stopping the kinds does not give up ownership: the view still holds the outlines with no kind
  // running, and a second attach is refused.
  EXPECT_FALSE(MarqueeAttachView(view_)) << "it owns the outlines already";
}

TEST_F(MarqueeTest, OnlyTheOwnerRebuildsAndANewSizeIsRebuiltWhole) {
  Show(80, 60, 100, 80);
  Select({5, 50, 25, 40});
  Attach();
  MarqueeSlot& slot = g_marquee.slots[MARQUEE_MASK];
  ASSERT_NE(slot.outline, nullptr);
  // Drawing brings the slot up to date, so a nonzero stale after the next rebuild could only come
  // from that rebuild.
  ViewDrawMarqueeNow(view_, MARQUEE_MASK, nullptr);
  EXPECT_EQ(slot.stale, 0);
  CPlainView* other = new CPlainView;
  ASSERT_TRUE(other->CreateEx(0, nullptr, "other", WS_POPUP | WS_VISIBLE, CRect(0, 0, 30, 30),
                              nullptr, 0));
  EXPECT_EQ(ViewRebuildMarquee(other, MARQUEE_MASK, nullptr), 0);
  EXPECT_EQ(slot.stale, 0) << "nothing changed";
  other->DestroyWindow();

  SetWindowPos(view_->m_hWnd, 0, 0, 0, 120, 90, SWP_NOZORDER | SWP_NOMOVE);
  // The rect covers only columns 5 to 10 and rows 40 to 45 of the selection. A rebuild limited to
  // it would leave the rest of the outline missing at the new client size.
  const RectL small = {5, 45, 10, 40};
  ASSERT_EQ(ViewRebuildMarquee(view_, MARQUEE_MASK, &small), 1);
  EXPECT_EQ(slot.outline->width, 120);
  EXPECT_EQ(slot.outline->height, 90);
  // Image row y is at client row 59 - y, so rows 50 to 40 become 9 to 19. The outline runs one
  // pixel outside the mask, giving columns 4 to 26 and rows 8 to 20. RectL's bottom is the smaller
  // row here too.
  EXPECT_EQ(slot.bounds, (RectL{4, 20, 26, 8})) << "the whole outline is back";
}

TEST_F(MarqueeTest, AHiddenKindGoesAtTheNextPaint) {
  Show(80, 60, 100, 80);
  Select({5, 50, 25, 40});
  Attach();
  ViewDrawMarqueeNow(view_, MARQUEE_MASK, nullptr);
  ASSERT_GT(Count(kBlack), 0);
  MarqueeSetShown(MARQUEE_MASK, 0);
  ASSERT_EQ(ViewRebuildMarquee(view_, MARQUEE_MASK, nullptr), 1);
  EXPECT_EQ(g_marquee.slots[MARQUEE_MASK].outline, nullptr) << "the slot is freed";
  RECT dirty;
  // The update rect has to be read before Pump, since the paint empties it. Its width of 100 is
  // the full client width.
  ASSERT_TRUE(GetUpdateRect(view_->m_hWnd, &dirty, FALSE));
  EXPECT_EQ(dirty.right - dirty.left, 100);
  Pump();
  EXPECT_EQ(Count(kBlack), 0);
  // The call names no view, so the flag is shared. It is turned on again before TearDown saves the
  // marquee settings.
  MarqueeSetShown(MARQUEE_MASK, 1);
}

// A view that gives the outlines up (another window became active) keeps no dashes: its next
// paint draws the image where they were.
TEST_F(MarqueeTest, DashesGoFromAViewThatGivesTheOutlinesUp) {
  Show(80, 60, 100, 80);
  Select({5, 50, 25, 40});
  Attach();
  ViewDrawMarqueeNow(view_, MARQUEE_MASK, nullptr);
  ASSERT_GT(Count(kBlack), 0);
  // A copy, so that the comparison below does not depend on what detaching does to the slot.
  const RectL drawn = g_marquee.slots[MARQUEE_MASK].bounds;
  MarqueeDetachView(view_);
  RECT dirty;
  ASSERT_TRUE(GetUpdateRect(view_->m_hWnd, &dirty, FALSE));
  // RECT ends one past its last pixel and RectL on it, hence the strict comparisons for right and
  // bottom. For bounds of {4, 20, 26, 8} the dirty rect must start at or before column 4 and row 8
  // and reach at least column 27 and row 21.
  EXPECT_LE(dirty.left, drawn.x0);
  EXPECT_LE(dirty.top, drawn.bottom);
  EXPECT_GT(dirty.right, drawn.x1);
  EXPECT_GT(dirty.bottom, drawn.top);
  Pump();
  EXPECT_EQ(Count(kBlack), 0);
}

// Kept outside the test because a lambda without captures can reach only variables with static
// storage.
int g_choice = 1;

TEST_F(MarqueeTest, TheOutlineChoiceTakesEditableOrVisibleObjects) {
  InteractionHooks hooks = {};
  // The struct starts out empty, so the view's mapping has to be given again beside the outline
  // choice.
  hooks.viewContext = ViewContextOf;
  hooks.objectOutlineChoice = [] { return g_choice; };
  InteractionSetHooks(&hooks);
  Show(80, 60, 100, 80);
  Object({10, 20, 20, 10}, 0);  // shown, not editable
  ObjectNode* bare = Object({30, 20, 40, 10}, 1);
  ImgFree(bare->nodeMask);
  bare->nodeMask = nullptr;  // without mask: no outline
  // Choice 1 asks for editable objects: the first is not editable and the second has no mask, so
  // none count. Choice 0 asks for visible ones, and the first then counts.
  g_choice = 1;
  EXPECT_EQ(DocCountOutlinedObjects(view_), 0);
  g_choice = 0;
  EXPECT_EQ(DocCountOutlinedObjects(view_), 1);
  Attach();
  ViewDrawMarqueeNow(view_, MARQUEE_OBJECTS, nullptr);
  EXPECT_GT(Count(kBlue), 0);
  g_choice = 1;
}

TEST_F(MarqueeTest, ADrawOfOneRowDrawsOneBand) {
  Show(80, 60, 100, 80);
  Select({5, 50, 25, 40});
  Attach();
  // A snapshot of the pixels, so the later drawing does not change it.
  const Surface before = Client();
  g_marquee.current = MARQUEE_MASK;
  // The bottom of a RECT is exclusive, so this is row 12 alone. The selection covers client rows 9
  // to 19, so the row misses the ring's horizontal sides.
  const RECT row = {0, 12, 100, 13};  // through the ring's left and right sides
  ASSERT_TRUE(MarqueeDraw(&g_marquee, &row, false));
  const Surface after = Client();
  int changed = 0;
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x) {
      if (SurfaceRow(before, y)[x] == SurfaceRow(after, y)[x]) continue;
      EXPECT_EQ(y, 12);
      ++changed;
    }
  // Without this count the test would also pass if nothing at all were drawn.
  EXPECT_GT(changed, 0);
}

TEST_F(MarqueeTest, CaptureAPendingPaintOrABusyDocumentDrawNothing) {
  Show(80, 60, 100, 80);
  Select({5, 50, 25, 40});
  Attach();
  HWND window = view_->m_hWnd;
  // Makes the mask the next kind, so that a zero means the tick was held back and not that another
  // kind had its turn.
  const auto tickOfMask = [&] {
    g_marquee.current = MARQUEE_MASK;
    Advance(MARQUEE_TICK_MS);
    return Count(kBlack);
  };
  SetCapture(window);
  EXPECT_EQ(tickOfMask(), 0) << "under capture";
  ReleaseCapture();
  InvalidateRect(window, nullptr, FALSE);
  g_marquee.current = MARQUEE_MASK;
  // Cleared so that the outcome does not hang on a value left by an earlier tick. The timer
  // procedure is called directly because Advance pumps messages, which would carry out the waiting
  // paint.
  g_marquee.inTick = 0;
  MarqueeTimerProc(window, 0, MARQUEE_TIMER_ID, 0);
  EXPECT_EQ(Count(kBlack), 0) << "with a paint to come";
  // The waiting paint has to be done first, or it could be what stops the next draw instead of the
  // busy flag.
  Pump();
  doc_->busy = 1;
  EXPECT_EQ(tickOfMask(), 0) << "while busy";
  doc_->busy = 0;
  // The same tick draws once nothing stands in its way, which gives the zeros above their meaning.
  EXPECT_GT(tickOfMask(), 0);
}

TEST_F(MarqueeTest, ColoursComeFromTheirKeys) {
  Show(80, 60, 100, 80);
  Select({5, 50, 25, 40});
  ColorRec c;
  const uint32_t defaults[MARQUEE_KINDS] = {kBlack, kBlue, kRed};
  for (int kind = 0; kind < MARQUEE_KINDS; ++kind) {
    MarqueeReadColor(kind, &c);
    // Component 2 goes to the red byte and component 0 to the blue one, so 255 in component 0
    // alone compares as 0x0000FF.
    EXPECT_EQ(uint32_t(c.comp[2] << 16 | c.comp[1] << 8 | c.comp[0]), defaults[kind]) << kind;
  }
  Attach();
  const ColorRec green = ClrPlain(CLR_RGB, 0, 200, 0, 0);
  MarqueeSetColor(view_, MARQUEE_MASK, &green);
  MarqueeReadColor(MARQUEE_MASK, &c);
  EXPECT_EQ(c.comp[1], 200);
  ViewDrawMarqueeNow(view_, MARQUEE_MASK, nullptr);
  // 0xC8 is the 200 set above. Black must be absent as well, so the new colour replaces the
  // default one.
  EXPECT_GT(Count(0x00C800), 0);
  EXPECT_EQ(Count(kBlack), 0);
  const ColorRec black = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  // Puts the default back before TearDown saves the marquee settings.
  MarqueeSetColor(view_, MARQUEE_MASK, &black);
}

// A mask that reaches the image's edges, the image inside the client or scrolled partly out of
// it: no dash lands beside the image, neither from the outline nor left after the mask changed.
struct EdgeCase {
  const char* name;
  int32_t zoom;
  POINT origin;  // where the image's upper left corner is in the client
  RectL mask;
};

class MarqueeEdgeTest : public MarqueeTest, public testing::WithParamInterface<EdgeCase> {
 protected:
  // The pixels of the client beside the image's device rect that are not white.
  int DashesBesideImage() const {
    const EdgeCase& c = GetParam();
    // Half open, and partly outside the client when scrolled: origin {-71, -41} at zoom 2 gives
    // columns -71 to 88 and rows -41 to 78. In a client of 120 by 90 that leaves 31 columns and 11
    // rows beside the image.
    const RECT image = {c.origin.x, c.origin.y, c.origin.x + 80 * c.zoom,
                        c.origin.y + 60 * c.zoom};
    const Surface s = Client();
    int n = 0;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        const bool inside = x >= image.left && x < image.right && y >= image.top &&
                            y < image.bottom;
        // The view paints its whole client white, so any other colour out here is a dash. The top
        // byte of the pixel is masked off before the comparison.
        n += !inside && (SurfaceRow(s, y)[x] & 0xFFFFFF) != kWhite;
      }
    return n;
  }
};

TEST_P(MarqueeEdgeTest, NoDashBesideTheImage) {
  const EdgeCase& c = GetParam();
  Show(80, 60, 120, 90, c.zoom);
  // This comes after Show, which sets the origin to {0, 0}, and before Attach, which builds the
  // outline through the mapping.
  CtxSetDeviceOrigin(nullptr, ctx_, &c.origin);
  Select(c.mask);
  Attach();
  ViewDrawMarqueeNow(view_, MARQUEE_MASK, nullptr);
  EXPECT_GT(Count(kBlack), 0);
  EXPECT_EQ(DashesBesideImage(), 0);

  // A new rectangle in place of the mask: the old dashes go with the repaint.
  const RectL changed = c.mask;
  // The new rectangle lies inside the mask of each case, so the old mask's rect, passed to the
  // rebuild below, covers both the old dashes and the new ones.
  Select({30, 35, 40, 25});
  ASSERT_EQ(ViewRebuildMarquee(view_, MARQUEE_MASK, &changed), 1);
  Pump();
  ViewDrawMarqueeNow(view_, MARQUEE_MASK, nullptr);
  EXPECT_EQ(DashesBesideImage(), 0);
}

// The image is 80 by 60, so {0, 59, 79, 0} covers all of it, while the bands and the column touch
// only two opposite edges.
const EdgeCase kEdgeCases[] = {
    {"AllInside", 1, {20, 15}, {0, 59, 79, 0}},
    {"BandAcrossInside", 1, {20, 15}, {0, 40, 79, 20}},
    {"ColumnDownInside", 1, {20, 15}, {30, 59, 50, 0}},
    {"BandAcrossAtTwice", 2, {-70, -40}, {0, 40, 79, 20}},
    {"AllAtTwiceOddScroll", 2, {-71, -41}, {0, 59, 79, 0}},
};
INSTANTIATE_TEST_SUITE_P(Edges, MarqueeEdgeTest, testing::ValuesIn(kEdgeCases),
                         [](const testing::TestParamInfo<EdgeCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, which limits what a case may be called.
                           return std::string(info.param.name);
                         });

TEST_F(MarqueeTest, Pictures) {
  Show(80, 60, 100, 80);
  Select({10, 49, 39, 20});
  Attach();
  ViewDrawMarqueeNow(view_, MARQUEE_MASK, nullptr);
  // The comparison returns an empty string on a match, so a failure prints its message.
  EXPECT_EQ(CompareWindowGolden(view_->m_hWnd, "document/interaction", "marquee_rect_phase0"), "");
  // The repaint removes the dashes of phase 0. Without it the second picture would show both
  // phases on top of each other.
  InvalidateRect(view_->m_hWnd, nullptr, TRUE);
  Pump();
  g_marquee.phase = 3;
  ViewDrawMarqueeNow(view_, MARQUEE_MASK, nullptr);
  EXPECT_EQ(CompareWindowGolden(view_->m_hWnd, "document/interaction", "marquee_rect_phase3"), "");
  // The selection covers rows and columns 10 to 39 of the client, so this pixel lies outside and
  // must stay untouched.
  EXPECT_EQ(PixelAt(50, 50), kWhite);
}

TEST_F(MarqueeTest, PictureAtFourTimes) {
  Show(20, 15, 100, 80, 4);
  // At zoom 4 these 10 by 7 image pixels cover client columns 12 to 51 and rows 16 to 43.
  Select({3, 10, 12, 4});
  Attach();
  ViewDrawMarqueeNow(view_, MARQUEE_MASK, nullptr);
  EXPECT_EQ(CompareWindowGolden(view_->m_hWnd, "document/interaction", "marquee_zoom_400"), "");
}

TEST_F(MarqueeTest, PictureOfObjects) {
  Show(80, 60, 100, 80);
  // The two objects share columns 30 to 40 and rows 30 to 40, which is where the stacking order
  // shows in the picture.
  Object({10, 40, 40, 10}, 1);
  Object({30, 50, 60, 30}, 1);  // above the first: the first's outline goes under it
  Attach();
  ViewDrawMarqueeNow(view_, MARQUEE_OBJECTS, nullptr);
  EXPECT_EQ(CompareWindowGolden(view_->m_hWnd, "document/interaction", "marquee_objects"), "");
}

}  // namespace
}  // namespace interaction_test
