// The tile layout of a tiled page and the printer's mapping of one tile: tile counts and sizes,
// the overlap, the largest tile, and where a tile's part of the image lands on the device.
#include <gtest/gtest.h>

#include <cstring>

#include "print/preview/tile_layout.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"
#include "render/dev/dev_calls.h"

namespace {

constexpr int32_t kInch = PRN_UNITS_PER_INCH;

// Letter paper with a quarter inch unprintable all round; the image as given (centred, y up).
PrintJob Job(int32_t imageWidth, int32_t imageHeight, bool tiling = true) {
  PrintJob job{};
  job.paperWidth = 8 * kInch + kInch / 2;
  job.paperHeight = 11 * kInch;
  job.printableWidth = 8 * kInch;
  job.printableHeight = 10 * kInch + kInch / 2;
  job.printableOffsetX = job.printableOffsetY = kInch / 4;
  job.dpiX = job.dpiY = 100;
  job.imageRect = {-imageWidth / 2, imageHeight / 2, imageWidth / 2, -imageHeight / 2};
  if (tiling) job.outputFlags |= OUT_TILING;
  return job;
}

struct LayoutCase {
  const char* name;
  int32_t width, height;
  int32_t overlap;
  double scale;
  int32_t across, count, stepX, stepY;
};

TEST(PrnTileLayout, CountsAndSizesTheTiles) {
  const int32_t pw = 8 * kInch, ph = 10 * kInch + kInch / 2;
  // The tiles leave the inset before and after the image; with crop marks the mark margin too.
  const int32_t room = 2 * PRN_TILE_INSET, marked = 2 * (PRN_TILE_INSET + PRN_TILE_MARK_MARGIN);
  const LayoutCase cases[] = {
      // An image the printable area holds with its room is one tile of the printable size.
      {"fits", 2 * kInch, kInch, 0, 1.0, 1, 1, pw, ph},
      {"exactly fits", pw - room, ph - room, 0, 1.0, 1, 1, pw, ph},
      // A little more needs the next tile.
      {"two units wider", pw - room + 2, ph - room, 0, 1.0, 2, 2, pw, ph},
      {"the printable size", pw, ph, 0, 1.0, 2, 4, pw, ph},
      // Just under two tiles is two, with nothing left for a third.
      {"just under two tiles", 2 * pw - room, ph - room, 0, 1.0, 2, 2, pw, ph},
      {"two by three", 2 * pw - room, 3 * ph - room, 0, 1.0, 2, 6, pw, ph},
      {"two by three and a bit", 2 * pw - room + 2, 3 * ph - room + 2, 0, 1.0, 3, 12, pw, ph},
      {"marks need their margin", pw - marked + 2, ph - marked, 0, 1.0, 2, 2, pw, ph},
      // The scale enlarges the image before it is tiled.
      {"scaled", pw / 2 - room / 2, ph / 2 - room / 2, 0, 2.0, 1, 1, pw, ph},
      {"scaled past", pw / 2, ph / 2, 0, 2.0, 2, 4, pw, ph},
      // An overlap past the margins steps each tile by the paper less the overlap.
      {"overlap", 2 * pw - room, ph - room + 2, kInch, 1.0, 3, 6, 7 * kInch + kInch / 2, 10 * kInch},
      // An overlap within the unprintable margin is dropped.
      {"overlap in the margin", 2 * pw - room, ph - room, kInch / 2, 1.0, 2, 2, pw, ph},
  };
  for (const LayoutCase& c : cases) {
    PrintJob job = Job(c.width, c.height);
    job.tileOverlap = c.overlap;
    if (std::strstr(c.name, "marks")) job.markFlags |= MARK_CROP;
    PrnTileLayout(&job, c.scale, 1, 0);
    EXPECT_EQ(job.tilesAcross, c.across) << c.name;
    EXPECT_EQ(job.tileCount, c.count) << c.name;
    EXPECT_EQ(job.tileStepX, c.stepX) << c.name;
    EXPECT_EQ(job.tileStepY, c.stepY) << c.name;
    if (c.overlap && c.stepX == pw) {
      EXPECT_EQ(job.tileOverlap, 0) << c.name;
    }
  }
}

TEST(PrnTileLayout, ReportsAChangedTileCount) {
  PrintJob job = Job(2 * kInch, kInch);
  EXPECT_FALSE(PrnTileLayout(&job, 1.0, 1, 0));  // none before counts as one
  job.imageRect = {-9 * kInch, kInch, 9 * kInch, -kInch};
  EXPECT_TRUE(PrnTileLayout(&job, 1.0, 1, 0));
  EXPECT_EQ(job.tileCount, 3);
  EXPECT_FALSE(PrnTileLayout(&job, 1.0, 1, 0));
}

// Without tiling the tile is the printable area, held at the largest side.
TEST(PrnTileLayout, WithoutTilingOneTileAtMostTheLargestSide) {
  PrintJob job = Job(20 * kInch, 20 * kInch, false);
  job.printableWidth = 2000 * kInch;
  PrnTileLayout(&job, 1.0, 1, 0);
  EXPECT_EQ(job.tileCount, 1);
  EXPECT_EQ(job.tilesAcross, 1);
  EXPECT_EQ(job.tileStepX, PRN_TILE_SIDE_MAX);
  EXPECT_EQ(job.tileStepY, 10 * kInch + kInch / 2);
}

// Overlaps and areas that would step a tile by nothing or backwards, and images too large for
// any printer, still give whole tiles and a bounded count.
TEST(PrnTileLayout, DegenerateSizesGiveBoundedTiles) {
  PrintJob job = Job(20 * kInch, 20 * kInch);
  job.tileOverlap = job.paperWidth;
  PrnTileLayout(&job, 1.0, 1, 0);
  EXPECT_EQ(job.tileOverlap, 0);
  EXPECT_EQ(job.tileStepX, job.printableWidth);

  job = Job(PRN_TILE_SIDE_MAX, PRN_TILE_SIDE_MAX);
  job.printableWidth = job.printableHeight = 0;
  PrnTileLayout(&job, 1000.0, 1, 0);
  EXPECT_GE(job.tileStepX, 1);
  EXPECT_GE(job.tileStepY, 1);
  EXPECT_LE(job.tileCount, PRN_TILE_COUNT_MAX);
  EXPECT_EQ(job.tileCount % job.tilesAcross, 0);
}

// Tile 5 with two across is row 2, column 1: its rectangle and where the printer shows it.
TEST(PrnTileMapping, PutsTheTilesPartOfTheImageOnThePrintableArea) {
  PrintJob job = Job(16 * kInch - 2 * PRN_TILE_INSET, 30 * kInch);
  PrnTileLayout(&job, 1.0, 1, 0);
  ASSERT_EQ(job.tilesAcross, 2);
  job.tileImage = job.imageRect;
  PrnRect rect;
  PrnTileMapping(5, &job, nullptr, &rect);
  const PrnRect& image = job.imageRect;
  EXPECT_EQ(rect.left, image.left + job.tileStepX);
  EXPECT_EQ(rect.right, rect.left + job.tileStepX);
  EXPECT_EQ(rect.top, image.top - 2 * job.tileStepY);
  EXPECT_EQ(rect.bottom, rect.top - job.tileStepY);

  DevRecord* rec = DevCreateCompatibleDC(nullptr);
  ASSERT_NE(rec, nullptr);
  PrnTileMapping(5, &job, rec, nullptr);
  SIZE window, viewport;
  DevGetWindowExt(rec, &window);
  DevGetViewportExt(rec, &viewport);
  EXPECT_EQ(window.cx, kInch);
  EXPECT_EQ(window.cy, kInch);
  EXPECT_EQ(viewport.cx, 100);
  EXPECT_EQ(viewport.cy, -100);
  // The tile's top left corner lies the inset (0.1 inch, 10 pixels) right of and below the
  // printable area's corner, its far corner a printable area further.
  POINT p[2] = {{rect.left, rect.top}, {rect.left + job.printableWidth, rect.top - job.printableHeight}};
  DevLPtoDP(rec, p, p, 2);
  EXPECT_EQ(p[0].x, 10);
  EXPECT_EQ(p[0].y, 10);
  EXPECT_EQ(p[1].x, 810);
  EXPECT_EQ(p[1].y, 1060);

  // With marks outside the image the mark margin adds half an inch each way.
  job.markFlags |= MARK_REGISTRATION;
  PrnTileMapping(5, &job, rec, nullptr);
  POINT m = {rect.left, rect.top};
  DevLPtoDP(rec, &m, &m, 1);
  EXPECT_EQ(m.x, 60);
  EXPECT_EQ(m.y, 60);
  job.markFlags = 0;

  // An image far from the paper's centre keeps the same device picture through the viewport.
  job.tileImage = {-2000000000, 2000000000, -2000000000 + 15 * kInch, 2000000000 - 30 * kInch};
  PrnTileMapping(5, &job, rec, nullptr);
  POINT q = {job.tileImage.left + job.tileStepX + kInch, job.tileImage.top - 2 * job.tileStepY - kInch};
  DevLPtoDP(rec, &q, &q, 1);
  EXPECT_EQ(q.x, 110);
  EXPECT_EQ(q.y, 110);
  DevDeleteDC(rec);
}

// The current page's placement pulled back onto the page: a part left of or above the paper
// moves to the page's margin, one that starts past the first tile is cut from its corner on;
// both axes alike.
TEST(PrnFitImageToPage, PullsThePlacementOntoThePage) {
  struct FitCase {
    const char* name;
    PrnRect placement;  // from the paper corner, y down
    PrnRect fitted;
  };
  const int32_t mx = kInch / 4, my = kInch / 4;  // half the unprintable width and height
  const int32_t stepX = 8 * kInch, stepY = 10 * kInch + kInch / 2;
  const FitCase cases[] = {
      {"on the page", {kInch, kInch, 3 * kInch, 4 * kInch}, {kInch, kInch, 3 * kInch, 4 * kInch}},
      {"left of the paper", {-kInch, kInch, 3 * kInch, 4 * kInch},
       {mx, kInch, mx + 4 * kInch + kInch - mx, 4 * kInch}},
      {"above the paper", {kInch, -kInch, 3 * kInch, 4 * kInch},
       {kInch, my, 3 * kInch, my + 5 * kInch + kInch - my}},
      {"past the first tile across", {stepX + kInch, kInch, stepX + 20 * kInch, 4 * kInch},
       {mx, kInch, mx + 19 * kInch - (stepX + kInch), 4 * kInch}},
      {"past the first tile down", {kInch, stepY + kInch, 3 * kInch, stepY + 30 * kInch},
       {kInch, my, 3 * kInch, my + 29 * kInch - (stepY + kInch)}},
  };
  for (const FitCase& c : cases) {
    PrintJob job = Job(2 * kInch, kInch);
    job.layoutKind = 1;
    int32_t pageList[1] = {1};
    job.pageList = pageList;
    job.pageListCount = 1;
    PagePlacement place = {0, c.placement};
    PrintPageRec rec = {};
    rec.pageNumber = 1;
    rec.rect = {-kInch, kInch, kInch, -kInch};
    rec.placements = &place;
    rec.placementCount = 1;
    job.pageRecs = &rec;
    job.pageRecCount = 1;
    SheetCursor cursor = {};
    job.sheetCursor = &cursor;
    job.tileStepX = stepX;
    job.tileStepY = stepY;
    const int changed = PrnFitImageToPage(&job, 1.0);
    EXPECT_EQ(place.rect.left, c.fitted.left) << c.name;
    EXPECT_EQ(place.rect.top, c.fitted.top) << c.name;
    EXPECT_EQ(place.rect.right, c.fitted.right) << c.name;
    EXPECT_EQ(place.rect.bottom, c.fitted.bottom) << c.name;
    // The tiles are those of the placement as stored.
    const int32_t width = c.fitted.right - c.fitted.left + 2 * PRN_TILE_INSET;
    const int32_t height = c.fitted.bottom - c.fitted.top + 2 * PRN_TILE_INSET;
    const int32_t across = width > job.printableWidth ? (width - job.printableWidth + stepX - 1) / stepX + 1 : 1;
    const int32_t down = height > job.printableHeight ? (height - job.printableHeight + stepY - 1) / stepY + 1 : 1;
    EXPECT_EQ(job.tileCount, across * down) << c.name;
    EXPECT_EQ(changed, job.tileCount != 1) << c.name;
  }
  // Without a current placement nothing changes.
  PrintJob job = Job(2 * kInch, kInch);
  EXPECT_EQ(PrnFitImageToPage(&job, 1.0), 0);
  EXPECT_EQ(job.tileCount, 0);
}

}  // namespace
