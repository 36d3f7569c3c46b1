// Image records: layout by pixel type, creation and its refusals, 64-bit sizes, attachments,
// clones and the strip helpers.
#include "raster/image.h"

#include <gtest/gtest.h>

#include "foundation/memory/memory.h"
#include "raster/cache/tile.h"
#include "raster/palettes/palette.h"
#include "raster/runs/mask_rec.h"

namespace {

// The width is in pixels; rowBytes is what the created image must report.
struct RowBytesCase {
  int32_t type, width;
  int32_t rowBytes;
};

// Rows are padded to a multiple of 4 bytes. 33 one-bit pixels need 5 bytes and take 8; 101 RGB
// pixels need 303 and take 304; 9 four-bit pixels need 5 and take 8.
TEST(Image, RowBytes) {
  const RowBytesCase cases[] = {
      {IMG_BITS1, 1, 4},     {IMG_BITS1, 33, 8},   {IMG_RGB24, 100, 300},
      {IMG_RGB24, 101, 304}, {IMG_CMYK32, 3, 12},  {IMG_GRAY8, 5, 8},
      {IMG_LAB24, 1, 4},     {IMG_MASK8, 4, 4},    {IMG_PAL4_STD, 9, 8},
      {IMG_PAL8_STD, 9, 12},
  };
  for (const auto& c : cases) {
    ImageHeader* image = ImgCreate(c.type, c.width, 1, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
    ASSERT_NE(image, nullptr) << c.type;
    EXPECT_EQ(image->rowBytes, c.rowBytes) << c.type << " " << c.width;
    // The image is one row high, so the total equals the row.
    EXPECT_EQ(image->totalBytes, c.rowBytes);
    EXPECT_EQ(image->tileRows[0]->rowBytes, c.rowBytes);
    ImgFree(image);
  }
}

// The pixel depth stands in the case itself because type 7 has a tile geometry but no depth of its
// own.
struct TileCase {
  int32_t type;
  TileGeometry geometry;
  int bits;  // of the pixels the tile rows hold
};

// Tiles are as high as the page allows. RGB rows of 432 bytes give 151 rows, 65232 bytes; a 152nd
// would make 65664, more than the 65536 that 128 rows of 512 bytes fill.
TEST(Image, TileGeometryFitsOnePage) {
  const TileCase cases[] = {
      {IMG_RGB24, {144, 151, 432}, 24},  {IMG_LAB24, {144, 151, 432}, 24},
      {IMG_CMYK32, {128, 128, 512}, 32}, {IMG_GRAY8, {256, 256, 256}, 8},
      {IMG_MASK8, {256, 256, 256}, 8},   {IMG_PALETTED, {256, 256, 256}, 8},
      {IMG_BITS1, {768, 682, 96}, 1},    {7, {128, 128, 512}, 32},
  };
  for (const auto& c : cases) {
    const TileGeometry g = TileGeometryOf(c.type);
    EXPECT_EQ(g.width, c.geometry.width) << c.type;
    EXPECT_EQ(g.height, c.geometry.height) << c.type;
    EXPECT_EQ(g.rowBytes, c.geometry.rowBytes) << c.type;
    EXPECT_LE(g.height * g.rowBytes, TILE_MAX_BYTES) << c.type;
    // Tile rows have no padding: 144 pixels of 24 bits are exactly 432 bytes, and 768 of 1 bit are
    // 96.
    EXPECT_EQ(g.width * c.bits / 8, g.rowBytes) << c.type;
  }
}

// Tiles are asked for, but with no cache the image falls back to a single strip and reports strip
// storage. The strip is then described as one tile as large as the image.
TEST(Image, StripWithoutTileCache) {
  // Storage 1 also gives one strip, and a tile source cannot be served.
  ImageHeader* image = ImgCreate(IMG_RGB24, 200, 200, 72, 96, IMG_STORE_TILES, nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->storage, IMG_STORE_STRIP);
  EXPECT_EQ(image->headerWord, 1);
  EXPECT_EQ(image->resolutionX, 72);
  EXPECT_EQ(image->resolutionY, 96);
  EXPECT_EQ(image->tilesAcross, 1);
  EXPECT_EQ(image->tilesDown, 1);
  EXPECT_EQ(image->tileWidth, 200);
  EXPECT_EQ(image->tileHeight, 200);
  const TileRec* strip = image->tileRows[0];
  EXPECT_EQ(strip->entry, nullptr);
  EXPECT_EQ(strip->rect.x0, 0);
  // Rectangles include their last row and column, and y grows upwards, so 200 rows run from bottom
  // 0 to top 199.
  EXPECT_EQ(strip->rect.top, 199);
  EXPECT_EQ(strip->rect.x1, 199);
  EXPECT_EQ(strip->rect.bottom, 0);
  EXPECT_EQ(strip->type, IMG_RGB24);
  EXPECT_EQ(ImgPixelAddress(image, 0, 0), strip->data);
  // Row 2 begins after two rows of 600 bytes, and pixel 3 lies 3 x 3 bytes into it. Row 0 is the
  // first in memory.
  EXPECT_EQ(ImgPixelAddress(image, 3, 2), strip->data + 2 * 600 + 9);
  EXPECT_EQ(strip->data[120000 - 1], 0);  // new pixels are zero
  ImgFree(image);

  // Any non-null address serves as the source here, since creation must refuse before there is an
  // image to fill.
  int source = 0;
  EXPECT_EQ(ImgCreate(IMG_RGB24, 200, 200, 0, 0, IMG_STORE_TILES, nullptr, &source), nullptr);
}

TEST(Image, CreationRefusals) {
  const ColorRec red = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 0, 255, 0}};
  int source = 0;
  // Reports only whether an image was made and frees it at once, so a case that wrongly succeeds
  // does not leak. ImgFree accepts the null of a refusal.
  auto create = [](int32_t type, int32_t storage, const ColorRec* fill, void* src) {
    ImageHeader* image = ImgCreate(type, 10, 10, 0, 0, storage, fill, src);
    const bool made = image != nullptr;
    ImgFree(image);
    return made;
  };
  EXPECT_FALSE(create(IMG_RGB24, IMG_STORE_TILES, &red, &source));  // fill with source
  EXPECT_FALSE(create(IMG_RGB24, IMG_STORE_STRIP, nullptr, &source));
  EXPECT_FALSE(create(IMG_RGB24, 3, nullptr, nullptr));
  // A paletted image cannot be made without its palette; ImgCreatePaletted below takes one.
  EXPECT_FALSE(create(IMG_PALETTED, IMG_STORE_STRIP, nullptr, nullptr));
  EXPECT_FALSE(create(IMG_HSB, IMG_STORE_STRIP, nullptr, nullptr));
  // ImgCreate refuses an unknown type, while ImgWrapBuffer makes a header for it, as
  // WrappedBuffers shows.
  EXPECT_FALSE(create(7, IMG_STORE_STRIP, nullptr, nullptr));
  EXPECT_EQ(ImgCreate(IMG_GRAY8, 0, 10, 0, 0, IMG_STORE_STRIP, nullptr, nullptr), nullptr);
  EXPECT_EQ(ImgCreate(IMG_GRAY8, -1, 10, 0, 0, IMG_STORE_STRIP, nullptr, nullptr), nullptr);

  // Four entries fit every depth tried below, so the refusals come from the fill colour, the
  // second plane and the 2-bit depth, not from the palette's size.
  PaletteRec* palette = PalCreate(PAL_GRAYS, 4);
  ASSERT_NE(palette, nullptr);
  // A paletted image with a fill colour needs storage 1.
  EXPECT_EQ(ImgCreatePaletted(palette, 10, 10, 8, 1, 0, 0, IMG_STORE_STRIP, &red, nullptr),
            nullptr);
  EXPECT_EQ(ImgCreatePaletted(palette, 10, 10, 8, 2, 0, 0, IMG_STORE_STRIP, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(ImgCreatePaletted(palette, 10, 10, 2, 1, 0, 0, IMG_STORE_STRIP, nullptr, nullptr),
            nullptr);
  ImageHeader* image =
      ImgCreatePaletted(palette, 10, 10, 4, 1, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->type, IMG_PALETTED);
  EXPECT_EQ(image->bitsPerPixel, 4);
  // Ten 4-bit pixels take 5 bytes, padded to 8.
  EXPECT_EQ(image->rowBytes, 8);
  EXPECT_EQ(image->palette, palette);
  // The palette came from the caller, so the image is flagged to leave it alone when freed.
  EXPECT_EQ(image->flags & IMG_FLAG_PALETTE_NOT_OWNED, IMG_FLAG_PALETTE_NOT_OWNED);
  ImgFree(image);
  EXPECT_EQ(PalGetCount(palette), 4);  // not freed with the image
  PalFree(palette);
}

TEST(Image, StandardPaletteIsOwned) {
  // A first image lets the allocator set up what it keeps for blocks of these sizes.
  ImgFree(ImgCreate(IMG_PAL4_STD, 10, 5, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  // The count is taken before the image is made and compared after it is freed; a block still held
  // would show as a difference.
  const int64_t blocks = MemArenaBlockCount(MemDefaultArena());
  ImageHeader* image = ImgCreate(IMG_PAL4_STD, 10, 5, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  // The fields are copied out now because the image is gone by the time they are checked.
  const bool owned = !(image->flags & IMG_FLAG_PALETTE_NOT_OWNED);
  const int type = image->type, bits = image->bitsPerPixel;
  const int kind = PalGetKind(image->palette), count = PalGetCount(image->palette);
  ImgFree(image);
  // Header, strip grid and palette all went back to the allocator.
  EXPECT_EQ(MemArenaBlockCount(MemDefaultArena()), blocks);
  EXPECT_TRUE(owned);
  // The standard palette types are only creation codes: the image itself is stored as IMG_PALETTED
  // with the depth and palette that the code implies.
  EXPECT_EQ(type, IMG_PALETTED);
  EXPECT_EQ(bits, 4);
  EXPECT_EQ(kind, PAL_STD16);
  EXPECT_EQ(count, 16);

  image = ImgCreate(IMG_PAL8_STD, 10, 5, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->bitsPerPixel, 8);
  EXPECT_EQ(PalGetKind(image->palette), PAL_STD236);
  EXPECT_EQ(PalGetCount(image->palette), 236);
  ImgFree(image);
}

// Wrapping a null buffer gives a header without pixels, so huge sizes can be checked without using
// the memory.
TEST(Image, SizesIn64Bits) {
  ImageHeader* image = ImgWrapBuffer(IMG_RGB24, 60000, 60000, 0, 0, nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->rowBytes, 180000);
  // 180000 bytes by 60000 rows is beyond 32 bits, so the product must be formed in 64.
  EXPECT_EQ(image->totalBytes, 10800000000);
  EXPECT_EQ(image->tileRows, nullptr);  // no pixels
  EXPECT_EQ(image->storage, IMG_STORE_BUFFER);
  ImgFree(image);

  image = ImgWrapBuffer(IMG_GRAY8, 2000000000, 2000000000, 0, 0, nullptr);
  ASSERT_NE(image, nullptr);
  // 4 x 10^18 still fits a signed 64-bit total, and one row of 2000000000 bytes still fits the
  // 32-bit field.
  EXPECT_EQ(image->totalBytes, int64_t{2000000000} * 2000000000);
  ImgFree(image);

  // Rows whose bytes do not fit the 32-bit field are refused.
  EXPECT_EQ(ImgWrapBuffer(IMG_CMYK32, 600000000, 1, 0, 0, nullptr), nullptr);
  EXPECT_EQ(ImgCreate(IMG_RGB24, 1000000000, 1, 0, 0, IMG_STORE_STRIP, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(ImgRowBytesFor(INT32_MAX, 32), -1);
  // The widest 32-bit row that fits: 536870911 x 4 is 2147483644, the largest multiple of 4 in an
  // int32_t.
  EXPECT_EQ(ImgRowBytesFor(536870911, 32), 2147483644);
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro, Clang through __has_feature. The Clang test is nested
// because a compiler without __has_feature could not parse the call in the same condition.
#define LIMNER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LIMNER_ASAN 1
#endif
#endif

// SizesIn64Bits accepts a header of these dimensions, so the refusal here comes from the pixel
// memory and must be a null result, not a crash.
TEST(Image, StripTheHeapCannotHoldFailsCleanly) {
#ifdef LIMNER_ASAN
  GTEST_SKIP() << "the sanitizer's allocator stops on requests of this size";
#else
  EXPECT_EQ(ImgCreate(IMG_GRAY8, 2000000000, 2000000000, 0, 0, IMG_STORE_STRIP, nullptr,
                      nullptr),
            nullptr);
#endif
}

// A new image clips to its whole area, and that area also bounds any rectangle set later.
TEST(Image, ClipRect) {
  ImageHeader* image = ImgWrapBuffer(IMG_GRAY8, 100, 50, 0, 0, nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->clipRect.top, 49);
  EXPECT_EQ(image->clipRect.x1, 99);
  // Fields are x0, top, x1, bottom. This one passes every edge and must be cut to 0, 49, 99, 0.
  const RectL wide = {-5, 10000, 10000, -5};
  RectL previous;
  ASSERT_EQ(ImgSetClipRect(&previous, image, &wide), 1);
  const RectL whole = {0, 49, 99, 0};
  EXPECT_TRUE(RectEqual(&image->clipRect, &whole));
  EXPECT_TRUE(RectEqual(&previous, &whole));
  const RectL part = {10, 20, 30, 5};
  ImgSetClipRect(nullptr, image, &part);
  EXPECT_TRUE(RectEqual(&image->clipRect, &part));
  // A null rectangle restores the whole image, and the old one is still handed back.
  ImgSetClipRect(&previous, image, nullptr);
  EXPECT_TRUE(RectEqual(&previous, &part));
  EXPECT_TRUE(RectEqual(&image->clipRect, &whole));
  EXPECT_EQ(ImgSetClipRect(nullptr, nullptr, &part), 0);
  ImgFree(image);
}

// The record and the mask each have a rectangle that says where they lie on the image. Without one
// given, it is the area that both share, starting at the origin.
TEST(Image, TransparencyAndMask) {
  ImageHeader* image = ImgWrapBuffer(IMG_RGB24, 100, 50, 0, 0, nullptr);
  ASSERT_NE(image, nullptr);
  MaskRec* record = MaskRecAlloc(20, 10);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(ImgSetTransparencyRect(nullptr, image, nullptr), 0);  // no record yet
  EXPECT_EQ(ImgSetTransparency(image, record), nullptr);
  EXPECT_EQ(ImgGetTransparency(image), record);
  // The 20 x 10 record is smaller than the image, so the shared area is the whole record.
  const RectL overlap = {0, 9, 19, 0};
  EXPECT_TRUE(RectEqual(&image->transparencyRect, &overlap));
  // Keeps the record's size: columns 5 to 24 are 20 and rows 21 to 30 are 10.
  const RectL moved = {5, 30, 24, 21};
  RectL previous;
  EXPECT_EQ(ImgSetTransparencyRect(&previous, image, &moved), 1);
  EXPECT_TRUE(RectEqual(&previous, &overlap));
  EXPECT_TRUE(RectEqual(&image->transparencyRect, &moved));
  ImgSetTransparencyRect(nullptr, image, nullptr);
  EXPECT_TRUE(RectEqual(&image->transparencyRect, &overlap));

  ImageHeader* mask = ImgWrapBuffer(IMG_MASK8, 300, 20, 0, 0, nullptr);
  ASSERT_NE(mask, nullptr);
  // Preset to something other than null, so the check below proves that the call wrote its result.
  ImageHeader* previousMask = image;
  ImgSetMask(&previousMask, nullptr, image, mask, nullptr);
  EXPECT_EQ(previousMask, nullptr);
  EXPECT_EQ(ImgGetMask(image), mask);
  // The mask is wider but lower than the 100 x 50 image, so the overlap takes 100 columns from the
  // image and 20 rows from the mask.
  const RectL maskOverlap = {0, 19, 99, 0};
  EXPECT_TRUE(RectEqual(&image->maskRect, &maskOverlap));
  // Attaching the same mask again keeps it and changes only the rectangle.
  ImgSetMask(nullptr, nullptr, image, mask, &moved);
  EXPECT_TRUE(RectEqual(&image->maskRect, &moved));
  RectL previousRect;
  // Detaching hands the mask back alive and ignores the rectangle passed with it; the image's mask
  // rectangle becomes the whole image.
  ImgSetMask(&previousMask, &previousRect, image, nullptr, &moved);
  EXPECT_EQ(previousMask, mask);
  EXPECT_TRUE(RectEqual(&previousRect, &moved));
  const RectL whole = {0, 49, 99, 0};
  EXPECT_TRUE(RectEqual(&image->maskRect, &whole));

  // Attachments are owned: the image frees its mask and its record.
  ImgSetMask(nullptr, nullptr, image, mask, nullptr);
  EXPECT_EQ(ImgFree(image), 1);
  EXPECT_EQ(ImgFree(nullptr), 0);
  EXPECT_EQ(ImgGetMask(nullptr), nullptr);
  EXPECT_EQ(ImgGetTransparency(nullptr), nullptr);
}

// A clone is a second header over the same tile grid and palette. It owns neither, so the original
// must outlive it.
TEST(Image, CloneSharesPixels) {
  ImageHeader* image = ImgCreate(IMG_PAL8_STD, 30, 20, 7, 8, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  const RectL part = {1, 2, 3, 0};
  ImgSetClipRect(nullptr, image, &part);
  ImageHeader* clone = ImgCloneHeader(image);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->storage, IMG_STORE_SHARED_STRIP);
  EXPECT_EQ(clone->tileRows, image->tileRows);
  EXPECT_EQ(clone->palette, image->palette);
  EXPECT_TRUE(clone->flags & IMG_FLAG_PALETTE_NOT_OWNED);
  EXPECT_EQ(clone->resolutionX, 7);
  EXPECT_EQ(clone->totalBytes, image->totalBytes);
  // The clone starts with the whole image as its clip rectangle, not with the part set on the
  // original.
  EXPECT_EQ(clone->clipRect.top, 19);
  EXPECT_EQ(ImgPixelAddress(clone, 2, 1), ImgPixelAddress(image, 2, 1));
  ImgFree(clone);  // leaves the pixels and the palette to the original
  EXPECT_EQ(PalGetCount(image->palette), 236);
  ImgFree(image);
}

TEST(Image, WrappedBuffers) {
  // Three grey pixels are padded to 4 bytes, for three rows.
  uint8_t pixels[4 * 3] = {};
  ImageHeader* image = ImgWrapBuffer(IMG_GRAY8, 3, 3, 0, 0, pixels);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->storage, IMG_STORE_BUFFER);
  // Row 1 starts at byte 4 and pixel 2 follows two bytes on.
  EXPECT_EQ(ImgPixelAddress(image, 2, 1), pixels + 6);

  // A caller's buffer comes back when an owned strip replaces it.
  void* strip = ImgAllocStrip(image->totalBytes);
  ASSERT_NE(strip, nullptr);
  // The last argument says whether the image owns the new strip: 1 gives strip storage, 0 below
  // gives buffer storage.
  EXPECT_EQ(ImgReplaceStrip(image, strip, 1), pixels);
  EXPECT_EQ(image->storage, IMG_STORE_STRIP);
  EXPECT_EQ(ImgPixelAddress(image, 0, 0), strip);
  EXPECT_EQ(ImgReplaceStrip(image, pixels, 0), nullptr);  // the owned strip is freed
  EXPECT_EQ(image->storage, IMG_STORE_BUFFER);
  // Returns the former row length. The new one need not be a multiple of 4, and row 1 moves to
  // byte 6 accordingly.
  EXPECT_EQ(ImgSetRowBytes(image, 6), 4);
  EXPECT_EQ(image->tileRows[0]->rowBytes, 6);
  EXPECT_EQ(ImgPixelAddress(image, 0, 1), pixels + 6);
  // Never read, so it needs no contents; only its address is compared.
  uint8_t other[12];
  EXPECT_EQ(ImgSetStripBuffer(image, other), 1);
  EXPECT_EQ(ImgPixelAddress(image, 0, 0), other);

  ImageHeader* clone = ImgCloneHeader(image);
  // Null here means that nothing was replaced, as the unchanged grid below confirms.
  EXPECT_EQ(ImgReplaceStrip(clone, pixels, 0), nullptr);  // shared storage is left alone
  EXPECT_EQ(ImgSetRowBytes(clone, 8), 0);
  EXPECT_EQ(clone->tileRows, image->tileRows);
  ImgFree(clone);
  ImgFree(image);

  // Codes outside the type table get no pixel size.
  image = ImgWrapBuffer(7, 3, 3, 0, 0, pixels);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->bitsPerPixel, 0);
  EXPECT_EQ(image->rowBytes, 0);
  ImgFree(image);
  // A palette must come with this type, through ImgWrapBufferPaletted.
  EXPECT_EQ(ImgWrapBuffer(IMG_PALETTED, 3, 3, 0, 0, pixels), nullptr);
}

// A palette's entry count with the depth and planes it should be shown in.
struct FitsCase {
  int count, bits, planes;
  bool fits;
};

// One plane of 1 or 4 bits holds at most 2 or 16 colours, and 256 fit 8 bits. Two planes of 8 bits
// are refused even for 16 colours, while 300 entries pass at 2 bits.
TEST(Image, PaletteFits) {
  const FitsCase cases[] = {
      {2, 1, 1, true},   {3, 1, 1, false},  {16, 4, 1, true}, {17, 4, 1, false},
      {256, 8, 1, true}, {16, 8, 2, false}, {300, 2, 1, true},
  };
  for (const auto& c : cases) {
    PaletteRec* palette = PalCreate(PAL_COLORS, c.count);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(ImgPaletteFits(palette, c.bits, c.planes), c.fits) << c.count << " " << c.bits;
    ImageHeader* image = ImgWrapBufferPaletted(palette, 8, 2, c.bits, c.planes, 0, 0, nullptr);
    // Wrapping must accept exactly the palettes that the check accepts.
    EXPECT_EQ(image != nullptr, c.fits);
    ImgFree(image);
    // The image never owned the palette, so the test frees it, after the image that points to it.
    PalFree(palette);
  }
  EXPECT_FALSE(ImgPaletteFits(nullptr, 8, 1));
}

}  // namespace
