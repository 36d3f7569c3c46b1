// The parts of the preview's sheet around its slots, in sheet units on the painter's device:
// the background, the paper with its shadow, the printable area (which then clips), tile lines,
// the crop rectangle, and the placed items with their handles and tracked outlines.
#pragma once
#include <cstdint>

#include "print/preview/paint/sheet_paint.h"

// How far the top-right corner is folded: 0.7 inch along both edges.
inline constexpr int32_t PREVIEW_FOLD = 177800;
// Tile lines stop 0.1 inch short of the sheet's edges.
inline constexpr int32_t PREVIEW_TILE_LINE_INSET = 25400;

void PreviewPaintBackground(PreviewPainter* painter);
void PreviewPaintPaper(PreviewPainter* painter);
void PreviewPaintPrintableArea(PreviewPainter* painter);
void PreviewPaintTileLines(PreviewPainter* painter);
void PreviewPaintCropRect(PreviewPainter* painter);
// Every selected item with its outline and handles, inverted (a second call removes them).
void PreviewPaintFrames(PreviewPainter* painter);
void PreviewPaintFrame(PreviewPainter* painter, int index);
// The outlines of the selected items while tracking, each erased at its old place.
void PreviewDrawTrackedFrames(PreviewPainter* painter);
void PreviewDrawFrameOutline(PreviewPainter* painter, const PrnRect& rect);
