// The work image of one paint of a document view and what goes into it: the scratch a paint
// gives back however it ends, the shown nodes composited one by one, the overlay tint; and the
// work image of a reduced view made of the points the screen shows alone
// (ui/shell/view_paint_sampled.cpp). Shared by the two painting files only.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/types.h"

class CImageView;
struct BlitGeometry;
struct DisplayContext;
struct DocRecord;
struct DrawContext;
struct ImageHeader;
struct ObjectNode;

// The images of one paint, or of one band of it, freed however it ends.
struct PaintScratch {
  DisplayContext* const display;
  ImageHeader* work = nullptr;
  ImageHeader* coverage = nullptr;
  ImageHeader* grey = nullptr;
  ImageHeader* levels = nullptr;  // an overlay's levels at a sampled work image's points
  explicit PaintScratch(DisplayContext* shown) : display(shown) {}
  ~PaintScratch();
};

// What a paint of a box answers: 1 drawn, 0 when the transfer failed, PAINT_FAILED when a work
// image or a composite failed (to be reported once by the paint), PAINT_DECLINED from a route
// that does not draw this box (nothing done then).
inline constexpr int PAINT_FAILED = -2;
inline constexpr int PAINT_DECLINED = -1;

// The image pixels a sampled work image holds: its pixel (i, j) is image pixel (columns[i],
// rows[j]), neither table falling.
struct PaintPoints {
  std::vector<int32_t> columns;
  std::vector<int32_t> rows;
};

// A display mode that shows one layer: the image, the mask or a channel alone.
bool PaintShowsOneLayer(int displayMode);
// True when the test hook makes the named step fail.
bool PaintFails(const char* step);

// A new w x h work image for the record's base image: of the base's type, or 24-bit RGB where
// an overlay is drawn in colour over a grey or mask base; of tiles, or one strip. Null when
// memory runs out or the "work" step fails.
ImageHeader* NewWorkImage(DocRecord* record, const ImageHeader* base, int32_t w, int32_t h,
                          bool strip);

// One shown node into the work image: w x h pixels from (sx, sy) of `image` to (dx, dy). The
// base goes plainly; an object through `mask` (attached to a header of its pixels, the image
// left as it is) at the node's opacity and merge mode, laid over `coverage` when there is one.
// Counted; 1, or 0 when it fails.
int CompositeNode(DrawContext* ctx, ImageHeader* work, ImageHeader* coverage,
                  const ObjectNode* node, bool base, ImageHeader* image, ImageHeader* mask,
                  int32_t dx, int32_t dy, int32_t sx, int32_t sy, int32_t w, int32_t h);

// Tints the work image, which shows the image box (x, y, w, h), toward the mask overlay colour
// through the overlay's source; with points, the work image holds those points of the box.
int TintOverlay(PaintScratch& scratch, DocRecord* record, int32_t x, int32_t y, int32_t w,
                int32_t h, const PaintPoints* points);

// The overlay source's levels at the work image's points into scratch.levels, where source
// pixel (X - ox, Y - oy) lies at image pixel (X, Y); 255 off the source, as the tint reads it.
// Null when memory runs out or a tile cannot be read.
const ImageHeader* SampledLevels(PaintScratch& scratch, const ImageHeader* source, int32_t ox,
                                 int32_t oy, const PaintPoints& points);

// Paints a view reduced on a screen that point samples it from a work image of the points the
// screen shows alone: the same pixels the work image of the whole box (x, y, w, h of the
// image) would show, made from far fewer. PAINT_DECLINED when the view is not drawn so, or a
// shown image cannot be sampled; else as above. `band`: the box is a band of a larger one
// whose border the caller paints, drawn through `ctx`, a context of the band's own.
int PaintSampled(PaintScratch& scratch, CImageView* view, DrawContext* ctx, HDC dc, int32_t x,
                 int32_t y, int32_t w, int32_t h, const BlitGeometry* geometry, int32_t ix,
                 int32_t iy, int32_t iw, int32_t ih, bool band);
