// Library patterns made from images, and the list of the library's patterns.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/base/dib.h"
#include "platform/controls/controls.h"
#include "platform/user/queue.h"
#include "raster/composite/composite.h"
#include "raster/composite/flip.h"
#include "raster/display/dib_image.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/rect.h"
#include "raster/runs/row_access.h"
#include "tools/settings/packed_dib.h"
#include "tools/settings/pattern_library.h"

namespace {

// Rounds a side up to a multiple of 32, from 32 to 256: 1 gives 32, 33 gives 64, and 300 would
// give 320 but is held at 256.
int32_t PatternSide(int32_t side) { return std::min(256, (std::max(side, 1) + 31) / 32 * 32); }

// The image scaled to the size, flipped top to bottom, in a new image of its kind.
ImageHeader* Prepared(DrawContext* ctx, ImageHeader* image, int32_t width, int32_t height) {
  // The caller frees the returned image with ImgFreeLike; when a step fails it is freed here and
  // null comes back.
  ImageHeader* scaled = ImgCreateLike(image, width, height);
  if (!scaled) return nullptr;
  CtxSetDitherMode(ctx, 1);
  CtxSetResampleMode(ctx, 1);
  const RectL to = RectOfBox(0, 0, width, height);
  const RectL from = RectOfBox(0, 0, image->width, image->height);
  // The flip gets its own copy of the full rectangle, so it does not depend on what `to` holds
  // after the composite call.
  const RectL all = to;
  if (ImgComposite(ctx, scaled, 0, 0, width, height, &to, image, 0, 0, image->width,
                   image->height, &from, COMP_PLAIN) &&
      ImgFlipVertical(ctx, scaled, &all))
    return scaled;
  ImgFreeLike(scaled);
  return nullptr;
}

}  // namespace

int PatternFromImage(ImageHeader* image, MemBlock** pattern) {
  // Cleared first, so every failing return leaves the caller with null rather than an old pointer.
  if (pattern) *pattern = nullptr;
  if (!image || image->width < 1 || image->height < 1) return -1;
  const int32_t width = PatternSide(image->width), height = PatternSide(image->height);
  DrawContext* ctx = CtxCreate();
  if (!ctx) return -1;
  ImageHeader* prepared = Prepared(ctx, image, width, height);
  // Rows of multiples of 32 pixels: the bitmap's 32-bit rows are the library's 16-bit rows.
  const size_t bytes = PATTERN_HEAD_BYTES + PatternRowBytes(width) * size_t(height);
  MemBlock* block = prepared ? MemBlockAlloc(bytes) : nullptr;
  int index = -1;
  if (block) {
    auto* dib = static_cast<uint8_t*>(MemBlockLock(block));
    DibInitHeader(reinterpret_cast<BITMAPINFOHEADER*>(dib), width, height, 1);
    std::memset(dib + sizeof(BITMAPINFOHEADER) + 4, 255, 4);  // colour 0 black, 1 white
    const int converted = ImgConvertToDib(ctx, dib, bytes, prepared);
    MemBlockUnlock(block);
    // The block is unlocked before it goes to the library and freed after it, whether or not it
    // was added.
    if (converted) index = PatternLibraryAdd(block);
    MemBlockFree(block);
  }
  if (prepared) ImgFreeLike(prepared);
  CtxFree(ctx);
  // The caller receives the record as read back from the library, not the block built here.
  if (index >= 0 && pattern) *pattern = PatternLibraryRead(index);
  return index;
}

int PatternListFill(HWND list) {
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  const int count = PatternLibraryCount();
  // Each row's text is its library index, counted from 0. The temporary string lives until
  // SendMessageA returns, which is long enough for a list box that keeps its own copy.
  for (int i = 0; i < count; ++i)
    SendMessageA(list, LB_ADDSTRING, 0, LPARAM(std::to_string(i).c_str()));
  return count;
}
