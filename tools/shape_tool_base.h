// The base of the tools that draw figures into the image (rectangle, ellipse, polygon, line,
// curve):
// image points in 1/256 pixel, the shape settings of the tool state, a rubber band in XOR
// while a rectangle or ellipse is dragged, and the painting of a rendered figure (an image of
// the figure's rect with an 8-bit coverage of the same size) into the document's edit targets
// or as a new object.
// GUI thread only.
#pragma once
#include "tools/paint_tool_base.h"

struct DocRecord;
struct FillRec;
struct ImageHeader;

// The shape settings a figure is drawn with.
struct ShapeSettings {
  int pen = 0;           // outline width in pixels
  int transparency = 0;  // 0..100
  int antiAlias = 0;
  int merge = 0;         // merge code
  int roundness = 0;     // rectangle corners, percent of the smaller side
  int joinStyle = 0;
  int asObject = 0;  // the figure becomes a new object instead of going into the image
  const FillRec* fill = nullptr;  // the tool's fill when the interior is filled
};

class CShapeToolBase : public CPaintToolBase {
  DECLARE_DYNAMIC(CShapeToolBase)
 public:
  explicit CShapeToolBase(int undoTextId = 0, int variant = 0);

  void OnRefresh(ToolState* state) override;
  int OnApplyState(ToolState* state) override;
  void OnAttachView(CView* view) override;

  // A band (device) drawn in XOR, the rect or the ellipse of the variant; the one last drawn
  // drawn again, which erases it.
  void XorBand(const RectL& band);
  void EraseRubberBand();

  RectL m_lastBand = {0, 0, -1, 0};
  RectL m_band = {0, 0, -1, 0};
  int m_variant;  // 1 rectangle, 2 ellipse

 protected:
  DocRecord* Record() const;
  // The settings as they apply to the record: on 1-bit images and in ink mode without
  // transparency and anti-aliasing.
  ShapeSettings ReadShapeSettings() const;
  // Paints the figure image through the coverage (both the rect's size, the rect in image
  // pixels) into the active object or into every edit target under the merge code and the
  // transparency percentage, the area into the tool's undo record first (which the caller
  // finishes). 1, or 0 when a composite fails.
  int PaintFigure(const RectL& rect, ImageHeader* image, ImageHeader* coverage,
                  const ShapeSettings& s);
  // The figure of the masks (the rect's size) painted: the interior with the fill, the
  // outline with the paint colour (through `outline` when there is a fill, else all of it),
  // then PaintFigure through the coverage, or, as an object, MakeFigureObject. 1, or 0 on
  // failure (reported when out of memory).
  int PaintShape(const RectL& rect, ImageHeader* coverage, ImageHeader* outline,
                 const ShapeSettings& s);
  // The figure image (taken over) as a new object whose mask is the coverage at the opacity
  // of the transparency, the object list kept first in the tool's own undo record when undo is
  // on, and the views shown the new object. 1, or 0 on failure (reported).
  int MakeFigureObject(const RectL& rect, ImageHeader* image, ImageHeader* coverage,
                       const ShapeSettings& s);
  // The figure image and its 8-bit mask (both the rect's size, taken over) as a new topmost
  // object under the merge code, the only one selected, with the record's mask attached;
  // `changed` is what the views show anew. 1, or 0 when memory runs out (reported).
  int MakeShapeObject(ImageHeader* image, ImageHeader* mask, const RectL& rect, int mergeCode,
                      RectL* changed);

 private:
  // A 1-bit or paletted image takes the normal merge mode only.
  void ResetMergeMode();
};

// The join flag of the stroke service for a join style setting (clamped to its range).
int ShapeJoinFlags(int joinStyle);
