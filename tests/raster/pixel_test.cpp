// Single pixels by type, rows across tiles, and the pixel under a context's point.
#include "raster/pixel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "grid_image.h"
#include "raster/cache/tile.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/cache/image_fill.h"
#include "raster/palettes/palette.h"
#include "tests/raster/raster_test_util.h"

namespace {

// Compares the whole record, not just the model's own components: c3 defaults to 0, so a
// three-component read also has to clear the fourth one.
void ExpectColor(const ColorRec& c, int16_t model, uint8_t c0, uint8_t c1, uint8_t c2,
                 uint8_t c3 = 0) {
  EXPECT_EQ(c.model, model);
  EXPECT_EQ(c.kind, CLR_KIND_PLAIN);
  EXPECT_EQ(c.name, nullptr);
  EXPECT_EQ(c.comp[0], c0);
  EXPECT_EQ(c.comp[1], c1);
  EXPECT_EQ(c.comp[2], c2);
  EXPECT_EQ(c.comp[3], c3);
}

// A marker value to preset a colour with: no read here yields CLR_HSB or kind 9, so a model that
// is still CLR_HSB afterwards proves that the call did not write the colour.
constexpr ColorRec kUntouched = {CLR_HSB, 9, nullptr, {1, 2, 3, 4}};

TEST(Pixel, OutsideTheImageIsBlack) {
  ImageHeader* image = ImgCreate(IMG_GRAY8, 4, 3, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  // One step past each side of the 4 x 3 image, whose pixels run from x 0..3 and y 0..2. The call
  // returns 0 but still overwrites the colour with black.
  const int points[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}};
  for (const auto& p : points) {
    ColorRec c = kUntouched;
    EXPECT_EQ(ImgGetPixel(&c, image, p[0], p[1]), 0);
    ExpectColor(c, CLR_RGB, 0, 0, 0);
  }
  ColorRec c = kUntouched;
  EXPECT_EQ(ImgGetPixel(&c, nullptr, 0, 0), 0);
  ImgFree(image);
}

TEST(Pixel, ReadByType) {
  uint8_t rgb[4 * 2] = {};
  std::memcpy(rgb + 4, "\x10\x20\x30", 3);  // pixel (0, 1): one-pixel rows are 4 bytes apart
  ImageHeader* image = ImgWrapBuffer(IMG_RGB24, 1, 2, 0, 0, rgb);
  ColorRec c;
  ASSERT_EQ(ImgGetPixel(&c, image, 0, 1), 1);
  ExpectColor(c, CLR_RGB, 0x10, 0x20, 0x30);
  // The header only wraps the stack buffer, so ImgFree must leave the bytes alone; they are
  // wrapped again next under another type.
  ImgFree(image);

  image = ImgWrapBuffer(IMG_LAB24, 1, 2, 0, 0, rgb);
  ASSERT_EQ(ImgGetPixel(&c, image, 0, 1), 1);
  // The Lab bytes come back exactly as stored; the model CLR_LAB_OFFSET tells the caller how to
  // read them.
  ExpectColor(c, CLR_LAB_OFFSET, 0x10, 0x20, 0x30);
  ImgFree(image);

  const uint8_t cmyk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  image = ImgWrapBuffer(IMG_CMYK32, 2, 1, 0, 0, const_cast<uint8_t*>(cmyk));
  ASSERT_EQ(ImgGetPixel(&c, image, 1, 0), 1);
  ExpectColor(c, CLR_CMYK, 5, 6, 7, 8);
  ImgFree(image);

  uint8_t levels[4] = {0, 77, 0, 0};
  // Both one-byte types read as an RGB grey, the level repeated in all three components, while
  // ImgGetByte returns the bare level.
  for (int32_t type : {IMG_GRAY8, IMG_MASK8}) {
    image = ImgWrapBuffer(type, 2, 1, 0, 0, levels);
    ASSERT_EQ(ImgGetPixel(&c, image, 1, 0), 1);
    ExpectColor(c, CLR_RGB, 77, 77, 77);
    EXPECT_EQ(ImgGetByte(image, 1, 0), 77);
    ImgFree(image);
  }

  uint8_t bits[4] = {0x10, 0, 0, 0};  // x = 3 set
  image = ImgWrapBuffer(IMG_BITS1, 8, 1, 0, 0, bits);
  ASSERT_EQ(ImgGetPixel(&c, image, 3, 0), 1);
  ExpectColor(c, CLR_RGB, 255, 255, 255);
  // The leftmost pixel is the byte's highest bit, so x = 4 is the mask 0x08, which is clear in
  // 0x10.
  ASSERT_EQ(ImgGetPixel(&c, image, 4, 0), 1);
  ExpectColor(c, CLR_RGB, 0, 0, 0);
  EXPECT_NE(ImgGetBit(image, 3, 0), 0);
  EXPECT_EQ(ImgGetBit(image, 2, 0), 0);
  ImgFree(image);

  // A header of a code without a model leaves the colour alone.
  image = ImgWrapBuffer(7, 2, 1, 0, 0, levels);
  c = kUntouched;
  // The return value is 1 all the same, so here only the untouched model tells that no colour was
  // delivered.
  EXPECT_EQ(ImgGetPixel(&c, image, 0, 0), 1);
  EXPECT_EQ(c.model, CLR_HSB);
  ImgFree(image);
}

TEST(Pixel, PalettedThroughThePalette) {
  PaletteRec* palette = PalCreate(PAL_COLORS, 2);
  ASSERT_NE(palette, nullptr);
  // The values after the index go in as blue, green, red, so 1, 2, 3 reads back as RGB (3, 2, 1).
  PalSetEntry(palette, 0, 1, 2, 3);
  PalSetEntry(palette, 1, 200, 100, 50);
  uint8_t bits[4] = {0x10, 0, 0, 0};
  ImageHeader* image = ImgWrapBufferPaletted(palette, 8, 1, 1, 1, 0, 0, bits);
  ColorRec c;
  ASSERT_EQ(ImgGetPixel(&c, image, 3, 0), 1);
  ExpectColor(c, CLR_RGB, 50, 100, 200);  // entry 1, stored B, G, R
  ASSERT_EQ(ImgGetPixel(&c, image, 0, 0), 1);
  ExpectColor(c, CLR_RGB, 3, 2, 1);
  ImgFree(image);

  uint8_t indices[4] = {1, 0, 5, 0};
  image = ImgWrapBufferPaletted(palette, 3, 1, 8, 1, 0, 0, indices);
  ASSERT_EQ(ImgGetPixel(&c, image, 0, 0), 1);
  ExpectColor(c, CLR_RGB, 50, 100, 200);
  c = kUntouched;
  // Unlike a point outside the image, which is set to black, a bad index returns 0 and leaves the
  // colour as it was.
  EXPECT_EQ(ImgGetPixel(&c, image, 2, 0), 0);  // index 5 lies past the palette
  EXPECT_EQ(c.model, CLR_HSB);
  ImgFree(image);

  image = ImgWrapBufferPaletted(palette, 3, 1, 4, 1, 0, 0, indices);
  EXPECT_EQ(ImgGetPixel(&c, image, 0, 0), 0);  // 4-bit pixels are not read
  // c still holds the marker set before the 8-bit check, as neither failed read has written to it.
  EXPECT_EQ(c.model, CLR_HSB);
  ImgFree(image);
  // One palette serves all three images and is released here once, so ImgFree on an image must not
  // free it.
  PalFree(palette);
}

TEST(Pixel, GridTilesAndRows) {
  // 20 x 7 pixels in tiles of 8 x 4 make three columns, the last 4 wide, and two rows, the upper
  // one 3 high. Each pixel stores its own x, y and x + y, so a read from the wrong tile shows.
  GridImage grid(ImgWrapBuffer(IMG_RGB24, 20, 7, 0, 0, nullptr), 8, 4);
  for (int32_t y = 0; y < 7; ++y) {
    for (int32_t x = 0; x < 20; ++x) {
      uint8_t* p = grid.at(x, y);
      p[0] = uint8_t(x);
      p[1] = uint8_t(y);
      p[2] = uint8_t(x + y);
    }
  }
  ColorRec c;
  ASSERT_EQ(ImgGetPixel(&c, grid.image(), 17, 5), 1);
  ExpectColor(c, CLR_RGB, 17, 5, 22);

  // A row across three tiles, from inside the first to inside the last.
  std::vector<uint8_t> row(3 * 15);
  // x 3..17 is put together from 5 pixels of the first tile, 8 of the second and 2 of the third,
  // packed without gaps in the output.
  ASSERT_EQ(TileGetRow(row.data(), 3, 6, 15, grid.image()), 1);
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(row[3 * i], 3 + i);
    EXPECT_EQ(row[3 * i + 1], 6);
  }
  EXPECT_EQ(TileGetRow(row.data(), 10, 6, 11, grid.image()), 0);  // runs past the image
  // Rows run from 0 to 6, so y = 7 is the first one past the image.
  EXPECT_EQ(TileGetRow(row.data(), 0, 7, 1, grid.image()), 0);

  uint8_t bits[8] = {};
  ImageHeader* bitImage = ImgWrapBuffer(IMG_BITS1, 8, 2, 0, 0, bits);
  EXPECT_EQ(TileGetRow(row.data(), 0, 0, 8, bitImage), 0);  // whole bytes a pixel only
  ImgFree(bitImage);
}

// Tiles held as one colour have no pixel memory; their pixels read as that colour.
TEST(Pixel, OneColourTiles) {
  ScratchTileCache cache;
  // The cache has to run before the images with tile storage are created, and they are freed below
  // before its destructor stops it.
  ASSERT_TRUE(cache.Start("pixel"));
  const ColorRec orange = ClrPlain(CLR_RGB, 0, 128, 255, 0), grey = ClrPlain(CLR_GRAY, 77, 0, 0, 0);
  ImageHeader* rgb = ImgCreate(IMG_RGB24, 300, 200, 0, 0, IMG_STORE_TILES, &orange, nullptr);
  ImageHeader* mask = ImgCreate(IMG_MASK8, 600, 300, 0, 0, IMG_STORE_TILES, &grey, nullptr);
  ImageHeader* bits = ImgCreate(IMG_BITS1, 2000, 300, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  ASSERT_TRUE(rgb && mask && bits);
  ASSERT_EQ(rgb->storage, IMG_STORE_TILES);
  // Makes sure the tile really is held as one colour; otherwise the reads below would go through
  // ordinary pixel memory and prove nothing about this case.
  ASSERT_NE(TileSolidColor(ImgTileAt(rgb, 250, 150)), nullptr);
  ColorRec c;
  ASSERT_EQ(ImgGetPixel(&c, rgb, 250, 150), 1);
  ExpectColor(c, CLR_RGB, 0, 128, 255);
  EXPECT_EQ(ImgGetByte(mask, 599, 299), 77);
  // Filling the 1-bit image gives its pixels the value 1, which ImgGetBit then has to report.
  ASSERT_EQ(ImgFill(bits, 1), 1);
  EXPECT_EQ(ImgGetBit(bits, 1999, 0), 1);
  ImgFree(rgb);
  ImgFree(mask);
  ImgFree(bits);
}

TEST(Pixel, TileAddressing) {
  GridImage grid(ImgWrapBuffer(IMG_GRAY8, 20, 7, 0, 0, nullptr), 8, 4);
  ImageHeader* image = grid.image();
  TileRec* edge = grid.tile(2, 1);  // x 16..19, y 4..6
  EXPECT_EQ(ImgTileAt(image, 19, 6), edge);
  EXPECT_EQ(ImgTileAt(image, 24, 0), nullptr);
  EXPECT_EQ(ImgTileAt(image, -1, 0), nullptr);
  // Coordinates here count from the tile's own corner, and a row is the full tile width of 8 bytes
  // apart even though this edge tile shows only 4 columns.
  EXPECT_EQ(TilePixelAddress(image, edge, 3, 2), edge->data + 2 * 8 + 3);
  EXPECT_EQ(TilePixelAddress(image, edge, 4, 0), nullptr);   // past the image's right edge
  EXPECT_EQ(TilePixelAddress(image, edge, 0, 3), nullptr);   // past its top
  EXPECT_EQ(TilePixelAddress(image, grid.tile(0, 0), 8, 0), nullptr);  // the tile width
  EXPECT_EQ(TilePixelAddress(image, grid.tile(0, 0), 0, -1), nullptr);

  // The strip helpers leave tiled storage alone.
  EXPECT_EQ(ImgPixelAddress(image, 0, 0), nullptr);
  uint8_t buffer[8];
  EXPECT_EQ(ImgReplaceStrip(image, buffer, 0), nullptr);
  EXPECT_EQ(ImgSetStripBuffer(image, buffer), 0);
  EXPECT_EQ(image->storage, IMG_STORE_SHARED_TILES);
  EXPECT_EQ(ImgTileAt(image, 19, 6), edge);

  RectL aligned;
  const RectL rect = {10, 5, 10, 5};
  TileAlignRect(&aligned, &rect, image);
  // Pixel (10, 5) lies in the tile covering x 8..15 and y 4..7. The result is that whole tile,
  // with top 7 although the image's last row is 6: it is not clipped to the image.
  const RectL whole = {8, 7, 15, 4};
  EXPECT_TRUE(RectEqual(&aligned, &whole));
  ImageHeader* strip = ImgCreate(IMG_GRAY8, 20, 7, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  TileAlignRect(&aligned, &rect, strip);
  // Strip storage has no tile grid to align to, so the rect comes back unchanged.
  EXPECT_TRUE(RectEqual(&aligned, &rect));
  ImgFree(strip);
}

TEST(Pixel, UnderTheContextPoint) {
  uint8_t levels[8] = {0, 0, 0, 0, 0, 0, 99, 0};  // pixel (2, 1) of 4 x 2
  ImageHeader* image = ImgWrapBuffer(IMG_GRAY8, 4, 2, 0, 0, levels);
  DrawContext* ctx = CtxCreate();
  ASSERT_NE(ctx, nullptr);
  CtxSetScale(ctx, 2, 2, 1, 1);  // two device units a pixel
  ColorRec c;
  // Device point (5, 3) divided by the scale of 2 is image pixel (2, 1). The call also stores that
  // pixel in currentPoint, which is where CtxGetCurrentPixel below finds it.
  ASSERT_EQ(CtxGetPixelAt(&c, ctx, image, 5, 3), 1);
  EXPECT_EQ(ctx->currentPoint.x, 2);
  EXPECT_EQ(ctx->currentPoint.y, 1);
  ExpectColor(c, CLR_RGB, 99, 99, 99);
  ASSERT_EQ(CtxGetCurrentPixel(&c, ctx, image), 1);
  EXPECT_EQ(c.comp[0], 99);

  c = kUntouched;
  EXPECT_EQ(CtxGetCurrentPixel(&c, nullptr, image), 0);
  // Without a context the colour is set to CLR_NONE, not to black as for a point outside the
  // image.
  EXPECT_EQ(c.model, CLR_NONE);
  c = kUntouched;
  EXPECT_EQ(CtxGetPixelAt(&c, nullptr, image, 0, 0), 0);
  EXPECT_EQ(c.model, CLR_NONE);
  CtxFree(ctx);
  ImgFree(image);
}

}  // namespace
