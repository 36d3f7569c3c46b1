// Coverage runs: a mask described row by row (row 0 at the bottom) as runs of clear, set and
// partial pixels, so that painting can skip clear spans, copy set spans and read mask values
// only inside partial spans. An 8-bit mask image keeps three-state runs that point at the
// pixels of their partial spans; a 1-bit mask record keeps two-state runs without sources.
// The owner frees its runs with CovFree. Lengths, counts and capacities are 32-bit.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct ImageHeader;
struct TileRec;

enum : int32_t {
  COV_CLEAR = 0,
  COV_SET = 1,
  COV_PARTIAL = 2,
};

// Source kinds: what the runs are built from.
enum : int32_t {
  COV_FROM_BITS = 0,   // 1-bit pixels, two states
  COV_FROM_BYTES = 1,  // 8-bit levels
};

inline constexpr int32_t COV_ROW_GROWTH = 20;

struct CovRun {
  int32_t state;
  int32_t length;
  TileRec* source;  // runs from 8-bit pixels: the tile holding the first pixel; else null
  int64_t offset;   // byte offset of the first pixel in the source's data (strips pass 2 GB)
};

// A row's run lengths add up to its total; runs are in x order, and adjacent runs may share a
// state (runs are not merged across tile boundaries).
struct CovRow {
  CovRun* runs;  // owned
  int32_t total;
  int32_t count;
  int32_t capacity;
};

struct CoverageRuns {
  int32_t sourceKind;
  int32_t rows;
  int32_t width;
  int32_t threshold;  // 8-bit sources: 0 gives three states, else set from this level up
  CovRow* row;        // `rows` rows, in the same block as the header
};

// The state a level has under a threshold (0: three states).
inline int32_t CovStateOf(int level, int threshold) {
  if (threshold) return level >= threshold ? COV_SET : COV_CLEAR;
  return level == 0 ? COV_CLEAR : level == 255 ? COV_SET : COV_PARTIAL;
}

// Frees what *out holds and makes entirely set runs of the size: with an owning image of
// source kind 1 and threshold 0, without one of source kind 0 and the threshold given. On
// failure *out is null and the result 0.
int CovCreate(CoverageRuns** out, int32_t width, int32_t height, const ImageHeader* image,
              int32_t threshold);

// Frees every row's runs and the record; null accepted.
void CovFree(CoverageRuns* runs);

// Every row becomes one run of the level's state (0 clear, 255 set, else partial); with an image
// one run per tile column instead, pointing at the row in that tile. 1, 0 when out of memory.
int CovFill(CoverageRuns* runs, int level, const ImageHeader* image);

// True when pixel x of row y lies in a set run.
bool CovIsSet(const CoverageRuns* runs, int32_t x, int32_t y);
// True when every pixel of the rect lies in set runs (none of it outside the runs).
bool CovAllSet(const CoverageRuns* runs, const RectL& rect);

// An empty row of a width; freeing a row's runs leaves it empty with its total.
void CovRowInit(CovRow* row, int32_t width);
void CovRowClear(CovRow* row);

// Reallocates the run array to `capacity` (at least the count), keeping the runs; 0 with the
// row unchanged when memory runs out.
int CovRowGrow(CovRow* row, int32_t capacity);

// Appends a run whose state is that of the locked tile's level at the offset (two states when
// the threshold is non-zero); 1, 0 when out of memory.
int CovRowAppend(CovRow* row, TileRec* tile, int64_t offset, int32_t length, int32_t threshold);

// The run holding pixel x, with the pixels from x to its end in *remaining; null outside the row.
CovRun* CovRowFindRun(const CovRow* row, int32_t x, int32_t* remaining);

// Replaces the runs over pixels d .. d + n - 1 by `fresh` (covering n pixels): the run holding
// d keeps its part before d, and the run holding d + n is cut to begin there, its source offset
// moved past the pixels it lost. 0 with the row unchanged when the span does not lie inside the
// row or memory runs out.
int CovRowReplace(CovRow* row, int32_t d, int32_t n, const CovRun* fresh, int32_t freshCount);

// The image's own runs: CovCreate with the image; 1 or 0.
int ImgAllocCoverage(ImageHeader* image);

// Makes the image's runs when missing and rebuilds every row from its 8-bit pixels; 1 or 0.
int ImgBuildCoverage(ImageHeader* image);

// Rebuilds the rows of the rect (clipped to the image) over its x range; null rebuilds all.
// 0 when the image has no runs or the rebuild fails.
int ImgUpdateCoverageRect(ImageHeader* image, const RectL* rect);

void ImgFreeCoverage(ImageHeader* image);

// Rebuilds rows of the runs from the pixels of an image: runs row `firstRow` + i over x `dx` ..
// dx + width - 1 from image row rect.bottom + i, pixels rect.x0 .. x1, for every row of the rect,
// which must lie inside the image and the runs. 1-bit images give two states, 8-bit images the
// states of `threshold`; sources are kept only when `keepSources` is set. 0 when a tile cannot
// be locked, a scan would leave a tile's data, or memory runs out; rows done so far stay done.
int CovRebuildRows(CoverageRuns* runs, int32_t firstRow, int32_t dx, const ImageHeader* image,
                   const RectL& rect, int32_t threshold, bool keepSources);
