// Driving a colour picker from its dialog: attach it to a colour context, choose its mode with a
// set-up record, give and read its colour and its table of 256 colours, place it, and fill the
// three reference swatch slots. Each finds the picker as dialog item `id`; false (or nothing)
// for an item that is no picker. GUI thread only.
#pragma once
#include "color/ui/picker_state.h"

struct PaletteRec;

// Marks the picker attached with the context, the resource module and the display record, and
// loads its cursors. The window itself when byWindow is set, else the dialog's item `id`.
bool PickerAttach(ColorContext* context, HWND dialogOrWindow, int byWindow, int id,
                  HMODULE resources, DisplayContext* display);
// The mode's set-up (colour model and start colour, size, end colours); the pixel kind of the
// field images from `model`. False for a mode outside the table (the mode is kept, the colour
// and the window stay), and for the palette mode, whose view is not made here.
bool ColorPickerSetModel(HWND dialog, int id, int mode, const PickerSetup* setup, int model);
// The colour given to the picker outside palette mode (notified unless suppressed).
bool ColorPickerSetColor(HWND dialog, int id, const ColorRec* color, int redraw, int suppress);
// The picker's colour; model 0, kind 5 for an item that is no picker.
void ColorPickerGetColor(HWND dialog, int id, ColorRec* out);
// The 256-colour table from entries 0..255 of a palette, as RGB.
void ColorPickerSetPalette(HWND dialog, int id, const PaletteRec* palette);
// Entry 0..255 of the table; out unchanged for another index.
void ColorPickerGetPaletteColor(HWND dialog, int id, int index, ColorRec* out);

// The item's client rectangle into a swatch slot of the picker, and a colour into the slot.
void PickerSetNewSwatchRect(HWND dialog, int id);
void PickerSetOldSwatchRect(HWND dialog, int id);
void PickerSetGamutSwatchRect(HWND dialog, int id);
void PickerSetNewSwatchColor(HWND dialog, int id, const ColorRec* color);
void PickerSetOldSwatchColor(HWND dialog, int id, const ColorRec* color);
void PickerSetGamutSwatchColor(HWND dialog, int id, const ColorRec* color);

// Stores the layout rectangle and lays the picker out.
void PickerSetRect(HWND window, const RECT* rect);
// A control's window rectangle in another window's client coordinates.
void RectInWindow(HWND window, HWND control, RECT* out);
// Fills the record's unset palette fields from the picker's present palette view (kind 0, cell
// counts 0, selection and first visible -1) and puts the size of a view of it, at the present
// cell sizes, into `out` (from 0, 0); the picker stays as it is.
void PickerCompleteSetup(HWND window, PickerSetup* setup, RECT* out);
