// Making an image list from the selected objects of a document: the layout (one cell for each
// group of selected objects, or turned copies of a single group, at most eight cells across)
// and the list record, whose base image holds each group centred in its cell over the paper
// colour and whose mask holds their masks. The caller owns the record returned.
#pragma once
#include <vector>

#include "raster/rect.h"

struct DocRecord;

inline constexpr int LIST_COLUMNS_MAX = 8;
inline constexpr int LIST_TURNS_MIN = 2, LIST_TURNS_MAX = 360;

struct ImageListLayout {
  int cellWidth, cellHeight;
  int cells;  // the groups, or the turned copies
  int columns, rows;
  bool turned;
  int firstAngle, angleStep;  // degrees, for turned copies
};

// The layout for groups of these boxes; `turns` copies (LIST_TURNS_MIN..MAX) of the one group,
// or 0 for a cell a group. The side of a turned copy's cell is the group's diagonal, which holds
// it at every angle.
ImageListLayout ImageListLayoutOf(const std::vector<RectL>& groupBoxes, int turns);
// The angle of cell `cell` (from 0) of turned copies, 0 to 359.
int ImageListAngle(const ImageListLayout& layout, int cell);

// The boxes of the selected groups (runs of selected objects with one group id), bottom first.
std::vector<RectL> ImageListGroupBoxes(const DocRecord* record);

// The list record of the selected groups of `source` laid out by `layout`, its grid set; null
// when something could not be made (out of memory reported with code 1000).
DocRecord* ImageListFromGroups(DocRecord* source, const ImageListLayout& layout);
