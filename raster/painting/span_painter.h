// Span painters: a painter made once for the shape rasterisers, which paint one horizontal span
// of pixels at a time in one colour through the image's transparency record and mask image.
// Whoever creates one frees it with ImgSpanPainterFree.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct DrawContext;
struct ImageHeader;
struct SpanPainter;

// A span painter for spans of up to `longest` pixels of the colour under the merge code in the
// flag word's low 16 bits and the context's opacity; bit 18 (0x40000) leaves the image's
// transparency record out, bit 19 (0x80000) its mask image. Null when memory runs out or the
// image's format cannot be painted; a painter whose kernels change nothing paints no span.
SpanPainter* ImgSpanPainterCreate(DrawContext* ctx, ImageHeader* image, int32_t longest,
                                  const ColorRec* color, uint32_t flags);

// Paints (x, y) .. (x + length - 1, y) cut to the image's clip rect: 1 when done or when nothing
// is left, 0 when a tile cannot be locked or the progress callback cancels.
int ImgSpanPainterRun(SpanPainter* span, DrawContext* ctx, int32_t x, int32_t y, int32_t length);

// Null accepted.
void ImgSpanPainterFree(SpanPainter* span);
