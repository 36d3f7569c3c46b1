// The colour-convert device: the pipeline puts it in front of a target that cannot filter
// colours; fills, pens and images reach the target through its filters.
#include <gtest/gtest.h>

#include <memory>

#include "color/filter.h"
#include "render/color_convert_device.h"
#include "render/rp_calls.h"
#include "log_target.h"

namespace {

using Chain = std::unique_ptr<COutputDevice, decltype(&RpDestroy)>;

// The fifth point repeats the first, so a closed subpath lists its start twice.
const PointL kSquare[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
// The closed flag stands on the move-to that opens the subpath as well as on the line that ends
// it.
const uint8_t kSquareTypes[] = {NODE_MOVE | NODE_CLOSED, NODE_LINE, NODE_LINE, NODE_LINE, NODE_LINE | NODE_CLOSED};

// Compares the model and the first three components; a difference in any other field of the
// records goes unnoticed.
bool SameColour(const ColorRec& a, const ColorRec& b) {
  return a.model == b.model && a.comp[0] == b.comp[0] && a.comp[1] == b.comp[1] && a.comp[2] == b.comp[2];
}

struct ColourCase : ::testing::Test {
  void SetUp() override {
    CLogTarget::Register({13});
    const ColorRec grey = ClrPlain(CLR_RGB, 128, 128, 128, 0);
    filter = ClrFilterCreate(&grey, 1000, CLR_FILTER_INVERT);
    // ReleaseKey(5) in the first test names the filter by this key, so the two numbers must agree.
    filter->key = 5;
    fill.kind = FILL_DESC_UNIFORM;
    fill.uniform.color = ClrPlain(CLR_RGB, 10, 20, 30, 0);
    pen.color = ClrPlain(CLR_RGB, 200, 100, 0, 0);
    pen.stretch = 100;
    MtxIdentity(&pen.matrix);
    // The expected colours come from a chain of one clone run outside any device, so the tests
    // hold the device to the filter's own arithmetic instead of fixed numbers. The clone goes with
    // this chain; the fixture keeps its own filter.
    ClrFilterChain* alone = ClrFilterChainCreate();
    ClrFilterChainAdd(alone, ClrFilterClone(filter));
    ClrFilterChainApplyColor(alone, &fill.uniform.color, &filteredFill);
    ClrFilterChainApplyColor(alone, &pen.color, &filteredPen);
    ClrFilterChainFree(alone);
  }
  // A test's chains are locals and are gone before this runs, so the filter outlives them.
  void TearDown() override { ClrFilterFree(filter); }
  ClrFilter* filter = nullptr;
  FillDesc fill = {};
  PenDesc pen = {};
  ColorRec filteredFill = {}, filteredPen = {};
};

TEST_F(ColourCase, ThePipelineInsertsItAndAReleasedKeyMakesItPassEverything) {
  Chain chain(RpCreate(kLogTargetType, nullptr), RpDestroy);
  // Kept to show after the pop that the inserted device has been taken out again.
  COutputDevice* first = chain->next;
  ASSERT_EQ(RpPushColorFilter(chain.get(), filter), RP_OK);
  auto* device = dynamic_cast<CColorConvertDevice*>(chain->next);
  ASSERT_NE(device, nullptr);
  StyleRec style = {&fill, &pen, nullptr, 0, nullptr, nullptr};
  // Rectangles become paths through the device.
  ASSERT_EQ(RpDrawRectangle(chain.get(), &style, 5, 5, 10, 10, 0, 0, nullptr, 0), RP_OK);
  EXPECT_EQ(CLogTarget::s_last->log.back(), "DrawPath 5");
  EXPECT_TRUE(SameColour(CLogTarget::s_last->lastFill.uniform.color, filteredFill));
  EXPECT_TRUE(SameColour(CLogTarget::s_last->lastPen.color, filteredPen));
  // The device has to filter into a copy, because the same style is drawn again below.
  EXPECT_TRUE(SameColour(fill.uniform.color, ClrPlain(CLR_RGB, 10, 20, 30, 0))) << "the caller's fill is kept";

  // Releasing the key empties the device but leaves it linked, so the next draw arrives unfiltered
  // and the pop still finds a device to remove.
  chain->ReleaseKey(5);
  EXPECT_EQ(device->Filters(), nullptr);
  RpDrawPath(chain.get(), &style, 5, kSquare, kSquareTypes, nullptr, 0);
  EXPECT_TRUE(SameColour(CLogTarget::s_last->lastFill.uniform.color, fill.uniform.color));
  EXPECT_EQ(RpPopColorFilter(chain.get()), RP_OK);
  EXPECT_EQ(chain->next, first);
  EXPECT_EQ(RpPopColorFilter(chain.get()), RP_MISSING);
}

TEST_F(ColourCase, ImagesCarryItsFiltersAfterTheirOwnForTheCallOnly) {
  Chain chain(RpCreate(kLogTargetType, nullptr), RpDestroy);
  ASSERT_EQ(RpPushColorFilter(chain.get(), filter), RP_OK);
  ImageRef* image = ImageRefCreateAuto(IMG_RGB24, nullptr, 2, 2, 0, 0);
  ClrFilterChain* own = ClrFilterChainCreate();
  ClrFilterChainAdd(own, ClrFilterClone(filter));
  ImageRefSetFilter(image, own);
  StyleRec style = {};
  const RectL place = {0, 2, 2, 0};
  const Matrix2D identity = {1, 0, 0, 0, 1, 0};
  ASSERT_EQ(RpDrawImage(chain.get(), &style, image, 0, &place, &identity, &place, 0, 0), RP_OK);
  // One filter of the image's own and one from the device make two.
  EXPECT_EQ(CLogTarget::s_last->lastFilterCount, 2);
  // The same pointer, still with one filter, shows that the joined chain did not outlast the draw.
  EXPECT_EQ(ImageRefGetFilter(image), own);
  EXPECT_EQ(ClrFilterChainCount(own), 1);
  // Detached before the chain is freed, so the image holds no dangling pointer when it is
  // released.
  ImageRefSetFilter(image, nullptr);
  ClrFilterChainFree(own);
  ImageRefRelease(image);
}

TEST_F(ColourCase, AClientsSubChainGetsACopyBehindItsHead) {
  Chain chain(RpCreate(kLogTargetType, nullptr), RpDestroy);
  ASSERT_EQ(RpPushColorFilter(chain.get(), filter), RP_OK);
  Chain sub(RpCreate(kLogTargetType, nullptr), RpDestroy);
  COutputDevice* subTarget = sub->next;
  EXPECT_EQ(chain->SetCurrentChain(sub.get()), RP_OK);
  auto* copy = dynamic_cast<CColorConvertDevice*>(sub->next);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->next, subTarget);
  EXPECT_EQ(ClrFilterChainCount(copy->Filters()), 1);
  // Separate filter lists, so freeing one chain leaves the other's intact.
  EXPECT_NE(copy->Filters(), static_cast<CColorConvertDevice*>(chain->next)->Filters());
}

}  // namespace
