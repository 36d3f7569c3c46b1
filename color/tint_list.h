// The tint list: the shared list of RGB base colours that tint references (model 22) name by
// index, with a tint.
#pragma once
#include "color/color_rec.h"

// 1 when out received the referenced entry (a tinted RGB colour carrying the reference's tint);
// 0 with out untouched when the index lies beyond the list.
int ClrTintListColor(const ColorRec* reference, ColorRec* out);
