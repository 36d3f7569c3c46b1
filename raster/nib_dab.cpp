#include "raster/nib_dab.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/kernels/kernel_math.h"
#include "raster/nib.h"
#include "raster/painting/paint_region.h"
#include "raster/runs/row_access.h"
#include "raster/transfer.h"
#include "raster/view_map.h"

namespace {

bool EightBit(const ImageHeader* image) {
  return image->type == IMG_MASK8 || image->type == IMG_GRAY8;
}

// The whole of an 8-bit image in a buffer of its own, rows upwards; null when memory runs out
// or the read fails.
uint8_t* ReadWhole(ImageHeader* image) {
  const size_t bytes = size_t(image->width) * size_t(image->height);
  auto* buffer = static_cast<uint8_t*>(MemAlloc(std::max<size_t>(bytes, 1)));
  if (buffer && !ImgReadRectBytes(image, 0, 0, image->width, image->height, image->width,
                                  buffer)) {
    MemFree(buffer);
    return nullptr;
  }
  return buffer;
}

// The share of a pixel that stays in place under a shift of s / 256 pixel.
uint32_t Kept(int32_t s) { return uint32_t(s < 128 ? 255 - s : 256 - s); }

uint8_t Byte(uint32_t v) { return uint8_t(std::min<uint32_t>(v, 255)); }

// The nib shifted right by E and up by F into the dab: each pixel keeps P[v][E] in place and
// hands the rest to its right neighbour; of that sum each row keeps P[t][F] and hands the rest
// to the row above through the error line.
void ShiftInto(uint8_t* dab, int32_t dabWidth, const uint8_t* nib, int32_t W, int32_t H,
               uint32_t E, uint32_t F, uint8_t* error) {
  std::memset(error, 0, size_t(dabWidth));
  for (int32_t y = 0; y < H; ++y) {
    const uint8_t* in = nib + size_t(y) * W;
    uint8_t* out = dab + size_t(y) * dabWidth;
    uint32_t carry = 0;  // the previous pixel's share handed right
    for (int32_t x = 0; x <= W; ++x) {
      const uint32_t v = x < W ? in[x] : 0;
      const uint32_t s = KrnProduct(v, E);
      const uint32_t t = std::min<uint32_t>(s + carry, 255);
      const uint32_t kept = KrnProduct(t, F);
      out[x] = Byte(error[x] + kept);
      error[x] = uint8_t(t - kept);
      carry = v - s;
    }
  }
  std::memcpy(dab + size_t(H) * dabWidth, error, size_t(W) + 1);
}

// Lowers each dab pixel by the texture's level times its depth.
void Texture(uint8_t* dab, int32_t width, int32_t height, const uint8_t* texture,
             int32_t textureWidth, int32_t textureHeight, int32_t ox, int32_t oy, uint8_t high,
             uint8_t low) {
  uint8_t depth[256];
  for (uint32_t d = 0; d < 256; ++d) {
    depth[d] = Byte(KrnProduct(255 - d, low) + KrnProduct(d, high));
  }
  const auto wrap = [](int64_t v, int32_t n) { return int32_t(((v % n) + n) % n); };
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = texture + size_t(wrap(int64_t{y} + oy, textureHeight)) * textureWidth;
    uint8_t* out = dab + size_t(y) * width;
    int32_t tx = wrap(ox, textureWidth);
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t d = out[x];
      const uint32_t lowered = KrnProduct(row[tx], depth[d]);
      out[x] = uint8_t(d > lowered ? d - lowered : 0);
      if (++tx == textureWidth) tx = 0;
    }
  }
}

}  // namespace

int ImgApplyLookup(ImageHeader* dab, uint8_t density, ImageHeader* nib, uint8_t textureHigh,
                   uint8_t textureLow, ImageHeader* texture, int32_t textureX, int32_t textureY,
                   int32_t shiftX, int32_t shiftY, uint8_t* errorLine) {
  if (!dab || !nib || !errorLine || !EightBit(dab) || !EightBit(nib)) return 0;
  // The shift spreads the nib over one more column and row, which the dab must have.
  const int32_t W = nib->width, H = nib->height;
  if (dab->width < W + 1 || dab->height < H + 1) return 0;
  const bool textured = texture && (textureHigh || textureLow);
  if (textured && (!EightBit(texture) || texture->width < 1 || texture->height < 1)) return 0;
  shiftX = std::clamp(shiftX, 0, 255);
  shiftY = std::clamp(shiftY, 0, 255);
  uint8_t* out = ReadWhole(dab);
  uint8_t* in = out ? ReadWhole(nib) : nullptr;
  uint8_t* grain = in && textured ? ReadWhole(texture) : nullptr;
  int ok = in && (!textured || grain);
  if (ok) {
    const int32_t dw = dab->width;
    if (shiftX || shiftY) {
      ShiftInto(out, dw, in, W, H, Kept(shiftX), Kept(shiftY), errorLine);
    } else {
      for (int32_t y = 0; y < H; ++y) {
        std::memcpy(out + size_t(y) * dw, in + size_t(y) * W, size_t(W));
      }
    }
    if (textured) {
      Texture(out, dw, dab->height, grain, texture->width, texture->height, textureX, textureY,
              textureHigh, textureLow);
    }
    if (density != 255) {
      const size_t n = size_t(dw) * size_t(dab->height);
      for (size_t i = 0; i < n; ++i) out[i] = uint8_t(KrnProduct(out[i], density));
    }
    ok = ImgWriteRect(dab, 0, 0, dw, dab->height, dw, out, 0);
  }
  MemFree(grain);
  MemFree(in);
  MemFree(out);
  return ok;
}

int ImgStampNibAt(DrawContext* ctx, ImageHeader* image, int32_t x, int32_t y) {
  const NibRec* nib = CtxGetNib(ctx);
  if (!nib || !nib->nibImage || !image) return 0;
  ImageHeader* shape = nib->nibImage;
  POINT at;
  const POINT device = {x, y};
  CtxDeviceToImage(&at, ctx, &device);
  return ImgPaintColorMasked(ctx, image, at.x - shape->width / 2, at.y - shape->height / 2,
                             shape->width, shape->height, shape, 0, 0, &nib->color);
}
