/*
 * Decides what the colour dialog shows for each view and carries the colour between the dialog's
 * controls. A view number picks a table row that gives the picker mode, value fields, readouts and
 * models. A layout sets up the picker, converts the colour to the view's model, then sets the
 * fields, their values and the name. An edit runs the other way, from a field through
 * state->values into state->colour and on to swatch, readouts, picker and mixing area. The mixer
 * model is one variable outside the dialog's state, and state->edited makes the next refresh leave
 * the fields alone.
 */
#include "color/ui/color_dialog_views.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "color/cms_context.h"
#include "color/cms_convert.h"
#include "color/cms_device_rows.h"
#include "color/convert.h"
#include "color/pal_kind.h"
#include "color/pal_lookup.h"
#include "color/spot_lab.h"
#include "color/ui/color_ui_context.h"
#include "color/ui/mix_area.h"
#include "color/ui/picker_geometry.h"
#include "color/ui/picker_setup.h"
#include "foundation/res_string.h"
#include "foundation/ui/dlg_items.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/input.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/screen/display_draw.h"
#include "ui/controls/value_field_api.h"
#include "foundation/units.h"

namespace {

constexpr int STR_GROUP_CAPTION = 14650;  // models; 14651 palettes, 14652 mixers
constexpr int STR_UNIT_PERCENT = 20541, STR_UNIT_DEGREES = 20645;  // the units' names

// One value field of a view: its id, label string and range.
struct FieldSpec {
  int id, label;
  double minimum, maximum;
};

// A view's fields (up to four), readout models of groups 180, 198, 210 and 219 (-1: left as
// they are, 0: hidden), picker mode (0 the style, -1 the CMYK style), editing model, the model
// the colour is held in (0 kept) and the palette kind its name comes from.
struct ViewSpec {
  int view;
  // Unused entries are zero, and ColorDlgSetupFields skips an id of 0.
  FieldSpec fields[4];
  // A row that lists three models leaves the fourth at 0, which hides group 219.
  int readouts[4];
  int mode;
  // What the fields count in, which can differ from holdModel: view 3 edits CLR_LAB numbers while
  // the colour is held as CLR_LAB_OFFSET. 0 means that no conversion is made for the fields.
  int editModel;
  int holdModel;
  int kind = PAL_KIND_CUSTOM;
};

// The tint travels in state->values[4]: the fields stand two ids apart, so 20 is index 0, 26 is
// index 3 and 28 is index 4.
constexpr FieldSpec TINT_FIELD = {28, 14377, 0, 100};
constexpr int PALETTE_MODE = 4;

// Rows are found by their view number, so their order is free. Views 19 and 20 have no row here;
// SpecOf takes them from MIXING_VIEWS.
constexpr ViewSpec VIEWS[] = {
    {0, {{20, 14378, 0, 100}, {22, 14379, 0, 100}, {24, 14380, 0, 100}, {26, 14381, 0, 100}},
     {5, 6, 12}, -1, CLR_CMYK_PERCENT, CLR_CMYK_ALT},
    {1, {{20, 14382, 0, 255}, {22, 14383, 0, 255}, {24, 14384, 0, 255}}, {2, 6, 12}, 0, CLR_RGB,
     CLR_RGB},
    {2, {{20, 14385, 0, 360}, {22, 14386, 0, 100}, {24, 14387, 0, 100}}, {2, 5, 12}, 0, CLR_HSB,
     CLR_HSB},
    {3, {{20, 14388, 0, 100}, {22, 14389, -60, 60}, {24, 14390, -60, 60}}, {2, 5, 6}, 0, CLR_LAB,
     CLR_LAB_OFFSET},
    {4, {{26, 14376, 0, 255}}, {0, 0, 0}, 6, CLR_GRAY, CLR_GRAY},
    {5, {{20, 14378, 0, 255}, {22, 14379, 0, 255}, {24, 14380, 0, 255}, {26, 14381, 0, 255}},
     {5, 6, 12}, -1, CLR_CMYK, CLR_CMYK},
    {6, {{20, 14394, 0, 255}, {22, 14395, 0, 255}, {24, 14396, 0, 255}}, {2, 5, 12}, 0, CLR_YIQ,
     CLR_YIQ},
    {7, {{20, 14398, 0, 360}, {22, 14397, 0, 100}, {24, 14399, 0, 100}}, {2, 5, 12}, 0, CLR_HLS,
     CLR_HLS},
    {8, {{20, 14378, 0, 255}, {22, 14379, 0, 255}, {24, 14380, 0, 255}}, {5, 6, 12}, 0, CLR_CMY,
     CLR_CMY},
    {21, {{20, 14378, 0, 100}, {22, 14379, 0, 100}, {24, 14380, 0, 100}, {26, 14381, 0, 100}},
     {0, 0, 0}, 14, 0, CLR_REGISTRATION},
    // The palette views keep the colour's model; their hidden fields hold CMYK percents.
    {10, {}, {2, 5, 12}, PALETTE_MODE, CLR_RGB, 0, 7},
    {11, {TINT_FIELD}, {2, 5, 12}, PALETTE_MODE, CLR_CMYK_PERCENT, 0, CLR_KIND_CATALOG},
    {12, {}, {2, 5, 12}, PALETTE_MODE, CLR_CMYK_PERCENT, 0, 2},
    {13, {}, {2, 5, 12}, PALETTE_MODE, CLR_CMYK_PERCENT, 0, 1},
    {14, {}, {2, 5, 12}, PALETTE_MODE, CLR_CMYK_PERCENT, 0, 9},
    {15, {}, {2, 5, 12}, PALETTE_MODE, CLR_CMYK_PERCENT, 0, 10},
    {16, {}, {2, 5, 12}, PALETTE_MODE, CLR_CMYK_PERCENT, 0, 11},
    {17, {}, {-1, -1, -1, -1}, PALETTE_MODE, CLR_CMYK_PERCENT, 0, 8},
    {23, {TINT_FIELD}, {CLR_SPOT_LAB, 2, 12, 6}, PALETTE_MODE, 0, 0, CLR_KIND_SPOT_LAB},
    {24, {}, {2, 5, 12}, PALETTE_MODE, CLR_LAB, 0, 13},
    {25, {}, {2, 5, 12}, PALETTE_MODE, CLR_CMYK_PERCENT, 0, 14},
    {26, {}, {2, 5, 12}, PALETTE_MODE, CLR_CMYK_PERCENT, 0, 15},
    {27, {TINT_FIELD}, {2, 5, 12}, PALETTE_MODE, CLR_RGB, 0, CLR_KIND_TINT_LIST},
};

// The mixer views by the mixer model: RGB, CMYK percent and HSB fields with their readouts;
// grey, Lab and XYZ fields leave the readouts as they were.
constexpr int MIXING_MODE = 12;
// Rows are told apart by editModel, not by the view number, and view 20 uses them too. The first
// row also serves a mixer model that has no row.
constexpr ViewSpec MIXING_VIEWS[] = {
    {19, {{20, 14382, 0, 255}, {22, 14383, 0, 255}, {24, 14384, 0, 255}}, {2, 6, 12}, MIXING_MODE,
     CLR_RGB, CLR_RGB},
    {19, {{20, 14378, 0, 100}, {22, 14379, 0, 100}, {24, 14380, 0, 100}, {26, 14381, 0, 100}},
     {5, 6, 12}, MIXING_MODE, CLR_CMYK_PERCENT, CLR_CMYK_PERCENT},
    {19, {{20, 14385, 0, 360}, {22, 14386, 0, 100}, {24, 14387, 0, 100}}, {2, 5, 12}, MIXING_MODE,
     CLR_HSB, CLR_HSB},
    {19, {{26, 14376, 0, 255}}, {-1, -1, -1, -1}, MIXING_MODE, CLR_GRAY, CLR_GRAY},
    {19, {{20, 14388, 0, 255}, {22, 14389, -128, 127}, {24, 14390, -128, 127}}, {-1, -1, -1, -1},
     MIXING_MODE, CLR_LAB, CLR_LAB},
    {19, {{20, 14391, 0, 100}, {22, 14392, 0, 100}, {24, 14393, 0, 100}}, {-1, -1, -1, -1},
     MIXING_MODE, CLR_XYZ, CLR_XYZ},
};
// The mixer list {model, string}; its first entry is the default mixer model.
constexpr int MIXER_LIST[][2] = {{CLR_RGB, 35010}, {CLR_CMYK_PERCENT, 35011}, {CLR_HSB, 35014}};
// Not part of ColorDlgState, so the choice outlasts a dialog and holds for the next one until it
// is set again. SpecOf and FieldView both depend on it, so a change alters what views 19 and 20
// mean everywhere in this code.
int g_mixerModel = MIXER_LIST[0][0];

// Null for a view in neither table, such as 18; the callers test for it. The mixer views always
// get a row.
const ViewSpec* SpecOf(int view) {
  if (view == 19 || view == 20) {
    for (const ViewSpec& spec : MIXING_VIEWS)
      if (spec.editModel == g_mixerModel) return &spec;
    return &MIXING_VIEWS[0];
  }
  for (const ViewSpec& spec : VIEWS)
    if (spec.view == view) return &spec;
  return nullptr;
}

constexpr int BLEND_MODE = 13;

// The model view whose editing the mixer views' fields share (RGB, CMYK percent, HSB, grey);
// the mixer views themselves for Lab and XYZ, which no model view edits the same way.
int FieldView(int view) {
  // The result selects a branch in the value switches and nothing else; the row still comes from
  // the real view. With CLR_CMYK_PERCENT as the mixer model, view 19 goes through case 0.
  if (view != 19 && view != 20) return view;
  switch (g_mixerModel) {
    case CLR_CMYK_PERCENT: return 0;
    case CLR_HSB: return 2;
    case CLR_GRAY: return 4;
    case CLR_LAB:
    case CLR_XYZ: return view;
    default: return 1;
  }
}

// The model list {view, string}, with and without colour management (the Lab view needs it).
struct ListEntry {
  int view, text;
};
// The order here is the order in the combo, and the first entry is the one ColorDlgFillModelList
// falls back to.
constexpr ListEntry MODEL_LIST[] = {{1, 35010}, {0, 35011}, {5, 35012}, {8, 35013}, {2, 35014},
                                    {7, 35015}, {3, 35016}, {6, 35017}, {4, 35018}, {21, 35019}};
// The palette list shows the names of the views' palette kinds; the Lab palettes (14, 23, 24,
// 25) need colour management.
constexpr ListEntry PALETTE_LIST[] = {{10, 14358}, {13, 14361}, {12, 14360}, {11, 14359},
                                      {23, 14434}, {17, 14362}, {14, 14372}, {15, 14373},
                                      {16, 14374}, {24, 14670}, {25, 14496}, {26, 14497},
                                      {27, 14739}};

// Filling a list and turning an index back into a view both filter with this test. If the two
// differed, a chosen row would open another view.
bool NeedsManagement(int view) { return view == 3 || view == 14 || (view >= 23 && view <= 25); }

// Combo 11 filled with a list's entries offered under the present colour management; the index
// of the entry of `view`, -1 when none shows it.
template <size_t N>
int FillList(const ColorDlgState* state, HWND dialog, const ListEntry (&list)[N], int view) {
  SendDlgItemMessageA(dialog, CDLG_VIEW_LIST, CB_RESETCONTENT, 0, 0);
  int match = -1, index = 0;
  for (const ListEntry& entry : list) {
    // A skipped entry takes no index, so `match` counts combo rows and not table rows. Without
    // colour management view 3 is left out of MODEL_LIST and view 6 stands at row 6 instead of 7.
    if (state->noColorManagement && NeedsManagement(entry.view)) continue;
    char text[80];
    std::snprintf(text, sizeof text, "%s", ResLoadString(entry.text));
    SendDlgItemMessageA(dialog, CDLG_VIEW_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (entry.view == view) match = index;
    ++index;
  }
  return match;
}

// The inverse of FillList: it counts just the entries that pass the same filter. Without colour
// management row 6 of MODEL_LIST gives view 6, with it view 3. An index below zero or past the end
// gives -1, so a combo without a selection does too.
template <size_t N>
int ListView(const ColorDlgState* state, const ListEntry (&list)[N], int index) {
  int at = 0;
  for (const ListEntry& entry : list) {
    if (state->noColorManagement && NeedsManagement(entry.view)) continue;
    if (at++ == index) return entry.view;
  }
  return -1;
}

// The items of a readout model: label strings, and whether each shows a percent or degrees.
struct ReadoutSpec {
  int model;
  int count;
  int labels[6];
  // 0 leaves the unit text empty, 1 shows the percent string and 2 the degrees string.
  int units[6];
};
constexpr ReadoutSpec READOUTS[] = {
    {CLR_CMYK_PERCENT, 4, {14484, 14485, 14486, 14696}, {1, 1, 1, 1}},
    {CLR_RGB, 3, {14487, 14488, 14489}, {0, 0, 0}},
    {CLR_HSB, 3, {14697, 14698, 14699}, {2, 1, 1}},
    {CLR_LAB, 3, {14700, 14701, 14702}, {1, 0, 0}},
    {CLR_SPOT_LAB, 6, {14486, 14704, 14485, 14484, 14488, 14696}, {1, 1, 1, 1, 1, 1}},
};

// Null for a model that has no readout; ColorDlgSetupReadoutGroup then leaves the group hidden.
const ReadoutSpec* ReadoutOf(int model) {
  for (const ReadoutSpec& spec : READOUTS)
    if (spec.model == model) return &spec;
  return nullptr;
}

// An item takes three ids in a row: label, number, unit. The groups therefore touch: 180 + 3 * 6 =
// 198, 198 + 3 * 4 = 210 and 210 + 3 * 3 = 219. A larger count in one group would run into the
// next group's controls.
constexpr int GROUP_BASES[4] = {180, 198, 210, 219};
constexpr int GROUP_COUNTS[4] = {6, 4, 3, 3};

// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3.
int Round(double v) { return static_cast<int>(std::lround(v)); }
double Round1(double v) { return std::round(v * 10.0) / 10.0; }
int Clamp(int v, int lo, int hi) { return std::min(hi, std::max(lo, v)); }
// Whole percents survive the way to a byte and back: 33 becomes 84 and 84 shows as 33. Bytes need
// not: 100 shows as 39, and 39 gives 99.
int ToPercent(int byte) { return Round(byte * 100.0 / 255.0); }
int FromPercent(double percent) { return Clamp(Round(percent * 255.0 / 100.0), 0, 255); }
// The a and b bytes are two's complement, so 0xC4 reads as -60.
int8_t Signed(uint8_t b) { return static_cast<int8_t>(b); }

// Lab in the fields: L on 0..100, a and b on -60..60, one decimal.
double LabL(uint8_t l) { return Round1(l * 100.0 / 255.0); }
// The scale is not symmetric: -128 gives -60, but the largest byte, 127, gives 59.5.
double LabAB(uint8_t ab) { return Round1(Signed(ab) * 60.0 / 128.0); }
int LabLByte(double l) { return Clamp(Round(l * 255.0 / 100.0), 0, 255); }
// The clamp is needed at the upper end: 60 scales to 128, one more than a signed byte holds, and
// becomes 127.
int LabABByte(double ab) { return Clamp(Round(ab * 128.0 / 60.0), -128, 127); }

// CLR_CMY is left out on purpose of the tests that use this: such a colour is gamut tested and
// drawn by way of RGB.
bool IsCmyk(int model) { return model == CLR_CMYK_PERCENT || model == CLR_CMYK || model == CLR_CMYK_ALT; }

}  // namespace

// A view outside the palette ranges and the mixer pair counts as a model view, 21 among them.
// ColorDlgLayout adds the result to STR_GROUP_CAPTION, so the group values and the caption strings
// must keep the same order.
int ColorDlgViewGroup(int view) {
  if ((view >= 10 && view <= 17) || (view >= 23 && view <= 27)) return CDLG_GROUP_PALETTES;
  if (view == 19 || view == 20) return CDLG_GROUP_MIXERS;
  return CDLG_GROUP_MODELS;
}

// The model decides first, and for RGB, CMYK and Lab colours the palette they came from decides
// next. `savedView` is the answer for a null colour and for a model with no view.
int ColorDlgViewOf(const ColorRec* colour, int savedView, bool colorManagement) {
  if (!colour) return savedView;
  const int kind = colour->kind & 0xFF;
  // A plain colour keeps the number of its source palette in the second byte of kind; any other
  // colour has it in the low byte. An RGB colour with CLR_KIND_PLAIN in the low byte and 7 above
  // it still opens palette view 10.
  const int source = kind == CLR_KIND_PLAIN ? (colour->kind >> 8) & 0xFF : kind;
  switch (colour->model) {
    case CLR_CATALOG: return 11;
    case CLR_SPOT_LAB: return 23;
    case CLR_TINT_ENTRY: return 27;
    case CLR_REGISTRATION: return 21;
    case CLR_HSB: return 2;
    case CLR_HLS: return 7;
    case CLR_BW:
    case CLR_GRAY: return 4;
    case CLR_YIQ: return 6;
    case CLR_RGB: return source == 7 ? 10 : 1;
    case CLR_CMYK_PERCENT:
    case CLR_CMYK:
    case CLR_CMY:
    case CLR_CMYK_ALT:
      switch (source) {
        case 1: return 13;
        case 2: return 12;
        case 8: return 17;
        case 10: return 15;
        case 11: return 16;
        case 14: return 25;
        case 15: return 26;
        default: break;
      }
      // No palette view fits, so the model itself decides: 5 for CMYK in bytes, 8 for CMY and 0
      // for the other two.
      return colour->model == CLR_CMYK ? 5 : colour->model == CLR_CMY ? 8 : 0;
    case CLR_LAB:
    case CLR_LAB_OFFSET:
      // The Lab views are not offered without colour management, so the view stays where it was.
      if (!colorManagement) return savedView;
      return source == 9 ? 14 : source == 13 ? 24 : 3;
    default: return savedView;
  }
}

void ColorDlgViewFromColor(ColorDlgState* state) {
  ColorContext* context = state->context;
  // The present view goes in as the fallback, so a colour that names no view leaves the dialog as
  // it is.
  const int saved = context->colorView;
  context->colorView =
      static_cast<uint8_t>(ColorDlgViewOf(state->colour, saved, !state->noColorManagement));
}

// 0 stands both for a view that keeps the colour's model and for an unknown view.
int ColorDlgViewHoldModel(int view) {
  const ViewSpec* spec = SpecOf(view);
  return spec ? spec->holdModel : 0;
}

// The model handed to the picker, which is not the row's editModel: palette views, 4 and 21 give 0
// here. So do the mixer views, for which ColorDlgSetupPicker uses the mixer model instead.
int ColorDlgViewModel(const ColorDlgState* state) {
  switch (state->context->colorView) {
    case 0: return CLR_CMYK_PERCENT;
    case 1: return CLR_RGB;
    case 2: return CLR_HSB;
    case 3: return CLR_LAB;
    case 5: return CLR_CMYK;
    case 6: return CLR_YIQ;
    case 7: return CLR_HLS;
    case 8: return CLR_CMY;
    default: return 0;
  }
}

// `style` is the style in force, and a parkedStyle other than -1 means that a CMYK view has
// borrowed it. With style 1 and cmykStyle 3, entering view 0 parks 1 and makes 3 the style;
// leaving stores the style then in force as cmykStyle, brings 1 back and resets parkedStyle to -1.
// Moving between views 0 and 5, or calling this twice, changes nothing. It must run after
// colorView has its new value.
void ColorDlgApplyStyleRule(ColorDlgState* state) {
  const int view = state->context->colorView;
  const bool cmykView = view == 0 || view == 5;
  if (!cmykView && state->parkedStyle != -1) {
    state->cmykStyle = state->style;
    state->style = state->parkedStyle;
    state->parkedStyle = -1;
  } else if (cmykView && state->parkedStyle == -1) {
    state->parkedStyle = state->style;
    state->style = state->cmykStyle;
  }
}

void ColorDlgFillModelList(ColorDlgState* state, HWND dialog, int* view) {
  const int match = FillList(state, dialog, MODEL_LIST, *view);
  // A view that is not offered, such as Lab without colour management, is replaced for the caller
  // too, so that the view and the selected row agree.
  if (match < 0) *view = MODEL_LIST[0].view;
  SendDlgItemMessageA(dialog, CDLG_VIEW_LIST, CB_SETCURSEL, match < 0 ? 0 : match, 0);
}

int ColorDlgModelListView(const ColorDlgState* state, int index) {
  return ListView(state, MODEL_LIST, index);
}

void ColorDlgFillPaletteList(ColorDlgState* state, HWND dialog, int* view) {
  // View 0 is a model view and can never name a palette, so it serves here as "not given".
  if (*view == 0) *view = state->context->colorView;
  const int match = FillList(state, dialog, PALETTE_LIST, *view);
  SendDlgItemMessageA(dialog, CDLG_VIEW_LIST, CB_SETCURSEL, match < 0 ? 0 : match, 0);
}

int ColorDlgPaletteListView(const ColorDlgState* state, int index) {
  return ListView(state, PALETTE_LIST, index);
}

int ColorDlgFirstPaletteView() { return PALETTE_LIST[0].view; }

// Depends on the mixer model alone, hence the unused parameters. A mixer model without an entry,
// CLR_GRAY for one, selects the first row.
void ColorDlgFillMixerList(ColorDlgState*, HWND dialog, int*) {
  SendDlgItemMessageA(dialog, CDLG_VIEW_LIST, CB_RESETCONTENT, 0, 0);
  int match = 0, index = 0;
  for (const auto& entry : MIXER_LIST) {
    char text[80];
    std::snprintf(text, sizeof text, "%s", ResLoadString(entry[1]));
    SendDlgItemMessageA(dialog, CDLG_VIEW_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (entry[0] == g_mixerModel) match = index;
    ++index;
  }
  SendDlgItemMessageA(dialog, CDLG_VIEW_LIST, CB_SETCURSEL, match, 0);
}

// Gives -1 for an index outside the list, which covers a combo without a selection.
int ColorDlgMixerListModel(int index) {
  return index >= 0 && index < int(std::size(MIXER_LIST)) ? MIXER_LIST[index][0] : -1;
}

int ColorDlgMixerModel() { return g_mixerModel; }

// The variable, the picker's blend grid and the mixing area's image have to change together, since
// they exchange colours. CMYK percent needs the four-channel image; the other models, HSB
// included, mix in RGB. The fields and readouts keep the former model's labels and ranges until
// ColorDlgSetupFields runs again.
void ColorDlgSetMixerModel(ColorDlgState* state, int model) {
  g_mixerModel = model;
  SendDlgItemMessageA(state->dialog, CDLG_PICKER, PICKER_SET_BLEND_MODEL, WPARAM(model), 0);
  MixAreaSetImageType(state->dialog, CDLG_MIX_AREA, model == CLR_CMYK_PERCENT ? IMG_CMYK32 : IMG_RGB24);
}

// Model and mixer views name no kind in their rows and so get the custom palette, which is where
// their colour's name is looked up.
int ColorDlgViewKind(int view) {
  const ViewSpec* spec = SpecOf(view);
  return spec ? spec->kind : PAL_KIND_CUSTOM;
}

// Centres the blend square in the picker's frame and puts the four corner drop-downs around it.
// The side is a whole multiple of the cell count, so that the cells come out equal. It sets the
// picker's rectangle itself, in place of the one ColorDlgSetupPicker works out.
void BlendGridLayout(ColorDlgState* state, int size) {
  HWND dialog = state->dialog;
  // At least 1, as the count is a divisor below.
  const int cells = std::max(1, int(SendDlgItemMessageA(dialog, CDLG_PICKER, PICKER_GRID_COLUMNS, WPARAM(size), 0)));
  RECT frame, live, corner;
  RectInWindow(dialog, GetDlgItem(dialog, CDLG_PICKER_FRAME), &frame);
  RectInWindow(dialog, GetDlgItem(dialog, CDLG_LIVE), &live);
  // One drop-down stands for the size of all four; its position is not used, since the loop below
  // moves it.
  RectInWindow(dialog, GetDlgItem(dialog, CDLG_CORNER_FIRST + 2), &corner);
  InflateRect(&frame, -20, -20);
  const int width = frame.right - frame.left;
  // The smaller of the frame's width and its height less the height of the CDLG_LIVE control.
  const int usable = std::min(width, frame.bottom - frame.top + live.top - live.bottom);
  const int w = corner.right - corner.left, h = corner.bottom - corner.top;
  // Room for a drop-down above and below is taken off first, then the rest is cut to whole cells.
  // With usable 300, h 20 and 8 cells, 260 / 8 gives 32 pixels a cell, a side of 256 and a half of
  // 128. In a very small dialog a cell still gets one pixel.
  const int half = std::max(1, (usable - 2 * h) / cells) * cells / 2;
  const int cx = frame.left + width / 2, cy = frame.top + usable / 2;
  RECT square = {cx - half, cy - half - 6, cx + half, cy + half - 6};
  // The corners' drop-downs: 45 and 46 above the square, 47 and 48 below it.
  const POINT at[4] = {{square.left - w, square.top - h}, {square.right, square.top - h},
                       {square.left - w, square.bottom}, {square.right, square.bottom}};
  for (int i = 0; i < 4; ++i)
    SetWindowPos(GetDlgItem(dialog, CDLG_CORNER_FIRST + i), 0, at[i].x, at[i].y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  PickerSetRect(state->picker, &square);
}

// Read at each ColorDlgSetupPicker, so a change shows after the next setup and not at once.
bool g_colorDlgListLayout = false;

void ColorDlgSetupPicker(ColorDlgState* state, int convert) {
  HWND dialog = state->dialog;
  const int view = state->context->colorView;
  const ViewSpec* spec = SpecOf(view);
  if (!spec) return;
  // The blend grid shares the mixing area's fields.
  const int mode = view == 20 ? BLEND_MODE : spec->mode == 0 ? state->style : spec->mode == -1 ? state->cmykStyle : spec->mode;
  const bool palette = mode == PALETTE_MODE;
  // The picker spans from the view list to the palette label (2 short of it outside palette
  // mode), from the options button down to the name field.
  RECT list, label, options, name;
  RectInWindow(dialog, GetDlgItem(dialog, CDLG_VIEW_LIST), &list);
  RectInWindow(dialog, GetDlgItem(dialog, CDLG_PALETTE_LABEL), &label);
  RectInWindow(dialog, GetDlgItem(dialog, CDLG_OPTIONS), &options);
  RectInWindow(dialog, GetDlgItem(dialog, CDLG_NAME), &name);
  RECT r = {list.right + 5, options.top, label.right - (palette ? 0 : 2), name.bottom};
  InflateRect(&r, -2, -2);
  // The grid size is asked of the picker itself, so a new layout keeps the size in force.
  if (mode == BLEND_MODE) BlendGridLayout(state, int(SendDlgItemMessageA(dialog, CDLG_PICKER, PICKER_GET_GRID_SIZE, 0, 0)));
  else PickerSetRect(state->picker, &r);
  PickerSetup setup = {};
  setup.context = state->context;
  // Stays -1 unless the view's palette holds the present colour.
  setup.selection = -1;
  setup.firstVisible = -1;
  setup.scrollStrip = 1;
  setup.listLayout = g_colorDlgListLayout;
  if (palette) {
    setup.kind = spec->kind;
    // View 27 scrolls with a system scroll bar.
    setup.noScrollBar = view == 27 ? 0 : 1;
    setup.scrollStrip = view == 27 ? 0 : 1;
    const int found = PalKindFind(state->context, spec->kind, state->colour, nullptr);
    if (found >= 0) setup.selection = found;
  }
  // ColorDlgViewModel gives 0 for the mixer views, so their model is put in here.
  const int model = view == 19 || view == 20 ? g_mixerModel : ColorDlgViewModel(state);
  if (ColorPickerSetModel(dialog, CDLG_PICKER, mode, &setup, model))
    state->pickerMode = mode;
  // With `convert` 0 the picker is set up anew, but neither its colour nor state->colour is
  // touched.
  if (!convert) return;
  // Unannounced: the picker's own model would give the colour back rounded.
  ColorPickerSetColor(dialog, CDLG_PICKER, state->colour, 1, 1);
  // The conversion goes into a copy, and a failed one leaves state->colour as it was. A holdModel
  // of 0 skips it, which is how a palette view keeps a catalogue colour as a catalogue entry.
  ColorRec held = *state->colour;
  if (spec->holdModel && PickerConvertColor(state->context, &held, spec->holdModel, state->colour))
    *state->colour = held;
}

// A field's label has the id after the field's own, which is why fields are two ids apart.
void ColorDlgHideField(ColorDlgState* state, int id) {
  HWND dialog = state->dialog;
  DlgItemShow(dialog, id, false);
  DlgItemShow(dialog, id + 1, false);
}

void ColorDlgSetupField(ColorDlgState* state, int id, int labelString, double minimum,
                        double maximum, double value) {
  HWND dialog = state->dialog;
  SetDlgItemTextA(dialog, id + 1, ResLoadString(labelString));
  VfSetLimits(dialog, id, minimum, maximum, value, nullptr, UNIT_PLAIN, 0, 1, UNIT_PLAIN);
  // The Lab model view alone works in tenths; its five characters are what "-60.0" takes.
  // ColorDlgValuesToColor rounds by the same view test, so the two must stay alike.
  const bool decimals = state->context->colorView == 3;
  VfSetRounding(dialog, id, decimals ? 1 : 0);
  VfLimitText(dialog, id, decimals ? 5 : 3);
  // View 21 shows its fields for reading: they stand at 100 and take no input.
  const bool enabled = state->context->colorView != 21;
  VfEnable(dialog, id, enabled);
  EnableWindow(GetDlgItem(dialog, id + 1), enabled);
  DlgItemShow(dialog, id, true);
  DlgItemShow(dialog, id + 1, true);
}

// Shows the controls that belong to the present view. It leaves the fields at their minimum, so
// ColorDlgColorToValues has to follow.
void ColorDlgSetupFields(ColorDlgState* state) {
  HWND dialog = state->dialog;
  // Everything that depends on the view is hidden first, because the table steps below show
  // controls but do not hide those of the view before.
  for (int id : {30, 33, 73, 74, 75, 32, 65, 45, 46, 47, 48, 69, 31}) DlgItemShow(dialog, id, false);
  for (int id = CDLG_FIELD_FIRST; id <= CDLG_FIELD_LAST; id += 2) ColorDlgHideField(state, id);
  const int view = state->context->colorView;
  if (const ViewSpec* spec = SpecOf(view)) {
    for (const FieldSpec& field : spec->fields)
      if (field.id) ColorDlgSetupField(state, field.id, field.label, field.minimum, field.maximum, field.minimum);
  }
  if (view == 21) DlgItemShow(dialog, CDLG_VIEW21_NOTE, true);
  // The mixing area takes the picker's place.
  const bool mixing = view == 19;
  for (int id : {int(CDLG_MIX_AREA), 74, 75, 32, 33, int(CDLG_SLIDER)}) DlgItemShow(dialog, id, mixing);
  for (int id = CDLG_CORNER_FIRST; id <= CDLG_CORNER_LAST; ++id) DlgItemShow(dialog, id, view == 20);
  DlgItemShow(dialog, CDLG_LIVE, view == 20);
  // View 20 keeps the picker, since the picker draws the blend grid.
  DlgItemShow(dialog, CDLG_PICKER, !mixing);
  ColorDlgSetupReadouts(state);
}

// Turns a group's first control id into its index in state->readoutModels, or -1 for an id that
// starts no group.
int ReadoutGroupIndex(int base) {
  for (int i = 0; i < 4; ++i)
    if (GROUP_BASES[i] == base) return i;
  return -1;
}

void ColorDlgHideReadoutGroup(ColorDlgState* state, int base, int count) {
  for (int id = base; id < base + 3 * count; ++id) DlgItemShow(state->dialog, id, false);
}

void ColorDlgShowReadoutItem(ColorDlgState* state, int id, int labelString) {
  SetDlgItemTextA(state->dialog, id, ResLoadString(labelString));
  for (int i = 0; i < 3; ++i) DlgItemShow(state->dialog, id + i, true);
}

// Labels the group for the model and records the model, which ColorDlgUpdateReadoutGroup later
// reads to know what numbers to write. Hiding the whole group first clears items left from a
// longer model.
void ColorDlgSetupReadoutGroup(ColorDlgState* state, int base, int count, int model) {
  ColorDlgHideReadoutGroup(state, base, count);
  const int group = ReadoutGroupIndex(base);
  if (group < 0) return;
  const ReadoutSpec* spec = ReadoutOf(model);
  // A model without a readout is stored as 0, so that updates pass over the hidden group.
  state->readoutModels[group] = spec ? model : 0;
  if (!spec) return;
  // The smaller count wins, so that labels never reach the ids of the next group.
  for (int i = 0; i < spec->count && i < count; ++i) {
    ColorDlgShowReadoutItem(state, base + 3 * i, spec->labels[i]);
    const int unit = spec->units[i];
    SetDlgItemTextA(state->dialog, base + 3 * i + 2,
                    unit == 0 ? "" : ResLoadString(unit == 1 ? STR_UNIT_PERCENT : STR_UNIT_DEGREES));
  }
}

void ColorDlgSetupReadouts(ColorDlgState* state) {
  const ViewSpec* spec = SpecOf(state->context->colorView);
  if (!spec) return;
  for (int g = 0; g < 4; ++g) {
    const int model = spec->readouts[g];
    // The group keeps its controls and its stored model, so it goes on following the colour in the
    // model it had before.
    if (model < 0) continue;
    ColorDlgSetupReadoutGroup(state, GROUP_BASES[g], GROUP_COUNTS[g], model);
  }
}

// Converts the colour to the group's model and writes the numbers in the order of its labels. A
// group with model 0 is passed over.
void ColorDlgUpdateReadoutGroup(ColorDlgState* state, int base) {
  const int group = ReadoutGroupIndex(base);
  if (group < 0) return;
  const int model = state->readoutModels[group];
  if (model == 0) return;
  int numbers[6] = {0, 0, 0, 0, 0, 0};
  if (model == CLR_SPOT_LAB) {
    // Ink percents can be taken from a CLR_SPOT_LAB colour alone; with any other the numbers stay
    // as they are.
    if (state->colour->model != CLR_SPOT_LAB) return;
    ClrSixInk inks = {};
    ClrToInkPercents(&inks, state->colour);
    for (int i = 0; i < 6; ++i) numbers[i] = inks.comp[i];
  }
  ColorRec c = {};
  if (model != CLR_SPOT_LAB) CmsConvertColor(state->context, &c, model, state->colour);
  switch (model) {
    case CLR_CMYK_PERCENT:
      for (int i = 0; i < 4; ++i) numbers[i] = c.comp[i];
      break;
    // RGB components are stored in the reverse of the order shown, so the first number is comp[2].
    case CLR_RGB: numbers[0] = c.comp[2], numbers[1] = c.comp[1], numbers[2] = c.comp[0]; break;
    case CLR_HSB:
      // The hue goes up to 360 and needs a word, which is why the two percents start at comp[2].
      numbers[0] = ClrGetWord(c, 0), numbers[1] = ToPercent(c.comp[2]), numbers[2] = ToPercent(c.comp[3]);
      break;
    case CLR_LAB:
      // The scales of LabL and LabAB, but in whole numbers: an L byte of 128 reads 50 here and
      // 50.2 in the field.
      numbers[0] = Round(c.comp[0] * 100.0 / 255.0);
      numbers[1] = Round(Signed(c.comp[1]) * 60.0 / 128.0);
      numbers[2] = Round(Signed(c.comp[2]) * 60.0 / 128.0);
      break;
    case CLR_SPOT_LAB: break;
    // Just the models in READOUTS get past this switch, so the row looked up below is not null. A
    // model added there needs a case here.
    default: return;
  }
  const ReadoutSpec* spec = ReadoutOf(model);
  // TRUE writes the number as signed, which the a and b values of Lab need.
  for (int i = 0; i < spec->count; ++i) SetDlgItemInt(state->dialog, base + 3 * i + 1, UINT(numbers[i]), TRUE);
}

void ColorDlgUpdateReadouts(ColorDlgState* state) {
  for (int base : GROUP_BASES) ColorDlgUpdateReadoutGroup(state, base);
}

// Works out the numbers for the view's fields from the colour and then brings the readouts up to
// date. state->values is filled even when the fields themselves are left alone.
void ColorDlgColorToValues(ColorDlgState* state) {
  const int view = state->context->colorView;
  const ViewSpec* spec = SpecOf(view);
  double* v = state->values;
  if (spec && view == 21) {
    for (int i = 0; i < 4; ++i) v[i] = 100;
  } else if (spec) {
    ColorRec c = {};
    // Rows with editModel 0 leave `c` zero; of those, view 23 reads just the tint and view 21 is
    // handled above.
    if (spec->editModel) PickerConvertColor(state->context, &c, spec->editModel, state->colour);
    const ColorRec& colour = *state->colour;
    switch (FieldView(view)) {
      case 11:
      case 23:
        // The tint of a spot or catalogue colour, else 100.
        v[4] = colour.model == (view == 11 ? CLR_CATALOG : CLR_SPOT_LAB) ? std::min(ClrGetWord(colour, 2), 100) : 100;
        // View 23 has no editing model, so there are no inks to copy. View 11 goes on to fill its
        // hidden fields with CMYK percents.
        if (view == 23) break;
        [[fallthrough]];
      case 0:
      case 5:
      case 12: case 13: case 14: case 15: case 16: case 17: case 25: case 26:
        for (int i = 0; i < 4; ++i) v[i] = c.comp[i];
        break;
      case 27:
        // A tint list colour keeps its value in one byte, where the spot and catalogue colours use
        // a word. The case then falls into the RGB one, as the row of view 27 edits in CLR_RGB.
        v[4] = colour.model == CLR_TINT_ENTRY ? std::min<int>(colour.comp[2], 100) : 100;
        [[fallthrough]];
      case 1:
      case 10: v[0] = c.comp[2], v[1] = c.comp[1], v[2] = c.comp[0]; break;
      case 2:
      case 7: v[0] = ClrGetWord(c, 0), v[1] = ToPercent(c.comp[2]), v[2] = ToPercent(c.comp[3]); break;
      case 3:
      case 24: v[0] = LabL(c.comp[0]), v[1] = LabAB(c.comp[1]), v[2] = LabAB(c.comp[2]); break;
      // Grey uses field 26, and so index 3.
      case 4: v[3] = c.comp[0]; break;
      case 6:
      case 8: v[0] = c.comp[0], v[1] = c.comp[1], v[2] = c.comp[2]; break;
      case 19:
      case 20:
        // Lab as its bytes (a and b signed); XYZ bytes in percent like the fields.
        if (g_mixerModel == CLR_LAB) v[0] = c.comp[0], v[1] = Signed(c.comp[1]), v[2] = Signed(c.comp[2]);
        else for (int i = 0; i < 3; ++i) v[i] = ToPercent(c.comp[i]);
        break;
      default: break;
    }
  }
  // After an edit the numbers in the fields are the user's own, and writing the converted ones
  // back could change what is being typed. The flag covers one refresh and is then cleared.
  if (!state->edited) {
    for (int i = 0; i < 5; ++i) VfSetValue(state->dialog, CDLG_FIELD_FIRST + 2 * i, v[i], UNIT_PLAIN);
  }
  state->edited = 0;
  ColorDlgUpdateReadouts(state);
}

// Builds the colour from state->values after a change. `source` is the id of the control that
// changed: a value field has its number read first, and the picker or the mixing area is not sent
// its own colour back.
void ColorDlgValuesToColor(ColorDlgState* state, int source) {
  HWND dialog = state->dialog;
  double* v = state->values;
  if (source >= CDLG_FIELD_FIRST && source <= CDLG_FIELD_LAST) {
    // Tenths in the Lab view, whole numbers elsewhere: 12.34 is kept as 12.3 or as 12.
    const double step = state->context->colorView == 3 ? 10.0 : 1.0;
    v[(source - CDLG_FIELD_FIRST) / 2] = std::round(VfGetValue(dialog, source, UNIT_PLAIN) * step) / step;
    state->edited = 1;
  }
  const int view = state->context->colorView;
  ColorRec c = ClrPlain(CLR_NONE, 0, 0, 0, 0);
  bool built = true;
  switch (FieldView(view)) {
    case 0: {
      const ColorRec percent = ClrPlain(CLR_CMYK_PERCENT, Round(v[0]), Round(v[1]), Round(v[2]), Round(v[3]));
      // The mixing area keeps CMYK in percent.
      if (view == 19 || view == 20) c = percent;
      else ClrConvert(&c, CLR_CMYK_ALT, &percent);
      // A plain kind has no source palette, so ColorDlgViewOf does not take the edited colour for
      // a palette's entry.
      c.kind = CLR_KIND_PLAIN;
      break;
    }
    case 1: c = ClrPlain(CLR_RGB, Round(v[2]), Round(v[1]), Round(v[0]), 0); break;
    case 2:
    case 7:
      c = ClrPlain(view == 2 ? CLR_HSB : CLR_HLS, 0, 0, FromPercent(v[1]), FromPercent(v[2]));
      ClrSetWord(&c, 0, Round(v[0]));
      break;
    case 3: {
      // A typed a of 12.0 becomes the byte 26, which LabAB would show as 12.2; state->edited is
      // what keeps the typed number in the field.
      const ColorRec lab = ClrPlain(CLR_LAB, LabLByte(v[0]), LabABByte(v[1]), LabABByte(v[2]), 0);
      ClrConvert(&c, CLR_LAB_OFFSET, &lab);
      c.kind = CLR_KIND_PLAIN;
      break;
    }
    case 4: c = ClrPlain(CLR_GRAY, Round(v[3]), 0, 0, 0); break;
    case 5: c = ClrPlain(CLR_CMYK, Round(v[0]), Round(v[1]), Round(v[2]), Round(v[3])); break;
    case 6: c = ClrPlain(CLR_YIQ, Round(v[0]), Round(v[1]), Round(v[2]), 0); break;
    case 8: c = ClrPlain(CLR_CMY, Round(v[0]), Round(v[1]), Round(v[2]), 0); break;
    case 19:
    case 20:
      if (g_mixerModel == CLR_LAB)
        c = ClrPlain(CLR_LAB, Clamp(Round(v[0]), 0, 255), Clamp(Round(v[1]), -128, 127), Clamp(Round(v[2]), -128, 127), 0);
      else
        c = ClrPlain(CLR_XYZ, FromPercent(v[0]), FromPercent(v[1]), FromPercent(v[2]), 0);
      break;
    // Palette views and view 21 end here, and their colour is not rebuilt from the numbers.
    default: built = false; break;
  }
  // A palette view keeps its colour; the tint field gives a spot or catalogue colour its tint
  // and a tint list colour its value.
  const int tint = Clamp(Round(v[4]), 0, 100);
  // The tint is written into the colour in place, and only when its model matches the view; in
  // another model the same bytes mean something else.
  if (source == TINT_FIELD.id) {
    ColorRec* colour = state->colour;
    if ((view == 11 && colour->model == CLR_CATALOG) || (view == 23 && colour->model == CLR_SPOT_LAB))
      ClrSetWord(colour, 2, tint);
    else if (view == 27 && colour->model == CLR_TINT_ENTRY)
      colour->comp[2] = static_cast<uint8_t>(tint);
  }
  // The colour is replaced whole and without a name, since the new numbers need not belong to the
  // entry it was named after.
  if (built) {
    c.name = nullptr;
    *state->colour = c;
  }
  ColorDlgDrawSwatch(state->colour, dialog, state->context, state->context->display, CDLG_SWATCH_NEW);
  ColorDlgUpdateReadouts(state);
  if (source != CDLG_PICKER) ColorPickerSetColor(dialog, CDLG_PICKER, state->colour, 1, 1);
  if (source != CDLG_MIX_AREA) MixAreaSetColor(dialog, CDLG_MIX_AREA, state->colour);
}

// The order matters. The picker step may convert state->colour, which all later steps read. The
// fields step resets the fields and chooses the readout models, so it must come before the values
// are filled in. The name is looked up last, from the converted colour.
void ColorDlgLayout(ColorDlgState* state) {
  HWND dialog = state->dialog;
  ColorDlgSetupPicker(state, 1);
  const int view = state->context->colorView;
  const bool findShown = view != 21;
  DlgItemShow(dialog, CDLG_FIND_LABEL, findShown);
  DlgItemShow(dialog, CDLG_FIND, findShown);
  ColorDlgSetupFields(state);
  ColorDlgColorToValues(state);
  ColorDlgNameFromPalette(state, view);
  MixAreaSetColor(dialog, CDLG_MIX_AREA, state->colour);
  SetDlgItemTextA(dialog, CDLG_GROUP_CAPTION, ResLoadString(STR_GROUP_CAPTION + ColorDlgViewGroup(view)));
}

void ColorDlgEnableTint(ColorDlgState* state) {
  const int view = state->context->colorView;
  const int model = state->colour->model;
  // The same three pairs of view and model that ColorDlgValuesToColor accepts, so the field is
  // open just when an edit of it would be stored.
  const bool on = (view == 11 && model == CLR_CATALOG) || (view == 23 && model == CLR_SPOT_LAB) ||
                  (view == 27 && model == CLR_TINT_ENTRY);
  for (int id : {TINT_FIELD.id, TINT_FIELD.id + 1, int(CDLG_PERCENT_LABEL)}) EnableWindow(GetDlgItem(state->dialog, id), on);
  if (on) VfEnable(state->dialog, TINT_FIELD.id, true);
}

void ColorDlgNameFromPalette(ColorDlgState* state, int view) {
  char name[PAL_NAME_BYTES];
  ColorDlgPaletteName(state, ColorDlgViewKind(view), name);
  ColorDlgSetName(state, name);
}

// Catalogue and spot colours are asked for their name directly, a tint list colour by the entry
// number in its first word, and anything else is searched for in the palette. `name` must hold
// PAL_NAME_BYTES and is left empty when nothing is found.
void ColorDlgPaletteName(ColorDlgState* state, int kind, char* name) {
  const ColorRec* colour = state->colour;
  name[0] = 0;
  if ((kind == CLR_KIND_CATALOG && colour->model == CLR_CATALOG) ||
      (kind == CLR_KIND_SPOT_LAB && colour->model == CLR_SPOT_LAB)) {
    std::snprintf(name, PAL_NAME_BYTES, "%s", PalColorName(state->context, kind, colour));
  } else if (kind == CLR_KIND_TINT_LIST && colour->model == CLR_TINT_ENTRY) {
    PalKindEntry(state->context, kind, ClrGetWord(*colour, 0), nullptr, name);
  } else if (PalKindFind(state->context, kind, colour, name) < 0) {
    name[0] = 0;
    // A CMYK colour in bytes may stand in the palette in percent.
    if (colour->model == CLR_CMYK) {
      // The second search works on a converted copy, so the colour itself stays in bytes.
      ColorRec percent = {};
      ClrConvert(&percent, CLR_CMYK_PERCENT, colour);
      if (PalKindFind(state->context, kind, &percent, name) < 0) name[0] = 0;
    }
  }
}

// The view a picked colour would open; unlike ColorDlgViewFromColor it stores nothing.
int ColorDlgViewFromPick(const ColorDlgState* state, const ColorRec* colour) {
  return ColorDlgViewOf(colour, state->context->colorView, !state->noColorManagement);
}

// Null clears the name. The control gets the stored copy, so both show the same text even when a
// long one is cut.
void ColorDlgSetName(ColorDlgState* state, const char* text) {
  std::snprintf(state->name, sizeof state->name, "%s", text ? text : "");
  SetDlgItemTextA(state->dialog, CDLG_NAME, state->name);
}

// Saves the stored name as the previous one, even if the dialog has no name field; the result is
// then 0 and `buffer` is empty.
int ColorDlgGetName(ColorDlgState* state, char* buffer) {
  std::memcpy(state->previousName, state->name, sizeof state->name);
  buffer[0] = 0;
  if (!GetDlgItem(state->dialog, CDLG_NAME)) return 0;
  // 32 characters and the terminator, so `buffer` needs at least 33 bytes.
  GetDlgItemTextA(state->dialog, CDLG_NAME, buffer, 33);
  return 1;
}

// True when the colour lies outside the gamut, with the adjusted colour in `out`; on false `out`
// is not touched. The test runs in Lab for Lab colours and in RGB for the rest, while CMYK and
// spot Lab colours are not tested.
bool ColorDlgGamutColor(ColorContext* context, const ColorRec* colour, ColorRec* out) {
  if (IsCmyk(colour->model) || colour->model == CLR_SPOT_LAB) return false;
  const bool lab = colour->model == CLR_LAB || colour->model == CLR_LAB_OFFSET;
  ColorRec tested = {};
  CmsConvertColor(context, &tested, lab ? CLR_LAB_OFFSET : CLR_RGB, colour);
  ColorRec adjusted = tested;
  if (CmsGamutAdjust(adjusted.comp, tested.comp, lab)) return false;
  // An adjusted colour is no longer an entry of its list, so catalogue and tint list colours come
  // back as RGB; the others return to their own model.
  const int back = colour->model == CLR_TINT_ENTRY || colour->model == CLR_CATALOG ? int(CLR_RGB) : int(colour->model);
  *out = adjusted;
  CmsConvertColor(context, out, back, &adjusted);
  return true;
}

// Hands the colour to the swatch and, if the swatch is visible, paints it at once. Drawing the new
// colour's swatch also shows or hides the gamut swatch.
void ColorDlgDrawSwatch(const ColorRec* colour, HWND dialog, ColorContext* context,
                        DisplayContext* display, int id) {
  ColorRec shown = *colour;
  if (id == CDLG_SWATCH_NEW) {
    ColorRec corrected;
    const bool outside = ColorDlgGamutColor(context, colour, &corrected);
    DlgItemShow(dialog, CDLG_SWATCH_GAMUT, outside);
    // The call goes one level deep, since CDLG_SWATCH_GAMUT does not take this branch.
    if (outside) ColorDlgDrawSwatch(&corrected, dialog, context, display, CDLG_SWATCH_GAMUT);
    PickerSetNewSwatchColor(dialog, id, colour);
  } else if (id == CDLG_SWATCH_OLD) {
    PickerSetOldSwatchColor(dialog, id, colour);
  } else if (id == CDLG_SWATCH_GAMUT) {
    PickerSetGamutSwatchColor(dialog, id, colour);
  }
  HWND item = GetDlgItem(dialog, id);
  // Tested after the colour was handed over, so a hidden swatch still has the latest one.
  if (!item || !IsWindowVisible(item)) return;
  RECT r;
  GetClientRect(item, &r);
  if (r.right <= 0 || r.bottom <= 0) return;
  int type = IMG_RGB24;
  if (IsCmyk(shown.model)) {
    type = IMG_CMYK32;
  } else if (shown.model == CLR_LAB || shown.model == CLR_LAB_OFFSET) {
    // The Lab image takes the offset form, so a CLR_LAB colour is converted first; CLR_LAB_OFFSET
    // goes in as it is.
    if (shown.model == CLR_LAB) ClrConvert(&shown, CLR_LAB_OFFSET, colour);
    type = IMG_LAB24;
  } else {
    ClrConvert(&shown, CLR_RGB, colour);
  }
  ImageHeader* image = ImgCreate(type, r.right, r.bottom, 0, 0, IMG_STORE_STRIP, &shown, nullptr);
  // Leaves before the device context is taken, so there is nothing to release.
  if (!image) return;
  HDC dc = GetDC(item);
  const RECT dest = {0, 0, r.right - 1, r.bottom - 1};
  ImgDisplayDraw(display, dc, image, &dest, nullptr);
  ReleaseDC(item, dc);
  ImgFree(image);
}
