// Drawing an image, or a part of it, into a window's device context at any zoom: the part is
// stretched over a destination rect, planned in cells (raster/screen/blit_geometry.h), the parts
// of the destination the image does not cover are painted with the display's background colour,
// and the cells are transferred (raster/screen/display_transfer.h).
#pragma once
#include <cstdint>

#include "platform/gdi/gdi_types.h"
#include "raster/rect.h"

struct BlitGeometry;
struct DisplayContext;
struct DrawContext;
struct ImageHeader;

// Draws the source rect of the image (null: the whole image) stretched over the destination
// rect, a window rectangle (left, top, right, bottom, inclusive, top above bottom), through a
// drawing context of its own. 0 when no context can be made, else ImgDisplayDrawCtx's result.
int ImgDisplayDraw(DisplayContext* display, HDC dc, ImageHeader* image, const RECT* dest,
                   const RectL* source);
// The same through the caller's context, whose scale and origins are restored afterwards; its
// resampling mode applies where the raster engine scales. An empty source or destination draws
// nothing (1); 0 when an argument is missing, else ImgDisplayDrawMapped's result.
int ImgDisplayDrawCtx(DisplayContext* display, HDC dc, ImageHeader* image, const RECT* dest,
                      const RectL* source, DrawContext* ctx);
// Plans the device box (x, y, width, height) of the geometry, paints what of the box the image
// does not cover and transfers what it does. 1 when nothing of the image is visible, else the
// transfer's result. The image may be a part of the geometry's image placed at `offset`.
int ImgDisplayDrawMapped(DisplayContext* display, DrawContext* ctx, HDC dc, int32_t x, int32_t y,
                         int32_t width, int32_t height, ImageHeader* image,
                         const BlitGeometry* g, const POINT* offset);
// ImgDisplayDrawMapped without the border: the transfer alone of what of the box the image
// covers, for a box drawn in bands whose border the caller paints. The device context is left
// as it is when it already stretches COLORONCOLOR and the display has no system palette, so
// that bands of one box may go on several threads at once (GdiTakesConcurrentDibs).
int ImgDisplayDrawCovered(DisplayContext* display, DrawContext* ctx, HDC dc, int32_t x,
                          int32_t y, int32_t width, int32_t height, ImageHeader* image,
                          const BlitGeometry* g, const POINT* offset);
// Paints the destination rect (window order, inclusive) outside the covered rect with the
// display's background colour, or the whole of it when nothing is visible; a destination
// wholly covered leaves the context untouched.
void ImgDisplayPaintBorder(const DisplayContext* display, HDC dc, const RECT* dest,
                           const RECT* covered, int visible);
