// Pixel-type conversion: ImgConvert copies a rect of pixels from an image of one type into an
// image of another (RGB, CMYK, grey and masks, 1-bit, paletted of 1, 4 or 8 bits, Lab), reducing
// colours to a palette or to 1 bit by the drawing context's dither mode: 0 none (the
// compositor's rule), 1 nearest colour (a per-entry threshold from paletted images to 1 bit),
// 2 error diffusion, 3 ordered dither fitted to the target, 4 and 5 ordered dither with their own
// matrices, 6 ordered dither with the standard matrix (the sixteen-colour rule for palettes).
// Each pair of types takes a route: the compositor for the whole rect, a whole-rect diffusion,
// or a walk over pairs of tiles converted by the tile converter of the pair. Conversions never
// change the context; whatever was converted before a failure stays.
#pragma once
#include <cstdint>

struct DrawContext;
struct ImageHeader;
struct TileRec;

// Classes of the routing tables.
enum : int32_t {
  CONV_RGB = 0,
  CONV_CMYK = 1,
  CONV_GRAY = 2,  // grey and masks
  CONV_BITS = 3,
  CONV_PAL8 = 4,  // paletted, 8 bits a pixel
  CONV_LAB = 5,
  CONV_PAL_LOW = 6,  // paletted, 1 or 4 bits a pixel
  CONV_CLASSES = 7,
};

// The class of a pixel type and depth, -1 for a type that cannot be converted.
int32_t ImgTypeIndex(int32_t type, int32_t bitsPerPixel);

// Converts the width x height rect whose lowest-left pixel is (sx, sy) of the source into the
// rect at (dx, dy) of the destination, each cut to its image's clip rect. 1 when done (also when
// nothing lies inside both clips); 0 for a type of class -1, a pair the compositor cannot convert
// (it takes paletted images of 8 bits only), memory that runs out, a failed lock or a cancel.
// A source that is the destination is read from a copy taken first.
int ImgConvert(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy, ImageHeader* src,
               int32_t sx, int32_t sy, int32_t width, int32_t height);

// The plain copy of the conversion through the compositor (merge mode 0, the destination's mask
// and transparency left out), at the context's progress but always opaque.
int ImgConvertCopy(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy, ImageHeader* src,
                   int32_t sx, int32_t sy, int32_t width, int32_t height);

// Converts one area that lies inside one locked destination tile, at (x, y) relative to it, and
// one locked source tile, at (sx, sy): by the tile converter of the pair, or through the
// compositor for pairs without one and pairs a converter declines. 0 when an image or tile is
// missing or the area does not lie inside both tiles and images.
int ImgConvertTile(DrawContext* ctx, ImageHeader* dst, TileRec* dstTile, int32_t x, int32_t y,
                   ImageHeader* src, TileRec* srcTile, int32_t sx, int32_t sy, int32_t width,
                   int32_t height);

// The tile converters that may decline a pair: while `*handled` stays 0 the caller hands the
// area to the compositor; once it is 1 the result is theirs.
// Paletted to 1 bit: mode 1 a bit per entry (set where 6G + 3R + B reaches 1280); modes 2 to 6
// from 8-bit sources the diffusion and ordered rows (mode 3 with the mode-6 matrix).
int ImgConvertTileToBits(DrawContext* ctx, int32_t width, int32_t height, TileRec* dstTile,
                         int32_t x, int32_t y, ImageHeader* src, TileRec* srcTile, int32_t sx,
                         int32_t sy, int32_t* handled);
// Paletted to paletted through each source entry's nearest destination entry, whatever the mode.
int ImgConvertTileToPal(DrawContext* ctx, int32_t width, int32_t height, ImageHeader* dst,
                        TileRec* dstTile, int32_t x, int32_t y, ImageHeader* src, TileRec* srcTile,
                        int32_t sx, int32_t sy, int32_t* handled);
// RGB and grey to paletted: mode 1 nearest colour; mode 6 the sixteen-colour rule; modes 2 and 3
// into the standard 236 palette (8 bits), the standard 16 palette (4 bits) or any other 8-bit
// palette; anything else is declined.
int ImgConvertTileRgbToPal(DrawContext* ctx, int32_t width, int32_t height, ImageHeader* dst,
                           TileRec* dstTile, int32_t x, int32_t y, TileRec* srcTile, int32_t sx,
                           int32_t sy, int32_t* handled);
int ImgConvertTileToPalGray(DrawContext* ctx, int32_t width, int32_t height, ImageHeader* dst,
                            TileRec* dstTile, int32_t x, int32_t y, TileRec* srcTile, int32_t sx,
                            int32_t sy, int32_t* handled);
