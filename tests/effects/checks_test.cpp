// Which effects a document offers: the availability checks by the base image's type, and every
// check off while a background job keeps the document busy.
#include "document/doc_types.h"
#include "effects/effect_checks.h"
#include "effects/linked_block_effects.h"
#include "effects/table_effects.h"
#include "effects/user_kernel_effect.h"
#include "effects/window_effects.h"
#include "raster/image_rec.h"
#include "tests/effects/effect_fixture.h"

namespace fx_test {
namespace {

class Checks : public EffectTest {};

TEST_F(Checks, ByTheBaseImageType) {
  struct Case {
    // The base type EffectBaseType must report for the created document; it also labels failures.
    int32_t created;  // the creation code (8: paletted with a standard palette)
    int32_t type;
    // One flag can stand for several checks: inPlace for two, filters for three classes and one
    // instance, blocks for the static and the instance check of two block effects.
    bool inPlace, step, filters, blocks;
  };
  const Case cases[] = {
      {IMG_RGB24, 1, true, true, true, true},     {IMG_CMYK32, 3, true, true, true, true},
      {IMG_GRAY8, 5, true, true, true, true},     {IMG_BITS1, 6, false, false, false, false},
      {IMG_PAL8_STD, 10, true, false, false, true}, {IMG_LAB24, 11, true, true, true, true},
      {IMG_MASK8, 99, true, true, true, true},
  };
  for (const Case& c : cases) {
    CImageDocument* doc = NewImageDocument(c.created, 40, 30);
    // Asserted first, because the flags of the row mean nothing if the document came out as
    // another type.
    ASSERT_EQ(EffectBaseType(doc), c.type);
    EXPECT_EQ(InPlaceImageCheck(doc), c.inPlace) << c.type;
    EXPECT_EQ(InPlaceEffectCheck(doc), c.inPlace) << c.type;
    EXPECT_EQ(StepImageCheck(doc), c.step) << c.type;
    // Holds for every row, even the 1-bit image whose other flags are all false.
    EXPECT_TRUE(SourceEffectCheck(doc)) << c.type;
    for (bool filter : {CWindowEffect12151::CanApply(doc), CUserKernelEffect::CanApply(doc),
                        CTableEffect12110::CanApply(doc)}) {
      EXPECT_EQ(filter, c.filters) << c.type;
    }
    EXPECT_EQ(CEffect12126::CanApply(doc), c.blocks) << c.type;
    // The instance's own answer must agree with the static check. Neither effect is run, so both
    // can live on the stack.
    CWindowEffect12151 window(doc);
    CEffect12128 block(doc);
    EXPECT_EQ(window.IsEnabled(), c.filters) << c.type;
    EXPECT_EQ(block.IsEnabled(), c.blocks) << c.type;
  }
}

TEST_F(Checks, ABusyDocumentOffersNothing) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  // The document passes while idle, so the refusals below come from the busy flag alone.
  ASSERT_TRUE(EffectCheckWork(doc));
  doc->busy = 1;
  EXPECT_FALSE(EffectCheckWork(doc));
  EXPECT_FALSE(SourceEffectCheck(doc));
  EXPECT_FALSE(InPlaceEffectCheck(doc));
  EXPECT_FALSE(HistogramEffectCheck(doc));
  EXPECT_FALSE(StepEffectCheck(doc));
  EXPECT_FALSE(CWindowEffect12151::CanApply(doc));
  EXPECT_FALSE(CUserKernelEffect::CanApply(doc));
  EXPECT_FALSE(CTableEffect12110::CanApply(doc));
  EXPECT_FALSE(CEffect12126::CanApply(doc));
  doc->busy = 0;
}

TEST_F(Checks, NothingEditableIsNoWork) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, 40, 30);
  // Only the first object's editable flag is cleared and the document stays idle, so this refusal
  // is separate from the busy one.
  doc->record->objects->editable = 0;
  EXPECT_FALSE(EffectHasWork(doc));
  EXPECT_FALSE(InPlaceImageCheck(doc));
  EXPECT_FALSE(CWindowEffect12151::CanApply(doc));
}

}  // namespace
}  // namespace fx_test
