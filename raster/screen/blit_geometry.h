// The cell geometry of a zoomed drawing: a drawing context's scale and origins turned into cells
// that map a block of whole image pixels onto a block of whole device pixels, so that each cell
// goes to the device in one bitmap transfer and neighbouring cells meet without gaps, and the
// plan of one device box: its visible part cut into whole cells and the strips around them.
//
// Image rects are RectL with y upwards. Device rects are RectL too, in device coordinates (y
// downwards), so their `bottom` field holds the upper edge on the screen and `top` the lower.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct DisplayContext;
struct DrawContext;
struct ImageHeader;

struct BlitGeometry {
  int32_t deviceCellWidth;  // one cell on the device, positive
  int32_t deviceCellHeight;
  int32_t imageCellWidth;  // one cell in image pixels, positive
  int32_t imageCellHeight;
  int32_t deviceStepX;  // the scale's extents in lowest terms, with their signs
  int32_t deviceStepY;
  int32_t imageStepX;
  int32_t imageStepY;
  int32_t oneToOne;  // all four steps are 1 in size
  int32_t deviceOriginX;
  int32_t deviceOriginY;
  int32_t imageOriginX;
  int32_t imageOriginY;
  RectL deviceRect;           // the device pixels of the image rect, ordered
  RectL imageRect;            // the image rect to be drawn
  RectL wholeCellDeviceRect;  // the part of the device rect made of whole cells
  RectL wholeCellImageRect;   // the image pixels of that part
};

// The drawing plan of one device box, in the order ImgDisplayTransfer sends it: the top band,
// the whole rows from the top down, the bottom band; each of them as the left strip, the whole
// columns, the right strip (only the flagged strips and bands).
struct BlitPlan {
  int32_t deviceCellWidth;  // the transfer's cell
  int32_t deviceCellHeight;
  int32_t imageCellWidth;
  int32_t imageCellHeight;
  RectL visibleDeviceRect;
  RectL wholeCellDeviceRect;
  RectL visibleImageRect;
  RectL wholeCellImageRect;
  int32_t columns;  // whole columns and rows of cells
  int32_t rows;
  int32_t leftStrip;  // flags
  int32_t rightStrip;
  int32_t topBand;
  int32_t bottomBand;
  RectL leftDevice;  // device rects of the strips and bands
  RectL rightDevice;
  RectL topDevice;
  RectL bottomDevice;
  RectL leftImage;  // image rects of the same four
  RectL rightImage;
  RectL topImage;
  RectL bottomImage;
  int32_t deviceOriginX;
  int32_t deviceOriginY;
};

// The cell sizes, steps and one-to-one flag from the context's extents. A priority flag makes
// cells long along its axis (horizontal first), else they are about square; cells hold at most
// about 64 KB of 32-bit image pixels and are at most about 80 device pixels a side. 1.
int BlitFromContext(BlitGeometry* g, const DrawContext* ctx, int horizontalPriority,
                    int verticalPriority);

// Fills the geometry of drawing `imageRect` through the context: cells, origins, the device
// rect of the image rect and its whole cells.
void ImgBlitSetup(const DrawContext* ctx, BlitGeometry* g, const RectL* imageRect,
                  int horizontalPriority, int verticalPriority);

// Mapping through the geometry, integer arithmetic with quotients truncated toward zero.
void BlitPointToImage(int32_t* x, int32_t* y, const BlitGeometry* g, int32_t deviceX,
                      int32_t deviceY);
void BlitPointToDevice(int32_t* x, int32_t* y, const BlitGeometry* g, int32_t imageX,
                       int32_t imageY);
void BlitSizeToImage(int32_t* width, int32_t* height, const BlitGeometry* g, int32_t deviceWidth,
                     int32_t deviceHeight);

// Snaps a device box outwards to whole cells counted from the device origin.
void ImgBlitSnapRect(const BlitGeometry* g, int32_t* x, int32_t* y, int32_t* width,
                     int32_t* height);
// ImgBlitSnapRect, then a size above a positive maximum becomes the most whole cells within the
// maximum, at least one cell.
void ImgBlitSnapRectMin(const BlitGeometry* g, int32_t* x, int32_t* y, int32_t* width,
                        int32_t* height, int32_t maxWidth, int32_t maxHeight);
// Cuts an image box (x, y its left and bottom) to the geometry's image rect; false when nothing
// is left.
bool ImgBlitClipRect(const BlitGeometry* g, int32_t* x, int32_t* y, int32_t* width,
                     int32_t* height);
// The image box of a device box: its left and width, and for y the box's lowest image row.
void ImgBlitMapRect(const BlitGeometry* g, int32_t* x, int32_t* y, int32_t* width,
                    int32_t* height, int32_t deviceX, int32_t deviceY, int32_t deviceWidth,
                    int32_t deviceHeight);

// The whole cells of a device rect, leaving its first and last cell of each axis to the strips
// (also when they are whole); empty when there are none.
void BlitSnapRect(RectL* out, const BlitGeometry* g, const RectL* deviceRect);
// {max x0, min top, min x1, max bottom} of two rects of one space, not tested for emptiness.
void BlitClipRects(RectL* out, const RectL* a, const RectL* b);

// The plan of the device box (x, y, width, height): snapped to whole cells, its visible part
// and that part's cells and strips; image rects moved by minus the offset point (the image
// drawn may be a part of a larger one placed there). False when nothing of the image shows.
bool ImgBlitCompute(BlitPlan* plan, const DisplayContext* display, const BlitGeometry* g,
                    int32_t x, int32_t y, int32_t width, int32_t height, const ImageHeader* image,
                    const POINT* offset);
