// Mirrors and flips in place for every pixel layout, across tiles, inside rects that cut bytes
// of packed pixels, and their refusals.
#include "raster/composite/flip.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/draw_context.h"
#include "raster/palettes/palette.h"
#include "tests/raster/composite/comp_test_util.h"
#include "tests/raster/grid_image.h"

namespace {

// Pixel (x, y) of any layout as one number.
uint32_t Get(const ImageHeader* image, int x, int y) {
  const TileRec* tile = ImgTileAt(image, x, y);
  const int bits = image->bitsPerPixel;
  // A tile's data starts with the row rect.bottom, so both row and column are taken relative to
  // the tile before any offset is computed.
  const uint8_t* row = tile->data + int64_t{y - tile->rect.bottom} * tile->rowBytes;
  const int64_t at = int64_t{x - tile->rect.x0} * bits;
  // The leftmost pixel sits in the high bits. With 4 bits a pixel, column 1 of a tile gives at = 4
  // and a shift of 0, the low half of byte 0.
  if (bits < 8) return (row[at >> 3] >> (8 - bits - (at & 7))) & ((1u << bits) - 1);
  uint32_t v = 0;
  // The first stored byte ends up highest: bytes 1, 2, 3 read as 0x010203.
  for (int k = 0; k < bits / 8; ++k) v = v << 8 | row[(at >> 3) + k];
  return v;
}

void Set(ImageHeader* image, int x, int y, uint32_t v) {
  const TileRec* tile = ImgTileAt(image, x, y);
  const int bits = image->bitsPerPixel;
  uint8_t* row = tile->data + int64_t{y - tile->rect.bottom} * tile->rowBytes;
  const int64_t at = int64_t{x - tile->rect.x0} * bits;
  if (bits < 8) {
    const int shift = int(8 - bits - (at & 7));
    // The mask covers the bits of this one pixel, so its neighbours in the byte survive the write
    // and excess bits of v are dropped.
    const uint8_t mask = uint8_t(((1u << bits) - 1) << shift);
    row[at >> 3] = uint8_t((row[at >> 3] & ~mask) | ((v << shift) & mask));
    return;
  }
  // Runs from the last byte to the first, taking the low byte of v each time, so that Get returns
  // the number stored here.
  for (int k = bits / 8 - 1; k >= 0; --k, v >>= 8) row[(at >> 3) + k] = uint8_t(v);
}

using Pixels = std::vector<std::vector<uint32_t>>;

Pixels All(const ImageHeader* image) {
  Pixels p(image->height, std::vector<uint32_t>(image->width));
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) p[y][x] = Get(image, x, y);
  }
  return p;
}

TEST(Flip, MirrorsAndFlipsEveryLayoutAcrossTiles) {
  PaletteRec* palette = PalCreate(PAL_STD16, 0);
  struct Layout {
    ImageHeader* header;
    int tileWidth;
  };
  const Layout layouts[] = {
      {ImgWrapBuffer(IMG_RGB24, 13, 7, 0, 0, nullptr), 4},
      {ImgWrapBuffer(IMG_CMYK32, 13, 7, 0, 0, nullptr), 5},
      {ImgWrapBuffer(IMG_GRAY8, 13, 7, 0, 0, nullptr), 6},
      {ImgWrapBuffer(IMG_BITS1, 29, 7, 0, 0, nullptr), 16},
      {ImgWrapBufferPaletted(palette, 13, 7, 4, 1, 0, 0, nullptr), 6},
  };
  // Rects from an odd left column to an even right one, across tile edges.
  const RectL rect = {3, 5, 10, 1};
  for (const Layout& l : layouts) {
    GridImage grid(l.header, l.tileWidth, 3);
    ImageHeader* image = grid.image();
    const uint32_t range = image->bitsPerPixel >= 24 ? 0xFFFFFF : (1u << image->bitsPerPixel) - 1;
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) Set(image, x, y, uint32_t(x * 37 + y * 101) % range);
    }
    // The expected images start as copies of this one and are compared whole, so a change outside
    // the rect fails the test too.
    const Pixels before = All(image);
    ASSERT_EQ(ImgMirrorHorizontal(nullptr, image, &rect), 1);
    Pixels mirrored = before;
    for (int y = rect.bottom; y <= rect.top; ++y) {
      // Columns 3 and 10 trade places, then 4 and 9, as x0 + x1 is 13.
      for (int x = rect.x0; x <= rect.x1; ++x) mirrored[y][x] = before[y][rect.x0 + rect.x1 - x];
    }
    EXPECT_EQ(All(image), mirrored) << "type " << image->type << " bits " << image->bitsPerPixel;
    // A second mirror must undo the first. It also brings the image back to the state from which
    // the flip below is predicted.
    ASSERT_EQ(ImgMirrorHorizontal(nullptr, image, &rect), 1);
    EXPECT_EQ(All(image), before);

    ASSERT_EQ(ImgFlipVertical(nullptr, image, &rect), 1);
    Pixels flipped = before;
    for (int y = rect.bottom; y <= rect.top; ++y) {
      // Rows 1 and 5 change places, as do 2 and 4, and row 3 maps to itself.
      for (int x = rect.x0; x <= rect.x1; ++x) flipped[y][x] = before[rect.bottom + rect.top - y][x];
    }
    EXPECT_EQ(All(image), flipped) << "type " << image->type << " bits " << image->bitsPerPixel;
  }
  PalFree(palette);
}

TEST(Flip, OddMiddlesWholeImagesAndRefusals) {
  ImagePtr grey = MakeImage(IMG_GRAY8, 5, 3);
  FillImage(grey.get(), [](int x, int y, uint8_t* p) { *p = uint8_t(10 * y + x); });
  // A null rect stands for the whole image.
  ASSERT_EQ(ImgMirrorHorizontal(nullptr, grey.get(), nullptr), 1);
  EXPECT_EQ(*Px(grey.get(), 2, 1), 12);  // the middle column stays
  EXPECT_EQ(*Px(grey.get(), 0, 1), 14);
  ASSERT_EQ(ImgFlipVertical(nullptr, grey.get(), nullptr), 1);
  // The value 24 began at column 4 of row 2; the mirror took it to column 0 and the flip to row 0.
  EXPECT_EQ(*Px(grey.get(), 0, 0), 24);

  const RectL outside = {10, 20, 12, 15};
  // A rect that misses the image is a success with nothing to do, unlike the null image below.
  EXPECT_EQ(ImgFlipVertical(nullptr, grey.get(), &outside), 1);
  EXPECT_EQ(ImgMirrorHorizontal(nullptr, nullptr, nullptr), 0);
  PaletteRec* palette = PalCreate(PAL_COLORS, 4);
  ImagePtr twoBits(ImgWrapBufferPaletted(palette, 4, 4, 2, 1, 0, 0, nullptr));
  // Makes sure that the two refusals below come from the 2-bit layout and not from a missing
  // image.
  ASSERT_NE(twoBits, nullptr);
  EXPECT_EQ(ImgMirrorHorizontal(nullptr, twoBits.get(), nullptr), 0);
  EXPECT_EQ(ImgFlipVertical(nullptr, twoBits.get(), nullptr), 0);
  PalFree(palette);

  // A progress callback that cancels stops the walk with 0.
  CtxPtr ctx(CtxCreate());
  ctx->progress = [](uint32_t, uint32_t, void*) { return 0; };
  EXPECT_EQ(ImgMirrorHorizontal(ctx.get(), grey.get(), nullptr), 0);
}

}  // namespace
