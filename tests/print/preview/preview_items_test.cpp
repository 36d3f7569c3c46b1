// The preview's entry lists: one entry a sheet side when composite, one a printing plate with
// all plates shown or only the current plate's otherwise, the plate counts of each sheet side,
// the searches, and the texts the status bar shows.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "color/color_rec.h"
#include "foundation/memory/mem_block.h"
#include "print/page_list.h"
#include "print/page_table.h"
#include "print/plate_list.h"
#include "print/preview/item_text.h"
#include "print/preview/preview_items.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"
#include "tests/print/print_fixture.h"

namespace {

// The expected entry strings spell this plate as 10; 0 to 3 are the process plates and 4 to 9 the
// ink plates.
constexpr int kSpot = PLATE_FIRST_SPOT;

PlateListData* Data(MemBlock* block) { return static_cast<PlateListData*>(MemBlockLock(block)); }

// Make comes first, since the other helpers write into the job it creates. Plates and display are
// set before Attach, which fills a list from the job as it then stands; the entries change again
// only through Fill.
class PreviewItems : public ::testing::Test {
 protected:
  // `pages` pages laid out by `layoutKind` (1 one a sheet, 2 two a sheet, 3 a booklet), with
  // a job plate list of the process and ink plates and one spot plate, none printing yet.
  void Make(int32_t pages, int32_t layoutKind) {
    request_ = PrnRequestCreate();
    request_->pageCount = pages;
    request_->firstPage = 1;
    request_->lastPage = pages;
    request_->layoutKind = layoutKind;
    job_ = request_->job;
    PrnRequestToJob(job_, request_);
    PrnJobBuildPageList(job_);
    ImposeParams p;
    PrnImposeParamsFromJob(&p, job_);
    PrnImposeKindFromLayout(&p, job_->layoutKind, job_->rows, job_->columns);
    job_->sheetLayout = PrnSheetLayoutAlloc();
    ASSERT_EQ(PrnSheetLayoutBuild(job_->sheetLayout, &p), 1);
    ASSERT_EQ(PrnPageTableAlloc(job_), 1);
    ASSERT_EQ(PrnOutputStateCreate(job_), 1);
    job_->outputState->plateList = PrnPlateListCreate();
    // Room for plates 0 to kSpot plus the free entries. The count set next covers only the plates
    // in use, 11 with kSpot at 10.
    PlateListData* d = PrnPlateListGrow(job_->outputState->plateList, kSpot + 1 + PLATE_DEFAULT_FREE);
    ASSERT_NE(d, nullptr);
    d->count = kSpot + 1;
    d->entries[kSpot].color = {CLR_CATALOG, CLR_KIND_CATALOG, nullptr, {0, 0, 0, 0}};
    // PageUses adds this same colour to a page's own list, so the match between page and job rests
    // on the colour, not on a plate number.
    ClrSetWord(&d->entries[kSpot].color, 0, 7);
    for (int32_t i = 0; i < job_->pageRecCount; ++i) job_->pageRecs[i].plateList = PrnPlateListCreate();
    job_->outputFlags |= OUT_SEPARATIONS;
  }
  void TearDown() override {
    if (request_) PrnRequestFree(request_);
  }

  // The job prints these plates.
  void JobPrints(std::initializer_list<int> plates) {
    PlateListData* d = Data(job_->outputState->plateList);
    // Only PLATE_PRINT is cleared, so a call replaces the printing set of the one before but
    // leaves its plates enabled. After {0, 1, 2, 3, kSpot} and then {0, 2, 3, kSpot}, plate 1 is
    // enabled but not printing, and drops out of the lists.
    for (uint32_t k = 0; k < d->count; ++k) d->entries[k].flags &= ~PLATE_PRINT;
    for (int k : plates) d->entries[k].flags |= PLATE_PRINT | PLATE_ENABLED;
  }
  // The page's image uses these plates (the spot plate by its colour).
  void PageUses(int32_t page, std::initializer_list<int> plates) {
    MemBlock* block = job_->pageRecs[PrnPageIndexOf(job_, page)].plateList;
    // Calls add up, as nothing is cleared here: a page given {0} and later {1, 2} uses all three
    // plates.
    for (int k : plates) {
      if (k == kSpot) {
        const ColorRec spot = Data(job_->outputState->plateList)->entries[kSpot].color;
        ASSERT_EQ(PrnPlateListAddColor(block, &spot, nullptr, nullptr) & 0xFFFF, 1);
      } else {
        Data(block)->entries[k].flags |= PLATE_PRINT;
      }
    }
  }
  void ShowPlate(int32_t field, int32_t plate, bool all) {
    // The old filter field and the all-plates bit are both cleared first, so a table case inherits
    // nothing from the one before.
    job_->deviceFlags = (job_->deviceFlags & ~(DEV_PLATE_FILTER_MASK | DEV_ALL_PLATES)) |
                        (uint32_t(field) << DEV_PLATE_FILTER_SHIFT) | (all ? DEV_ALL_PLATES : 0);
    job_->singlePlate = plate;
  }

  // Each entry as sheet, side (f or b), plate number and ordinal, and its pages.
  static std::string Entries(const CPreviewItemList& list) {
    // For example "1f/10#1[3] " is sheet 1, front, plate 10, the second entry of that side,
    // showing page 3. Ordinals start at 0 on each sheet side, and a composite entry reads "/0#0".
    std::string s;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
      const CPreviewItem* e = list.Item(i);
      s += std::to_string(e->sheet) + (e->side ? "b" : "f") + "/" + std::to_string(e->plateNumber) +
           "#" + std::to_string(e->ordinal) + "[";
      for (INT_PTR k = 0; k < e->pages.GetSize(); ++k) s += (k ? "," : "") + std::to_string(e->pages[k]);
      s += "] ";
    }
    return s;
  }

  // Freed by TearDown; a test that frees it earlier must set it to null.
  PrintRequest* request_ = nullptr;
  // Taken from the request and never freed on its own.
  PrintJob* job_ = nullptr;
};

// With all plates shown, a sheet side lists a plate that prints in the job and is used by a page
// on that side. Sheet 0 holds pages 1 and 2, so {0, 3} and {1} give 0, 1 and 3; sheet 1 holds page
// 3 alone and gives 2 and 10. OUT_EVERY_PLATE lifts the condition on the pages.
TEST_F(PreviewItems, EntriesFollowThePlatesShown) {
  // Three pages two a sheet: page 1 uses cyan and black, page 2 magenta, page 3 yellow and the
  // spot colour.
  Make(3, 2);
  JobPrints({0, 1, 2, 3, kSpot});
  PageUses(1, {0, 3});
  PageUses(2, {1});
  PageUses(3, {2, kSpot});
  struct Case {
    const char* what;
    int32_t field, plate;
    bool all;
    uint32_t extra;  // further output flags
    std::initializer_list<int> printing;
    const char* entries;
    // Plate counts of the fronts of sheets 0 and 1. They do not depend on what is shown: composite
    // lists one entry a side and still counts 3 and 2.
    int32_t counts[2];
  };
  const Case cases[] = {
      {"composite: one entry a sheet side", PVI_COMPOSITE, 0, false, 0, {0, 1, 2, 3, kSpot},
       "0f/0#0[1,2] 1f/0#0[3] ", {3, 2}},
      {"all plates: process plates, then spots", 0, 0, true, 0, {0, 1, 2, 3, kSpot},
       "0f/0#0[1,2] 0f/1#1[1,2] 0f/3#2[1,2] 1f/2#0[3] 1f/10#1[3] ", {3, 2}},
      {"a plate that does not print is neither listed nor counted", 0, 0, true, 0, {0, 2, 3, kSpot},
       "0f/0#0[1,2] 0f/3#1[1,2] 1f/2#0[3] 1f/10#1[3] ", {2, 2}},
      {"every plate prints on every sheet", 0, 0, true, OUT_EVERY_PLATE, {0, 1, 2, 3, kSpot},
       "0f/0#0[1,2] 0f/1#1[1,2] 0f/2#2[1,2] 0f/3#3[1,2] 0f/10#4[1,2] 1f/0#0[3] 1f/1#1[3] "
       "1f/2#2[3] 1f/3#3[3] 1f/10#4[3] ",
       {5, 5}},
      {"spot colours as process: no spot plate", 0, 0, true, OUT_EVERY_PLATE | OUT_PROCESS_PLATES,
       {0, 1, 2, 3, kSpot},
       "0f/0#0[1,2] 0f/1#1[1,2] 0f/2#2[1,2] 0f/3#3[1,2] 1f/0#0[3] 1f/1#1[3] 1f/2#2[3] 1f/3#3[3] ",
       {4, 4}},
      {"the current plate only, counting the others", 1, 1, false, 0, {0, 1, 2, 3, kSpot},
       "0f/1#1[1,2] ", {3, 2}},
  };
  for (const Case& c : cases) {
    ShowPlate(c.field, c.plate, c.all);
    // Both optional flags are dropped before the case's own are set; otherwise OUT_EVERY_PLATE
    // would carry over into the last case and turn its counts into 4 and 4.
    job_->outputFlags = (job_->outputFlags & ~(OUT_EVERY_PLATE | OUT_PROCESS_PLATES)) | c.extra;
    JobPrints(c.printing);
    CPreviewNavList nav;
    nav.Attach(nullptr, job_);
    EXPECT_EQ(Entries(nav), c.entries) << c.what;
    CPreviewAuxList aux;
    aux.Attach(nullptr, job_);
    EXPECT_EQ(aux.PlateCount(0, 0), c.counts[0]) << c.what;
    EXPECT_EQ(aux.PlateCount(1, 0), c.counts[1]) << c.what;
  }
}

TEST_F(PreviewItems, SixColourPlatesStandAlone) {
  Make(2, 1);
  job_->markFlags |= MARK_SIX_COLOUR;
  JobPrints({0, 3, 4, 5, 6, 7, 8, 9, kSpot});
  PageUses(1, {0, 4, 9, kSpot});
  // Page 2 uses no ink plate, yet its sheet lists all six: the pages' use does not narrow the ink
  // plates.
  PageUses(2, {3});
  ShowPlate(0, 0, true);
  CPreviewNavList nav;
  nav.Attach(nullptr, job_);
  // Every enabled ink plate prints in six colours; neither process nor spot plates appear.
  EXPECT_EQ(Entries(nav),
            "0f/4#0[1] 0f/5#1[1] 0f/6#2[1] 0f/7#3[1] 0f/8#4[1] 0f/9#5[1] "
            "1f/4#0[2] 1f/5#1[2] 1f/6#2[2] 1f/7#3[2] 1f/8#4[2] 1f/9#5[2] ");
}

TEST_F(PreviewItems, EachSheetSideKeepsItsOwnPlateCount) {
  // A booklet of five pages: two sheets, fronts then backs.
  Make(5, 3);
  JobPrints({0, 1, 2, 3});
  for (int32_t page = 1; page <= 5; ++page) PageUses(page, {0});
  // Makes the sides uneven, so a count kept for the wrong side would show: three plates on page
  // 1's side and one on each of the other three, six entries in all.
  PageUses(1, {1, 2});
  ShowPlate(0, 0, true);
  CPreviewAuxList aux;
  aux.Attach(nullptr, job_);
  std::string sides;
  int32_t total = 0;
  for (INT_PTR i = 0; i < aux.GetSize(); ++i) {
    const CPreviewItem* e = aux.Item(i);
    // Ordinal 0 occurs once a side, so each side is named once, in list order.
    if (e->ordinal == 0) sides += std::to_string(e->sheet) + (e->side ? "b" : "f") + " ";
    total += 1;
  }
  EXPECT_EQ(sides, "0f 1f 0b 1b ");
  int32_t counted = 0;
  for (int32_t sheet = 0; sheet < 2; ++sheet)
    for (int32_t side = 0; side < 2; ++side) {
      INT_PTR at = aux.FindSheetSide(sheet, side);
      int32_t listed = 0;
      while (aux.NextOfSheetSide(&at)) ++listed;
      EXPECT_EQ(aux.PlateCount(sheet, side), listed) << sheet << side;
      counted += aux.PlateCount(sheet, side);
    }
  // Equal sums show that no entry is missed or counted for two sides.
  EXPECT_EQ(counted, total);
  // A side or sheet outside the layout counts 0.
  EXPECT_EQ(aux.PlateCount(0, 2), 0);
  EXPECT_EQ(aux.PlateCount(7, 0), 0);
}

TEST_F(PreviewItems, SearchesFindEntriesPagesAndTheNearest) {
  Make(3, 2);
  JobPrints({0, 1, 2, 3});
  PageUses(1, {0, 1});
  PageUses(3, {2});
  ShowPlate(0, 0, true);
  CPreviewNavList nav;
  nav.Attach(nullptr, job_);
  ASSERT_EQ(Entries(nav), "0f/0#0[1,2] 0f/1#1[1,2] 1f/2#0[3] ");
  // The arguments are sheet, plate and side; the result is an index into the list.
  EXPECT_EQ(nav.Find(0, 1, 0), 1);
  // Sheet 1 lists only plate 2, so there is no exact match.
  EXPECT_EQ(nav.Find(1, 1, 0), -1);
  // With all plates shown the nearest is the sheet side's first entry; else the first entry.
  EXPECT_EQ(nav.FindNearest(1, 1, 0), 2);
  // The list is not filled again and keeps its three entries; FindNearest reads the display flags
  // from the job when called.
  ShowPlate(1, 1, false);
  EXPECT_EQ(nav.FindNearest(1, 1, 0), 0);
  // An exact match wins over either fallback.
  EXPECT_EQ(nav.FindNearest(0, 1, 0), 1);

  int32_t low = 0, high = 0;
  nav.GetPageRange(&low, &high);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 3);
  int32_t side = -1;
  // The result is the sheet, not the entry: page 3 is in entry 2 but on sheet 1.
  EXPECT_EQ(nav.FindPage(3, &side), 1);
  EXPECT_EQ(side, 0);
  EXPECT_EQ(nav.FindPage(9, &side), -1);

  INT_PTR at = 0;
  // The index is both input and cursor. Each call returns the entry it names and moves it to the
  // next one of the same side, or to -1 after the last; entry 2 belongs to sheet 1, so the walk
  // ends after entry 1.
  EXPECT_EQ(nav.NextOfSheetSide(&at), nav.Item(0));
  EXPECT_EQ(at, 1);
  EXPECT_EQ(nav.NextOfSheetSide(&at), nav.Item(1));
  EXPECT_EQ(at, -1);
  EXPECT_EQ(nav.NextOfSheetSide(&at), nullptr);

  // An empty list finds nothing.
  nav.Clear();
  EXPECT_EQ(nav.FindNearest(0, 0, 0), -1);
  // The 1 and 3 from the earlier call must be overwritten, not left standing.
  nav.GetPageRange(&low, &high);
  EXPECT_EQ(low, -1);
  EXPECT_EQ(high, -1);
}

TEST_F(PreviewItems, WithoutSeparationsOrPlatesTheListsKeepToWhatTheyCan) {
  Make(3, 2);
  JobPrints({0});
  // Page 3 uses no plate, so sheet 1 gets no entry at all.
  PageUses(1, {0});
  ShowPlate(0, 0, true);
  CPreviewAuxList aux;
  aux.Attach(nullptr, job_);
  const std::string filled = Entries(aux);
  EXPECT_EQ(filled, "0f/0#0[1,2] ");
  // Without separations the plate list keeps its entries.
  job_->outputFlags &= ~OUT_SEPARATIONS;
  aux.Fill();
  EXPECT_EQ(Entries(aux), filled);

  // Without a plate list only composite entries are made.
  MemBlockFree(job_->outputState->plateList);
  // Cleared so that the Attach below finds no list instead of reading the freed block.
  job_->outputState->plateList = nullptr;
  CPreviewNavList nav;
  nav.Attach(nullptr, job_);
  EXPECT_EQ(nav.GetSize(), 0);
  ShowPlate(PVI_COMPOSITE, 0, false);
  nav.Fill();
  EXPECT_EQ(Entries(nav), "0f/0#0[1,2] 1f/0#0[3] ");
}

TEST_F(PreviewItems, EntryTexts) {
  struct Case {
    const char* what;
    int32_t pages, layoutKind;
    int32_t sourceKind;
    bool composite;
    // Counted from 0 in list order. The booklet's composite entries run 0f, 1f, 0b, 1b, so entry 2
    // is the back of sheet 0, which the text numbers from 1 as "Sheet 1 (Back)".
    INT_PTR entry;
    const char* text;
  };
  const Case cases[] = {
      {"a one-sided composite sheet: its label only", 3, 2, 0, true, 1, "Sheet 2"},
      {"a two-sided sheet names its side", 5, 3, 0, true, 2, "Sheet 1 (Back)"},
      {"a page a sheet is labelled by its page", 3, 1, 0, true, 1, "Page 2"},
      {"by the request's naming kind", 3, 1, 1, true, 2, "Image 3"},
      {"a plate entry names its plate", 3, 2, 0, false, 0, "Sheet 1, Cyan"},
  };
  for (const Case& c : cases) {
    Make(c.pages, c.layoutKind);
    // Set after Make has already filled the job, so the text has to follow the request as it
    // stands when asked for.
    request_->sourceKind = c.sourceKind;
    JobPrints({0});
    for (int32_t page = 1; page <= c.pages; ++page) PageUses(page, {0});
    ShowPlate(c.composite ? PVI_COMPOSITE : 0, 0, !c.composite);
    CPreviewNavList nav;
    nav.Attach(nullptr, job_);
    ASSERT_GT(nav.GetSize(), c.entry) << c.what;
    CString text;
    PreviewItemText(job_, *nav.Item(c.entry), &text);
    EXPECT_STREQ(text, c.text) << c.what;
    PrnRequestFree(request_);
    // The next case makes a new request; after the last one TearDown finds nothing left to free.
    request_ = nullptr;
  }
}

TEST_F(PreviewItems, PagesAreNamedByNumberOrByFile) {
  Make(3, 2);
  ShowPlate(PVI_COMPOSITE, 0, false);
  CPreviewNavList nav;
  nav.Attach(nullptr, job_);
  CString pages;
  PreviewItemPagesText(job_, *nav.Item(0), &pages);
  EXPECT_STREQ(pages, "1, 2");

  // Named by the request's files: the file-name part, also in a page's label.
  char a[] = "/docs/first.png", b[] = "/docs/second.png", c[] = "third.png", d[] = "/docs/fourth.png";
  char* names[] = {a, b, c, d};
  // Page n takes names[n]: pages 1 and 2 give the second and third names, and three pages need
  // four names. The third has no directory and is used whole.
  request_->documentNames = names;
  request_->documentCount = 4;
  request_->callerOptions |= CALLER_DOCUMENTS;
  pages = "";
  PreviewItemPagesText(job_, *nav.Item(0), &pages);
  EXPECT_STREQ(pages, "second.png, third.png");
  CPreviewItem single;
  single.sheet = 0;
  job_->sheetLayout->firstMarkSlot = 1;  // one page a sheet
  CString label;
  PreviewItemLabel(job_, single, &label);
  EXPECT_STREQ(label, "second.png");
  // The names live on this function's stack and are gone when TearDown runs, so the request must
  // not keep pointing at them.
  request_->documentNames = nullptr;
  request_->documentCount = 0;
}

}  // namespace
