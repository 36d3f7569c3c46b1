// The colour-ramp slider: a framed colour band chosen by the window style, a row of ticks and a
// thumb. Like a scroll bar it does not move itself: it reports to its parent with WM_HSCROLL (or
// WM_VSCROLL for a vertical control), SB_THUMBTRACK and the value in the high word for the mouse,
// the line, page and end codes for the keys, and the parent sets the position. A null window
// beeps and does nothing. GUI thread only.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "platform/gdi/gdi_types.h"

inline constexpr char COLOR_RAMP_CLASS[] = "LimnerColorRamp";
inline constexpr UINT COLOR_RAMP_THUMB_BMP = 20512;

// Style bit 0 makes the control vertical; the low byte's high nibble chooses the band.
inline constexpr DWORD CRS_VERT = 0x01;
inline constexpr DWORD CRS_CUSTOM = 0x00;      // first colour to second (also 0xC0, 0xE0, 0xF0)
inline constexpr DWORD CRS_SPLIT_GREY = 0x30;  // also 0xD0
inline constexpr DWORD CRS_WEDGES = 0x40;
inline constexpr DWORD CRS_WEDGE = 0x50;
inline constexpr DWORD CRS_RED = 0x60;
inline constexpr DWORD CRS_GREEN = 0x70;
inline constexpr DWORD CRS_BLUE = 0x80;
inline constexpr DWORD CRS_HUE = 0x90;
inline constexpr DWORD CRS_GREY_BLUE = 0xB0;

// The class for the resource module and, when it differs, the program's; 1 when both are.
BOOL ColorRampRegister();
void ColorRampUnregister();
LRESULT CALLBACK ColorRampProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void ColorRampSetRange(HWND window, int32_t minimum, int32_t maximum, BOOL redraw);
void ColorRampGetRange(HWND window, int32_t* minimum, int32_t* maximum);
// The previous position.
int32_t ColorRampSetPos(HWND window, int32_t position, BOOL redraw);
int32_t ColorRampGetPos(HWND window);
void ColorRampSetColors(HWND window, COLORREF first, COLORREF second, BOOL redraw);

// The sizes of a control `thickness` pixels across (its client height, or width when vertical).
struct ColorRampMetrics {
  int along;  // the thumb's size along the scale
  int across;
  int half;   // half a thumb along: the inset of the scale at both ends
  int bandEdge;  // the band's far edge from the control's near side
};
ColorRampMetrics ColorRampThumbMetrics(int thickness);
// The step between ticks for `count` values over `length` pixels.
int32_t ColorRampTickStep(int32_t length, int32_t count);
// The value of pixel `p` of a scale `length` pixels long: minimum below half the length when
// the range is exactly 1.
int32_t ColorRampTrack(int32_t p, int32_t length, int32_t minimum, int32_t maximum);
// The pixel of a value on that scale.
int32_t ColorRampPixelOf(int32_t value, int32_t length, int32_t minimum, int32_t maximum);
// The RGB of hue (tenths of a degree), lightness and saturation (0..1000).
COLORREF HlsToRgb(int32_t hue, int32_t lightness, int32_t saturation);

// Drawing, in color_ramp_paint.cpp.
void ColorRampPaint(HWND window);
