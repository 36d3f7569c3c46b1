// The conversion slots: each slot's transform, built once on first use (under the colour
// management lock, by whichever thread needs it first), its lookup table for the three- and
// four-channel slots, and the ways to apply a slot to pixel rows: through the engine, through
// the table, and the gamut mask. Every apply answers 0 when the slot cannot be built or the
// engine fails; the callers then copy or use the fixed formulas.
#pragma once
#include <cstdint>

#include "color/engine/cms_abi.h"

// The lookup tables: three channels on a 32-step grid (slots 1, 4, 5, 11, 12), four channels
// on a 16-step grid (slots 7, 8, 14, 15), each as three output planes in one block.
inline constexpr int CMS_LUT3_ENTRIES = 32768;
inline constexpr int CMS_LUT4_ENTRIES = 65536;

struct CmsSlot {
  int32_t built;   // 1 once the transform was built
  int32_t failed;  // 1 once building failed; not tried again until a reset
  int32_t reserved;
  uint8_t* plane0;  // the start of the table block; null without a table
  uint8_t* plane1;
  uint8_t* plane2;
  int32_t reserved2;
};
const CmsSlot* CmsGetSlot(int slot);

bool CmsSlotHasLut3(int slot);
bool CmsSlotHasLut4(int slot);

// Builds the slot's transform from its build code; 1 on success.
int CmsBuildSlot(int slot);
// Builds the slot's lookup table (the slot first); 1 on success, also for a slot that has no
// table. Running out of memory is reported (code 1000).
int CmsBuildLut(int slot);
// Frees every lookup table and clears every slot's flags, so that each is built again.
void CmsResetSlots();

// Three-byte rows through the slot's transform. srcIsLab 0: the source is RGB (stored blue,
// green, red), 1: Lab in memory order; the output is written blue, green, red. With warn the
// pixels outside the output gamut get the warning colour.
int CmsApplyTable3(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride, int srcIsLab,
                   int width, int rows, int slot, int warn);
// As CmsApplyTable3, the source read as RGB for srcKind 0 and 2, in memory order for 1 and 3,
// and the output written in memory order.
int CmsApplyTable3Typed(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride,
                        int srcKind, int width, int rows, int slot, int warn);
// Three-byte rows to four-byte rows (CMYK in memory order).
int CmsApplyTable3To4(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride,
                      int srcIsLab, int width, int rows, int slot);
// Four-byte rows (CMYK) to three-byte rows, RGB written blue, green, red for dstIsLab 0 and
// Lab in memory order for 1. With warn the mask comes from the rows converted to RGB through
// slot 14 (for slot 15) or 7.
int CmsApplyTable4To3(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride,
                      int dstIsLab, int width, int rows, int slot, int warn);
// Three-byte rows through the slot's table, interpolated along each channel's own axis in
// eighths; source and destination share one stride and may be the same.
int CmsApplyLut3(uint8_t* dst, const uint8_t* src, int width, int rows, int stride, int slot,
                 int warn);
// Four-byte rows through the slot's table, without interpolation, into three-byte rows.
int CmsApplyLut4(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride, int width,
                 int rows, int slot, int warn);
// One byte a pixel, width bytes a row, nonzero outside the output gamut: through slot 16 for
// an RGB source, 43 for Lab.
int CmsGamutMask(uint8_t* mask, const uint8_t* src, int srcIsLab, int width, int rows,
                 int stride);
// Six-byte rows (Y, ink 1, M, C, ink 2, K) from RGB rows through an engine transform.
int CmsApplySixInk(CmsHandle transform, uint8_t* dst, int dstStride, const uint8_t* src,
                   int srcStride, int width, int rows);

void CmsFillBitmapDesc(CmsBitmapDesc* desc, int width, int rows, int channels, int stride,
                       uint8_t* const* channelPointers);
// Copies rows of bytesPerRow bytes; returns 1.
int CmsCopyRowBytes(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride,
                    int bytesPerRow, int rows);
