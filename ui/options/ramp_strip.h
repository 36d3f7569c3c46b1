// The colour ramp of the channel dialogs: a static control subclassed into a gradient bar that
// asks its parent for its two end colours (message 2125) each time it paints, or shows the hue
// circle when both are black; and the end colours of a channel's ramp by image type.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"

inline constexpr UINT RAMP_MSG_COLORS = 2125;  // lParam: ColorRec[2], start and end, to fill

// The two RGB ends of the ramp of `channel` of an image type; other combinations leave the pair
// (for RGB, paletted and CMYK images the start is still set). `swap` exchanges them at the end.
void ChannelRampColors(ColorRec* pair, int32_t type, int channel, bool swap);

// The sunken frame of the strip and the graphs, two pixels deep around a client of that size.
void DrawSunkenFrame(HDC dc, int width, int height);

// The strip's procedure; RampStripSubclass installs it over the control's own (kept in the
// user-data word), which gets every message but the painting.
LRESULT RampStripWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool RampStripSubclass(HWND window);
// The colour of line `i` of `length` lines between two RGB colours, or of the hue circle at
// full saturation and brightness when both are black (hue i x 360 / length).
ColorRec RampLineColor(const ColorRec& start, const ColorRec& end, int i, int length);
