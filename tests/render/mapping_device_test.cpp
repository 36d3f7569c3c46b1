// The mapping device and the converted fills and pens it draws with: the pipeline puts it in
// front of a target without transforms or view maps and takes it out again.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "color/filter.h"
#include "render/mapping_device.h"
#include "render/rp_calls.h"
#include "render/style_convert.h"
#include "log_target.h"

namespace {

using Chain = std::unique_ptr<COutputDevice, decltype(&RpDestroy)>;

// Five points, the last repeating the first. Corner 2, (10, 10), is the one the tests look at,
// because a scale on either axis shows in it.
const PointL kSquare[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
const uint8_t kSquareTypes[] = {NODE_MOVE | NODE_CLOSED, NODE_LINE, NODE_LINE, NODE_LINE, NODE_LINE | NODE_CLOSED};

// The six numbers are two rows: x' = m0 x + m1 y + m2 and y' = m3 x + m4 y + m5. The two scales
// therefore stand first and fifth.
Matrix2D Scale(double sx, double sy) { return {sx, 0, 0, 0, sy, 0}; }

TEST(MappingDevice, ThePipelineInsertsItForTargetsWithoutTransformsOrViewMaps) {
  CLogTarget::Register({14, 16});
  Chain chain(RpCreate(kLogTargetType, nullptr), RpDestroy);
  COutputDevice* first = chain->next;
  StyleRec style = {};
  const RectL source = {0, 100, 100, 0}, destination = {50, 250, 250, 50};
  // 100 units become 200 and the origin moves to (50, 50), so this map is v -> 2v + 50 on both
  // axes.
  ASSERT_EQ(RpPushViewMap(chain.get(), &source, &destination), RP_OK);
  ASSERT_NE(dynamic_cast<CMappingDevice*>(chain->next), nullptr);
  EXPECT_EQ(chain->next->next, first);
  const Matrix2D turn = {0, -1, 0, 1, 0, 0};  // a quarter turn
  ASSERT_EQ(RpPushTransform(chain.get(), &turn), RP_OK);
  // The transform pushed last applies first: turned, then mapped onto the destination.
  ASSERT_EQ(RpDrawPath(chain.get(), &style, 5, kSquare, kSquareTypes, nullptr, 0), RP_OK);
  // Corner (10, 0) turns to (0, 10) and maps to (50, 70); corner (10, 10) turns to (-10, 10) and
  // maps to (30, 70). Mapping before turning would give other points.
  const std::vector<PointL> expected = {{50, 50}, {50, 70}, {30, 70}, {30, 50}, {50, 50}};
  EXPECT_EQ(CLogTarget::s_last->lastPoints, expected);
  EXPECT_EQ(RpPopTransform(chain.get()), RP_OK);
  EXPECT_EQ(RpPopViewMap(chain.get()), RP_OK);
  // With the transform and the view map both popped nothing is left to map, and the chain again
  // starts with the device it had at first.
  EXPECT_EQ(chain->next, first);
  EXPECT_EQ(RpPopViewMap(chain.get()), RP_MISSING);
  // A source without height maps nothing: refused, the chain as it was.
  const RectL flat = {0, 5, 100, 5};
  // Top and bottom are both 5, so the height to divide by is zero and no scale exists.
  EXPECT_EQ(RpPushViewMap(chain.get(), &flat, &destination), RP_FAILED);
  EXPECT_EQ(chain->next, first);
}

// A lone mapping device in front of a logging target.
struct MappedTarget {
  // The device is built directly, without the pipeline, so a test sees just its own mapping. The
  // id is the key that ReleaseKey must name to switch the mapping off. Registering an empty set
  // drops what an earlier test declared lacking.
  explicit MappedTarget(const Matrix2D& matrix, int32_t id = 7) {
    CLogTarget::Register({});
    target = new CLogTarget(nullptr);
    device = std::make_unique<CMappingDevice>(nullptr, target, &matrix, id);
  }
  CLogTarget* target;
  std::unique_ptr<CMappingDevice> device;
};

TEST(MappingDevice, ASelfMapIsTheIdentityMirrorsStayNormalAndAReleasedKeyStopsIt) {
  // A source rectangle onto itself is the identity.
  const RectL box = {10, 40, 30, 20};
  // Neither an owner nor a next device is given, which is enough here because the matrix is read
  // and nothing is drawn.
  CMappingDevice same(nullptr, nullptr, &box, &box);
  EXPECT_TRUE(MtxIsIdentity(&same.Matrix()));

  // A mirroring matrix still passes a rectangle with left <= right and top >= bottom.
  MappedTarget mirror(Scale(-1, -1));
  // Left 10 and right 30 become -10 and -30, top 40 and bottom 20 become -40 and -20. Both pairs
  // come out in reverse order and must be swapped before the target sees them.
  mirror.device->IsVisible(&box);
  EXPECT_EQ(mirror.target->lastBounds.x0, -30);
  EXPECT_EQ(mirror.target->lastBounds.x1, -10);
  EXPECT_EQ(mirror.target->lastBounds.top, -20);
  EXPECT_EQ(mirror.target->lastBounds.bottom, -40);

  // Once its key is released the device passes everything unchanged.
  MappedTarget doubled(Scale(2, 2));
  StyleRec style = {};
  doubled.device->DrawPath(&style, 5, kSquare, kSquareTypes, nullptr, 0);
  EXPECT_EQ(doubled.target->lastPoints[2], (PointL{20, 20}));
  // The device was made with key 7, so releasing 3 must leave it mapping: (10, 10) still arrives
  // as (20, 20).
  doubled.device->ReleaseKey(3);
  doubled.device->DrawPath(&style, 5, kSquare, kSquareTypes, nullptr, 0);
  EXPECT_EQ(doubled.target->lastPoints[2], (PointL{20, 20})) << "another key";
  doubled.device->ReleaseKey(7);
  doubled.device->DrawPath(&style, 5, kSquare, kSquareTypes, nullptr, 0);
  EXPECT_EQ(doubled.target->lastPoints[2], (PointL{10, 10}));
}

TEST(MappingDevice, ClipsImagesAndPointsGoThroughTheMatrix) {
  MappedTarget doubled(Scale(2, 3));
  ClipShape rect = {};
  rect.state = CLIP_RECT;
  // Scaled by 2 across and 3 up, left 1 and right 3 become 2 and 6, top 4 and bottom 2 become 12
  // and 6. The result is still upright, so it stays a rectangle.
  rect.left = 1, rect.top = 4, rect.right = 3, rect.bottom = 2;
  doubled.device->PushClip(&rect, 0, 0, 0, 0);
  EXPECT_EQ(doubled.target->lastClip.state, CLIP_RECT);
  EXPECT_EQ(doubled.target->lastClip.left, 2);
  EXPECT_EQ(doubled.target->lastClip.top, 12);
  EXPECT_EQ(doubled.target->lastClip.right, 6);
  EXPECT_EQ(doubled.target->lastClip.bottom, 6);
  EXPECT_EQ(rect.left, 1) << "the caller's shape is left alone";
  // Under a turn a rectangle becomes a polygon.
  MappedTarget turned({0, -1, 0, 1, 0, 0});
  // The same rectangle is used again, which works because the first push changed a copy. Its upper
  // left corner (1, 4) turns to (-4, 1) and comes first in the polygon.
  turned.device->PushClip(&rect, 0, 0, 0, 0);
  EXPECT_EQ(turned.target->lastClip.state, CLIP_POLYGON);
  ASSERT_EQ(turned.target->lastClipPoints.size(), 5u);
  EXPECT_EQ(turned.target->lastClipPoints[0], (PointL{-4, 1}));

  // An image lands where its placement puts it, then through the matrix.
  StyleRec style = {};
  const RectL place = {0, 10, 10, 0};
  Matrix2D placement = {1, 0, 5, 0, 1, 0};
  ImageRef* image = ImageRefCreateAuto(IMG_RGB24, nullptr, 2, 2, 0, 0);
  doubled.device->DrawImage(&style, image, 0, &place, &placement, &place, 0, 0);
  // The placement's shift of 5 is scaled along with the picture, giving 10. Joining the matrices
  // in the opposite order would leave the shift at 5.
  const Matrix2D expected = {2, 0, 10, 0, 3, 0};
  // A comparison of bytes, so it also tells -0.0 from 0.0; the products here are small whole
  // numbers and come out exact.
  EXPECT_EQ(std::memcmp(&doubled.target->lastPlacement, &expected, sizeof expected), 0);
  ImageRefRelease(image);

  // Unmapped points come back through the inverse.
  const PointL in[] = {{8, 9}};
  PointL out[1];
  // The inverse divides by the scales: 8 / 2 = 4 and 9 / 3 = 3.
  doubled.device->UnmapPoints(1, in, out);
  EXPECT_EQ(out[0], (PointL{4, 3}));
}

TEST(MappingDevice, TextureFillsSuspendItWhileTheyDraw) {
  // A target whose drawing of a texture fill draws again through the chain head, as a texture's
  // sub-chain does: that drawing is already mapped and passes unchanged.
  struct CReentrant : CLogTarget {
    using CLogTarget::CLogTarget;
    COutputDevice* head = nullptr;
    std::vector<PointL> inner;
    int32_t DrawPath(StyleRec* style, uint16_t count, const PointL* points, const uint8_t* types,
                     const RectL* bounds, int32_t flag) override {
      if (style->fill != nullptr && style->fill->kind == FILL_DESC_TEXTURE) {
        // The inner drawing has no fill, so when it comes back to this method the branch is
        // skipped and the recursion ends after one round.
        StyleRec plain = {};
        head->DrawPath(&plain, count, points, types, bounds, flag);
        // Taken at once, because the outer drawing below overwrites lastPoints.
        inner = lastPoints;
      }
      return CLogTarget::DrawPath(style, count, points, types, bounds, flag);
    }
  };
  auto* target = new CReentrant(nullptr);
  const Matrix2D doubled = Scale(2, 2);
  CMappingDevice device(nullptr, target, &doubled, 0);
  // Set after construction, as the device needs its target first. Without it the texture branch
  // would call through a null head.
  target->head = &device;
  FillDesc texture = {};
  texture.kind = FILL_DESC_TEXTURE;
  StyleRec style = {&texture, nullptr, nullptr, 0, nullptr, nullptr};
  device.DrawPath(&style, 5, kSquare, kSquareTypes, nullptr, 0);
  // 10 mapped once is 20; a device still active during the inner drawing would have made it 40.
  // Afterwards it must be active again for the next drawing.
  EXPECT_EQ(target->inner[2], (PointL{20, 20})) << "mapped once, not twice";
  EXPECT_TRUE(device.Active());
}

TEST(StyleConvert, PensAndFillsThroughAMatrix) {
  PenDesc pen = {};
  pen.flags = PEN_PLAIN;
  pen.width = 10;
  pen.stretch = 100;
  MtxIdentity(&pen.matrix);
  struct {
    Matrix2D matrix;
    int32_t width, stretch;
  } pens[] = {{Scale(2, 2), 20, 100}, {Scale(2, 1), 10, 200}, {Scale(1, 1), 10, 100}};
  for (const auto& c : pens) {
    PenDesc out;
    PenDescMapped(&pen, &out, &c.matrix);
    EXPECT_EQ(out.width, c.width);
    EXPECT_EQ(out.stretch, c.stretch);
  }
  FillDesc pattern = {};
  pattern.kind = FILL_DESC_PATTERN;
  pattern.pattern.tile = {100, 50, 0, 0, 0, 0};
  // Both copies keep the 100 by 50 tile, and both must come through the doubling unchanged: one
  // because of its kind, the other because of its flag. The plain pattern grows to 200 by 100.
  FillDesc fixed = pattern, relative = pattern;
  fixed.kind = FILL_DESC_PATTERN_FIXED;
  relative.pattern.tile.flags = TILE_RELATIVE;
  const Matrix2D twice = Scale(2, 2);
  struct {
    const FillDesc* fill;
    int32_t width, height;
  } fills[] = {{&pattern, 200, 100}, {&fixed, 100, 50}, {&relative, 100, 50}};
  for (const auto& c : fills) {
    FillDesc out;
    FillDescMapped(c.fill, &out, &twice);
    EXPECT_EQ(out.pattern.tile.width, c.width) << c.fill->kind;
    EXPECT_EQ(out.pattern.tile.height, c.height) << c.fill->kind;
  }
  // A fountain's direction turns with the matrix.
  FillDesc fountain = {};
  fountain.kind = FILL_DESC_FOUNTAIN;
  fountain.fountain.stopCount = 2;
  fountain.fountain.stops[1].position = 100;
  fountain.fountain.centerX = 20;
  const Matrix2D turn = {0, -1, 0, 1, 0, 0};
  FillDesc out;
  FillDescMapped(&fountain, &out, &turn);
  // The fountain started at angle 0, and a quarter turn gives 90000000, so the angle counts
  // millionths of a degree. Its centre (20, 0) turns to (0, 20).
  EXPECT_EQ(out.fountain.angle, 90000000);
  EXPECT_EQ(out.fountain.centerX, 0);
  EXPECT_EQ(out.fountain.centerY, 20);
}

TEST(StyleConvert, FillsThroughAFilterChain) {
  ClrFilterChain* chain = ClrFilterChainCreate();
  // ClrPlain takes blue, green, red, so 255 in third place is red.
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  ClrFilterChainAdd(chain, ClrFilterCreate(&red, 1000, 1));
  FillDesc fountain = {};
  fountain.kind = FILL_DESC_FOUNTAIN;
  fountain.fountain.stopCount = 2;
  fountain.fountain.stops[0] = {ClrPlain(CLR_RGB, 0, 0, 0, 0), 0};
  fountain.fountain.stops[1] = {ClrPlain(CLR_RGB, 255, 255, 255, 0), 100};
  FillDesc out;
  ASSERT_EQ(FillDescFiltered(&fountain, &out, chain), 1);
  EXPECT_EQ(out.fountain.stopCount, 2) << "a direct blend through plain filters keeps its stops";
  FillDesc hue = fountain;
  hue.fountain.blend = FILL_BLEND_HUE_UP;
  ASSERT_EQ(FillDescFiltered(&hue, &out, chain), 1);
  // Filtering the two end colours would not give the filtered hues between them. The blend is
  // sampled into a ramp of stops instead, and its mode changes so that the stops are joined as
  // they stand.
  EXPECT_EQ(out.fountain.stopCount, FILL_FILTER_RAMP_STEPS);
  EXPECT_EQ(out.fountain.blend, FILL_BLEND_STOPS);
  EXPECT_EQ(out.fountain.stops[1].position, 5);
  EXPECT_EQ(out.fountain.stops[FILL_FILTER_RAMP_STEPS - 1].position, 100);
  FillDesc four = {};
  four.kind = 4;
  FillDescFiltered(&four, &out, chain);
  // Here out still holds the ramp from the step above, so the conversion must write the empty kind
  // itself for a kind it does not convert.
  EXPECT_EQ(out.kind, FILL_DESC_NONE);
  ClrFilterChainFree(chain);
}

}  // namespace
