// Tile converters between colour models and the nearest-colour converters into palettes. Each
// converts one area of width x height pixels that lies inside one locked destination tile at
// (x, y) and one locked source tile at (sx, sy), positions relative to the tiles. The colour
// engine's default rows do the model changes, once for the whole area; grey from colour is
// (B + 6G + 3R) / 10. Each answers 1, or 0 when a buffer cannot be had or the progress callback
// stops it; the colour-model converters report once, the others over their rows.
#pragma once
#include <cstdint>

struct DrawContext;
struct ImageHeader;
struct TileRec;

int ImgConvRgbToCmyk(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, TileRec* src, int32_t sx,
                     int32_t sy, int32_t width, int32_t height);
int ImgConvCmykToRgb(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, TileRec* src, int32_t sx,
                     int32_t sy, int32_t width, int32_t height);
int ImgConvRgbToLab(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, TileRec* src, int32_t sx,
                    int32_t sy, int32_t width, int32_t height);
int ImgConvLabToRgb(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, TileRec* src, int32_t sx,
                    int32_t sy, int32_t width, int32_t height);
int ImgConvLabToCmyk(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, TileRec* src, int32_t sx,
                     int32_t sy, int32_t width, int32_t height);
int ImgConvCmykToLab(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, TileRec* src, int32_t sx,
                     int32_t sy, int32_t width, int32_t height);
// Through B, G, R in a buffer of the area: to grey by the formula, or from grey copied into all
// three channels.
int ImgConvCmykToGray(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, TileRec* src,
                      int32_t sx, int32_t sy, int32_t width, int32_t height);
int ImgConvLabToGray(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, TileRec* src, int32_t sx,
                     int32_t sy, int32_t width, int32_t height);
int ImgConvGrayToCmyk(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, TileRec* src,
                      int32_t sx, int32_t sy, int32_t width, int32_t height);
int ImgConvGrayToLab(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, TileRec* src, int32_t sx,
                     int32_t sy, int32_t width, int32_t height);
// Clear bits take black's CMYK, set bits white's.
int ImgConvBitsToCmyk(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, TileRec* src,
                      int32_t sx, int32_t sy, int32_t width, int32_t height);

// Paletted sources of 1, 4 or 8 bits through their palette's colours, greys (6G + 3R + B) / 10
// and CMYK values; 0 for other depths.
int ImgConvPalToRgb(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, const ImageHeader* src,
                    TileRec* srcTile, int32_t sx, int32_t sy, int32_t width, int32_t height);
int ImgConvPalToGray(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, const ImageHeader* src,
                     TileRec* srcTile, int32_t sx, int32_t sy, int32_t width, int32_t height);
int ImgConvPalToCmyk(DrawContext* ctx, TileRec* dst, int32_t x, int32_t y, const ImageHeader* src,
                     TileRec* srcTile, int32_t sx, int32_t sy, int32_t width, int32_t height);

// RGB or grey into the nearest entries of a paletted destination: 1-bit palettes of no entries
// write nothing (1), of one entry clear every bit, of two take the nearer, of more answer 0;
// 4- and 8-bit palettes take the standard rules for the standard palettes and the inverse colour
// map (attached when missing, and kept) for others; other depths answer 0.
int ImgConvRgbToPalNearest(DrawContext* ctx, ImageHeader* dst, TileRec* dstTile, int32_t x,
                           int32_t y, TileRec* src, int32_t sx, int32_t sy, int32_t width,
                           int32_t height);
int ImgConvGrayToPalNearest(DrawContext* ctx, ImageHeader* dst, TileRec* dstTile, int32_t x,
                            int32_t y, TileRec* src, int32_t sx, int32_t sy, int32_t width,
                            int32_t height);
