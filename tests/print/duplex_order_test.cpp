// Two-sided printing in two passes: the printers' stored answers and the order of the sheets
// each set of answers gives.
#include <gtest/gtest.h>

#include <string>

#include "print/duplex_order.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"
#include "tests/print/print_fixture.h"

namespace {

// A booklet of `pages` pages (four a sheet) with its copies, laid out and not yet walked.
PrintRequest* Booklet(int32_t pages, int32_t copies, bool collate) {
  PrintRequest* r = PrnRequestCreate();
  r->pageCount = pages;
  r->firstPage = 1;
  r->lastPage = pages;
  r->layoutKind = 3;
  r->imageRect = {-254000, 127000, 254000, -127000};
  PrintJob* j = r->job;
  PrnRequestToJob(j, r);
  j->copies = copies;
  if (collate) j->outputFlags |= OUT_OWN_COPIES;
  ImposeParams p;
  PrnImposeParamsFromJob(&p, j);
  PrnImposeKindFromLayout(&p, j->layoutKind, j->rows, j->columns);
  j->sheetLayout = PrnSheetLayoutAlloc();
  EXPECT_EQ(PrnSheetLayoutBuild(j->sheetLayout, &p), 1);
  return r;
}

// The walk as "f0 b2* ...": side, sheet, and a star on each sheet that ends its document.
std::string Walk(SheetLayout* L, const DuplexAnswers& A) {
  PrnSheetStartManual(L, &A);
  SheetCursor cursor = {};
  std::string order;
  for (int guard = 0; guard < 100 && PrnSheetNextManual(L, &cursor, &A); ++guard)
    order += std::string(L->side ? "b" : "f") + std::to_string(cursor.sheet) +
             (cursor.isLast ? "* " : " ");
  return order;
}

DuplexAnswers Answers(const char* digits) {
  DuplexAnswers a = {};
  EXPECT_EQ(PrnParseDuplexAnswers(digits, &a), 1) << digits;
  return a;
}

TEST(DuplexOrder, StoredValues) {
  const DuplexAnswers a = Answers("1020013");
  const int32_t expected[DUPLEX_ANSWER_COUNT] = {1, 0, 2, 0, 0, 1, 3};
  for (int i = 0; i < DUPLEX_ANSWER_COUNT; ++i) EXPECT_EQ(a.a[i], expected[i]) << i;
  // A value cut short holds no answers rather than reading past its end.
  DuplexAnswers none = {};
  for (const char* cut : {"", "101", "000000"})
    EXPECT_EQ(PrnParseDuplexAnswers(cut, &none), 0) << '"' << cut << '"';
}

TEST(DuplexOrder, PassesInTheOrderOfTheAnswers) {
  struct Case {
    const char* what;
    int32_t pages, copies;
    bool collate;
    const char* answers;
    const char* order;
  };
  const Case cases[] = {
      {"plain, three sheets", 12, 1, false, "0000000", "f0 f1 f2* b0 b1 b2* "},
      {"plain, two sheets", 5, 1, false, "0000000", "f0 f1* b0 b1* "},
      {"fronts reversed", 9, 1, false, "1000000", "f2 f1 f0* b0 b1 b2* "},
      {"backs first and reversed", 12, 1, false, "0110000", "b2 b1 b0* f0 f1 f2* "},
      {"backs first, two sheets", 8, 1, false, "0010000", "b0 b1* f0 f1* "},
      {"both reversed", 8, 1, false, "1100000", "f1 f0* b1 b0* "},
      {"two collated copies", 12, 2, true, "0000000",
       "f0 f1 f2 f0 f1 f2* b0 b1 b2 b0 b1 b2* "},
      {"two uncollated copies, fronts reversed", 12, 2, false, "1000000",
       "f2 f2 f1 f1 f0* f0* b0 b0 b1 b1 b2* b2* "},
  };
  for (const Case& c : cases) {
    PrintRequest* r = Booklet(c.pages, c.copies, c.collate);
    EXPECT_EQ(Walk(r->job->sheetLayout, Answers(c.answers)), c.order) << c.what;
    PrnRequestFree(r);
  }
}

}  // namespace
