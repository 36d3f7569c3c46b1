// Pixel-row conversions between RGB, CMYK and Lab, and RGB to six-ink rows. Three-byte rows
// (RGB blue, green, red; Lab L, a + 128, b + 128) are padded to a multiple of 4 bytes, CMYK rows
// (C, M, Y, K) are 4 x width bytes, six-ink rows (Y, ink 1, M, C, ink 2, K) 6 x width bytes.
// The Ex forms take explicit strides. Without colour management each converter applies its fixed
// formula (or copies) and returns 1; a null table stands for the default conversion.
#pragma once
#include <cstdint>

struct CmsProfileTable;

// Bytes of one padded three-byte row of `width` pixels.
inline int CmsRowStride3(int width) { return (3 * width + 3) & ~3; }

int CmsCmykToRgbRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                     int rows);
int CmsCmykToRgbRowsEx(const CmsProfileTable* table, uint8_t* dst, int dstStride,
                       const uint8_t* src, int srcStride, int width, int rows);
int CmsRgbToCmykRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                     int rows);
int CmsRgbToCmykRowsEx(const CmsProfileTable* table, uint8_t* dst, int dstStride,
                       const uint8_t* src, int srcStride, int width, int rows);
int CmsCmykToLabRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                     int rows);
int CmsCmykToLabRowsEx(const CmsProfileTable* table, uint8_t* dst, int dstStride,
                       const uint8_t* src, int srcStride, int width, int rows);
int CmsLabToCmykRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                     int rows);
int CmsLabToCmykRowsEx(const CmsProfileTable* table, uint8_t* dst, int dstStride,
                       const uint8_t* src, int srcStride, int width, int rows);
int CmsLabToRgbRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                    int rows);
int CmsLabToRgbRowsEx(const CmsProfileTable* table, uint8_t* dst, int dstStride, const uint8_t* src,
                      int srcStride, int width, int rows);
int CmsRgbToLabRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                    int rows);
int CmsRgbToLabRowsEx(const CmsProfileTable* table, uint8_t* dst, int dstStride, const uint8_t* src,
                      int srcStride, int width, int rows);

// Six-ink rows from padded RGB rows; without a six-ink device the inks are the CMYK separation
// with both extra inks 0.
int CmsRgbToSixInkRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                       int rows);
