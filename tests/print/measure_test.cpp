// Page measuring: each listed page drawn once, its placements, cancelling and re-measuring.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/memory/memory.h"
#include "print/page_table.h"
#include "print/print_job.h"

namespace {

// These globals carry the results out of the plain callback functions, which the tests cannot hand
// any state of their own. Job() resets all three, so a test sets g_cancelAfter after calling it.
std::vector<int32_t> g_drawn;
int g_cancelAfter = 0;
int g_queries = 0;

// Draws a 2 x 1 inch page centred on the paper.
int32_t DrawPage(COutputDevice* chain, COutputDevice*, int32_t page, int32_t, PrintRequest* request) {
  EXPECT_NE(chain, nullptr);
  g_drawn.push_back(page);
  request->job->placeRect = {-254000, 127000, 254000, -127000};
  return 1;
}

// The count is raised before the comparison, so the first query is number 1 and a g_cancelAfter of
// 0 never cancels.
int32_t CancelQuery(int32_t, PrintRequest*) { return ++g_queries == g_cancelAfter; }

// The request's fields are filled before PrnRequestToJob, and the page list and its count before
// PrnPageTableResize, whose placement counts the test reads. The checks are EXPECT because ASSERT
// cannot be used in a function that returns a value.
PrintRequest* Job(const std::vector<int32_t>& list, int32_t pages) {
  PrintRequest* r = PrnRequestCreate();
  r->pageCount = pages;
  r->firstPage = 1;
  r->lastPage = pages;
  r->drawPage = DrawPage;
  r->cancelQuery = CancelQuery;
  PrintJob* j = r->job;
  PrnRequestToJob(j, r);
  EXPECT_EQ(PrnOutputStateCreate(j), 1);
  EXPECT_EQ(PrnPageTableAlloc(j), 1);
  j->pageList = static_cast<int32_t*>(MemCalloc(list.size(), sizeof(int32_t)));
  for (size_t i = 0; i < list.size(); ++i) j->pageList[i] = list[i];
  j->pageListCount = int32_t(list.size());
  EXPECT_EQ(PrnPageTableResize(j), 1);
  g_drawn.clear();
  g_queries = 0;
  g_cancelAfter = 0;
  return r;
}

TEST(PrintMeasure, PagesPlacementsAndCancel) {
  PrintRequest* r = Job({3, 3, 5}, 5);
  PrintJob* j = r->job;
  EXPECT_EQ(j->pageRecs[PrnPageIndexOf(j, 3)].placementCount, 2);
  EXPECT_EQ(j->pageRecs[PrnPageIndexOf(j, 5)].placementCount, 1);
  // Entry by entry for the list 3, 3, 5: the second 3 is occurrence 1, and 5 starts again at 0.
  const int32_t occurrences[3] = {0, 1, 0};
  for (int32_t n = 0; n < 3; ++n) EXPECT_EQ(PrnPageOccurrence(j, n), occurrences[n]) << n;
  ASSERT_EQ(PrnPrepareLayout(j, 1, HWND(0), 0), 1);
  EXPECT_EQ(g_drawn, (std::vector<int32_t>{3, 5}));
  EXPECT_TRUE(j->colorFlags & COLOR_MEASURED);
  EXPECT_NE(j->outputState->plateList, nullptr);
  // Nothing changed: nothing is drawn again.
  g_drawn.clear();
  ASSERT_EQ(PrnPrepareLayout(j, 1, HWND(0), 0), 1);
  EXPECT_TRUE(g_drawn.empty());
  PrnReleaseLayout(j);
  EXPECT_FALSE(j->colorFlags & COLOR_MEASURED);
  EXPECT_FALSE(j->pageRecs[2].flags & PAGE_MEASURED);
  PrnRequestFree(r);

  // A 2 x 1 inch page at 50 % centred on letter paper, from the paper corner.
  r = Job({1}, 1);
  j = r->job;
  j->outputFlags |= OUT_CENTRE;
  j->scaleX = j->scaleY = 50.0;
  ASSERT_EQ(PrnPrepareLayout(j, 0, HWND(0), 0), 1);
  // Units are 254000 to the inch. The halved page is 254000 x 127000 on paper of 2159000 x
  // 2794000, so left is (2159000 - 254000) / 2 = 952500 and top is (2794000 - 127000) / 2 =
  // 1333500. Here bottom is greater than top, unlike in placeRect.
  PrnRect placed = {};
  PrnPageGetItemRect(j, 1, 0, &placed);
  EXPECT_EQ(placed.left, 952500);
  EXPECT_EQ(placed.top, 1333500);
  EXPECT_EQ(placed.right, 1206500);
  EXPECT_EQ(placed.bottom, 1460500);
  PrnRequestFree(r);

  // A cancel answered after the second of ten pages.
  r = Job({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10);
  j = r->job;
  g_cancelAfter = 2;
  EXPECT_EQ(PrnPrepareLayout(j, 0, HWND(0), 0), 0);
  EXPECT_EQ(j->cancelled, 1);
  EXPECT_TRUE(j->pageRecs[0].flags & PAGE_MEASURED);
  // Page 2 was drawn before the cancel was answered, yet it must not count as measured; only page
  // 1 keeps its flag.
  for (int i = 1; i < 10; ++i) EXPECT_FALSE(j->pageRecs[i].flags & PAGE_MEASURED) << i + 1;
  EXPECT_EQ(g_drawn.size(), 2u);
  PrnRequestFree(r);
}

}  // namespace
