// The custom palette of the colour context (palette kind 5), saved at exit when it changed.
// The palette editor that changes it is still to come: there is never anything to save.
#pragma once

struct ColorContext;

// Whether the custom palette changed since it was loaded.
int PalCustomChanged(const ColorContext* context);
// 1.
int PalCustomSave(ColorContext* context);
