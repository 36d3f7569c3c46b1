/*
 * Lets a dialog drive a picker control: each entry point resolves the window to its PickerState,
 * changes or reads that state, and gives up quietly when there is none. PickerSetRect stores the
 * layout rectangle that ColorPickerSetModel later takes its sizes from, so the rectangle has to be
 * set before the mode. Choosing a mode drops the old field image, sets the start colour or hands
 * over to the palette view, and ends in PlacePicker, which sizes and invalidates the window. The
 * colour and swatch setters then work on the state left by that.
 */
#include "color/ui/picker_setup.h"

#include "color/ui/picker_blend.h"
#include "color/ui/picker_geometry.h"
#include "color/ui/picker_palette.h"
#include "color/ui/picker_palette_view.h"
#include "color/ui/picker_wnd.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"

namespace {

PickerState* Item(HWND dialog, int id) { return PickerFromWindow(GetDlgItem(dialog, id)); }

// The pixel kind of the field images for a colour model; 0 keeps the present one.
int PixelKind(int model, int present) {
  // Models without a case here, CLR_GRAY among them, end at -1, which the state reads as no colour
  // space. The model is the caller's, not the mode's: mode 1 called with CLR_CMYK starts with an
  // RGB colour but gets CMYK images.
  switch (model) {
    case CLR_CMYK_PERCENT:
    case CLR_CMYK:
    case CLR_CMYK_ALT: return IMG_CMYK32;
    case CLR_CMY:
    case CLR_RGB: return IMG_RGB24;
    case CLR_LAB:
    case CLR_LAB_OFFSET: return IMG_LAB24;
    case CLR_NONE:
    case CLR_HSB:
    case CLR_HLS:
    case CLR_YIQ:
    case CLR_XYZ: return present;
  }
  return -1;
}

// The table is indexed directly by mode, so the order of its rows matters. The value goes into all
// four components: mode 14 starts with 100 in each, the other listed modes with 0.
struct ModeStart {
  int model;  // 0: the blend model
  int value;  // of every component
  bool slider;  // the used width ends 5 pixels right of the side slider
};

// The start of modes 1..20; model -1 marks the modes the table leaves out.
constexpr ModeStart MODES[21] = {
    {-1, 0, false},     {CLR_RGB, 0, true},  {CLR_CMY, 0, true},   {CLR_HSB, 0, true},
    {-1, 0, false},     {CLR_CMYK, 0, true}, {CLR_GRAY, 0, false}, {CLR_LAB, 0, true},
    {CLR_GRAY, 0, false}, {CLR_YIQ, 0, true}, {CLR_HLS, 0, true},   {-1, 0, false},
    {0, 0, false},      {0, 0, false},       {CLR_REGISTRATION, 100, true}, {CLR_GRAY, 0, false},
    {CLR_XYZ, 0, true}, {CLR_HSB, 0, true},  {CLR_HSB, 0, true},   {CLR_HSB, 0, true},
    {CLR_HSB, 0, true}};

// The rectangle is in the item's own client coordinates and so starts at 0, 0. The slot belongs to
// that same item's state, not to a picker elsewhere in the dialog.
void SetSwatchRect(HWND dialog, int id, int slot) {
  HWND item = GetDlgItem(dialog, id);
  if (PickerState* state = PickerFromWindow(item)) GetClientRect(item, &state->swatches[slot].rect);
}

// Measures the slot again along with the colour, so a control resized since the last call is
// caught up. Nothing is repainted here.
void SetSwatchColor(HWND dialog, int id, int slot, const ColorRec* color) {
  HWND item = GetDlgItem(dialog, id);
  if (PickerState* state = PickerFromWindow(item)) {
    state->swatches[slot].color = *color;
    GetClientRect(item, &state->swatches[slot].rect);
  }
}

// The used rectangle centred in the layout rectangle, one pixel taller; palette mode with a
// system scroll bar gets the bar of its scrolling direction.
void PlacePicker(PickerState* state, int usedWidth, int usedHeight) {
  const RECT& layout = state->layout;
  // A layout from 10 to 210 with a used width of 150 gives 10 + (200 - 150) / 2 = 35. With a check
  // box the view stays at the layout's top instead of being centred vertically.
  const int left = layout.left + (layout.right - layout.left - usedWidth) / 2;
  const int top = state->checkBox ? layout.top
                                  : layout.top + (layout.bottom - layout.top - usedHeight) / 2;
  const LONG before = GetWindowLongA(state->window, GWL_STYLE);
  // Both bars are cleared first, so one left from an earlier mode or scrolling direction goes
  // away.
  LONG style = before & ~(WS_HSCROLL | WS_VSCROLL);
  const bool bar = state->mode == 4 && !state->settings.noScrollBar;
  if (bar) style |= state->settings.scrollAcross ? WS_HSCROLL : WS_VSCROLL;
  SetWindowLongA(state->window, GWL_STYLE, style);
  // Windows applies a changed frame style only when SWP_FRAMECHANGED is passed, so it is added
  // just when the bars differ from before.
  SetWindowPos(state->window, 0, left, top, usedWidth, usedHeight + 1,
               SWP_NOZORDER | SWP_NOACTIVATE | (style != before ? SWP_FRAMECHANGED : 0));
  if (bar) {
    PalViewScrollMax(state);
    PalViewSetScrollPos(state);
  }
  InvalidateRect(state->window, nullptr, FALSE);
}

}  // namespace

// With byWindow set, id is ignored. The context and display are stored as bare pointers and must
// outlive their use by the picker. The cursors come from LoadCursorA and are shared, so they need
// no destroying.
bool PickerAttach(ColorContext* context, HWND dialogOrWindow, int byWindow, int id,
                  HMODULE resources, DisplayContext* display) {
  PickerState* state =
      byWindow ? PickerFromWindow(dialogOrWindow) : Item(dialogOrWindow, id);
  if (!state) return false;
  state->attached = true;
  state->display = display;
  state->resources = resources;
  state->owner = context;
  state->pickCursor = LoadCursorA(resources, MAKEINTRESOURCEA(CURSOR_PICKER_PICK));
  state->dragCursor = LoadCursorA(resources, MAKEINTRESOURCEA(CURSOR_PICKER_DRAG));
  return true;
}

// Palette mode returns true from its own branch and skips the table. A mode that fails the table
// check has already been stored, with the field image freed and the pixel kind changed, so false
// does not mean that nothing happened.
bool ColorPickerSetModel(HWND dialog, int id, int mode, const PickerSetup* setup, int model) {
  PickerState* state = Item(dialog, id);
  if (!state) return false;
  state->mode = mode;
  if (mode != 4) PickerRemoveCheckBox(state);
  ImgFree(state->field);
  // The pointer and builtMode are reset together, so no later code takes the freed image for a
  // finished one.
  state->field = nullptr;
  state->builtMode = 0;
  const RECT& layout = state->layout;
  int usedWidth = layout.right - layout.left;
  int usedHeight = layout.bottom - layout.top;
  state->convert = true;
  state->pixelKind = PixelKind(model, state->pixelKind);
  if (mode == 4) {
    SIZE size = {usedWidth, usedHeight};
    // Without a setup the picker's present settings are reused. A copy is passed, so the record
    // PalViewSetup reads does not overlap the state it is given to change.
    PickerSetup record = setup ? *setup : state->settings;
    PalViewSetup(state, &record, &size);
    usedWidth = size.cx;
    usedHeight = size.cy;
    PlacePicker(state, usedWidth, usedHeight);
    return true;
  }
  // The range is tested before the table is indexed. Modes 4 and 11 are in range but have model
  // -1.
  if (mode < 1 || mode > 20 || MODES[mode].model < 0) return false;

  const ModeStart& start = MODES[mode];
  // Only modes 12 and 13 have model 0; they take their colour model from the caller's through
  // PickerBlendModel.
  if (start.model == 0) state->blendModel = PickerBlendModel(model);
  const int colourModel = start.model ? start.model : state->blendModel;
  state->color = ClrPlain(colourModel, start.value, start.value, start.value, start.value);
  // A side slider ending at 280 gives a used width of 285, whatever the layout's width.
  if (start.slider) usedWidth = state->sideSlider.right + 5;
  // Modes 6 and 15 run between fixed black and white. Mode 8 takes the caller's ends, or keeps the
  // ones already stored when setup is null.
  if (mode == 6 || mode == 15) {
    state->grayEnds[0] = ClrPlain(CLR_RGB, 0, 0, 0, 0);
    state->grayEnds[1] = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  } else if (mode == 8 && setup) {
    state->grayEnds[0] = setup->firstEnd;
    state->grayEnds[1] = setup->secondEnd;
  }
  if (mode == 13) {
    // Corners are numbered 1 to 4 but stored at 0 to 3. Each stored corner goes back through
    // PickerSetCorner once the blend model is known and before the grid is built.
    for (int corner = 1; corner <= 4; ++corner)
      PickerSetCorner(state, corner, &state->corners[corner - 1]);
    PickerBuildBlendGrid(state);
  }

  PlacePicker(state, usedWidth, usedHeight);
  return true;
}

// In palette mode the colour is ignored, yet the result is still true.
bool ColorPickerSetColor(HWND dialog, int id, const ColorRec* color, int redraw, int suppress) {
  PickerState* state = Item(dialog, id);
  if (!state) return false;
  if (state->mode != 4) PickerSetColorEx(state, color, redraw, 0, 1, suppress);
  return true;
}

void ColorPickerGetColor(HWND dialog, int id, ColorRec* out) {
  const PickerState* state = Item(dialog, id);
  *out = state ? state->color : ClrPlain(CLR_NONE, 0, 0, 0, 0);
}

// A null palette leaves the table as it was; otherwise all 256 entries are overwritten. No repaint
// is asked for here.
void ColorPickerSetPalette(HWND dialog, int id, const PaletteRec* palette) {
  PickerState* state = Item(dialog, id);
  if (!state || !palette) return;
  for (int i = 0; i < 256; ++i) {
    int red = 0, green = 0, blue = 0;
    PalGetEntry(palette, &red, &green, &blue, i);
    state->table[i] = ClrPlain(CLR_RGB, blue, green, red, 0);
  }
}

// The output is also left unchanged when the item is no picker, so the caller should initialise
// it.
void ColorPickerGetPaletteColor(HWND dialog, int id, int index, ColorRec* out) {
  const PickerState* state = Item(dialog, id);
  if (state && index >= 0 && index < 256) *out = state->table[index];
}

void PickerSetNewSwatchRect(HWND dialog, int id) { SetSwatchRect(dialog, id, PICKER_SWATCH_NEW); }
void PickerSetOldSwatchRect(HWND dialog, int id) { SetSwatchRect(dialog, id, PICKER_SWATCH_OLD); }
void PickerSetGamutSwatchRect(HWND dialog, int id) {
  SetSwatchRect(dialog, id, PICKER_SWATCH_GAMUT);
}
void PickerSetNewSwatchColor(HWND dialog, int id, const ColorRec* color) {
  SetSwatchColor(dialog, id, PICKER_SWATCH_NEW, color);
}
void PickerSetOldSwatchColor(HWND dialog, int id, const ColorRec* color) {
  SetSwatchColor(dialog, id, PICKER_SWATCH_OLD, color);
}
void PickerSetGamutSwatchColor(HWND dialog, int id, const ColorRec* color) {
  SetSwatchColor(dialog, id, PICKER_SWATCH_GAMUT, color);
}

void PickerSetRect(HWND window, const RECT* rect) {
  PickerState* state = PickerFromWindow(window);
  if (!state) return;
  state->layout = *rect;
  PickerLayout(state);
}

// For a window that is no picker, the rectangle is empty and the setup is untouched.
void PickerCompleteSetup(HWND window, PickerSetup* setup, RECT* out) {
  *out = {0, 0, 0, 0};
  const PickerState* state = PickerFromWindow(window);
  if (!state) return;
  if (setup->kind == 0) {
    setup->kind = state->shownKind;
    // The context is filled in only along with the kind; a caller that names kind 5 itself must
    // supply its own.
    if (setup->kind == 5) setup->context = state->shown;
  }
  if (setup->across == 0) setup->across = state->across;
  if (setup->down == 0) setup->down = state->down;
  if (setup->selection == -1) setup->selection = state->selection;
  if (setup->firstVisible == -1)
    setup->firstVisible = state->firstLine * (state->settings.scrollAcross ? state->down : state->across);
  // Measuring works on a copy carrying the requested cell counts. The copy is shallow: its
  // pointers still belong to the picker and must not be freed through it.
  PickerState view = *state;
  view.across = setup->across;
  view.down = setup->down;
  SIZE size = {};
  PalViewMeasure(&view, setup, &size, 0);
  *out = {0, 0, size.cx, size.cy};
}

void RectInWindow(HWND window, HWND control, RECT* out) {
  GetWindowRect(control, out);
  // A null source window means screen coordinates, and the RECT is converted as its two corner
  // points.
  MapWindowPoints(0, window, reinterpret_cast<POINT*>(out), 2);
}
