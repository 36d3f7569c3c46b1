// Previews of patterns in the fill dialogs: an image's pattern laid by tile settings over a
// small image, drawn through the pattern fill's own callback.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "tools/settings/fill_records.h"

struct ImageHeader;
struct ImageRef;

// The pattern of `image` laid by `tile` over a new 24-bit RGB image of the size (72 dots to
// the inch); null without an image or when it cannot be made.
ImageHeader* PatternPreviewRender(ImageRef* image, const BitmapFillParams& tile, int32_t width,
                                  int32_t height);
// The same of a pattern image (not owned).
ImageHeader* PatternPreviewRenderImage(ImageHeader* pattern, const BitmapFillParams& tile,
                                       int32_t width, int32_t height);
// The preview of `size` x `size` pixels stretched over the cell (right and bottom exclusive);
// without an image the cell is white, crossed by one black line from corner to corner.
void PatternPreviewDraw(HDC dc, const RECT& cell, ImageRef* image, const BitmapFillParams& tile,
                        int32_t size);
void PatternPreviewDrawImage(HDC dc, const RECT& cell, ImageHeader* pattern,
                             const BitmapFillParams& tile, int32_t size);
