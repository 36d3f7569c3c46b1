// The source, masked and filter Do steps: band by band of tile rows or the whole area after the
// paper colour, a handed result written back without running the effect, the filter's colour and
// mask runs sharing the progress, and the high pass leaving an object's mask alone.
#include <algorithm>
#include <vector>

#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "effects/window_effects.h"
#include "raster/cache/image_fill.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/pixel.h"
#include "tests/effects/effect_fixture.h"

namespace fx_test {
namespace {

class SourceDo : public EffectTest {};

// The masked probe, noting what the destination held and how big it was at each application.
class CNotingMasked : public CProbeMasked {
 public:
  using CProbeMasked::CProbeMasked;
  int ApplyToTarget(DrawContext* ctx, EffectTarget* target) override {
    ColorRec at;
    ImgGetPixel(&at, target->destination, 0, 0);
    firstPixels.push_back(at);
    sizes.push_back(RectWidth(target->destinationRect) * 10000 + RectHeight(target->destinationRect));
    return CProbeMasked::ApplyToTarget(ctx, target);
  }
  std::vector<ColorRec> firstPixels;
  std::vector<int> sizes;
};

// A tiled Do over more than one band: a band of whole tile rows first, the rest above it, where
// the write-back copies the result (through a document mask); one band where it hands the
// document the result's tiles; a small area in one application; untiled, the whole area once
// over the paper colour.
TEST_F(SourceDo, TiledWorksByBandsOfTileRowsAndUntiledOnceOverThePaperColour) {
  struct Case {
    int tiled;
    int32_t width, height;
    bool masked;
  };
  for (const Case c : {Case{1, 7200, 3400, true}, Case{1, 7200, 3400, false},
                       Case{1, 400, 330, false}, Case{0, 400, 330, false}}) {
    Probe().made = 0;
    CImageDocument* doc = NewImageDocument(IMG_RGB24, c.width, c.height, 5);
    if (c.masked) SetDocumentMask(doc, {0, c.height - 1, c.width - 1, 0});
    ImagePtr before = CopyOfBase(doc);
    PaperColour() = ClrPlain(CLR_RGB, 10, 20, 30, 0);
    auto* command = new CNotingMasked(doc);
    command->tiled = c.tiled;
    ASSERT_EQ(command->Run(RUN_COMMIT), 1) << c.width;
    RectL all;
    RectOfImage(&all, before.get());
    const int32_t band = c.tiled && c.masked ? BandHeight(before.get(), all) : c.height;
    ASSERT_EQ(command->sizes.size(), size_t((c.height + band - 1) / band)) << c.width;
    EXPECT_EQ(Probe().made, 1) << c.width;
    EXPECT_EQ(command->sizes.front(), c.width * 10000 + std::min(band, c.height)) << c.width;
    if (c.masked) {
      EXPECT_EQ(band % before->tileHeight, 0);
      EXPECT_EQ(command->sizes.back(), c.width * 10000 + c.height - band);
    }
    if (!c.tiled) {
      // The result waited in the paper colour.
      const ColorRec& at = command->firstPixels.front();
      EXPECT_EQ(at.comp[0], 10);
      EXPECT_EQ(at.comp[1], 20);
      EXPECT_EQ(at.comp[2], 30);
    }
    const std::vector<uint8_t> a = cmd_test::AreaBytes(doc->record->objects->bitmap, all);
    const std::vector<uint8_t> b = cmd_test::AreaBytes(before.get(), all);
    size_t wrong = 0;
    for (size_t i = 0; i < a.size(); ++i) wrong += a[i] != 255 - b[i];
    EXPECT_EQ(wrong, 0u) << c.width;
  }
}

TEST_F(SourceDo, AHandedResultOfTheBlockSizeIsWrittenBackWithoutTheEffect) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 120, 90, 5);
  auto* command = new CProbeMasked(doc);
  ASSERT_TRUE(command->Prepare());
  command->resultImage = CreateImageLike(doc->record->objects->bitmap, 120, 90);
  ImgFill(command->resultImage, 77);
  EXPECT_EQ(command->Run(RUN_COMMIT), 1);
  EXPECT_EQ(Probe().made, 0);  // BeginApply never ran
  EXPECT_EQ(Probe().blocks, 0);  // nor the engine
  ImagePtr grey(ImgCreate(IMG_RGB24, 120, 90, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
  ImgFill(grey.get(), 77);
  EXPECT_EQ(cmd_test::ImageHash(doc->record->objects->bitmap), cmd_test::ImageHash(grey.get()));
}

TEST_F(SourceDo, AHandedResultOfAnotherSizeIsFreedAndTheEffectRuns) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 120, 90, 5);
  auto* command = new CProbeMasked(doc);
  ASSERT_TRUE(command->Prepare());
  command->resultImage = CreateImageLike(doc->record->objects->bitmap, 60, 90);
  EXPECT_EQ(command->Run(RUN_COMMIT), 1);
  EXPECT_EQ(Probe().made, 1);
  EXPECT_EQ(command->resultImage, nullptr);
}

// The colour run reports up to half of the progress, the mask run the other half.
std::vector<uint32_t> g_reports;
int NoteReport(uint32_t done, uint32_t total, void*) {
  g_reports.push_back(total ? done * 100 / total : 100);
  return 1;
}

TEST_F(SourceDo, AFilterWithMasksRunsTheColoursThenTheMasksInHalves) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 300, 300, 5);
  auto* command = new CProbeFilter(doc);
  command->withMasks = true;
  ASSERT_EQ(command->BeginApply(), EFFECT_DONE);
  ImagePtr src = CopyOfBase(doc), dst = CopyOfBase(doc);
  ImagePtr srcMask(ImgCreate(IMG_MASK8, 300, 300, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
  ImagePtr dstMask(ImgCreate(IMG_MASK8, 300, 300, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
  cmd_test::FillRandom(srcMask.get(), 9);
  ImgFill(dstMask.get(), 0);
  ImgSetMask(nullptr, nullptr, src.get(), srcMask.get(), nullptr);
  ImgSetMask(nullptr, nullptr, dst.get(), dstMask.get(), nullptr);
  DrawContext* ctx = CtxCreate();
  ctx->progress = NoteReport;
  g_reports.clear();
  const RectL all = {0, 299, 299, 0};
  EffectTarget target = {src.get(), all, all, all, dst.get(), all, {}, 0, {}, 0};
  EXPECT_EQ(command->ApplyToTarget(ctx, &target), EFFECT_DONE);
  CtxFree(ctx);
  ImgSetMask(nullptr, nullptr, src.get(), nullptr, nullptr);
  ImgSetMask(nullptr, nullptr, dst.get(), nullptr, nullptr);
  command->EndApply();
  ASSERT_FALSE(g_reports.empty());
  EXPECT_TRUE(std::is_sorted(g_reports.begin(), g_reports.end()));
  EXPECT_LT(g_reports.front(), 50u);
  EXPECT_NE(std::find(g_reports.begin(), g_reports.end(), 50u), g_reports.end());
  EXPECT_EQ(g_reports.back(), 100u);
  // The mask run changed the destination mask: it is the mean of the source mask now.
  EXPECT_NE(cmd_test::ImageHash(dstMask.get()), cmd_test::ImageHash(srcMask.get()));
  EXPECT_EQ(Probe().blocks, 0);  // the whole-image form ran, not the plain one
  delete command;
}

TEST_F(SourceDo, TheHighPassLeavesTheActiveObjectsMaskAsItWas) {
  struct Case {
    bool highPass;
    bool maskKept;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    CImageDocument* doc = NewImageDocument(IMG_RGB24, 160, 120, 5);
    DocRecord* record = doc->record;
    doc->objectModeFlags = DOC_OBJECTS_WHOLE;
    record->objects->editable = 0;
    ObjectNode* object = AddRandomObject(record, {20, 100, 119, 10}, 6, true);
    const uint64_t mask = cmd_test::ImageHash(object->nodeMask);
    const uint64_t pixels = cmd_test::ImageHash(object->bitmap);
    CCommand* command = c.highPass ? static_cast<CCommand*>(new CWindowEffect12152(doc))
                                   : new CWindowEffect12151(doc);
    ASSERT_EQ(command->Run(RUN_COMMIT), 1) << c.highPass;
    EXPECT_EQ(cmd_test::ImageHash(object->nodeMask) == mask, c.maskKept) << c.highPass;
    EXPECT_NE(cmd_test::ImageHash(object->bitmap), pixels) << c.highPass;
  }
}

}  // namespace
}  // namespace fx_test
