// The three colour jitter sliders of a page (0-100, step 1), which write ToolStateSetValue1,
// ToolStateSetValue3 and ToolStateSetValue2 in their order: the brush families' page 12062
// (290-292) and the path stamp's page 12004 (439-441) have them. GUI thread only.
#pragma once
#include "platform/base/types.h"

struct ToolState;

using JitterSliderIds = int[3];

// The sliders given their range and the state's values.
void JitterSlidersAttach(HWND page, const JitterSliderIds& ids, const ToolState* state);
// Each slider shows the state's value.
void JitterSlidersRead(HWND page, const JitterSliderIds& ids, const ToolState* state);
// A change of any of the three: all three are read into the state. True when the control is
// one of them; `*stored` tells whether a value differed from the state's.
bool JitterSlidersCommand(HWND page, const JitterSliderIds& ids, WPARAM wParam, ToolState* state,
                          bool* stored);
