// Colour similarity under a tool state's tolerances, and the tolerances as a colour record for
// the region growers.
#pragma once
#include "tools/tool_state.h"

struct ColorRec;

// 1 when the colours are similar under the state's tolerances: mode 0 every component within
// tolerance x 255 / 100; mode 1 the hues (the short way round) within toleranceHue x 180 / 100
// degrees and saturation and brightness within their tolerances x 255 / 100, both colours
// taken to hue, saturation and brightness first. Three components are red, green and blue,
// four cyan, magenta, yellow and black. The byte test always works in mode 0.
int ToolStateColorMatch4(const ToolState* state, int a0, int a1, int a2, int a3, int b0, int b1,
                         int b2, int b3);
int ToolStateColorMatch3(const ToolState* state, int a0, int a1, int a2, int b0, int b1, int b2);
int ToolStateByteMatch(const ToolState* state, int a, int b);
// The state's tolerances as a colour record for an image type (ColorRecFromPercent). Without a
// state: the current record while the wand is current, else the wand's stored settings.
void ToolStateToleranceColor(const ToolState* state, const ImageHeader* image, int imageType,
                             ColorRec* out);
// The magic wand's settings: the current record while the wand is current, else `stored` loaded
// with the wand's settings from the file.
const ToolState* ToolStateWand(ToolState* stored);
// The tolerances of the state (null: the wand's, as ToolStateToleranceColor takes them) as the
// two colours of a tolerance fill for an image type: as far below and as far above the colours
// learnt.
void ToolStateWandTolerance(const ToolState* state, int imageType, ColorRec* below,
                            ColorRec* above);
