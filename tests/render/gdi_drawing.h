// A fixed drawing for the GDI target's pictures: fills under both rules, shapes with and without
// outlines, clips and stand-in fills, drawn through a chain onto a 400 x 300 device at 100
// pixels an inch, optionally zoomed about its centre.
#pragma once
#include "render/dev/dev_table.h"
#include "render/output_device.h"

inline constexpr int kDrawingWidth = 400;
inline constexpr int kDrawingHeight = 300;

// Sets the mapping of `device` (zoom 1: the whole drawing) and draws through `chain`, with the
// program's resource module in use for the stand-in fills' patterns.
void DrawFixedDrawing(COutputDevice* chain, DevRecord* device, int zoom);

// Makes the program's resource module the one resources load from (once).
void UseProgramResources();
