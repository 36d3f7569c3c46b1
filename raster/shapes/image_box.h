// A box of image pixels filled with the drawing context's fill by its kind, as ImgFillBox fills
// a device box: for shapes that work in image pixels and fall back to their bounding box.
#pragma once
#include <cstdint>

struct DrawContext;
struct ImageHeader;

// The box of width x height image pixels whose bottom-left pixel is (x, y), through a 1:1 view
// that is put back before returning: ImgFillBox's result. A box beyond 32-bit coordinates: 0.
int ImgFillImageBox(DrawContext* ctx, ImageHeader* image, int64_t x, int64_t y, int64_t width,
                    int64_t height);
