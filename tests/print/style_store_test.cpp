// Print styles in the print settings file: a style holds just the settings of its mask and
// gives them, and that mask, back to another job; missing and damaged values; the names a
// style can have; deleting; a store of many styles; the placements, scales and separations a
// style changes; and a document's default style made on its first print.
#include "print/print_style.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "platform/base/codepage.h"
#include "platform/profile/profile.h"
#include "print/layout_grid.h"
#include "print/page_table.h"
#include "print/paper_store.h"
#include "print/placements.h"
#include "print/print_job.h"
#include "print/print_settings.h"
#include "print/sheet_layout.h"
#include "tests/print/print_fixture.h"

namespace {

constexpr int32_t kInch = 254000;

std::string Section(const char* name) { return std::string(ResLoadString(PRN_STR_STYLE_SECTION)) + name; }

// The keys the file holds for style `name`, in order.
std::vector<std::string> Keys(const char* name) {
  std::vector<char> list(65536);
  const DWORD n = GetPrivateProfileSectionA(Section(name).c_str(), list.data(), DWORD(list.size()),
                                            PrnSettingsPath());
  std::vector<std::string> keys;
  for (const char* at = list.data(); at < list.data() + n && *at; at += std::strlen(at) + 1)
    keys.push_back(std::string(at).substr(0, std::string(at).find('=')));
  return keys;
}

void Store(const char* name, UINT key, const char* value) {
  WritePrintSetting(Section(name).c_str(), ResLoadString(key), value);
}

std::vector<int> Settings(const PrintJob* job) {
  std::vector<int> settings;
  for (int s = 0; s < PRN_STYLE_SETTINGS; ++s)
    if (PrintStyleIncludes(job, s)) settings.push_back(s);
  return settings;
}

PrintJob* NewJob() {
  PrintJob* job = PrnJobCreate();
  if (job) job->optionBlock = JobOptionBlockCreate();
  return job;
}

class StyleStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    job_ = NewJob();
    ASSERT_NE(job_, nullptr);
  }
  void TearDown() override {
    PrnJobFree(job_);
    for (const std::string& name : written_) PrintStyleRemove(nullptr, name.c_str());
  }
  // Writes the job's style `name` with just `settings`.
  void Write(PrintJob* job, const char* name, std::vector<int> settings) {
    std::memset(job->styleMask, 0, sizeof job->styleMask);
    for (int s : settings) PrintStyleInclude(job, s, 1);
    written_.push_back(name);
    ASSERT_EQ(PrintStyleWrite(job, name), 1) << name;
  }
  PrintJob* job_ = nullptr;
  std::vector<std::string> written_;
};

// One setting of each form: its keys, a value other than a new job's, and whether two jobs
// agree on it.
struct RoundTrip {
  int setting;
  int keys;
  void (*set)(PrintJob*);
  bool (*same)(const PrintJob*, const PrintJob*);
};

bool SameOutput(const PrintJob* a, const PrintJob* b) { return a->outputFlags == b->outputFlags; }
bool SameMarks(const PrintJob* a, const PrintJob* b) { return a->markFlags == b->markFlags; }
bool SameColours(const PrintJob* a, const PrintJob* b) { return a->colorFlags == b->colorFlags; }

const RoundTrip kRoundTrips[] = {
    // Int flags of the output and of the marks.
    {0, 1, [](PrintJob* j) { j->outputFlags |= OUT_NEGATIVE; }, SameOutput},
    {17, 1, [](PrintJob* j) { j->outputFlags |= OUT_FIT; }, SameOutput},
    {2, 1, [](PrintJob* j) { j->markFlags |= 1u << 8; }, SameMarks},    // file information
    {6, 1, [](PrintJob* j) { j->markFlags |= 1u << 7; }, SameMarks},    // crop marks
    {7, 1, [](PrintJob* j) { j->markFlags |= 1u << 20; }, SameMarks},   // outer edges only
    {10, 1, [](PrintJob* j) { j->markFlags |= 1u << 17; }, SameMarks},  // colour bars
    {34, 1, [](PrintJob* j) { j->markFlags |= 1u << 4; }, SameMarks},   // read with -1 missing
    // Int values.
    {20, 1, [](PrintJob* j) { j->tileOverlap = kInch / 2; },
     [](const PrintJob* a, const PrintJob* b) { return a->tileOverlap == b->tileOverlap; }},
    {21, 2, [](PrintJob* j) { j->deviceFlags |= DEV_CLIP_BLEED, j->bleed = kInch / 4; },
     [](const PrintJob* a, const PrintJob* b) {
       return a->bleed == b->bleed && (a->deviceFlags & DEV_CLIP_BLEED) == (b->deviceFlags & DEV_CLIP_BLEED);
     }},
    {39, 1, [](PrintJob* j) { j->screenFrequency = 133; },
     [](const PrintJob* a, const PrintJob* b) { return a->screenFrequency == b->screenFrequency; }},
    {38, 1, [](PrintJob* j) { j->fountainSteps = 200; },
     [](const PrintJob* a, const PrintJob* b) { return a->fountainSteps == b->fountainSteps; }},
    {36, 6, [](PrintJob* j) { j->optionBlock->optionBits = 0x15; },
     [](const PrintJob* a, const PrintJob* b) {
       return (a->optionBlock->optionBits & 0x3F) == (b->optionBlock->optionBits & 0x3F);
     }},
    // UInt flags, one of them stored as its opposite, and values.
    {40, 1, [](PrintJob* j) { j->colorFlags |= 1u << 31; }, SameColours},  // graphics hidden
    {44, 2, [](PrintJob* j) { j->colorFlags |= COLOR_ALL_BLACK; }, SameColours},
    {32, 1, [](PrintJob* j) { j->trapWidth = 3000; },
     [](const PrintJob* a, const PrintJob* b) { return a->trapWidth == b->trapWidth; }},
    {47, 1, [](PrintJob* j) { j->jobParameter = 250; },
     [](const PrintJob* a, const PrintJob* b) { return a->jobParameter == b->jobParameter; }},
    // Texts.
    {4, 1, [](PrintJob* j) { std::strcpy(j->marksFileName, "poster.img"); },
     [](const PrintJob* a, const PrintJob* b) { return std::strcmp(a->marksFileName, b->marksFileName) == 0; }},
    {11, 1,
     [](PrintJob* j) {
       j->tintStepCount = 3;
       j->tintSteps[0] = 10, j->tintSteps[1] = 40, j->tintSteps[2] = 100;
     },
     [](const PrintJob* a, const PrintJob* b) {
       return a->tintStepCount == b->tintStepCount &&
              std::memcmp(a->tintSteps, b->tintSteps, sizeof(int32_t) * size_t(a->tintStepCount)) == 0;
     }},
};

TEST_F(StyleStoreTest, ASettingComesBackWithItsValueAndOnlyItsMask) {
  for (const RoundTrip& c : kRoundTrips) {
    PrintJob* source = NewJob();
    c.set(source);
    Write(source, "Round", {c.setting});
    EXPECT_EQ(int(Keys("Round").size()), c.keys) << c.setting;
    EXPECT_STREQ(source->styleName, "Round");

    PrintJob* fresh = NewJob();
    EXPECT_FALSE(c.same(source, fresh)) << c.setting;
    fresh->deviceFlags |= DEV_STYLE_MODIFIED;
    ASSERT_EQ(PrintStyleRead(fresh, "Round"), 1) << c.setting;
    EXPECT_TRUE(c.same(source, fresh)) << c.setting;
    EXPECT_EQ(Settings(fresh), std::vector<int>{c.setting});
    EXPECT_STREQ(fresh->styleName, "Round");
    EXPECT_FALSE(fresh->deviceFlags & DEV_STYLE_MODIFIED);
    PrnJobFree(source);
    PrnJobFree(fresh);
  }
}

TEST_F(StyleStoreTest, ASubsetComesBackWholeAndAMissingKeyKeepsTheJobsValue) {
  job_->outputFlags |= OUT_MIRROR;
  job_->markFlags |= 1u << 9;  // page numbers
  job_->tileOverlap = kInch;
  job_->screenFrequency = 85;
  Write(job_, "Subset", {1, 5, 20, 39});
  PrintJob* fresh = NewJob();
  ASSERT_EQ(PrintStyleRead(fresh, "subset"), 1);  // names match without regard to case
  EXPECT_EQ(Settings(fresh), (std::vector<int>{1, 5, 20, 39}));
  EXPECT_TRUE(fresh->outputFlags & OUT_MIRROR);
  EXPECT_TRUE(fresh->markFlags & (1u << 9));
  EXPECT_EQ(fresh->tileOverlap, kInch);
  EXPECT_EQ(fresh->screenFrequency, 85);

  // Without its key the overlap keeps the job's own and is no longer held by the style.
  Store("Subset", 12693, nullptr);
  fresh->tileOverlap = 777;
  ASSERT_EQ(PrintStyleRead(fresh, "Subset"), 1);
  EXPECT_EQ(fresh->tileOverlap, 777);
  EXPECT_EQ(Settings(fresh), (std::vector<int>{1, 5, 39}));
  // A style that is not there changes nothing.
  EXPECT_EQ(PrintStyleRead(fresh, "Elsewhere"), 0);
  EXPECT_EQ(Settings(fresh), (std::vector<int>{1, 5, 39}));
  PrnJobFree(fresh);
}

TEST_F(StyleStoreTest, NamesAndDeleting) {
  for (const char* bad : {"", "[", "]", "a[b", "c]"}) EXPECT_EQ(PrintStyleNameValid(bad), 0) << bad;
  EXPECT_EQ(PrintStyleNameValid(nullptr), 0);
  EXPECT_EQ(PrintStyleNameValid("Proof (A4)"), 1);

  Write(job_, "One", {0});
  Write(job_, "Two", {0});
  std::vector<std::string> names;
  ASSERT_EQ(PrintStyleEnum(job_, [](void* c, const char* n) {
              static_cast<std::vector<std::string>*>(c)->push_back(n);
              return 1;
            }, &names), 1);
  EXPECT_EQ(names, (std::vector<std::string>{"One", "Two"}));
  EXPECT_EQ(PrintStyleExists(job_, "TWO"), 1);
  EXPECT_EQ(PrintStyleExists(job_, ""), 0);
  EXPECT_EQ(PrintStyleRemove(job_, "One"), 1);
  EXPECT_EQ(PrintStyleExists(job_, "One"), 0);
  EXPECT_EQ(PrintStyleRead(job_, "One"), 0);
  EXPECT_EQ(PrintStyleExists(job_, "Two"), 1);
}

// As many styles as the combo takes, with the longest names, are all listed.
TEST_F(StyleStoreTest, EveryOneOfManyLongNamedStylesIsListed) {
  {
    ProfileFileLock lock(PrnSettingsPath());
    for (int i = 0; i < 800; ++i) {
      std::string name = std::to_string(i);
      name.resize(PRN_STYLE_NAME_CHARS, 'x');
      Store(name.c_str(), 12704, "1");
      written_.push_back(name);
    }
  }
  int count = 0;
  ASSERT_EQ(PrintStyleEnum(job_, [](void* c, const char*) {
              ++*static_cast<int*>(c);
              return 1;
            }, &count), 1);
  EXPECT_EQ(count, 800);
  std::string last = "799";
  last.resize(PRN_STYLE_NAME_CHARS, 'x');
  EXPECT_EQ(PrintStyleRead(job_, last.c_str()), 1);
  EXPECT_TRUE(job_->outputFlags & OUT_NEGATIVE);
}

// A damaged style: values no job can have are held to what it can, texts longer than their
// buffers are cut, and the tint steps take at most seven numbers of at most 100.
TEST_F(StyleStoreTest, DamagedValuesAreHeldAndCut) {
  written_.push_back("Damaged");
  const std::string longText(2000, 'L');
  Store("Damaged", 12765, longText.c_str());                 // marks file name
  Store("Damaged", 12764, "999,-5,1,2,3,4,5,6,7,8");         // tint steps
  Store("Damaged", 12691, longText.c_str());                 // no such layout
  Store("Damaged", 12692, "");                               // no paper
  Store("Damaged", 12734, "-40");                            // bleed
  Store("Damaged", 12693, "99999999999");                    // tile overlap
  Store("Damaged", 12762, "1000000");                        // screen frequency
  Store("Damaged", 12719, "5000");                           // fountain steps
  Store("Damaged", 12766, "-2147483647");                    // sheet left
  Store("Damaged", 12709, "999999999");                      // horizontal scale
  ASSERT_EQ(PrintStyleRead(job_, "Damaged"), 1);
  EXPECT_EQ(std::string(job_->marksFileName), std::string(29, 'L'));
  EXPECT_EQ(job_->tintStepCount, PRN_TINT_STEPS);
  EXPECT_EQ(job_->tintSteps[0], 100);
  EXPECT_EQ(job_->tintSteps[1], 0);
  EXPECT_EQ(job_->tintSteps[6], 5);
  EXPECT_EQ(job_->layoutKind, 1);
  EXPECT_FALSE(PrintStyleIncludes(job_, 22));
  EXPECT_FALSE(PrintStyleIncludes(job_, 23));
  EXPECT_EQ(job_->bleed, 0);
  EXPECT_GE(job_->tileOverlap, 0);
  EXPECT_LE(job_->tileOverlap, 457200000);
  EXPECT_EQ(job_->screenFrequency, 0xFFFF);
  EXPECT_EQ(job_->fountainSteps, 250);
  EXPECT_EQ(job_->sheetRect.left, -457200000);
  EXPECT_EQ(job_->scaleX, PRN_STYLE_SCALE_MAX);
}

// Scales: stored as the percentage times the factor; one scale stands for both when the style
// keeps proportions; a sheet of several pages prints them at their size.
TEST_F(StyleStoreTest, ScalesFollowProportionsAndTheLayout) {
  job_->scaleX = 150.0;
  job_->scaleY = 75.5;
  Write(job_, "Scaled", {14, 15});
  EXPECT_EQ(Keys("Scaled"), (std::vector<std::string>{"ScaleX", "ScaleY"}));
  PrintJob* fresh = NewJob();
  ASSERT_EQ(PrintStyleRead(fresh, "Scaled"), 1);
  EXPECT_DOUBLE_EQ(fresh->scaleX, 150.0);
  EXPECT_DOUBLE_EQ(fresh->scaleY, 75.5);

  job_->outputFlags |= OUT_KEEP_PROPORTIONS;
  Write(job_, "Proportional", {14, 18});
  PrintJob* kept = NewJob();
  ASSERT_EQ(PrintStyleRead(kept, "Proportional"), 1);
  EXPECT_DOUBLE_EQ(kept->scaleX, 150.0);
  EXPECT_DOUBLE_EQ(kept->scaleY, 150.0);

  // Two up: the layout by its name, the scales at 100 and not held.
  job_->layoutKind = 2;
  lstrcpynA(job_->layoutName, ResLoadString(LayoutBuiltIns()[1].name), sizeof job_->layoutName);
  Write(job_, "TwoUp", {14, 15, 22});
  ASSERT_EQ(PrintStyleRead(fresh, "TwoUp"), 1);
  EXPECT_EQ(fresh->layoutKind, 2);
  EXPECT_EQ(fresh->gridRecord.columns, 2);
  EXPECT_DOUBLE_EQ(fresh->scaleX, 100.0);
  EXPECT_DOUBLE_EQ(fresh->scaleY, 100.0);
  EXPECT_EQ(Settings(fresh), std::vector<int>{22});
  PrnJobFree(fresh);
  PrnJobFree(kept);
}

// A style that fits to the page gives every placement of every page the fit, the current
// page's too, and fits each into the printable area.
TEST_F(StyleStoreTest, FitReachesEveryPlacement) {
  job_->outputFlags |= OUT_FIT;
  Write(job_, "Fit", {17});
  EXPECT_EQ(Keys("Fit"), std::vector<std::string>{"FitToPage"});

  PrintRequest* request = PrnRequestCreate();
  ASSERT_NE(request, nullptr);
  request->pageCount = 2;
  request->firstPage = 1;
  PrintJob* job = request->job;
  job->paperWidth = PRN_LETTER_WIDTH, job->paperHeight = PRN_LETTER_HEIGHT;
  job->printableWidth = 8 * kInch, job->printableHeight = 10 * kInch;
  job->printableOffsetX = job->printableOffsetY = kInch / 4;
  job->printableRect = {-4 * kInch, 5 * kInch, 4 * kInch, -5 * kInch};
  ASSERT_EQ(PrnPageTableAlloc(job), 1);
  job->pageListCount = 3;
  job->pageList = static_cast<int32_t*>(MemCalloc(3, sizeof(int32_t)));
  job->pageList[0] = 1, job->pageList[1] = 2, job->pageList[2] = 1;
  ASSERT_EQ(PrnPageTableResize(job), 1);
  job->sheetCursor = static_cast<SheetCursor*>(MemCalloc(1, sizeof(SheetCursor)));
  for (int32_t i = 0; i < job->pageRecCount; ++i) {
    job->pageRecs[i].rect = {-kInch, kInch, kInch, -kInch};
    for (int32_t k = 0; k < job->pageRecs[i].placementCount; ++k)
      job->pageRecs[i].placements[k] = {PLACE_CENTRE, {kInch, kInch, 3 * kInch, 3 * kInch}};
  }
  ASSERT_EQ(PrintStyleRead(job, "Fit"), 1);
  EXPECT_EQ(Settings(job), std::vector<int>{17});
  EXPECT_TRUE(job->outputFlags & OUT_FIT);
  PrnRect fitted;
  PrnFitPrintableRect(job, &job->pageRecs[0].rect, &fitted, 0);
  for (int32_t i = 0; i < job->pageRecCount; ++i)
    for (int32_t k = 0; k < job->pageRecs[i].placementCount; ++k) {
      const PagePlacement& p = job->pageRecs[i].placements[k];
      EXPECT_TRUE(p.flags & PLACE_FIT) << i << " " << k;
      EXPECT_EQ(p.rect.left, fitted.left) << i << " " << k;
      EXPECT_EQ(p.rect.bottom, fitted.bottom) << i << " " << k;
    }
  PrnRequestFree(request);
}

// Separations a style turns on or off print every plate again; a style without the spot
// colour or six-colour choice gives it up while the job does not separate.
TEST_F(StyleStoreTest, SeparationChoicesResetThePlateFilter) {
  job_->outputFlags |= OUT_SEPARATIONS;
  Write(job_, "Separate", {24});
  PrintJob* fresh = NewJob();
  fresh->singlePlate = 2;
  fresh->deviceFlags = (fresh->deviceFlags & ~DEV_PLATE_FILTER_MASK) | (3u << DEV_PLATE_FILTER_SHIFT);
  ASSERT_EQ(PrintStyleRead(fresh, "Separate"), 1);
  EXPECT_TRUE(fresh->outputFlags & OUT_SEPARATIONS);
  EXPECT_EQ(fresh->singlePlate, 100);
  EXPECT_EQ((fresh->deviceFlags & DEV_PLATE_FILTER_MASK) >> DEV_PLATE_FILTER_SHIFT, 11u);

  job_->outputFlags &= ~OUT_SEPARATIONS;
  Write(job_, "Composite", {24});
  fresh->outputFlags |= OUT_PROCESS_PLATES;
  fresh->markFlags |= MARK_SIX_COLOUR | (1u << 1);
  ASSERT_EQ(PrintStyleRead(fresh, "Composite"), 1);
  EXPECT_FALSE(fresh->outputFlags & (OUT_SEPARATIONS | OUT_PROCESS_PLATES));
  EXPECT_FALSE(fresh->markFlags & (MARK_SIX_COLOUR | (1u << 1)));
  EXPECT_EQ(Settings(fresh), std::vector<int>{24});
  PrnJobFree(fresh);
}

// A change to a setting the style holds marks it modified, once; others leave it.
TEST_F(StyleStoreTest, OnlyAHeldSettingMarksTheStyleModified) {
  Write(job_, "Held", {17});
  ASSERT_EQ(PrintStyleRead(job_, "Held"), 1);
  PrnNoteSettingChanged(job_, 0, 16);
  EXPECT_FALSE(job_->deviceFlags & DEV_STYLE_MODIFIED);
  PrnNoteSettingChanged(job_, 0, 62);
  EXPECT_FALSE(job_->deviceFlags & DEV_STYLE_MODIFIED);
  PrnNoteSettingChanged(job_, 0, 17);
  EXPECT_TRUE(job_->deviceFlags & DEV_STYLE_MODIFIED);
  ASSERT_EQ(PrintStyleRead(job_, "Held"), 1);
  EXPECT_FALSE(job_->deviceFlags & DEV_STYLE_MODIFIED);
}

// A document's first print makes its default style from the job; the next reads it back. A
// title's brackets do not reach the section's name.
TEST_F(StyleStoreTest, TheFirstPrintMakesTheDocumentsDefaultStyle) {
  std::strcpy(job_->title, "Map [draft]");
  job_->outputFlags |= OUT_FIT;
  job_->screenFrequency = 120;
  job_->tileOverlap = 1234;
  ASSERT_EQ(PrintStyleLoadInitial(job_), 1);
  const std::string name = "Default for Map (draft)";
  written_.push_back(name);
  EXPECT_EQ(job_->styleName, name);
  EXPECT_EQ(PrintStyleExists(job_, name.c_str()), 1);
  EXPECT_TRUE(PrintStyleIncludes(job_, 17));
  EXPECT_TRUE(PrintStyleIncludes(job_, 39));
  EXPECT_FALSE(PrintStyleIncludes(job_, 20));

  PrintJob* next = NewJob();
  std::strcpy(next->title, "Map [draft]");
  ASSERT_EQ(PrintStyleLoadInitial(next), 1);
  EXPECT_TRUE(next->outputFlags & OUT_FIT);
  EXPECT_EQ(next->screenFrequency, 120);
  EXPECT_NE(next->tileOverlap, 1234);

  // A job whose style is modified keeps its settings.
  next->screenFrequency = 60;
  next->deviceFlags |= DEV_STYLE_MODIFIED;
  ASSERT_EQ(PrintStyleLoadInitial(next), 1);
  EXPECT_EQ(next->screenFrequency, 60);
  PrnJobFree(next);
}

}  // namespace
