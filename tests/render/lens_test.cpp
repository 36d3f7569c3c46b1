// Drawings with lenses and containers: clip shapes and entries, the clip device's records, the
// overlaps between lenses and their replay by the collect device.
#include <gtest/gtest.h>

#include <memory>

#include "color/filter.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "render/dev/dev_calls.h"
#include "render/rp_engine.h"
#include "render/targets/gdi_target.h"
#include "tests/render/white_dc.h"
#include "render/clip_device.h"
#include "render/collect_device.h"
#include "render/device_geometry.h"
#include "render/image_ref.h"
#include "render/devices/clip_entry.h"
#include "render/rp_calls.h"
#include "log_target.h"

namespace {

// Builds an x or y band; the rectangle's sides stay 0. The ends are stored as given, so low may
// exceed high, which is how an empty band looks.
ClipShape Band(int32_t state, int32_t low, int32_t high) {
  ClipShape shape = {};
  shape.state = state, shape.low = low, shape.high = high;
  return shape;
}

// The y axis points up: top is the larger value and comes before right in the argument order.
// Crossed sides are kept as they are, since some expected results need them.
ClipShape Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  ClipShape shape = {};
  shape.state = CLIP_RECT, shape.left = left, shape.top = top, shape.right = right, shape.bottom = bottom;
  return shape;
}

// A polygon shape of its own: the closed rectangle.
ClipShape Square(int32_t x0, int32_t top, int32_t x1, int32_t bottom) {
  PointL points[5];
  uint8_t types[5];
  RectToClosedPath(x0, top, x1, bottom, points, types);
  // The path arrays end with this function while the shape is read after it, so the shape has to
  // hold its own points. The caller frees them with ClipShapeFree.
  ClipShape shape;
  EXPECT_EQ(ClipShapeFromPath(&shape, points, types, 5), 1);
  return shape;
}

// Tests compare cut polygons by their bounding box, so they do not depend on the vertex at which
// the cut outline starts.
RectL Bounds(const ClipShape& shape) {
  RectL bounds = {};
  BoundsOfPoints(shape.points, shape.count, &bounds);
  return bounds;
}

bool SameRect(const RectL& a, const RectL& b) {
  return a.x0 == b.x0 && a.top == b.top && a.x1 == b.x1 && a.bottom == b.bottom;
}

TEST(ClipShapes, BandsAndRectanglesMeetByTheirEdges) {
  // A y band's high end becomes the top: x 0..10 with y 5..20 gives left 0, top 20, right 10,
  // bottom 5. Each side is the tighter of the two, so bands 0..5 and 8..20 give low 8 and high 5.
  const struct {
    ClipShape a, b, expected;
  } cases[] = {
      {Band(CLIP_XBAND, 0, 10), Band(CLIP_YBAND, 5, 20), Rect(0, 20, 10, 5)},
      {Band(CLIP_YBAND, 5, 20), Band(CLIP_XBAND, 0, 10), Rect(0, 20, 10, 5)},
      {Band(CLIP_YBAND, 0, 5), Band(CLIP_YBAND, 8, 20), Band(CLIP_YBAND, 8, 5)},  // empty, still a band
      {Rect(0, 50, 10, 0), Band(CLIP_XBAND, 20, 30), Rect(20, 50, 10, 0)},        // crossed sides kept
      {Rect(0, 50, 40, 0), Rect(10, 60, 30, 20), Rect(10, 50, 30, 20)},
      {ClipShape{}, Rect(1, 2, 3, 0), Rect(1, 2, 3, 0)},  // no clip before: the other one
  };
  for (const auto& c : cases) {
    // The intersection is written into its first argument, so the constant case is copied first.
    ClipShape a = c.a;
    ASSERT_EQ(ClipShapeIntersect(&a, &c.b), 1);
    EXPECT_TRUE(ClipShapeEqual(&a, &c.expected)) << a.state << " " << a.low << " " << a.high << " " << a.left;
  }
  ClipShape none = {};
  // A shape without a clip equals nothing, not even itself. Tests for that result must look at the
  // state instead of comparing shapes.
  EXPECT_FALSE(ClipShapeEqual(&none, &none));
}

TEST(ClipShapes, PolygonsAreCutAndAnEmptyOneClipsEverything) {
  ClipShape square = Square(0, 100, 100, 0);
  const ClipShape right = Rect(50, 200, 300, -50);
  // The rectangle reaches past the square on three sides, so only its left edge at 50 cuts: x
  // 50..100 remains at full height.
  ASSERT_EQ(ClipShapeIntersect(&square, &right), 1);
  ASSERT_EQ(square.state, CLIP_POLYGON);
  EXPECT_TRUE(SameRect(Bounds(square), {50, 100, 100, 0}));

  // A rectangle cut by a polygon becomes a polygon; by an empty polygon, an empty one.
  ClipShape rect = Rect(-50, 50, 50, -50);
  ClipShape other = Square(0, 100, 100, 0);
  ASSERT_EQ(ClipShapeIntersect(&rect, &other), 1);
  EXPECT_EQ(rect.state, CLIP_POLYGON);
  EXPECT_TRUE(SameRect(Bounds(rect), {0, 50, 50, 0}));
  ClipShape empty = {};
  // A polygon with no points clips everything away, the opposite of CLIP_NONE, so the state must
  // survive when the count drops to 0.
  empty.state = CLIP_POLYGON;
  ASSERT_EQ(ClipShapeIntersect(&other, &empty), 1);
  EXPECT_EQ(other.state, CLIP_POLYGON);
  EXPECT_EQ(other.count, 0);
  ClipShapeFree(&square);
  // This one began as a plain rectangle but became a polygon in the intersection, so it now has
  // points to free as well.
  ClipShapeFree(&rect);
  ClipShapeFree(&other);
}

// The chain of entries, first made first, combined.
ClipShape Combined(std::initializer_list<CClipEntry*> entries) {
  // Takes over the entries passed in: they are linked in argument order and the delete of the head
  // stands for the whole chain. The combined shape is used after that, so it may not lean on the
  // entries.
  CClipEntry* chain = nullptr;
  for (CClipEntry* entry : entries) ClipEntryAppend(&chain, entry);
  ClipShape out;
  EXPECT_EQ(ClipEntryChainCombine(chain, &out), 1);
  delete chain;
  return out;
}

TEST(ClipEntries, ReplaceLimitAndCountedEntriesCombine) {
  // Each rectangle lies 10 units inside the one before, so a result shows by its sides which
  // entries took part.
  const ClipShape a = Rect(0, 100, 100, 0), b = Rect(10, 90, 90, 10), c = Rect(20, 80, 80, 20),
                  d = Rect(30, 70, 70, 30);
  auto plain = [](int32_t mode, const ClipShape& s) { return new CClipEntry(mode, &s, 0, CLIP_KIND_PLAIN, 0); };
  auto counted = [](const ClipShape& s) { return new CClipEntry(CLIP_MODE_INTERSECT, &s, 0, CLIP_KIND_COUNTED, 0); };
  auto limit = [](const ClipShape& s, int32_t n) { return new CClipEntry(CLIP_MODE_INTERSECT, &s, 0, CLIP_KIND_LIMIT, n); };

  // The second replace drops everything before it. Without that the smaller c would still cut the
  // result to 20..80.
  ClipShape out = Combined({plain(CLIP_MODE_REPLACE, a), plain(CLIP_MODE_INTERSECT, c), plain(CLIP_MODE_REPLACE, b)});
  EXPECT_TRUE(ClipShapeEqual(&out, &b));
  // A limit of 2 skips the first two counted entries: the limit's shape with the third.
  const ClipShape wide = Rect(25, 100, 100, 0);
  out = Combined({limit(wide, 2), counted(b), counted(c), counted(d)});
  // The left side is the larger of 25 and 30; the other three sides come from d.
  const ClipShape limitAndLast = Rect(30, 70, 70, 30);
  EXPECT_TRUE(ClipShapeEqual(&out, &limitAndLast));
  // A counted entry before a limit entry is skipped.
  out = Combined({counted(d), limit(wide, 1), counted(b)});
  // Left 25 comes from the limit's shape, the rest from b. Had d taken part, the result would be
  // 30..70 both ways; the limit of 1 is used up by d, which leaves b in force.
  const ClipShape limitAndB = Rect(25, 90, 90, 10);
  EXPECT_TRUE(ClipShapeEqual(&out, &limitAndB));
  out = Combined({plain(CLIP_MODE_INTERSECT, ClipShape{}), plain(CLIP_MODE_INTERSECT, ClipShape{})});
  EXPECT_EQ(out.state, CLIP_NONE);

  CClipEntry* chain = nullptr;
  for (int i = 0; i < 4; ++i) ClipEntryAppend(&chain, plain(CLIP_MODE_INTERSECT, a));
  // The depth is a sum of weights, 1 for the last entry and one more for each entry before it: 4 +
  // 3 + 2 + 1 = 10. After one pop 3 + 2 + 1 = 6 is left.
  EXPECT_EQ(ClipEntryChainDepth(chain), 10);
  EXPECT_EQ(ClipEntryLast(chain)->ChainWeight(), 1);
  ClipEntryPop(&chain);
  EXPECT_EQ(ClipEntryChainDepth(chain), 6);
  delete chain;
}

TEST(ClipEmulation, TheStackReachesTheTargetAsOneShape) {
  using Log = std::vector<std::string>;
  ClipShape outer = Rect(0, 100, 100, 0), inner = Rect(50, 200, 200, 50);
  for (bool nests : {true, false}) {
    // The set names the capabilities the target lacks. Neither target has a clip stack, so the
    // chain must keep one for it; the second cannot nest clips either.
    CLogTarget::Register(nests ? std::set<int32_t>{RP_CAP_CLIP_STACK} : std::set<int32_t>{RP_CAP_CLIP_STACK, RP_CAP_NESTED_CLIPS});
    std::unique_ptr<COutputDevice, decltype(&RpDestroy)> chain(RpCreate(kLogTargetType, nullptr), RpDestroy);
    // Set when RpCreate makes the target, so it is read only after that call.
    CLogTarget* target = CLogTarget::s_last;
    // Popping an empty stack answers 200. The same answer after two good pops below proves that
    // the refused push left no entry behind.
    EXPECT_EQ(RpPopClip(chain.get()), 200);
    ASSERT_EQ(chain->PushClip(&outer, CLIP_MODE_INTERSECT, 1, 0, 0), 0);
    ASSERT_EQ(chain->PushClip(&inner, CLIP_MODE_INTERSECT, 1, 0, 0), 0);
    // The target gets the intersection of both pushes, not the inner shape: left 50 and bottom 50
    // from the inner one, top 100 and right 100 from the outer one.
    const ClipShape both = Rect(50, 100, 100, 50);
    EXPECT_TRUE(ClipShapeEqual(&target->lastClip, &both));
    // A shape the target refuses leaves the stack and the target's shape as they were.
    target->clipRefusals = 1;
    target->log.clear();
    EXPECT_EQ(chain->PushClip(&outer, CLIP_MODE_INTERSECT, 1, 0, 0), 600);
    ASSERT_EQ(RpPopClip(chain.get()), 0);
    ASSERT_EQ(RpPopClip(chain.get()), 0);
    // For the target that cannot nest, the six log entries are a reset, the refused shape and the
    // old shape put back, then a reset and the outer shape for the first pop, and a last reset for
    // the second.
    EXPECT_EQ(RpPopClip(chain.get()), 200);
    // A nesting target is only offered the new shape and takes one level off for each pop; the
    // other one loses its shape before each new one and gets the old one back after a refusal.
    const Log expected = nests ? Log{"SetClipShape 3", "ResetClipShape", "ResetClipShape"}
                               : Log{"ResetClipShape", "SetClipShape 3", "SetClipShape 3", "ResetClipShape",
                                     "SetClipShape 3", "ResetClipShape"};
    EXPECT_EQ(target->log, expected);
    // The nesting target was last sent the combined shape, as its pops only take levels off. The
    // other one was sent the outer shape again by the first pop.
    EXPECT_TRUE(ClipShapeEqual(&target->lastClip, nests ? &both : &outer));
  }
}

// A closed square path from (x0, bottom) to (x1, top).
struct SquarePath {
  SquarePath(int32_t x0, int32_t top, int32_t x1, int32_t bottom) {
    RectToClosedPath(x0, top, x1, bottom, points, types);
    // The bounds come from the points themselves, so the box handed to RpDrawPath cannot disagree
    // with the path.
    BoundsOfPoints(points, 5, &bounds);
  }
  PointL points[5];
  uint8_t types[5];
  RectL bounds;
};

// A chain over the log target (lacking what it is told) with the clip device in.
struct LensCase : ::testing::Test {
  void Start(std::set<int32_t> lacking = {}) {
    // The registration has to precede RpCreate, which builds the target from it; the target
    // pointer is then taken from the newest one made.
    CLogTarget::Register(std::move(lacking));
    chain.reset(RpCreate(kLogTargetType, nullptr));
    target = CLogTarget::s_last;
    ASSERT_EQ(RpInsertClipDevice(chain.get(), nullptr, nullptr), 0);
    pipeline = static_cast<CDevicePipeline*>(chain.get());
  }
  // A colour lens of key that inverts.
  static LensDesc ColorLens(uint32_t key) {
    LensDesc lens = {};
    lens.kind = LENS_COLOR;
    lens.key = key;
    lens.amount = CLR_FILTER_INVERT;
    lens.rate = 1000;
    return lens;
  }
  // The style decides what the path is: with a lens it is a lens, with a contents record a
  // container, with neither an ordinary filled path.
  int32_t Draw(LensDesc* lens, const SquarePath& path, ContentsRec* contents = nullptr) {
    StyleRec style = {&fill, nullptr, lens, 0, contents, nullptr};
    return RpDrawPath(chain.get(), &style, 5, path.points, path.types, &path.bounds, 0);
  }
  // Needs a list to exist: after a pass that recorded no lens, renderList is null once the clip
  // device is removed.
  const std::vector<RenderStateRec*>& Records() { return pipeline->renderList->records; }

  std::unique_ptr<COutputDevice, decltype(&RpDestroy)> chain{nullptr, RpDestroy};
  CDevicePipeline* pipeline = nullptr;
  CLogTarget* target = nullptr;
  FillDesc fill = {};
};

TEST_F(LensCase, TheFirstPassRecordsLensesAndPassesNoPathOn) {
  Start();
  // A second clip device is refused while the first is in the chain.
  EXPECT_EQ(RpInsertClipDevice(chain.get(), nullptr, nullptr), 200);
  // Asked of the clip device itself, which sits right after the head, and not of the target behind
  // it.
  EXPECT_EQ(chain->next->QueryCapability(RP_CAP_CONTENTS, 0), 1);
  EXPECT_EQ(chain->next->QueryCapability(RP_CAP_TRANSFORMS, 0), 0);
  LensDesc a = ColorLens(1);
  ASSERT_EQ(Draw(&a, SquarePath(0, 100, 100, 0)), 0);
  ASSERT_EQ(Draw(nullptr, SquarePath(0, 100, 100, 0)), 0);
  EXPECT_TRUE(target->log.empty());
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0]->items.items.size(), 1u);
  EXPECT_EQ(Records()[0]->items.items[0]->kind, STATE_COLOR);

  // A lone lens: no overlap search; the collect device takes the clip device's place.
  ASSERT_EQ(RpRemoveClipDevice(chain.get(), 0, 0), 0);
  EXPECT_EQ(Records().size(), 1u);
  // The collect device stands where the clip device stood, so a second removal finds no clip
  // device there and answers 200.
  EXPECT_NE(dynamic_cast<CCollectDevice*>(chain->next), nullptr);
  EXPECT_EQ(RpRemoveClipDevice(chain.get(), 0, 0), 200);
}

TEST_F(LensCase, TwoOverlappingLensesGiveThreeRecordsTheOverlapAfterTheUpperLens) {
  Start();
  LensDesc lower = ColorLens(1), upper = ColorLens(2), apart = ColorLens(3);
  ASSERT_EQ(Draw(&lower, SquarePath(0, 100, 100, 0)), 0);
  ASSERT_EQ(Draw(&upper, SquarePath(50, 150, 150, 50)), 0);
  ASSERT_EQ(Draw(&apart, SquarePath(500, 600, 600, 500)), 0);
  ASSERT_EQ(RpRemoveClipDevice(chain.get(), 0, 0), 0);
  // Three lenses and one overlap. The overlap of the first two comes directly after the upper one,
  // so the lens that touches neither moves to index 3.
  ASSERT_EQ(Records().size(), 4u);
  const RenderStateRec* overlap = Records()[2];
  EXPECT_EQ(Records()[1]->key, 2u);
  EXPECT_EQ(overlap->key, 2u);
  // The upper lens gives the key and the lower one key2; the full list of keys runs from the top
  // down, while the filters run from the bottom up.
  EXPECT_EQ(overlap->key2, 1u);
  EXPECT_EQ(overlap->keys, (std::vector<uint32_t>{2, 1}));
  EXPECT_TRUE(SameRect(Bounds(overlap->shape), {50, 100, 100, 50}));
  ASSERT_EQ(overlap->items.items.size(), 2u);  // the lower lens's filter first
  EXPECT_EQ(overlap->items.items[0]->key, 1);
  EXPECT_EQ(overlap->items.items[1]->key, 2);
  EXPECT_EQ(Records()[3]->key, 3u);
}

TEST_F(LensCase, ThreeMutualOverlapsAddTheirTripleRecord) {
  Start();
  LensDesc a = ColorLens(1), b = ColorLens(2), c = ColorLens(3);
  ASSERT_EQ(Draw(&a, SquarePath(0, 100, 100, 0)), 0);
  ASSERT_EQ(Draw(&b, SquarePath(20, 120, 120, 20)), 0);
  ASSERT_EQ(Draw(&c, SquarePath(40, 140, 140, 40)), 0);
  ASSERT_EQ(RpRemoveClipDevice(chain.get(), 0, 0), 0);
  std::vector<std::vector<uint32_t>> keys;
  for (const RenderStateRec* record : Records())
    keys.push_back(record->keys.empty() ? std::vector<uint32_t>{record->key} : record->keys);
  // A new lens is followed by its overlaps with the earlier ones: the third adds itself, two pairs
  // and the triple, 1 + 2 + 4 = 7 records in all.
  EXPECT_EQ(keys, (std::vector<std::vector<uint32_t>>{{1}, {2}, {2, 1}, {3}, {3, 1}, {3, 2}, {3, 2, 1}}));
  // The triple overlap starts at 40, the low corner of the third square, and ends at 100, the high
  // corner of the first.
  EXPECT_TRUE(SameRect(Bounds(Records()[6]->shape), {40, 100, 100, 40}));
}

TEST_F(LensCase, ContainersClipTheirLensesAndDrawTheirContentsThroughTheChain) {
  Start();
  ContentsRec contents = {9, 0, 1, 0};
  LensDesc inside = ColorLens(1), outside = ColorLens(2);
  const SquarePath container(0, 100, 100, 0);
  // The contents, drawn through the chain head while the container's clip is pushed: one lens
  // half inside the container, one outside it.
  CClipDevice* clip = static_cast<CClipDevice*>(chain->next);
  // Stands in for a client that draws the contents when asked. It draws through the test's chain
  // head, so both lenses pass the clip device again while the container is still being handled,
  // and then hands the call on to the target.
  struct Drawer : CFilterDevice {
    Drawer(COutputDevice* owner, COutputDevice* next, LensCase* test, LensDesc* in, LensDesc* out)
        : CFilterDevice(owner, next), test(test), in(in), out(out) {}
    int32_t DrawContents(int32_t id) override {
      test->Draw(in, SquarePath(50, 150, 150, 50));
      test->Draw(out, SquarePath(300, 400, 400, 300));
      return CFilterDevice::DrawContents(id);
    }
    LensCase* test;
    LensDesc *in, *out;
  };
  auto* drawer = new Drawer(chain.get(), nullptr, this, &inside, &outside);
  // It must come after the clip device, because the request to draw contents travels from there
  // towards the target.
  clip->InsertAfter(drawer);
  ASSERT_EQ(Draw(nullptr, container, &contents), 0);
  // The request for contents reaches the target even in the first pass, but no path does.
  EXPECT_EQ(target->log, (std::vector<std::string>{"DrawContents 9"}));
  EXPECT_EQ(contents.pending, 0);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0]->key, 1u);
  EXPECT_EQ(Records()[0]->nesting, 1);
  // The lens 50..150 is cut by the container 0..100 to 50..100 both ways. The lens at 300..400 has
  // nothing left inside it and gives no record.
  EXPECT_TRUE(SameRect(Bounds(Records()[0]->shape), {50, 100, 100, 50}));
  // Outside the container again, a lens is recorded whole.
  ASSERT_EQ(Draw(&outside, SquarePath(300, 400, 400, 300)), 0);
  ASSERT_EQ(Records().size(), 2u);
  EXPECT_EQ(Records()[1]->nesting, 0);
  // The device holds pointers to lenses local to this test, while the chain belongs to the fixture
  // and lives longer, so it is unlinked and deleted here.
  delete clip->UnlinkNext();
}

TEST_F(LensCase, TheSecondPassReplaysEachLensInItsStatesAndSkipsOmittedOnes) {
  // The target cannot filter colours, so the chain does it before the call and the fill that
  // arrives shows the filters' effect.
  Start({RP_CAP_COLOR_FILTERS});
  LensDesc lower = ColorLens(1), omitted = ColorLens(2), upper = ColorLens(3);
  fill.kind = FILL_DESC_UNIFORM;
  fill.uniform.color = ClrPlain(CLR_RGB, 255, 0, 0, 0);
  ASSERT_EQ(Draw(&lower, SquarePath(0, 100, 100, 0)), 0);
  ASSERT_EQ(Draw(&omitted, SquarePath(500, 600, 600, 500)), 0);
  ASSERT_EQ(Draw(&upper, SquarePath(50, 150, 150, 50)), 0);
  ASSERT_EQ(RpRemoveClipDevice(chain.get(), 0, 0), 0);
  // One record for each lens and one for the overlap of the first and the third, which span
  // 50..100 together.
  ASSERT_EQ(Records().size(), 4u);

  // The second pass draws the lenses in the same order as the first, but leaves the middle one
  // out, so its record has to be passed over to reach the upper lens.
  ASSERT_EQ(Draw(&lower, SquarePath(0, 100, 100, 0)), 0);
  EXPECT_EQ(target->lastFill.uniform.color.comp[0], 0);  // inverted once
  RectL clipBounds;
  BoundsOfPoints(target->lastClipPoints.data(), int32_t(target->lastClipPoints.size()), &clipBounds);
  EXPECT_TRUE(SameRect(clipBounds, {0, 100, 100, 0}));
  ASSERT_EQ(Draw(&upper, SquarePath(50, 150, 150, 50)), 0);
  // The upper lens alone, then in the overlap through both filters.
  EXPECT_EQ(target->log, (std::vector<std::string>{"PushClip", "DrawPath 5", "PopClip", "PushClip", "DrawPath 5",
                                                   "PopClip", "PushClip", "DrawPath 5", "PopClip"}));
  // The last drawing was the overlap, where two inversions cancel: 255 to 0 and back to 255.
  EXPECT_EQ(target->lastFill.uniform.color.comp[0], 255);
  BoundsOfPoints(target->lastClipPoints.data(), int32_t(target->lastClipPoints.size()), &clipBounds);
  EXPECT_TRUE(SameRect(clipBounds, {50, 100, 100, 50}));
  // The lens is already applied by then, so the style reaches the target without it.
  EXPECT_EQ(target->lastStyle.lens, nullptr);
  // Ordinary paths pass.
  ASSERT_EQ(Draw(nullptr, SquarePath(0, 10, 10, 0)), 0);
  // The last entry is the path and not a PopClip, so no clip was set around it.
  EXPECT_EQ(target->log.back(), "DrawPath 5");
}

// Draws an 8 x 8 image of the type into (0, 0, 80, 80) with the key as the last argument.
int32_t DrawImageOfType(COutputDevice* chain, int32_t type, void* lens, intptr_t key) {
  // The test's reference to the image is released on return, before the records are looked at.
  std::unique_ptr<ImageRef, decltype(&ImageRefRelease)> image(ImageRefCreateAuto(type, nullptr, 8, 8, 0, 0),
                                                              ImageRefRelease);
  StyleRec style = {nullptr, nullptr, lens, 0, nullptr, nullptr};
  // The source box counts pixels inclusively, 0 to 7 for 8 pixels, while the destination gives its
  // edges, 0 and 80.
  const RectL source = {0, 7, 7, 0}, destination = {0, 80, 80, 0};
  Matrix2D placement;
  MtxIdentity(&placement);
  return chain->DrawImage(&style, image.get(), 0, &source, &placement, &destination, 0, key);
}

TEST_F(LensCase, ImagesWithALensAndMaskImagesRecordAsBitmapLenses) {
  Start();
  LensDesc lens = ColorLens(1);
  ASSERT_EQ(DrawImageOfType(chain.get(), IMG_RGB24, nullptr, 5), 0);  // an ordinary image: nothing
  ASSERT_EQ(DrawImageOfType(chain.get(), IMG_MASK8, nullptr, 6), 0);
  ASSERT_EQ(DrawImageOfType(chain.get(), IMG_RGB24, &lens, 7), 0);
  EXPECT_TRUE(target->log.empty());
  ASSERT_EQ(Records().size(), 2u);
  for (const RenderStateRec* record : Records()) {
    EXPECT_TRUE(record->bitmap);
    EXPECT_TRUE(SameRect(record->bounds, {0, 80, 80, 0}));
  }
  // The keys are the last argument of DrawImage. The second image carries a lens of key 1, yet its
  // record has 7.
  EXPECT_EQ(Records()[0]->key, 6u);
  EXPECT_EQ(Records()[1]->key, 7u);
  EXPECT_EQ(Records()[1]->slot, 1);
  EXPECT_EQ(pipeline->renderTable->entries.size(), 2u);
}

TEST_F(LensCase, APassWithoutLensesLeavesTheChainAsItWas) {
  Start({RP_CAP_COLOR_FILTERS});
  COutputDevice* clip = chain->next;
  // A colour filter pushed after the clip device stands in front of it: not removable.
  ClrFilter* filter = ClrFilterCreate(nullptr, 100, CLR_FILTER_INVERT);
  ASSERT_EQ(RpPushColorFilter(chain.get(), filter), 0);
  // Removal works only when the clip device directly follows the head, and the pushed filter now
  // stands there.
  EXPECT_EQ(RpRemoveClipDevice(chain.get(), 0, 0), 200);
  // The filter remains the test's own, so it is popped from the chain before it is freed.
  ASSERT_EQ(RpPopColorFilter(chain.get()), 0);
  ClrFilterFree(filter);
  EXPECT_EQ(chain->next, clip);
  ASSERT_EQ(Draw(nullptr, SquarePath(0, 100, 100, 0)), 0);
  ASSERT_EQ(RpRemoveClipDevice(chain.get(), 0, 0), 0);
  // With no lens recorded there is nothing to replay: the list is gone and the target follows the
  // head directly, with no collect device between.
  EXPECT_EQ(pipeline->renderList, nullptr);
  EXPECT_NE(dynamic_cast<CLogTarget*>(chain->next), nullptr);
}

TEST_F(LensCase, ACallersTableStaysTheCallersAndANewPageReplacesTheCollectDevice) {
  CLogTarget::Register({});
  chain.reset(RpCreate(kLogTargetType, nullptr));
  pipeline = static_cast<CDevicePipeline*>(chain.get());
  // List and table are locals and end before the fixture's chain, so the device that uses them
  // must leave the chain within this test.
  RenderStateList list;
  std::unique_ptr<RenderStateTable, decltype(&RenderStateTableFree)> table(RenderStateTableCreate(7),
                                                                           RenderStateTableFree);
  ASSERT_EQ(RpInsertClipDevice(chain.get(), &list, table.get()), 0);
  EXPECT_EQ(table->inUse, 1);
  LensDesc lens = ColorLens(1);
  ASSERT_EQ(Draw(&lens, SquarePath(0, 100, 100, 0)), 0);
  ASSERT_EQ(RpRemoveClipDevice(chain.get(), 0, 0), 0);
  // Removing the clip device after the recording pass sets the table up for the replay.
  EXPECT_EQ(table->replay[0], 1);
  // In use until the collect device goes, which the next page's clip device sees to.
  EXPECT_EQ(RpInsertClipDevice(chain.get(), &list, table.get()), 200);
  COutputDevice* collect = chain->next;
  EXPECT_NE(dynamic_cast<CCollectDevice*>(collect), nullptr);
  // Deleting the collect device gives the table back, while the caller's list keeps its record.
  delete chain->UnlinkNext();
  EXPECT_EQ(table->inUse, 0);
  EXPECT_EQ(list.records.size(), 1u);
  ASSERT_EQ(RpInsertClipDevice(chain.get(), nullptr, nullptr), 0);
  ASSERT_EQ(Draw(&lens, SquarePath(0, 100, 100, 0)), 0);
  ASSERT_EQ(RpRemoveClipDevice(chain.get(), 0, 0), 0);
  // Here the collect device of the previous page is still in the chain. The insertion takes it
  // out, so that the target comes right after the new clip device.
  ASSERT_EQ(RpInsertClipDevice(chain.get(), nullptr, nullptr), 0);
  EXPECT_NE(dynamic_cast<CClipDevice*>(chain->next), nullptr);
  EXPECT_NE(dynamic_cast<CLogTarget*>(chain->next->next), nullptr);
  RenderStateListClear(&list);
}

// A GDI target whose client draws a container's contents: a green strip along the bottom,
// through the chain.
class CContentsGdiTarget : public CGdiTarget {
 public:
  using CGdiTarget::CGdiTarget;
  int32_t DrawContents(int32_t) override {
    FillDesc green = {};
    green.kind = FILL_DESC_UNIFORM;
    green.uniform.color = ClrPlain(CLR_RGB, 0, 255, 0, 0);
    StyleRec style = {&green, nullptr, nullptr, 0, nullptr, nullptr};
    // The strip runs to x = 31, past a container that ends at 15, so an unclipped strip would show
    // up on the right.
    const SquarePath strip(0, 5, 31, 0);
    // Drawn through the owner, the head of the chain, so that the strip passes the devices holding
    // the container's clip. The comparison turns the status RP_OK into a true result for success.
    return RpDrawPath(owner, &style, 5, strip.points, strip.types, &strip.bounds, 0) == RP_OK;
  }
  static COutputDevice* Make(COutputDevice* owner, void* data) {
    return new CContentsGdiTarget(owner, static_cast<GdiTargetData*>(data));
  }
};

// A type-1 chain of that target on a 32 x 32 white memory DC at the identity mapping.
struct GdiLensCase : WhiteDcTest {
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(WhiteDcTest::SetUp());
    // Replaces the shared registration of type 1, so it has to come before RpCreate and be put
    // back in TearDown.
    RpRegisterTarget(1, CContentsGdiTarget::Make, GdiTargetAngle);
    chain.reset(RpCreate(1, &data));
    ASSERT_NE(chain, nullptr);
    fill.kind = FILL_DESC_UNIFORM;
    // The components run blue, green, red: 0, 0, 255 reads back from the DC as RGB(255, 0, 0), and
    // inverted as cyan.
    fill.uniform.color = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  }
  void TearDown() override {
    // The chain draws on the fixture's DC, so it goes before the base class tears that down.
    chain.reset();
    RpRegisterTarget(1, GdiTargetMake, GdiTargetAngle);
    WhiteDcTest::TearDown();
  }
  int32_t Draw(LensDesc* lens, const SquarePath& path, ContentsRec* contents = nullptr) {
    StyleRec style = {&fill, nullptr, lens, 0, contents, nullptr};
    return RpDrawPath(chain.get(), &style, 5, path.points, path.types, &path.bounds, 0);
  }

  std::unique_ptr<COutputDevice, decltype(&RpDestroy)> chain{nullptr, RpDestroy};
  FillDesc fill = {};
};

TEST_F(GdiLensCase, AMaskImageOnTypeOneRecordsNothing) {
  ASSERT_EQ(RpInsertClipDevice(chain.get(), nullptr, nullptr), 0);
  ASSERT_EQ(DrawImageOfType(chain.get(), IMG_MASK8, nullptr, 6), 0);
  ASSERT_EQ(RpRemoveClipDevice(chain.get(), 0, 0), 0);
  // On the log target the same mask image leaves a record. Here there is none, so removal puts no
  // collect device in.
  EXPECT_EQ(dynamic_cast<CCollectDevice*>(chain->next), nullptr);
}

TEST_F(GdiLensCase, ContainersAndLensesDrawInTwoPassesOnTheDevice) {
  // A red container over the left half holding the strip; two red inverting lenses overlapping
  // at the top right.
  ContentsRec contents = {9, 0, 1, 1};
  LensDesc lower = LensCase::ColorLens(1), upper = LensCase::ColorLens(2);
  // Both passes run the same drawing code, which keeps the order of the lenses the same for
  // recording and replay.
  auto pass = [&] {
    EXPECT_EQ(Draw(nullptr, SquarePath(0, 31, 15, 0), &contents), 0);
    EXPECT_EQ(Draw(&lower, SquarePath(12, 25, 25, 12)), 0);
    EXPECT_EQ(Draw(&upper, SquarePath(18, 31, 31, 18)), 0);
  };
  ASSERT_EQ(RpInsertClipDevice(chain.get(), nullptr, nullptr), 0);
  pass();
  EXPECT_EQ(At(3, 20), RGB(255, 255, 255));  // the first pass paints nothing
  ASSERT_EQ(RpRemoveClipDevice(chain.get(), 0, 0), 0);
  // The same calls paint now, since the collect device has taken over from the clip device.
  pass();
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), cyan = RGB(0, 255, 255);
  // The lenses cover 12..25 and 18..31 both ways and overlap in 18..25, where (22, 22) lies. The
  // point (14, 14) is also inside the container, which ends at x = 15, and shows the lens painted
  // over it.
  const struct {
    int x, y;
    COLORREF expected;
  } points[] = {
      {3, 20, red},                   // the container's own fill
      {3, 3, green},                  // its contents inside it
      {25, 3, RGB(255, 255, 255)},    // and not outside it
      {14, 14, cyan},                 // the lower lens alone, inverted
      {28, 28, cyan},                 // the upper lens alone
      {22, 22, red},                  // their overlap, through both
  };
  for (const auto& p : points) EXPECT_EQ(At(p.x, p.y), p.expected) << p.x << ", " << p.y;
}

}  // namespace
