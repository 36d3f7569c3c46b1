/*
 * Checks the rendering engine's life cycle and two of its drawing calls. The fixture keeps the
 * raster engine running around a case, while the cases start, stop, enter and leave the rendering
 * engine and read its user count and its RpEngine() state. The drawing cases send an image through
 * a chain that ends in a CLogTarget and read from CLogTarget::s_last what arrived there. The count
 * is shared by the whole process, so a case must begin with no users, and TearDown drains those it
 * leaves.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/install.h"
#include "foundation/memory/memory.h"
#include "geometry/kernel/kernel.h"
#include "raster/image.h"
#include "raster/kernels/engine.h"
#include "raster/palettes/palette.h"
#include "render/image_ref.h"
#include "render/rp_calls.h"
#include "render/rp_engine.h"
#include "log_target.h"

namespace {

// Stands in as the error hook while allocations are expected to fail; it reports nothing and
// answers 0.
int QuietMemoryErrors(const MemErrorInfo*) { return 0; }

// The raster engine runs for the whole case, so that the rendering engine's start allocates
// only its own buffers.
class Engine : public ::testing::Test {
 protected:
  void SetUp() override {
    // With a user left over, the next start would just raise the count and make no buffers for the
    // case to look at.
    ASSERT_EQ(RpEngineUsers(), 0);
    ASSERT_EQ(ImgEngineStart(), 1);
    InstGetFlagSetting();
    InstGetEngineSetting();
  }
  // Stops until the count is 0, so a case may end with the engine running, as the first one does
  // with one user.
  void TearDown() override {
    while (RpEngineUsers() > 0) RpEngineStop();
    ImgEngineStop();
  }
};

TEST_F(Engine, TheFirstStartMakesTheSharedBuffersAndTheLastStopFreesThem) {
  ASSERT_EQ(RpEngineStart(), 1);
  const RpEngineState* state = RpEngine();
  EXPECT_EQ(MemBlockSize(state->polygons.pointBlock), 128000u);
  EXPECT_EQ(MemBlockSize(state->polygons.countBlock), 64004u);
  EXPECT_EQ(MemBlockSize(state->polygons.groupBlock), 64004u);
  EXPECT_EQ(MemBlockSize(state->polyline), 8000u);
  EXPECT_EQ(MemBlockSize(state->fillWork), 18432u);
  ASSERT_NE(state->colorTables, nullptr);
  EXPECT_EQ(MemBlockSize(state->colorTables->records), 3072u);
  EXPECT_EQ(MemBlockSize(state->colorTables->values), 1024u);
  EXPECT_EQ(MemBlockSize(state->colorTables->stops), 1212u);
  EXPECT_GE(MemSize(state->smallBlock), 200u);
  EXPECT_EQ(state->printConstant, 4);
  EXPECT_NE(g_pathKernelCache, nullptr);
  EXPECT_NE(state->fillCache, nullptr);
  // Read while the engine runs and compared after the last stop: the engine must give up exactly
  // one use of the kernel, however many others there are.
  const int32_t kernelUsers = g_pathKernelUsers.load();
  EXPECT_GE(kernelUsers, 1);

  // The count goes to 2 here. The first stop brings it to 1 and frees nothing; the second brings
  // it to 0 and frees the buffers.
  ASSERT_EQ(RpEngineStart(), 1);
  EXPECT_EQ(RpEngineStop(), 1);
  EXPECT_NE(RpEngine()->polygons.points, nullptr) << "one user is left";
  EXPECT_EQ(RpEngineStop(), 1);
  EXPECT_EQ(RpEngine()->polygons.points, nullptr);
  EXPECT_EQ(RpEngine()->colorTables, nullptr);
  EXPECT_EQ(g_pathKernelCache, nullptr);
  EXPECT_EQ(RpEngine()->fillCache, nullptr);
  EXPECT_EQ(g_pathKernelUsers.load(), kernelUsers - 1);

  // A stop without a start leaves the count at 0, so the next start starts the engine.
  EXPECT_EQ(RpEngineStop(), 0);
  EXPECT_EQ(RpEngineUsers(), 0);
  ASSERT_EQ(RpEngineStart(), 1);
  EXPECT_NE(RpEngine()->polygons.points, nullptr);
}

TEST_F(Engine, AStartThatRunsOutOfMemoryLeavesNothingMade) {
  MemArena* arena = MemDefaultArena();
  const MemErrorHook previous = MemSetErrorHook(QuietMemoryErrors);
  // Counted before the first attempt, so a block left behind by any failed start shows up as a
  // difference.
  const int64_t blocks = MemArenaBlockCount(arena);
  int failures = 0;
  // Raise the ceiling step by step, so that each allocation of the start fails in turn.
  for (uint64_t extra = 0; extra < 1024 * 1024; extra += 1024) {
    // The ceiling is what is committed now plus 0, 1024, 2048 and so on bytes, which gives at most
    // 1024 attempts below one mebibyte.
    MemArenaSetLimit(arena, uint64_t(MemArenaCommitted(arena)) + extra);
    const int started = RpEngineStart();
    // Replaced before the checks, so that just the start runs under the tight ceiling.
    MemArenaSetLimit(arena, MEM_REFUSED);
    if (started) break;
    ++failures;
    EXPECT_EQ(RpEngineUsers(), 0);
    EXPECT_EQ(MemArenaBlockCount(arena), blocks) << "ceiling + " << extra;
    EXPECT_EQ(RpEngine()->polygons.pointBlock, nullptr);
    EXPECT_EQ(g_pathKernelCache, nullptr);
  }
  MemSetErrorHook(previous);
  // A start that succeeded at once would leave the cleanup untested, so at least two ceilings must
  // have been too low.
  EXPECT_GT(failures, 1);
  EXPECT_EQ(RpEngineUsers(), 1) << "the start succeeds once the buffers fit";
}

// Two enters make one engine user between them: the count stays at 1 through the first leave and
// falls to 0 with the second. A leave without an enter answers 0.
TEST_F(Engine, TheEnterCountHoldsTheEngine) {
  EXPECT_EQ(RpEngineLeave(), 0);
  EXPECT_EQ(RpEngineEnter(), 1);
  EXPECT_EQ(RpEngineEnter(), 1);
  EXPECT_EQ(RpEngineUsers(), 1);
  EXPECT_EQ(RpEngineLeave(), 1);
  EXPECT_EQ(RpEngineUsers(), 1);
  EXPECT_EQ(RpEngineLeave(), 1);
  EXPECT_EQ(RpEngineUsers(), 0);
  EXPECT_EQ(RpDestroy(nullptr), 0);
}

// One image and what the target should receive for it: the drawing mode, and whether a fill and a
// pen come with it.
struct BitmapCase {
  int32_t type;
  bool linked;
  int32_t mode;
  bool styled;
};

TEST_F(Engine, DrawBitmapPlacesTheImageAndStylesOneBitImages) {
  CLogTarget::Register({});
  // The deleter is RpDestroy, so the chain is also taken down when an ASSERT leaves the case
  // early.
  std::unique_ptr<COutputDevice, decltype(&RpDestroy)> chain(RpCreate(kLogTargetType, nullptr),
                                                            RpDestroy);
  // The corner (100, 50) should arrive as the placement's offset, and the source as the size
  // alone: 300 - 100 = 200 by 250 - 50 = 200, starting at 0.
  const RectL rect = {100, 50, 300, 250};
  const BitmapCase cases[] = {
      {IMG_BITS1, false, 2, true},
      {IMG_BITS1, true, 1, true},
      {IMG_RGB24, true, 4, false},
      {IMG_RGB24, false, 5, false},
  };
  for (const auto& c : cases) {
    ImageRef* image = ImageRefCreateAuto(c.type, nullptr, 8, 8, 0, 0);
    ASSERT_NE(image, nullptr);
    // The link changes the expected mode: from 2 to 1 for the one-bit image and from 5 to 4 for
    // the 24-bit one.
    if (c.linked) ImageRefSetLink(image, 1, "linked.png", 10);
    ASSERT_EQ(RpDrawBitmap(chain.get(), image, &rect), 0);
    const CLogTarget* target = CLogTarget::s_last;
    EXPECT_EQ(target->lastMode, c.mode);
    EXPECT_EQ(target->lastPlacement.m2, 100);
    EXPECT_EQ(target->lastPlacement.m5, 50);
    EXPECT_EQ(target->lastSource.x0, 0);
    EXPECT_EQ(target->lastSource.top, 0);
    EXPECT_EQ(target->lastSource.x1, 200);
    EXPECT_EQ(target->lastSource.bottom, 200);
    ASSERT_EQ(target->lastStyle.fill != nullptr, c.styled);
    ASSERT_EQ(target->lastStyle.pen != nullptr, c.styled);
    if (c.styled) {
      EXPECT_EQ(target->lastFill.kind, FILL_DESC_UNIFORM);
      EXPECT_EQ(target->lastFill.uniform.color.model, CLR_RGB);
      EXPECT_EQ(target->lastFill.uniform.color.comp[0], 255);
      EXPECT_EQ(target->lastPen.flags, PEN_PLAIN);
      EXPECT_EQ(target->lastPen.width, 254);
      EXPECT_EQ(target->lastPen.stretch, 100);
      EXPECT_EQ(target->lastPen.color.comp[0], 0);
    }
    ImageRefRelease(image);
  }

  // Without an image handle nothing is drawn.
  ImageRef empty = {};
  EXPECT_EQ(RpDrawBitmap(chain.get(), &empty, &rect), 100);
}

TEST_F(Engine, AFourBitRasterArrivesAsAnEightBitPalettedCopy) {
  CLogTarget::Register({});
  std::unique_ptr<COutputDevice, decltype(&RpDestroy)> chain(RpCreate(kLogTargetType, nullptr),
                                                            RpDestroy);
  ImageHeader* image = ImgCreate(IMG_PAL4_STD, 6, 4, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  // Without four bits at the start, the eight bits found at the target would not show a
  // conversion.
  ASSERT_EQ(image->bitsPerPixel, 4);

  const RectL rect = {0, 4, 6, 0};
  ASSERT_EQ(RpDrawRasterImage(chain.get(), image, &rect), 0);
  EXPECT_EQ(CLogTarget::s_last->log.back(), "DrawImage");
  EXPECT_EQ(CLogTarget::s_last->lastMode, 5);
  EXPECT_EQ(CLogTarget::s_last->lastType, IMG_PALETTED);
  EXPECT_EQ(CLogTarget::s_last->lastBits, 8);
  ImgFree(image);
}

}  // namespace
