// The PostScript options dialog opened from the print options' Options page: when the button
// offers it and which template comes up, the settings written into the job on OK, noted in its
// style and read back from a saved style and by the dialog itself, the settings it leaves to
// stored values, and Cancel leaving the job as it was.
#include "print/ui/postscript_options_dlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <vector>

#include "foundation/units.h"
#include "platform/comctl/trackbar.h"
#include "print/font_list.h"
#include "print/plate_list.h"
#include "print/print_style.h"
#include "print/ui/options_page.h"
#include "print/ui/print_options_dialog.h"
#include "tests/print/ui/dialog_fixture.h"

namespace {

constexpr uint32_t kLimitChecks = (1u << 13) | (1u << 14), kOpi = 1u << 11;

// The values of a job the dialog edits.
struct PsValues {
  uint32_t outputFlags, colorFlags;
  int32_t flatness, pathLimit, quality;
  bool operator==(const PsValues&) const = default;
};
PsValues ValuesOf(const PrintJob* job) {
  return {job->outputFlags, job->colorFlags, job->jobParameter, job->psPathLimit, job->deviceValue};
}
std::ostream& operator<<(std::ostream& out, const PsValues& v) {
  return out << std::hex << v.outputFlags << " " << v.colorFlags << std::dec << " " << v.flatness << " "
             << v.pathLimit << " " << v.quality;
}

class PsOptionsTest : public PrintDialogTest {
 protected:
  void SetUp() override {
    PrintDialogTest::SetUp();
    request_->pageCount = 1;
    job_->firstPage = job_->lastPage = job_->pageListCount = 1;
    job_->copies = 1;
    job_->deviceFlags |= DEV_POSTSCRIPT;
    ASSERT_EQ(PrnOutputStateCreate(job_), 1);
    job_->outputState->plateList = PrnPlateListCreate();
    job_->outputState->fileList = PrnFileListCreate();
    ASSERT_NE(job_->outputState->fileList, nullptr);
  }
  void ReferToImageFile() { ASSERT_EQ(PrnFileListAdd(job_->outputState->fileList, "scan.tif"), 1); }
  // Opens the PostScript options from the Options page of the print options; `steps` run in
  // them, and the print options close with Cancel, which keeps what the job already took.
  void PsOptions(std::function<void(HWND page)> onPage, std::function<void(HWND ps)> steps) {
    RunSteps([this] { return PrnOptionsDialogRun(job_, host_); }, [&](HWND dialog) {
      const HWND tabs = GetDlgItem(dialog, PRN_ID_OPTION_TABS);
      const int tab = TabIndexOfKind(dialog, PRN_PAGE_OPTIONS);
      SendMessageA(tabs, TCM_SETCURSEL, WPARAM(tab), 0);
      NMHDR note = {tabs, UINT_PTR(PRN_ID_OPTION_TABS), UINT(TCN_SELCHANGE)};
      SendMessageA(dialog, WM_NOTIFY, PRN_ID_OPTION_TABS, LPARAM(&note));
      const HWND page = PageWindowOfKind(dialog, PRN_PAGE_OPTIONS);
      onPage(page);
      if (steps) {
        steps_ = [&](HWND) {
          const HWND ps = GetActiveWindow();
          steps(ps);
          if (::testing::Test::HasFatalFailure()) PostMessageA(ps, WM_COMMAND, IDCANCEL, 0);
        };
        PostMessageA(host_, WM_STEPS, 0, 0);
        Press(page, OPT_ID_POSTSCRIPT);
      }
      Press(dialog, IDCANCEL);
    });
  }
  void PsOptions(std::function<void(HWND ps)> steps) {
    PsOptions([](HWND page) { ASSERT_TRUE(Enabled(page, OPT_ID_POSTSCRIPT)); }, std::move(steps));
  }
  static void SetQuality(HWND ps, int quality) {
    SendDlgItemMessageA(ps, PSO_ID_JPEG_QUALITY, TBM_SETPOS, TRUE, quality);
  }
  static int Quality(HWND ps) { return int(SendDlgItemMessageA(ps, PSO_ID_JPEG_QUALITY, TBM_GETPOS, 0, 0)); }
};

// The button offers the dialog on PostScript printers only; pages placed by their own
// rectangles get the image settings alone. The OPI references are greyed while the job places
// no image files.
TEST_F(PsOptionsTest, TheOptionsPageOpensTheTemplateForTheJob) {
  const struct {
    bool postscript, ownRects;
  } cases[] = {{false, false}, {true, false}, {true, true}};
  for (const auto& c : cases) {
    const int at = int(&c - cases);
    PrnSetBits(&job_->deviceFlags, DEV_POSTSCRIPT, c.postscript);
    PrnSetBits(&request_->callerOptions, CALLER_OWN_RECTS, c.ownRects);
    job_->colorFlags |= kLimitChecks | COLOR_EXT_49 | COLOR_EXT_50;
    job_->deviceValue = 40;
    bool opened = false;
    PsOptions([&](HWND page) { EXPECT_EQ(Enabled(page, OPT_ID_POSTSCRIPT), c.postscript) << at; },
              c.postscript ? std::function<void(HWND)>([&](HWND ps) {
                opened = true;
                EXPECT_EQ(GetDlgItem(ps, PSO_ID_PATH_LIMIT) != 0, !c.ownRects) << at;
                EXPECT_EQ(GetDlgItem(ps, PSO_ID_LEVEL_2) != 0, !c.ownRects) << at;
                for (int id : {PSO_ID_COMPRESSED, PSO_ID_RGB_IMAGES}) EXPECT_TRUE(Enabled(ps, id)) << at << " " << id;
                EXPECT_TRUE(Checked(ps, PSO_ID_JPEG)) << at;
                EXPECT_EQ(Quality(ps), 40) << at;
                for (int id : {PSO_ID_JPEG, PSO_ID_JPEG_QUALITY}) EXPECT_TRUE(Enabled(ps, id)) << at << " " << id;
                if (!c.ownRects) {
                  for (int id : {PSO_ID_CHECK_PATHS, PSO_ID_CHECK_FOUNTAINS}) {
                    EXPECT_TRUE(Checked(ps, id)) << at << " " << id;
                    EXPECT_TRUE(Enabled(ps, id)) << at << " " << id;
                  }
                  EXPECT_FALSE(Enabled(ps, PSO_ID_OPI)) << at;
                  EXPECT_TRUE(Enabled(ps, PSO_ID_LEVEL_2)) << at;
                }
                Press(ps, IDCANCEL);
              })
                           : nullptr);
    EXPECT_EQ(opened, c.postscript) << at;
  }
}

// The JPEG box is open with compressed images only, and the quality slider and its labels with
// JPEG data only, as the job starts and as the boxes are clicked.
TEST_F(PsOptionsTest, TheJpegGroupFollowsCompressionAndJpeg) {
  const int group[] = {PSO_ID_JPEG_QUALITY, PSO_ID_JPEG_LABELS, PSO_ID_JPEG_LABELS + 1, PSO_ID_JPEG_LABELS + 2};
  auto expect = [&](HWND ps, bool jpegBox, bool slider, const char* when) {
    EXPECT_EQ(Enabled(ps, PSO_ID_JPEG), jpegBox) << when;
    for (int id : group) EXPECT_EQ(Enabled(ps, id), slider) << when << " " << id;
  };
  job_->colorFlags = (job_->colorFlags & ~COLOR_EXT_50) | COLOR_EXT_49;
  PsOptions([&](HWND ps) {
    expect(ps, true, false, "compressed, no JPEG");
    Click(ps, PSO_ID_JPEG);
    expect(ps, true, true, "JPEG clicked on");
    Click(ps, PSO_ID_COMPRESSED);
    expect(ps, false, false, "compression clicked off");
    Click(ps, PSO_ID_COMPRESSED);
    expect(ps, true, true, "compression clicked on again");
    Press(ps, IDCANCEL);
  });
  job_->colorFlags &= ~COLOR_EXT_49;
  job_->colorFlags |= COLOR_EXT_50;
  PsOptions([&](HWND ps) {
    expect(ps, false, false, "JPEG without compression");
    Press(ps, IDCANCEL);
  });
}

// OK writes every control into the job and the style notes the change; a style saved with the
// settings gives them to a fresh job, and the dialog opened again shows them. Clicking through
// everything and pressing Cancel then leaves the job as it was.
TEST_F(PsOptionsTest, OkWritesTheJobAndCancelKeepsIt) {
  ReferToImageFile();
  job_->outputFlags &= ~OUT_PS_OPTION_28;
  job_->colorFlags = (job_->colorFlags & ~((1u << 14) | (1u << 16) | (1u << 18) | (1u << 19) | (1u << 10))) |
                     COLOR_OPTION_2 | COLOR_OPTION_3 | (1u << 13) | COLOR_ASK_SPOTS | COLOR_EXT_49 |
                     COLOR_EXT_50 | kOpi;
  job_->jobParameter = 100;
  job_->psPathLimit = 1500;
  job_->deviceValue = 40;
  for (int s = 46; s <= 61; ++s) PrintStyleInclude(job_, s, 1);
  job_->deviceFlags &= ~DEV_STYLE_MODIFIED;
  PsOptions([&](HWND ps) {
    EXPECT_DOUBLE_EQ(VfGetValue(ps, PSO_ID_FLATNESS, UNIT_PLAIN), 1.0);
    EXPECT_EQ(VfGetValue(ps, PSO_ID_PATH_LIMIT, UNIT_COUNT_WHOLE), 1500);
    EXPECT_TRUE(Checked(ps, PSO_ID_OPI)) << "the job refers to an image file";
    EXPECT_TRUE(Enabled(ps, PSO_ID_OPI));
    for (int id : {PSO_ID_LEVEL_2, PSO_ID_DOWNLOAD_FONTS, PSO_ID_OPI, PSO_ID_ASK_SPOTS, PSO_ID_ASK_FONTS,
                   PSO_ID_GREY_LEVELS, PSO_ID_ERROR_HANDLER, PSO_ID_RGB_IMAGES})
      Click(ps, id);
    // Without downloads the TrueType choice keeps its state, greyed.
    EXPECT_FALSE(Enabled(ps, PSO_ID_TRUETYPE_AS_TYPE1));
    VfSetValue(ps, PSO_ID_PATH_LIMIT, 3000, UNIT_COUNT_WHOLE);
    VfSetValue(ps, PSO_ID_FLATNESS, 1.15, UNIT_PLAIN);
    SetQuality(ps, 77);
    Press(ps, IDOK);
  });
  const PsValues expected = {
      job_->outputFlags | OUT_PS_OPTION_28,
      (job_->colorFlags & ~(COLOR_OPTION_3 | COLOR_ASK_SPOTS | kOpi)) | (1u << 16) | (1u << 18) |
          (1u << 19) | (1u << 10),
      115, 3000, 77};
  EXPECT_EQ(ValuesOf(job_), expected);
  EXPECT_TRUE(job_->deviceFlags & DEV_STYLE_MODIFIED);

  ASSERT_EQ(PrintStyleWrite(job_, "PostScript"), 1);
  PrintJob* fresh = PrnJobCreate();
  fresh->colorFlags = fresh->outputFlags = 0;
  ASSERT_EQ(PrintStyleRead(fresh, "PostScript"), 1);
  const uint32_t dialogBits = OUT_PS_OPTION_28;
  EXPECT_EQ(fresh->outputFlags & dialogBits, expected.outputFlags & dialogBits);
  const uint32_t colourBits = COLOR_OPTION_2 | COLOR_OPTION_3 | (1u << 10) | kOpi | kLimitChecks | COLOR_ASK_SPOTS |
                              (1u << 16) | COLOR_EXT_49 | (1u << 18) | (1u << 19) | COLOR_EXT_50;
  EXPECT_EQ(fresh->colorFlags & colourBits, expected.colorFlags & colourBits);
  EXPECT_EQ(fresh->jobParameter, 115);
  EXPECT_EQ(fresh->psPathLimit, 3000);
  EXPECT_EQ(fresh->deviceValue, 77);
  PrnJobFree(fresh);

  job_->deviceFlags &= ~DEV_STYLE_MODIFIED;
  PsOptions([&](HWND ps) {
    EXPECT_DOUBLE_EQ(VfGetValue(ps, PSO_ID_FLATNESS, UNIT_PLAIN), 1.15);
    EXPECT_EQ(VfGetValue(ps, PSO_ID_PATH_LIMIT, UNIT_COUNT_WHOLE), 3000);
    EXPECT_EQ(Quality(ps), 77);
    for (int id : {PSO_ID_LEVEL_2, PSO_ID_ASK_FONTS, PSO_ID_GREY_LEVELS, PSO_ID_ERROR_HANDLER, PSO_ID_RGB_IMAGES})
      EXPECT_TRUE(Checked(ps, id)) << id;
    EXPECT_FALSE(Checked(ps, PSO_ID_DOWNLOAD_FONTS));
    EXPECT_FALSE(Checked(ps, PSO_ID_OPI));
    EXPECT_FALSE(Checked(ps, PSO_ID_TRUETYPE_AS_TYPE1)) << "shown only with downloads";
    for (int id : {PSO_ID_LEVEL_2, PSO_ID_DOWNLOAD_FONTS, PSO_ID_TRUETYPE_AS_TYPE1, PSO_ID_OPI, PSO_ID_ASK_SPOTS,
                   PSO_ID_ASK_FONTS, PSO_ID_GREY_LEVELS, PSO_ID_ERROR_HANDLER, PSO_ID_COMPRESSED, PSO_ID_RGB_IMAGES})
      Click(ps, id);
    VfSetValue(ps, PSO_ID_PATH_LIMIT, 20, UNIT_COUNT_WHOLE);
    VfSetValue(ps, PSO_ID_FLATNESS, 5, UNIT_PLAIN);
    SetQuality(ps, 2);
    Press(ps, IDCANCEL);
  });
  EXPECT_EQ(ValuesOf(job_), expected);
  EXPECT_FALSE(job_->deviceFlags & DEV_STYLE_MODIFIED);
}

// What OK writes beside the boxes as they show: JPEG data only for compressed images, no OPI
// references without image files, the reduced template nothing but the image settings; and a
// change is noted only for the settings it touches.
TEST_F(PsOptionsTest, OkKeepsTheRulesBetweenSettings) {
  const uint32_t others = OUT_PS_OPTION_28;
  const struct {
    bool ownRects, files;
    int click;           // 0 for none
    int included;        // the style setting the job's style holds
    uint32_t colourSet;  // after OK, of the colour flags the case starts with
    bool modified;
  } cases[] = {
      {false, true, PSO_ID_COMPRESSED, 55, kOpi | kLimitChecks, true},
      {false, false, 0, 61, kLimitChecks | COLOR_EXT_49 | COLOR_EXT_50, true},
      {false, true, 0, 61, kOpi | kLimitChecks | COLOR_EXT_49 | COLOR_EXT_50, false},
      {true, false, PSO_ID_RGB_IMAGES, 60, kOpi | kLimitChecks | COLOR_EXT_49 | COLOR_EXT_50 | (1u << 10), true},
      {true, false, PSO_ID_RGB_IMAGES, 46, kOpi | kLimitChecks | COLOR_EXT_49 | COLOR_EXT_50 | (1u << 10), false},
  };
  for (const auto& c : cases) {
    const int at = int(&c - cases);
    PrnSetBits(&request_->callerOptions, CALLER_OWN_RECTS, c.ownRects);
    PrnFileListFree(job_->outputState->fileList);
    job_->outputState->fileList = PrnFileListCreate();
    if (c.files) ReferToImageFile();
    const uint32_t start = kOpi | kLimitChecks | COLOR_EXT_49 | COLOR_EXT_50;
    const uint32_t mask = start | (1u << 10);
    job_->colorFlags = (job_->colorFlags & ~mask) | start;
    job_->outputFlags |= others;
    job_->psPathLimit = 77;
    job_->jobParameter = 55;
    std::memset(job_->styleMask, 0, sizeof job_->styleMask);
    PrintStyleInclude(job_, c.included, 1);
    job_->deviceFlags &= ~DEV_STYLE_MODIFIED;
    PsOptions([&](HWND ps) {
      if (c.click) Click(ps, c.click);
      Press(ps, IDOK);
    });
    EXPECT_EQ(job_->colorFlags & mask, c.colourSet) << at;
    EXPECT_EQ(job_->outputFlags & others, others) << at;
    EXPECT_EQ(job_->psPathLimit, 77) << at;
    EXPECT_EQ(job_->jobParameter, 55) << at;
    EXPECT_EQ(bool(job_->deviceFlags & DEV_STYLE_MODIFIED), c.modified) << at;
  }
}

}  // namespace
