// Colours as a device context takes them, by the device's technology: the monitor's colour on
// a raster display, the printed colour on a raster printer, plain RGB elsewhere.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"

struct ColorContext;

// Packed 0x00BBGGRR, with CLR_PACKED_RELATIVE when paletteRelative (not for other devices);
// 0 when the colour cannot be converted.
uint32_t CmsDcColorRef(const ColorContext* context, HDC dc, const ColorRec* color,
                       int paletteRelative);
