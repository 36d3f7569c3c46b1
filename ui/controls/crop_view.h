// The crop preview control: an image scaled down into the control, with a rectangle the user
// chooses by the mouse, reported in pixels of the full image and held under a byte budget. In
// plain mode the rectangle has a frame and eight handles; in grid mode the image is divided into
// cells of one size, the current cell blinks and a click moves it by whole cells (or, resizable,
// the cell is a free rectangle with handles). The parent hears of every change by the user or
// the control through WM_COMMAND with the control's id, and of a double click through IDOK.
// Each call names the control by its dialog and id and does nothing (answering 0) when the
// dialog has no such child. GUI thread only; one control is dragged at a time.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "platform/gdi/gdi_types.h"

struct DisplayContext;
struct ImageHeader;

inline constexpr char CROP_VIEW_CLASS[] = "LimnerCropView";
inline constexpr UINT CROP_VIEW_CURSOR = 27000;  // inside the rectangle, from the resource module
inline constexpr UINT_PTR CROP_VIEW_TIMER = 999;  // the blinking cell, every 300 ms

// The class for the program's instance and, when it differs, the resource module; counted: the
// first call registers, later ones count, the last unregister removes it from both.
BOOL CropViewRegister();
void CropViewUnregister();
LRESULT CALLBACK CropViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The preview made from `source` (which may be a reduced copy of an image of width x height
// pixels) and the rectangle reset to the whole image, cut to `budget` bytes at once when it
// holds more (the parent is told). A source without pixels, or a control too small for one,
// shows no preview. `display` is borrowed.
void CropViewSetImage(HWND dialog, int id, ImageHeader* source, int32_t width, int32_t height,
                      int32_t budget, BOOL gridMode, DisplayContext* display);
// The rectangle's width (height) in image pixels; 0 and nothing changed when that is under 20
// client pixels, else 1.
int CropViewSetSelWidth(HWND dialog, int id, int32_t width);
int CropViewSetSelHeight(HWND dialog, int id, int32_t height);
// The rectangle moved to x (y) in image pixels, keeping its size.
void CropViewSetSelLeft(HWND dialog, int id, int32_t x);
void CropViewSetSelTop(HWND dialog, int id, int32_t y);
// Grid mode: the current cell of width x height at `position` (image pixels).
void CropViewSetArea(HWND dialog, int id, int32_t width, int32_t height, POINT position);
// Grid mode only: a free rectangle with handles (on) or the fixed blinking cell (off).
void CropViewSetResizable(HWND dialog, int id, BOOL on);
// The rectangle in image pixels, inclusive, y downwards, held inside the image; 0 without the
// control.
int CropViewGetRect(HWND dialog, int id, RECT* rect);
void CropViewGetArea(HWND dialog, int id, int32_t* width, int32_t* height, POINT* position);
