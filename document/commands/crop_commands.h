// The canvas commands of the whole-image family: a new canvas size with the old image placed at
// an offset over an optional fill (Canvas Size), and the crops to a rectangle of the crop tool
// and to the mask's bounds, which are canvases that the rectangle fixes.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "document/commands/whole_image_command.h"
#include "raster/rect.h"

// The new canvas size and where the old image's bottom-left corner lands in it; a fill colour
// of model 0 paints nothing.
struct CropBlock {
  int32_t width;
  int32_t height;
  int32_t placeX;
  int32_t placeY;
  ColorRec fill;
};

class CCropCommand : public CWholeImageCommand {
  DECLARE_DYNAMIC(CCropCommand)
 public:
  explicit CCropCommand(CImageDocument* document);
  // The paper size dialog (12012) gives the canvas, the placement and the fill.
  bool AskParameters() override;
  // Widths and x scale by the document's horizontal factor, heights and y by the vertical one.
  void ApplyArguments() override;
  // Records the canvas with the offset upwards negated, then the fill colour.
  void Commit() override;

  CropBlock crop = {};

 protected:
  void PrepareTarget() override;
  // The fill over the whole destination (unless its model is 0), then the source unscaled at
  // the offset.
  bool TransformImage(ImageHeader* dst, ImageHeader* src) override;
  // The same padded with 0.
  bool TransformMask(ImageHeader* dst, ImageHeader* src) override;
  // Nodes wholly outside the canvas are dropped, the others cut to it and moved.
  bool TransformNode(ObjectNode** out, ObjectNode* node) override;
  // The block of a crop to the rect: the rect becomes the whole canvas, with no fill.
  void CropTo(const RectL& rect);
};

// The crop tool (34510) holding a rectangle enables it.
class CCropToolCommand : public CCropCommand {
  DECLARE_DYNAMIC(CCropToolCommand)
 public:
  // The rectangle in image coordinates, as the crop tool holds it.
  CCropToolCommand(CImageDocument* document, const RectL& rect);
  static bool CanRun(CImageDocument* document);
  bool IsEnabled() override;
  bool AskParameters() override;
  // The given rectangle has script coordinates (y downwards, before the replay factors).
  void ApplyArguments() override;
  // x0, then the rows from the top of the image the rectangle was given in: height - 1 - top,
  // x1, height - 1 - bottom.
  void Commit() override;
  // A rectangle reaching outside the image fails with nothing changed.
  int Do() override;

  RectL toolRect;
  int32_t givenHeight;  // the image's height when the rectangle was given, before the crop
};

class CCropToMaskCommand : public CCropCommand {
  DECLARE_DYNAMIC(CCropToMaskCommand)
 public:
  using CCropCommand::CCropCommand;
  // The whole-image rule and a mask.
  static bool CanRun(CImageDocument* document);
  // Whether the record's mask holds pixels to crop to.
  static bool MaskHasArea(const DocRecord* record);
  bool IsEnabled() override;
  bool AskParameters() override;
  void ApplyArguments() override;
  void Commit() override;
  // An empty mask fails with nothing changed.
  int Do() override;
};

// The document's replay factors on a length or coordinate, rounded halves away from zero.
int32_t WholeImageScaled(int32_t value, double factor);
