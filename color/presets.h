// Preset colours: each sets the whole record to a plain colour (kind 5, no name) and returns it.
// The RGB presets leave the unused fourth component byte as it was.
#pragma once
#include "color/color_rec.h"

ColorRec* ClrSetCmykCyan(ColorRec* color);
ColorRec* ClrSetCmykMagenta(ColorRec* color);
ColorRec* ClrSetCmykYellow(ColorRec* color);
ColorRec* ClrSetCmykBlack(ColorRec* color);
ColorRec* ClrSetCmykWhite(ColorRec* color);
ColorRec* ClrSetRgbBlack(ColorRec* color);
ColorRec* ClrSetWhite(ColorRec* color);
