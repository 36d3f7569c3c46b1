// Pixel-row conversions between RGB, CMYK and Lab and to what the devices show and print.
// Three-byte rows (RGB blue, green, red; Lab L, a + 128, b + 128) are padded to a multiple of 4
// bytes, CMYK rows (C, M, Y, K) are 4 x width bytes, six-ink rows (Y, ink 1, M, C, ink 2, K)
// 6 x width bytes; the Ex forms take explicit strides. Each converter runs the slot of its
// pair that the profile table chooses, in the table's mode for it (off, the engine, the lookup
// table; a null table stands for the default conversion through the engine), when colour
// management is enabled for it; otherwise, or when the slot fails, it copies or applies its
// fixed formula. Each returns 1, or 0 when a temporary buffer it needs cannot be had.
#pragma once
#include <cstdint>

struct CmsProfileTable;

// Bytes of one padded three-byte row of `width` pixels.
inline int CmsRowStride3(int width) { return (3 * width + 3) & ~3; }

// RGB to the monitor: the monitor correction (slot 0).
int CmsCorrectRgbRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                      int rows);
// RGB to the display (slot 1).
int CmsCorrectRgbRowsDisplay(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src,
                             int width, int rows);
// Lab to the display (slot 26), or to monitor RGB (slot 23).
int CmsLabToMonitorRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src,
                        int width, int rows);
// RGB and Lab as the composite printer is sent them (pairs 2/9, 27/33).
int CmsCompositeRgbRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src,
                        int width, int rows);
int CmsCompositeLabRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src,
                        int width, int rows);
// RGB and Lab as printed, shown on the display, with the gamut warning (pairs 4/11, 29/35).
int CmsPrinterRgbRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                      int rows);
int CmsLabPrinterRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                      int rows);
// CMYK to the display (pairs 8/15 or 21/22 by the simulation flag).
int CmsCmykToDisplayRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src,
                         int width, int rows);
// RGB and Lab through the printer's CMYK, shown on the display, with the gamut warning
// (pairs 5/12, 30/36).
int CmsCmykRoundTripRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src,
                         int width, int rows);
int CmsLabToDisplayRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src,
                        int width, int rows);
// Lab rows with signed a and b, made offset Lab in a buffer of its own, to monitor RGB.
int CmsSignedLabToMonitorRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src,
                              int width, int rows);

// Between the working spaces: CMYK and RGB (pairs 7/14 and 3/10), CMYK and Lab (32/38 and
// 28/34), Lab and RGB (slots 23 and 24). Without colour management CMYK and RGB use the fixed
// formulas (Lab bytes read as RGB) and Lab and RGB pass as their bytes.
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

// RGB to the CMYK of the separations: like CmsRgbToCmykRows through the composite pair when
// the composite printer is CMYK, else the composite RGB separated by the formula.
int CmsRgbToSeparationRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src,
                           int width, int rows);
// Six-ink rows from RGB rows through the six-channel device; without one the inks are the CMYK
// separation with both extra inks 0.
int CmsRgbToSixInkRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                       int rows);

// RGB or Lab rows mapped into the printer's gamut (printer nonzero, pairs 18/20, 41/42) or the
// composite printer's (17/19, 39/40).
int CmsGamutMapRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int srcIsLab,
                    int width, int rows, int printer);
int CmsGamutMapRowsComposite(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src,
                             int srcIsLab, int width, int rows);

// Converts nothing: 0.
int CmsNoConversion(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                    int rows);
