// Page range texts and the page whose marks a cell draws.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/memory/memory.h"
#include "print/page_list.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"

namespace {

// One request serves three checks in turn: parsing range texts, finding a mark cell's page, and
// building the job's own list. The later steps rely on the job fields set just before them.
TEST(PrintPageList, RangeTexts) {
  PrintRequest* r = PrnRequestCreate();
  ASSERT_NE(r, nullptr);
  struct Case {
    const char* text;
    int32_t pages, parity;
    std::vector<int32_t> expected;  // empty: no list
  };
  std::vector<int32_t> all(5000);
  for (int i = 0; i < 5000; ++i) all[size_t(i)] = i + 1;
  // A falling range keeps its order, "~" takes every second page from its start, and an open end
  // runs to the last page. Parity 2 keeps the even pages. A number ends after five digits, so
  // "1234567" reads as 12345 and 67. The last case yields far more pages than its text has
  // characters.
  const Case cases[] = {
      {"1-3,5", 10, 0, {1, 2, 3, 5}},
      {"1-3,5", 10, 2, {2}},
      {"7-4", 10, 0, {7, 6, 5, 4}},
      {"~", 9, 0, {1, 3, 5, 7, 9}},
      {"2~", 9, 0, {2, 4, 6, 8}},
      {" 3 ; 1 ", 9, 0, {3, 1}},
      {"8-", 10, 0, {8, 9, 10}},
      {"12", 10, 0, {}},
      {"1x", 10, 0, {}},
      {"1234567", 100000, 0, {12345, 67}},
      {"1-5000", 5000, 0, all},
  };
  for (const Case& c : cases) {
    // The count goes in as the number of pages in the document and comes back as the length of the
    // list, or 0 when there is none.
    int32_t count = c.pages;
    int32_t* pages = PrnParsePageRange(HWND(0), r->job, c.text, &count, c.parity);
    if (c.expected.empty()) {
      EXPECT_EQ(pages, nullptr) << c.text;
      EXPECT_EQ(count, 0) << c.text;
    } else {
      ASSERT_NE(pages, nullptr) << c.text;
      EXPECT_EQ(std::vector<int32_t>(pages, pages + count), c.expected) << c.text;
    }
    MemFree(pages);
  }

  // The page of a mark cell.
  PrintJob* j = r->job;
  j->pageList = static_cast<int32_t*>(MemCalloc(2, sizeof(int32_t)));
  j->pageList[0] = 4;
  j->pageList[1] = 5;
  j->pageListCount = 2;
  j->cellCursor = static_cast<CellCursor*>(MemCalloc(1, sizeof(CellCursor)));
  // Each pair is a markPage and the expected page. 1 indexes the list {4, 5} from zero and gives
  // 5; -3 and 2 lie outside it and give -1.
  const int32_t marks[][2] = {{-3, -1}, {1, 5}, {2, -1}};
  for (const auto& m : marks) {
    j->cellCursor->markPage = m[0];
    EXPECT_EQ(PrnCellPageNumber(j), m[1]) << m[0];
  }

  // The job's list from its range kind: the typed text, or every page when there is none.
  r->pageCount = 5;
  j->firstPage = 1;
  j->lastPage = 5;
  j->pageRangeText = static_cast<char*>(MemCalloc(1, PRN_RANGE_TEXT_BYTES));
  std::strcpy(j->pageRangeText, "2-3");
  j->outputFlags = (j->outputFlags & ~OUT_RANGE_MASK) | (3u << OUT_RANGE_SHIFT);
  PrnJobBuildPageList(j);
  ASSERT_NE(j->pageList, nullptr);
  EXPECT_EQ(std::vector<int32_t>(j->pageList, j->pageList + j->pageListCount),
            (std::vector<int32_t>{2, 3}));
  // The pointer is cleared as well as freed, so the second build finds no text and falls back to
  // firstPage through lastPage.
  MemFree(j->pageRangeText);
  j->pageRangeText = nullptr;
  PrnJobBuildPageList(j);
  ASSERT_NE(j->pageList, nullptr);
  EXPECT_EQ(std::vector<int32_t>(j->pageList, j->pageList + j->pageListCount),
            (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(j->outputFlags & OUT_RANGE_MASK, 0u) << "falls back to all pages";
  PrnRequestFree(r);
}

}  // namespace
