// The colour picker's palette view (mode 4) at work, and the drawing of its blend grid (mode
// 13): the set-up from the caller's record, selecting and scrolling, the press, and the drawing
// of cells, the scroll strip with its miniature, pointer and arrows. One cell's images are
// reused for every cell.
#pragma once
#include "color/ui/picker_state.h"
#include "platform/gdi/gdi_types.h"

// Palette mode from the record: the palette shown (kinds 1-3 and 7-16 loaded into the picker's
// own context, 5 the record's context, 6 the record's colours), the cells, the check box, the
// selection and the first visible line; the view's size into `size`.
void PalViewSetup(PickerState* state, const PickerSetup* setup, SIZE* size);
// Frees what the view owns (at the picker's destruction).
void PalViewFree(PickerState* state);
// The entry count and scroll maximum read anew.
void PalViewRecount(PickerState* state);

// Scrolls so that the line holding the entry comes first (list layout scrolling down: the
// start of its page), sets the thumb and repaints; the first visible entry before.
int PickerSetScrollIndex(PickerState* state, int index);
// The system scroll bar's thumb at the first visible line.
void PalViewSetScrollPos(PickerState* state);
// The scroll position set and the control repainted without erase.
void PalViewRefresh(PickerState* state);
// One line (list layout: a page) back or forward, moving the window's pixels.
void PalViewScrollLine(PickerState* state, int forward);
void PalViewInvalidateCell(PickerState* state, int entry);
// Selects an entry and makes its colour the picker's; the view follows it.
void PalViewSelect(PickerState* state, int entry);
// A left-button press in modes 4 and 13.
void PalViewOnPress(PickerState* state, HWND window, WPARAM keys, LPARAM point);

void PalViewPaint(PickerState* state, HDC dc);
// The strip's miniature of the palette, its frame and the thumb's pointer (with erase: the
// pointer last drawn, in the face colour).
void PalViewDrawStrip(PickerState* state, HDC dc, int erase);
// A cell: no colour fills it with the face; a name is drawn in list layout.
void PalViewDrawCell(PickerState* state, HDC dc, const RECT* rect, const ColorRec* colour,
                     int selected, const char* name, int bevel);
// The colour painted into the image of its model, drawn into the rectangle through the display
// record.
void PalViewPaintColor(ImageHeader* rgb, ImageHeader* cmyk, ImageHeader* lab, DrawContext* ctx,
                       DisplayContext* display, HDC dc, const RECT* rect, const ColorRec* colour);
void BlendGridPaint(PickerState* state, HDC dc);
// The strip arrow drawn raised or pressed; disabled while the palette fits.
void PickerDrawArrow(PickerState* state, HDC dc, int forward, int pressed);

int TextWidth(HDC dc, const char* text);
// Directions of DrawPointer.
enum : int { POINTER_RIGHT = 256, POINTER_DOWN = 512, POINTER_LEFT = 1024, POINTER_UP = 2048 };
// A solid triangle in the rectangle pointing that way, black (erase: the face colour).
void DrawPointer(HDC dc, const RECT* rect, int direction, int erase);
// The rectangle's outline in the colour, or with cross its two diagonals.
void DrawFrame(HDC dc, const RECT* rect, COLORREF colour, int cross);
