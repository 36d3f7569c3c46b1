// The colour dialog's views: which view a colour opens in, the picker mode and value fields of
// each view, the readout groups, the way values and the working colour follow each other, and
// the swatches. Each takes the dialog's state (its dialog window set). GUI thread only.
#pragma once
#include "color/ui/color_dialog.h"

struct DisplayContext;

// Controls of template 14337.
enum : int {
  CDLG_VIEW_LIST = 11,
  CDLG_GROUP_CAPTION = 13,
  CDLG_FIELD_FIRST = 20,  // fields 20, 22, 24, 26, 28, each with its label after it
  CDLG_FIELD_LAST = 28,
  CDLG_PERCENT_LABEL = 30,
  CDLG_CORNER_FIRST = 45,  // the blend grid's four corner drop-downs, 45..48
  CDLG_CORNER_LAST = 48,
  CDLG_LIVE = 65,
  CDLG_MIX_AREA = 73,
  CDLG_MIX_PAINT = 74,
  CDLG_MIX_PICK = 75,
  CDLG_SLIDER = 31,
  CDLG_SWATCH_NEW = 35,
  CDLG_NAME = 36,
  CDLG_SWATCH_OLD = 37,
  CDLG_PALETTE_LABEL = 41,
  CDLG_STRIP = 42,  // the custom palette's strip
  CDLG_MODELS = 53,
  CDLG_PALETTES = 54,
  CDLG_BLEND = 55,
  CDLG_MIXING = 60,
  CDLG_MAKE_REFERENCE = 66,
  CDLG_SWATCH_GAMUT = 67,
  CDLG_VIEW21_NOTE = 69,
  CDLG_NAME_LABEL = 70,
  CDLG_FIND_LABEL = 71,
  CDLG_FIND = 72,
  CDLG_PICKER = 76,
  CDLG_PICKER_FRAME = 77,
  CDLG_OPTIONS = 78,  // the options menu's button: the picker's top edge (no menu yet)
};

// The group a view belongs to.
enum : int { CDLG_GROUP_MODELS = 0, CDLG_GROUP_PALETTES = 1, CDLG_GROUP_MIXERS = 2 };
int ColorDlgViewGroup(int view);

// The view of a colour (the saved view for models the table leaves); colour management decides
// the Lab views.
int ColorDlgViewOf(const ColorRec* colour, int savedView, bool colorManagement);
void ColorDlgViewFromColor(ColorDlgState* state);
// The colour model the working colour is held in while the view shows; 0 keeps it.
int ColorDlgViewHoldModel(int view);
int ColorDlgViewModel(const ColorDlgState* state);

void ColorDlgApplyStyleRule(ColorDlgState* state);
// Combo 11 filled with the model views (entry of the view selected; an unknown view becomes the
// first entry's).
void ColorDlgFillModelList(ColorDlgState* state, HWND dialog, int* view);
// The view of entry `index` of the model list as filled; -1 outside it.
int ColorDlgModelListView(const ColorDlgState* state, int index);
// Combo 11 filled with the palette views (view 0 stands for the context's view); the entry of
// the view selected, the first when none shows it.
void ColorDlgFillPaletteList(ColorDlgState* state, HWND dialog, int* view);
int ColorDlgPaletteListView(const ColorDlgState* state, int index);
int ColorDlgFirstPaletteView();
// Combo 11 filled with the mixer models, the present one selected; the model of an entry (-1
// outside the list). The mixer model is the program's: the picker's blend model and the type
// of the mixing area's image (CMYK for CMYK percent, else RGB) follow it.
void ColorDlgFillMixerList(ColorDlgState* state, HWND dialog, int* view);
int ColorDlgMixerListModel(int index);
int ColorDlgMixerModel();
void ColorDlgSetMixerModel(ColorDlgState* state, int model);
// The palette kind a view takes its colours' names from (the custom kind outside the palettes).
int ColorDlgViewKind(int view);
// The view a colour picked from a palette control opens (the source kind of a custom entry).
int ColorDlgViewFromPick(const ColorDlgState* state, const ColorRec* colour);
// The name field from the view's palette: the entry equal to the colour, a spot, catalogue or
// tint list colour's own name; empty when none.
void ColorDlgNameFromPalette(ColorDlgState* state, int view);
// The name the palette of the kind gives the working colour (PAL_NAME_BYTES); empty when none.
void ColorDlgPaletteName(ColorDlgState* state, int kind, char* name);
// Field 28 and its labels enabled while the colour is one whose tint the view edits.
void ColorDlgEnableTint(ColorDlgState* state);

// Whether the palette views draw their cells as a list with names (the program's choice).
extern bool g_colorDlgListLayout;

void ColorDlgLayout(ColorDlgState* state);
void ColorDlgSetupPicker(ColorDlgState* state, int convert);
// The blend grid of size index `size` centred in the picker's frame, square, with the corners'
// drop-downs at its corners.
void BlendGridLayout(ColorDlgState* state, int size);
void ColorDlgSetupFields(ColorDlgState* state);
void ColorDlgSetupField(ColorDlgState* state, int id, int labelString, double minimum,
                        double maximum, double value);
void ColorDlgHideField(ColorDlgState* state, int id);

// Readout groups: bases 180 (6 items), 198 (4), 210 (3), 219 (3); item i at base + 3i.
int ReadoutGroupIndex(int base);
void ColorDlgSetupReadouts(ColorDlgState* state);
void ColorDlgSetupReadoutGroup(ColorDlgState* state, int base, int count, int model);
void ColorDlgHideReadoutGroup(ColorDlgState* state, int base, int count);
void ColorDlgShowReadoutItem(ColorDlgState* state, int id, int labelString);
void ColorDlgUpdateReadouts(ColorDlgState* state);
void ColorDlgUpdateReadoutGroup(ColorDlgState* state, int base);

void ColorDlgColorToValues(ColorDlgState* state);
void ColorDlgValuesToColor(ColorDlgState* state, int source);

void ColorDlgSetName(ColorDlgState* state, const char* text);
int ColorDlgGetName(ColorDlgState* state, char* buffer);

// Draws the colour into swatch 35, 37 or 67 (35 also decides whether 67 shows).
void ColorDlgDrawSwatch(const ColorRec* colour, HWND dialog, ColorContext* context,
                        DisplayContext* display, int id);
// The colour of swatch 35's gamut test mapped into the output gamut, in the colour's model;
// false when it lies inside (or is CMYK, or cannot be tested).
bool ColorDlgGamutColor(ColorContext* context, const ColorRec* colour, ColorRec* out);
