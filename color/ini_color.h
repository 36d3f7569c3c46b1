// Colour records of any model in the settings file, kept as colour text.
#pragma once
#include "color/color_rec.h"
#include "platform/base/types.h"

// out becomes a copy of def, then, when the stored value is not empty, the colour its text
// reads as (1). 0 for an empty or missing value.
int IniGetColor(LPCSTR section, LPCSTR key, ColorRec* out, const ColorRec* def);

// Writes the colour's text; the write's success.
BOOL IniSetColor(LPCSTR section, LPCSTR key, const ColorRec* colour);
