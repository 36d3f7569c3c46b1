// The marks drawn on a device: on a white memory page at 100 dpi mapped as the sheet drawing
// maps a printer (job units, y up, the paper's centre in the middle), the label text, the
// density strip drawn directly for the preview on one plate, and the colour bar's steps.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "print/marks/gdi_marks.h"
#include "print/marks/mark_strips.h"
#include "render/dev/dev_calls.h"
#include "render/fonts/font_service.h"
#include "render/rp_engine.h"
#include "render/targets/gdi_target_data.h"
#include "tests/print/marks/marks_fixture.h"
#include "tests/print/print_fixture.h"

namespace {

constexpr int kDpi = 100, kWidth = 1000, kHeight = 700;

class MarksGdiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RpEngineStart());
    rec_ = DevCreateCompatibleDC(nullptr);
    ASSERT_NE(rec_, nullptr);
    bitmap_ = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    old_ = SelectObject(rec_->dc, bitmap_);
    const RECT all = {0, 0, kWidth, kHeight};
    FillRect(rec_->dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    DevSetMapMode(rec_, 8);
    DevSetWindowExt(rec_, PRN_UNITS_PER_INCH, PRN_UNITS_PER_INCH, nullptr);
    DevSetViewportExt(rec_, kDpi, -kDpi, nullptr);
    DevSetWindowOrg(rec_, -kWidth / 2 * (PRN_UNITS_PER_INCH / kDpi), kHeight / 2 * (PRN_UNITS_PER_INCH / kDpi),
                    nullptr);
    job_ = PrnJobCreate();
    PrnOutputStateCreate(job_);
    PrepareMarksJob(job_);
    job_->dpiX = job_->dpiY = kDpi;
    auto* data = reinterpret_cast<GdiTargetData*>(job_->outputState->targetData);
    data->device = rec_;
    data->fillRule = 1;
  }
  void TearDown() override {
    PrnJobFree(job_);
    SelectObject(rec_->dc, old_);
    DeleteObject(bitmap_);
    DevDeleteDC(rec_);
    RpEngineStop();
  }
  // The pixel at a job point.
  COLORREF At(int32_t x, int32_t y) const {
    return GetPixel(rec_->dc, kWidth / 2 + x / (PRN_UNITS_PER_INCH / kDpi), kHeight / 2 - y / (PRN_UNITS_PER_INCH / kDpi));
  }
  // Pixels not white in the job rectangle.
  int Inked(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    int n = 0;
    for (int32_t y = bottom; y < top; y += PRN_UNITS_PER_INCH / kDpi)
      for (int32_t x = left; x < right; x += PRN_UNITS_PER_INCH / kDpi) n += (At(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
  }

  DevRecord* rec_ = nullptr;
  HBITMAP bitmap_ = 0;
  HGDIOBJ old_ = 0;
  PrintJob* job_ = nullptr;
};

// A label line is drawn from its start on its baseline, and the device's mapping is as it was.
TEST_F(MarksGdiTest, LabelTextDrawsOnItsBaseline) {
  FsFont* font = PrnLabelFontCreate(MARK_LABEL_HEIGHT);
  ASSERT_NE(font, nullptr);
  PrnDrawLabelText(job_, font, 0, 0, "MMMM", 4, nullptr);
  FsReleaseFont(font);
  EXPECT_GT(Inked(0, MARK_LABEL_HEIGHT, 4 * MARK_LABEL_HEIGHT, 0), 20);
  EXPECT_EQ(Inked(-MARK_LABEL_HEIGHT, MARK_LABEL_HEIGHT, 0, -MARK_LABEL_HEIGHT), 0) << "nothing before it";
  EXPECT_EQ(Inked(0, 0, 4 * MARK_LABEL_HEIGHT, -MARK_LABEL_HEIGHT), 0) << "nothing under the baseline";
  POINT origin;
  DevGetWindowOrg(rec_, &origin);
  EXPECT_EQ(origin.x, -kWidth / 2 * (PRN_UNITS_PER_INCH / kDpi));
}

// For the preview on the black plate, the strip shows its black patch and black target only.
TEST_F(MarksGdiTest, DensityStripOnTheBlackPlate) {
  job_->deviceFlags = (job_->deviceFlags & ~DEV_PLATE_FILTER_MASK) | (3u << DEV_PLATE_FILTER_SHIFT);
  job_->markFlags &= ~MARK_IN_COLOR;
  PrnDrawDensityPatchesGdi(job_);
  const int32_t t = MARK_STRIP_STEP, half = t / 2;
  int32_t px, top, sx, sy;
  PrnDensityPatchOrigin(job_, &px, &top);
  PrnDensityStarOrigin(job_, &sx, &sy);
  for (int p = 0; p < MARK_DENSITY_PATCH_COUNT; ++p)
    EXPECT_EQ(At(px + p * t + half, top - half) & 0xFFFFFF, p == 3 ? 0u : 0xFFFFFFu) << "patch " << p;
  for (int s = 0; s < MARK_STAR_COUNT; ++s)
    EXPECT_EQ(Inked(sx + s * t, top, sx + (s + 1) * t, top - t) > 0, s == 3) << "star " << s;
}

// The bar's steps go from no ink up to full ink; with negative output the other way round.
TEST_F(MarksGdiTest, ColourBarSteps) {
  job_->deviceFlags |= DEV_COLOR_PRINTER;
  job_->markFlags |= MARK_IN_COLOR;
  PrintFirstPlates(job_, 4);
  const int32_t barX = -400000, barY = -200000, t = MARK_STRIP_STEP;
  PrnPlateBarSet(job_, 2, (const int32_t[]){barX, barY}, 0);
  for (bool negative : {false, true}) {
    job_->outputFlags = negative ? (job_->outputFlags | OUT_NEGATIVE) : (job_->outputFlags & ~OUT_NEGATIVE);
    PrnDrawColorBar(job_, 2, MARK_INK_YELLOW);
    // Right of the label, in the middle of each step: its blue channel falls with the tint.
    int last = negative ? -1 : 256;
    for (int i = 0; i < PRN_TINT_STEPS; ++i) {
      const int blue = GetBValue(At(barX + t * 3 / 4, barY + i * t + t * 3 / 4));
      EXPECT_EQ(GetRValue(At(barX + t * 3 / 4, barY + i * t + t * 3 / 4)), 255) << i;
      if (negative)
        EXPECT_GT(blue, last) << i;
      else
        EXPECT_LT(blue, last) << i;
      last = blue;
    }
  }
}

}  // namespace
