// Outline tracing: the polylines of small masks, the straightness test, the limits, progress and
// cancel, and the document mask's outline.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/mask_outline.h"
#include "document/outline_trace.h"
#include "foundation/report.h"
#include "raster/image.h"
#include "tests/document/doc_fixture.h"
#include "tests/foundation/memory/memory_ceiling.h"

namespace {

using namespace doc_test;

struct Area {
  RectL rect;
  int level;
};

// An 8-bit mask strip of the size, clear, with the areas painted in order.
ImageHeader* MaskOf(int32_t width, int32_t height, std::initializer_list<Area> areas) {
  ImageHeader* mask =
      ImgCreate(IMG_MASK8, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  SetLevels(mask, {0, height - 1, width - 1, 0}, 0);
  for (const Area& a : areas) SetLevels(mask, a.rect, a.level);
  return mask;
}

struct Line {
  std::vector<POINT> points;
  int32_t value;
};

std::vector<Line> LinesOf(const PolyList* list) {
  std::vector<Line> lines;
  for (uint32_t i = 0; list && i < list->count; i++) {
    const Polyline& p = list->entries[i];
    lines.push_back({std::vector<POINT>(p.points, p.points + p.count), p.value});
  }
  return lines;
}

std::ostream& operator<<(std::ostream& out, const Line& line) {
  out << "value " << line.value << ":";
  for (const POINT& p : line.points) out << " (" << p.x << ", " << p.y << ")";
  return out;
}

bool operator==(const Line& a, const Line& b) {
  if (a.value != b.value || a.points.size() != b.points.size()) return false;
  for (size_t i = 0; i < a.points.size(); i++) {
    if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y) return false;
  }
  return true;
}

std::vector<Line> Trace(ImageHeader* mask, int tolerance = 0, const RectL* rect = nullptr,
                        const DocRecord* owner = nullptr) {
  PolyList* list = OutlineTrace(owner, mask, nullptr, rect, tolerance);
  EXPECT_NE(list, nullptr);
  std::vector<Line> lines = LinesOf(list);
  PolyListFree(&list);
  return lines;
}

int g_reports = 0;
int CountReport(HWND, LPCSTR, LPCSTR, UINT) { return ++g_reports, 1; }

class OutlineTraceTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    g_reports = 0;
    previousBox_ = ReportSetMessageBox(CountReport);
  }
  void TearDown() override {
    ReportSetMessageBox(previousBox_);
    DocTest::TearDown();
  }
  ReportMessageBoxProc previousBox_ = nullptr;
};

// Every point of a value-1 line is a pixel of its area with a neighbour outside it or the
// image; every point of a hole's line a clear pixel with a set neighbour.
void ExpectOnBoundary(const ImageHeader* mask, const std::vector<Line>& lines) {
  auto level = [&](int32_t x, int32_t y) {
    return x < 0 || y < 0 || x >= mask->width || y >= mask->height ? -1 : LevelAt(mask, x, y);
  };
  for (const Line& line : lines) {
    for (const POINT& p : line.points) {
      const bool set = level(p.x, p.y) > 0;
      EXPECT_EQ(set, line.value == 1) << line;
      bool otherNear = false;
      for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
          const int n = level(p.x + dx, p.y + dy);
          otherNear |= line.value == 1 ? n <= 0 : n > 0;
        }
      }
      EXPECT_TRUE(otherNear) << "(" << p.x << ", " << p.y << ") in " << line;
    }
  }
}

TEST_F(OutlineTraceTest, AreasGiveTheirCornersAndHoles) {
  struct Case {
    const char* name;
    int32_t width, height;
    std::vector<Area> areas;
    int tolerance;
    std::vector<Line> expected;
  };
  const Case cases[] = {
      {"square", 30, 30, {{{5, 14, 14, 5}, 255}}, 0,
       {{{{5, 5}, {14, 5}, {14, 14}, {5, 14}}, 1}}},
      {"square with a hole", 30, 30, {{{5, 24, 24, 5}, 255}, {{10, 14, 14, 10}, 0}}, 0,
       {{{{5, 5}, {24, 5}, {24, 24}, {5, 24}}, 1}, {{{10, 10}, {14, 10}, {14, 14}, {10, 14}}, 0}}},
      {"set everywhere", 8, 6, {{{0, 5, 7, 0}, 255}}, 0, {{{{0, 0}, {7, 0}, {7, 5}, {0, 5}}, 1}}},
      {"clear everywhere", 8, 6, {}, 0, {}},
      {"one pixel", 8, 6, {{{3, 3, 3, 3}, 255}}, 0, {}},
      {"two pixels", 8, 6, {{{3, 3, 4, 3}, 255}}, 0, {}},
      // A line one pixel wide always runs straight, so it gives too few points.
      {"line in the last column", 8, 6, {{{7, 4, 7, 1}, 255}}, 0, {}},
      {"line in the top row", 8, 6, {{{2, 5, 5, 5}, 255}}, 0, {}},
      // The scan reaches the last column: the area is found at its lowest pixel there.
      {"area entered from the last column", 8, 6, {{{5, 4, 7, 2}, 255}, {{7, 1, 7, 1}, 255}}, 0,
       {{{{7, 1}, {7, 4}, {5, 4}, {5, 2}}, 1}}},
  };
  for (const Case& c : cases) {
    ImageHeader* mask = MaskOf(c.width, c.height, {});
    for (const Area& a : c.areas) SetLevels(mask, a.rect, a.level);
    const std::vector<Line> lines = Trace(mask, c.tolerance);
    EXPECT_EQ(lines, c.expected) << c.name;
    ExpectOnBoundary(mask, lines);
    ImgFree(mask);
  }
}

TEST_F(OutlineTraceTest, RunIsStraightHalvesTheToleranceOfShortRuns) {
  const POINT steps[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}};  // 0.5 off the chord
  const POINT slanted[] = {{0, 0}, {1, 2}, {2, 4}, {3, 6}};
  const POINT level[] = {{0, 0}, {3, 9}, {-4, 2}, {10, 0}};
  const POINT upright[] = {{5, 0}, {9, 3}, {0, 7}, {5, 9}};
  struct Case {
    const POINT* points;
    uint32_t last;
    double tolerance;
    int straight;
  };
  const Case cases[] = {
      {steps, 4, 4, 1},    // halved twice to 1
      {steps, 4, 1, 0},    // 0.25
      {steps, 4, 0, 0},
      {slanted, 3, 0, 1},  // exactly on the chord
      {level, 3, 0, 1},    // a chord along an axis, whatever lies between
      {upright, 3, 0, 1},
      {steps, 0, 0, 1},    // one point
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunIsStraight(c.points, 0, c.last, c.tolerance), c.straight)
        << c.points[1].x << " " << c.last << " " << c.tolerance;
  }
}

TEST_F(OutlineTraceTest, ToleranceOutsideTheRangeCountsAsTwo) {
  ImageHeader* mask = MaskOf(80, 80, {});
  // A disc: its boundary has runs that only a tolerance straightens.
  for (int32_t y = 0; y < 80; y++) {
    for (int32_t x = 0; x < 80; x++) {
      if ((x - 40) * (x - 40) + (y - 40) * (y - 40) <= 30 * 30) SetLevels(mask, {x, y, x, y}, 255);
    }
  }
  const std::vector<Line> exact = Trace(mask, 0);
  const std::vector<Line> two = Trace(mask, 2);
  ASSERT_EQ(exact.size(), 1u);
  ASSERT_EQ(two.size(), 1u);
  EXPECT_LT(two[0].points.size(), exact[0].points.size());
  EXPECT_EQ(Trace(mask, 7), two);
  EXPECT_EQ(Trace(mask, -1), two);
  ExpectOnBoundary(mask, exact);
  ImgFree(mask);
}

TEST_F(OutlineTraceTest, ARectOneRowHighIsWalkedOnce) {
  ImageHeader* mask = MaskOf(10, 8, {{{0, 5, 9, 5}, 255}});
  const RectL row{0, 5, 9, 5};
  // The row alone is a line too thin for an outline; its border is all set.
  EXPECT_EQ(Trace(mask, 0, &row), (std::vector<Line>{{{{0, 5}, {9, 5}, {9, 5}, {0, 5}}, 1}}));
  SetLevels(mask, {4, 5, 4, 5}, 0);
  EXPECT_EQ(Trace(mask, 0, &row), std::vector<Line>{});
  ImgFree(mask);
}

// A band three pixels high climbing one row every two columns: at tolerance 0 nearly every
// pixel of both its edges is a corner.
TEST_F(OutlineTraceTest, ABoundaryStopsAtItsMostPoints) {
  const int32_t width = 6000;
  ImageHeader* mask = MaskOf(width, width / 2 + 4, {});
  for (int32_t x = 0; x < width; x++) SetLevels(mask, {x, x / 2 + 3, x, x / 2 + 1}, 255);
  const std::vector<Line> lines = Trace(mask);
  ASSERT_FALSE(lines.empty());
  EXPECT_LE(lines[0].points.size(), VERTEX_LIST_MOST - 1);
  EXPECT_GE(lines[0].points.size(), VERTEX_LIST_MOST - 4);
  EXPECT_EQ(lines[0].points[0].x, 0);
  EXPECT_EQ(lines[0].points[0].y, 1);
  for (const Line& line : lines) EXPECT_LE(line.points.size(), VERTEX_LIST_MOST);
  ImgFree(mask);
}

// Progress hooks of a stand-in document that cancels after a number of reports.
struct Progress {
  double base = 0, span = 0;
  std::vector<int> reports;
  int answerZeroAt = -1;
  int ends = 0;
};
Progress g_progress;

DocHooks ProgressHooks() {
  DocHooks h = {};
  h.getProgressBase = [](CImageDocument*) { return g_progress.base; };
  h.setProgressBase = [](CImageDocument*, double v) { g_progress.base = v; };
  h.getProgressSpan = [](CImageDocument*) { return g_progress.span; };
  h.setProgressSpan = [](CImageDocument*, double v) { g_progress.span = v; };
  h.statusProgressStep = [](int percent) {
    g_progress.reports.push_back(percent);
    return int(g_progress.reports.size()) == g_progress.answerZeroAt ? 0 : 1;
  };
  h.statusProgressEnd = [] { ++g_progress.ends; };
  return h;
}

class OutlineProgress : public OutlineTraceTest {
 protected:
  void SetUp() override {
    OutlineTraceTest::SetUp();
    g_progress = Progress{};
    DocSetHooks(&hooks_);
    record_ = NewRecord(20, 11);
    record_->document = FakeDocument();
  }
  void TearDown() override {
    record_->document = nullptr;
    record_.reset();
    OutlineTraceTest::TearDown();
  }
  const DocHooks hooks_ = ProgressHooks();
  DocPtr record_;
};

TEST_F(OutlineProgress, RowsReportTheirShareAndACancelKeepsWhatWasFound) {
  ImageHeader* mask = MaskOf(20, 11, {{{2, 3, 5, 1}, 255}, {{10, 9, 14, 7}, 255}});
  g_progress.span = 50;
  g_progress.base = 10;
  EXPECT_EQ(Trace(mask, 0, nullptr, record_.get()).size(), 2u);
  // Rows 0..10 report y x 10 percent of the span of 50 from 10; then the phase is closed.
  const std::vector<int> rows = {10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 60};
  EXPECT_EQ(g_progress.reports, rows);
  EXPECT_EQ(g_progress.base, 60);
  EXPECT_EQ(g_progress.span, 0);
  EXPECT_EQ(g_progress.ends, 1);

  // Cancelled at the report of row 4: the first area, found in row 1, stays.
  g_progress = Progress{};
  g_progress.span = 100;
  g_progress.answerZeroAt = 5;
  const std::vector<Line> lines = Trace(mask, 0, nullptr, record_.get());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points[0].x, 2);
  EXPECT_EQ(g_progress.reports, (std::vector<int>{0, 10, 20, 30, 40, 100}));
  ImgFree(mask);
}

TEST_F(OutlineProgress, TheMaskOutlineIsTheMaskAtHalfLevel) {
  ImageHeader* mask = DocGetMask(record_.get(), 1, 0);
  ASSERT_NE(mask, nullptr);
  SetLevels(mask, {2, 6, 8, 2}, 128);
  SetLevels(mask, {12, 6, 16, 2}, 127);
  record_->maskBounds = {2, 6, 16, 2};
  const std::vector<uint8_t> before = BytesOf(mask);
  g_progress.base = 40;
  g_progress.span = 20;
  RectL bounds{};
  PolyList* list = DocTraceMaskOutline(record_.get(), &bounds, 1);
  const std::vector<Line> lines = LinesOf(list);
  PolyListFree(&list);
  EXPECT_EQ(lines, (std::vector<Line>{{{{2, 2}, {8, 2}, {8, 6}, {2, 6}}, 1}}));
  EXPECT_EQ(bounds, record_->maskBounds);
  ASSERT_FALSE(g_progress.reports.empty());
  EXPECT_EQ(g_progress.reports.front(), 0) << "the phase starts at 0 with a span of 100";
  EXPECT_EQ(g_progress.reports.back(), 100);
  EXPECT_EQ(BytesOf(record_->mask), before);

  DocParkMask(record_.get());
  g_progress.reports.clear();
  EXPECT_EQ(DocTraceMaskOutline(record_.get(), &bounds, 1), nullptr);
  EXPECT_TRUE(g_progress.reports.empty());
  EXPECT_EQ(g_reports, 0);
}

TEST_F(OutlineTraceTest, RunningOutOfMemoryReportsOnceAndGivesNothing) {
  ImageHeader* mask = MaskOf(64, 64, {{{5, 20, 20, 5}, 255}});
  PolyList* list;
  {
    MemoryCeiling ceiling;
    ceiling.Take({65536, 4096, 512, 64, 16});
    list = OutlineTrace(nullptr, mask, nullptr, nullptr, 0);
  }
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(g_reports, 1);
  ImgFree(mask);
}

}  // namespace
