// The colour panel (roll-up page 12007): the paper and paint colours shown and edited in a colour
// model with up to four numeric fields, the picker of the palettes section (a colour-model
// picker, a palette or the colour grid), the custom palette, the mixing area, the colour name,
// the tint of catalogue and spot colours and the gamut warning, in four sections that can be
// collapsed. Every change of a colour goes through SetCurrentColor. One panel at a time; its
// state lives in the page's user word while the page is open. GUI thread only.
#pragma once
#include "color/color_rec.h"
#include "platform/base/types.h"

// Controls of template 12007.
enum : int {
  CPANEL_FIELD_FIRST = 101,  // fields 101, 105, 109, 113 with their labels 3 after each
  CPANEL_FIELD_STEP = 4,
  CPANEL_MIX_PAINT = 120,
  CPANEL_MIX_PICK = 121,
  CPANEL_SWATCHES = 123,
  CPANEL_MODELS = 124,
  CPANEL_PALETTES = 125,
  CPANEL_MIX_AREA = 126,
  CPANEL_GAMUT = 127,
  CPANEL_PICKER = 128,
  CPANEL_CUSTOM = 129,
  CPANEL_NAME = 133,
  CPANEL_NIB = 135,
  CPANEL_TINT = 138,
  CPANEL_QUICK_FIRST = 140,  // the quick colours 140..143: the colour grid's corners
  CPANEL_MENU = 175,
};

// The panel's commands: sections shown or hidden, paper and paint swapped, the picker's style.
enum : int {
  CPANEL_CMD_HELP = 9,             // the panel's help topic (its button 9)
  CPANEL_CMD_LIST_NAMES = 100,     // the palette view lists its colours with their names, or not
  CPANEL_CMD_SCATTER = 122,        // the custom palette's colours stamped over the mixing area
  CPANEL_CMD_CLEAR_CUSTOM = 174,
  CPANEL_CMD_SECTION_FIRST = 178,  // 178..181: sections 0..3
  CPANEL_CMD_SWAP = 182,
  CPANEL_CMD_CORRECTED = 183,
  CPANEL_CMD_WHATS_THIS = 184,  // the help of the control the menu was opened on
  CPANEL_CMD_NIB_SIZE_FIRST = 187,  // 187..189: the mixing area's nib 10, 25, 40
  CPANEL_CMD_LOAD_MIX = 190,        // the mixing picture read from a file the user chooses
  CPANEL_CMD_SAVE_MIX = 191,        // and written to one
  CPANEL_CMD_FILL_WHITE = 192,      // the mixing area filled with white
  CPANEL_CMD_EDIT_CUSTOM = 193,     // the selected custom entry edited in the colour dialog
  CPANEL_CMD_DELETE_CUSTOM = 195,   // the selected custom entry deleted after the question
  CPANEL_CMD_ADD_FILE = 196,        // a palette file's colours added to the custom palette
  CPANEL_CMD_OPEN_FILE = 197,       // a palette file in place of the custom palette
  CPANEL_CMD_SAVE = 198,
  CPANEL_CMD_SAVE_AS = 199,
  CPANEL_CMD_GRID_FIRST = 201,   // 201..211: the colour grid's sizes 0..10
  CPANEL_CMD_BLEND_FIRST = 212,  // 212..214: the grid blended in CMYK, RGB, HSB
  CPANEL_CMD_NIB_EDGE_FIRST = 216,  // 216..218: the nib's edge 100, 50, 0
  CPANEL_CMD_FREE_KIND_FIRST = 221,  // 221..227, 229 and 230
  CPANEL_CMD_INSTRUMENT_FIRST = 234,  // 234..238: no instrument, instruments 0..3
};

// What control 123 reports to the panel (WM_COMMAND, the code in the high word).
enum : int {
  SWATCH_HIT_NONE = 0,
  SWATCH_HIT_PAPER = 1,
  SWATCH_HIT_PAINT = 2,
  SWATCH_HIT_RESET = 3,
  SWATCH_HIT_SWAP = 4,
};

inline constexpr int CPANEL_SECTIONS = 4;

struct CalSession;

struct ColorPanelState {
  HWND panel;
  HWND swatches, picker, custom, mixArea;
  HMENU menu;
  int sections;  // bit n: section n shown
  int baseHeight;
  int sectionTop[CPANEL_SECTIONS], sectionHeight[CPANEL_SECTIONS];  // pixels, as laid out at start
  ColorRec colours[2];  // paper, paint
  int current;          // 0 paper, 1 paint
  char colourName[33];
  int pickerLayout;  // the model the picker's images are made in
  int pickerKind;    // the picker's mode: 4 a palette, 6 greys, 13 the colour grid, 15 inks
  int freeKind;
  int model;  // of the numeric fields
  double values[4];
  double scales[3];
  int paletteKind;  // 1..15 while pickerKind is 4 (6: the document's palette)
  int pickMode;     // of the mixing area: 1 eyedropper, 2 paint
  int docMode;      // of the active document when the view was chosen (0 none)
  int filling;      // fields are being set: their notifications are the panel's own
  int corrected;    // the pickers draw through the colour-management table
  int renameEntry;  // the custom entry chosen last, which an edited name renames; -1 none
  int nameEdited;   // the name was typed since that entry was chosen
  int paletteOption;  // the palette view lists its colours with their names
  int instrumentPort;  // the measuring instrument chosen: -1 none, 0..3
  CalSession* instrument;  // its connection while one is open
  HWND menuControl;  // the control the menu was opened on, and the point: its What's This
  POINT menuPoint;
};

INT_PTR ColorPanelDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The state of the open panel's page; null for any other window.
ColorPanelState* ColorPanelFromWindow(HWND panel);
// The view remembered for each document colour mode, which lives for the program's run,
// forgotten: the table a new process starts with (the test cases begin so).
void ColorPanelForgetModeViews();

// The values the fields show for a colour in a panel model (2 CMYK percent, 3 CMYK, 4 CMY, 5 RGB,
// 6 HSB, 7 HLS, 9 grey, 11 luminance and chroma, 12 Lab), each as the field shows it; the colour
// becomes the form the panel keeps in that model. 0 for another model.
int ColorPanelFieldValues(int model, ColorRec* colour, double values[4]);
// The colour of the model from the fields' values (held to the fields' ranges).
ColorRec ColorPanelColorFromValues(int model, const double values[4]);
// The fields a model uses (bit n: field n) and the range of field n.
int ColorPanelModelFields(int model);
void ColorPanelFieldRange(int model, int field, double* minimum, double* maximum);

// The help context of a control of the panel's help table: for the swatches by the part under the
// pointer (a SWATCH_HIT_*), for the picker and the custom palette by the picker's kind (and the
// palette's while a palette shows); any other control keeps `tableValue`.
DWORD ColorPanelHelpId(int control, int part, int pickerKind, int paletteKind, DWORD tableValue);
// What's This of a control of the panel: the help table with those help contexts, the swatches'
// by the part under the screen point.
void ColorPanelHelp(const ColorPanelState* state, HWND control, POINT screen);

// The panel's height for the shown sections: the base height, the shown sections and 2.
int ColorPanelHeight(const ColorPanelState* state);

// Control 123: the paper and paint swatches, the reset icon and the swap arrow, by the parts of
// a control of width w and height h (paper, paint, reset, swap), and the part under a point
// (the paint swatch over the paper swatch).
void ColorSwatchParts(int w, int h, RECT parts[4]);
int ColorSwatchHit(int w, int h, int x, int y);
// Control 123's procedure, put in place of its static one: it draws the parent panel's colours
// and tells the panel of a press on a part.
LRESULT CALLBACK ColorSwatchWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
