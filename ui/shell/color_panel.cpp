/*
 * Keeps the current paper and paint colours in step with a page of controls that mirror each
 * other. ColorPanelDlgProc has Init create the state, finds it through one global pointer and has
 * Destroy save and free it. A colour entered or picked goes through Apply, which stores and
 * publishes it, then Show, which updates the controls except the cause. A change of document goes
 * through ChooseView, which picks model, picker kind and palette for the colour mode, then
 * ShowView, which rebuilds the controls. While the panel writes fields itself, the filling flag
 * keeps their notifications from counting as input.
 */
#include "ui/shell/color_panel.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include "color/cms_context.h"
#include "color/convert.h"
#include "color/pal_custom.h"
#include "color/pal_kind.h"
#include "color/pal_lookup.h"
#include "color/tone_curves.h"
#include "color/ui/color_combo.h"
#include "color/ui/color_dialog.h"
#include "color/ui/color_dialog_views.h"
#include "color/ui/instrument.h"
#include "color/ui/mix_area.h"
#include "color/ui/pal_custom_file.h"
#include "color/ui/picker_setup.h"
#include "color/ui/picker_state.h"
#include "document/doc_modes.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "foundation/app_handles.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/dlg_items.h"
#include "foundation/units.h"
#include "platform/base/codepage.h"
#include "platform/comctl/trackbar.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/msgbox.h"
#include "platform/user/rect.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/tone_palette.h"
#include "ui/controls/rollup_access.h"
#include "ui/controls/value_field_api.h"
#include "ui/frame/rollups/tree_rollup_panel.h"
#include "ui/options/app_globals.h"
#include "ui/options/combo_ids.h"
#include "ui/shell/image_app.h"
#include "ui/shell/palette_bar.h"
#include "ui/shell/preferences.h"
#include "ui/shell/status_bar.h"

namespace {

constexpr UINT STR_SECTION = 6156;
constexpr UINT KEY_SECTIONS = 6158, KEY_LAYOUT = 6161, KEY_MODEL = 6228, KEY_KIND = 6162;
constexpr UINT KEY_PALETTE = 6163, KEY_PALETTE_OPTION = 6164, KEY_NIB = 6210;
constexpr UINT STR_PAPER = 6165, STR_PAINT = 6166;
constexpr UINT STR_CLEAR_QUESTION = 1339, STR_CAPTION = 6216;
constexpr UINT STR_MENU_CLEAR = 6141, STR_MENU_SECTIONS = 6167, STR_MENU_SWAP = 6172;
constexpr UINT STR_MENU_CORRECTED = 6174, STR_MENU_STYLE = 6225, STR_MENU_INSTRUMENT = 6231;
constexpr UINT STR_MENU_WHATS_THIS = 6173;
constexpr UINT STR_DELETE_QUESTION = 6217;
// The menu's entries of the mixing area, the custom palette and the colour grid.
constexpr UINT STR_MENU_NIB_SIZES = 35860, STR_MENU_FILL_WHITE = 35863, STR_MENU_EDIT = 35864;
constexpr UINT STR_MENU_DELETE = 35865, STR_MENU_ADD_FILE = 35866, STR_MENU_OPEN_FILE = 35867;
constexpr UINT STR_MENU_SAVE = 35868, STR_MENU_SAVE_AS = 35869, STR_MENU_GRID = 35870;
constexpr UINT STR_MENU_BLENDS = 35871, STR_MENU_NIB_EDGES = 35874, STR_MENU_GRID_SIZE = 35877;
// The menu's palette option and its entries that stamp, read and write the mixing picture.
constexpr UINT STR_MENU_LIST_NAMES = 35920, STR_MENU_SCATTER = 35921, STR_MENU_LOAD_MIX = 35922;
constexpr UINT STR_MENU_SAVE_MIX = 35923;

// The values the menu's groups send: nib sizes, nib edges, grid blends.
constexpr int NIB_SIZES[] = {10, 25, 40};
constexpr int NIB_EDGES[] = {100, 50, 0};
constexpr int GRID_BLENDS[] = {2, 5, 6};
constexpr int GRID_SIZE_COUNT = 11;
// The instrument entries, for no instrument and the instruments 0..3.
constexpr UINT INSTRUMENT_TEXTS[] = {6232, 6233, 6235, 6234, 6236};

// SelectCurrentColor's news (wParam 0) and the pickers' (wParam their id) share one message.
constexpr UINT MSG_COLOR_CHANGED = PICKER_NOTIFY_CHANGE;
constexpr UINT MSG_PALETTE_CHANGED = 785;
// Posted to itself once the page is in its window: the page takes the height of its sections.
constexpr UINT MSG_FIT = WM_USER + 0x177;

constexpr int PALETTE_KIND = 4, GREY_KIND = 6, GRID_KIND = 13, INK_KIND = 15;
constexpr int CMYK_KIND = 5, LAB_KIND = 7, NO_DOC_KIND = 1, DEFAULT_KIND = 3;
constexpr int DOCUMENT_PALETTE = 6, CUSTOM_PALETTE = 5, CMYK_DEFAULT_PALETTE = 2;
constexpr int LAYOUT_RGB = 5, LAYOUT_CMYK = 3, LAYOUT_GREY = 9, LAYOUT_LAB = 12;

// The model list: its string, the model it sets (0 keeps it) and the picker kind (0 the free
// kind).
struct ModelEntry {
  UINT text;
  int model, kind;
};
// The text id ties a list entry to its model and kind: ChooseModel searches by it, FillModels
// selects by it. The palette and grid entries carry model 0, so choosing them leaves the fields in
// the model they had.
constexpr ModelEntry MODEL_ENTRIES[] = {
    {6118, CLR_RGB, 0},          {6119, CLR_HSB, 0},        {6120, CLR_CMY, 0},
    {6123, CLR_HLS, 0},          {6121, CLR_LAB, LAB_KIND}, {6122, CLR_YIQ, 0},
    {6125, CLR_CMYK_PERCENT, CMYK_KIND}, {6126, CLR_CMYK, CMYK_KIND}, {6127, 0, PALETTE_KIND},
    {6124, 0, GRID_KIND},        {6149, CLR_GRAY, GREY_KIND},
};

// The palette list: its string and the palette kind it shows.
struct PaletteEntry {
  UINT text;
  int kind;
};
constexpr PaletteEntry PALETTE_ENTRIES[] = {
    {6135, 1},  {6132, 2},  {6133, 3},  {6131, 5},  {6130, 6},  {6129, 7},  {6140, 8},
    {6136, 9},  {6137, 10}, {6138, 11}, {6134, 12}, {6139, 13}, {6229, 14}, {6230, 15},
};

// The picker styles of the menu (freeKind); the style of 230 has no entry.
constexpr struct {
  int command, kind;
  UINT text;
} FREE_KINDS[] = {{221, 20, 6218}, {222, 3, 6219}, {223, 1, 6220}, {224, 2, 6221}, {225, 5, 6222},
                  {226, 7, 6223},  {227, 9, 6224}, {229, 18, 6226}, {230, 19, 0}};

// The sections' tops in dialog units of the template (the last entry is the bottom of section
// 3), and the controls of each section.
constexpr int SECTION_TOPS[CPANEL_SECTIONS + 1] = {38, 84, 100, 170, 316};
// Each row ends with a 0. The first row is full, since 11 ids and the 0 take its 12 places; one
// more control there needs a wider table.
constexpr int SECTION_CONTROLS[][12] = {
    {101, 104, 105, 108, 109, 112, 113, 116, 137, 138, 139, 0},
    {132, 133, 0},
    {130, 126, 120, 121, 135, 0},
    {125, 131, 128, 129, 140, 141, 142, 143, 0},
};

// What the panel keeps of each section's control: where the template put it.
struct Placed {
  int id, section;
  RECT rect;
};
// The four sections list 26 controls, so 32 places are enough; MeasureSections stops at the end of
// the array in any case.
Placed g_placed[32];
int g_placedCount = 0;

// The view last chosen for documents of each colour mode (1..7).
struct ModeView {
  bool set;
  int pickerKind, freeKind, model, paletteKind, pickerLayout;
};
// Indexed by colour mode; place 0, for no document, is not used. The views live outside the panel
// state, so they outlast a closed panel and are found again by the next one, until
// ColorPanelForgetModeViews empties them.
ModeView g_modeViews[8];

// One panel exists at a time. Init sets this and Destroy clears it; messages that arrive outside
// that span find no state and are passed on as not consumed.
ColorPanelState* g_panel = nullptr;

// The settings section's name, filled by ReadSettings, which therefore has to run before the other
// settings calls of the panel.
char g_section[64];

const char* Key(UINT id) { return ResLoadString(id); }

bool IsPanelModel(int model) {
  for (const ModelEntry& e : MODEL_ENTRIES)
    if (e.model == model) return true;
  return false;
}

bool IsCmykModel(int model) { return model == CLR_CMYK_PERCENT || model == CLR_CMYK; }

// A kind that shows a colour model (not a palette, the greys, a channel, the grid or the inks).
bool IsModelKind(int kind) {
  // What is left is 1 to 3, 5, 7, 9, 10, 14 and 16 to 20. Only these may become the free kind
  // through the settings, and only while one of them is shown does a style from the menu change
  // the picker at once.
  return kind >= 1 && kind <= 20 && kind != PALETTE_KIND && kind != GREY_KIND && kind != 8 &&
         kind != GRID_KIND && kind != INK_KIND && kind != 11 && kind != 12;
}

// The layout follows from the model alone, and models without a layout of their own, such as HSB
// or HLS, share that of RGB.
int LayoutOfModel(int model) {
  if (IsCmykModel(model)) return LAYOUT_CMYK;
  if (model == CLR_GRAY) return LAYOUT_GREY;
  if (model == CLR_LAB) return LAYOUT_LAB;
  return LAYOUT_RGB;
}

// The colour context's kind of a palette kind of the panel.
int ContextKind(int paletteKind) { return paletteKind == DOCUMENT_PALETTE ? PAL_KIND_DOCUMENT : paletteKind; }

const DocRecord* Document() { return CurrentDocRecord(); }
int DocMode() {
  const DocRecord* record = Document();
  return record ? record->colorMode : 0;
}
bool DocPaletted() { return DocMode() == DOC_MODE_PALETTED; }

int FieldId(int i) { return CPANEL_FIELD_FIRST + CPANEL_FIELD_STEP * i; }
// A label's id lies 3 above that of its field; Wanted relies on this to show and hide the two
// together.
int LabelId(int i) { return FieldId(i) + 3; }

// The labels of the fields by model (the colour dialog's texts).
void FieldLabels(int model, UINT labels[4]) {
  static constexpr struct {
    int model;
    UINT labels[4];
  } LABELS[] = {
      {CLR_CMYK_PERCENT, {14378, 14379, 14380, 14381}}, {CLR_CMYK, {14378, 14379, 14380, 14381}},
      {CLR_CMY, {14378, 14379, 14380, 0}},              {CLR_RGB, {14382, 14383, 14384, 0}},
      {CLR_HSB, {14385, 14386, 14387, 0}},              {CLR_HLS, {14398, 14397, 14399, 0}},
      {CLR_GRAY, {0, 0, 0, 14376}},                     {CLR_YIQ, {14394, 14395, 14396, 0}},
      {CLR_LAB, {14388, 14389, 14390, 0}},
  };
  for (const auto& l : LABELS)
    if (l.model == model) {
      std::memcpy(labels, l.labels, sizeof l.labels);
      return;
    }
  std::memset(labels, 0, 4 * sizeof(UINT));
}

// In these two models word 2 of the colour is its tint, which the tint field shows and changes.
// Other colours have none, and the field is then disabled at 100.
bool HasTint(const ColorRec& c) { return c.model == CLR_CATALOG || c.model == CLR_SPOT_LAB; }

// Bit n stands for section n: the default value 9 is binary 1001 and shows sections 0 and 3.
bool SectionShown(const ColorPanelState* s, int section) { return (s->sections >> section) & 1; }

// Whether a section's control shows while its section does.
bool Wanted(const ColorPanelState* s, int id) {
  for (int i = 0; i < 4; ++i)
    if (id == FieldId(i) || id == LabelId(i)) return (ColorPanelModelFields(s->model) >> i) & 1;
  return true;
}

// The sections' controls moved up by the heights of the hidden sections above them, shown with
// their section; the pickers keep their layout rectangles.
void LayOut(ColorPanelState* s) {
  for (int k = 0; k < g_placedCount; ++k) {
    const Placed& p = g_placed[k];
    int shift = 0;
    for (int above = 0; above < p.section; ++above)
      if (!SectionShown(s, above)) shift += s->sectionHeight[above];
    RECT r = p.rect;
    OffsetRect(&r, 0, -shift);
    const HWND control = GetDlgItem(s->panel, p.id);
    const bool shown = SectionShown(s, p.section) && Wanted(s, p.id);
    if (p.id == CPANEL_PICKER || p.id == CPANEL_CUSTOM) {
      // A picker is moved through its own call, and only while it is shown; a hidden one gets its
      // new place when its section opens.
      if (shown) PickerSetRect(control, &r);
    } else {
      SetWindowPos(control, 0, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
  }
  RedrawWindow(s->panel, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Keeps the page's present width and sets just the height, which follows from the visible
// sections.
void Fit(ColorPanelState* s) {
  RECT r;
  GetWindowRect(s->panel, &r);
  RollupSetPlacement(g_rollupHost, PANEL_COLOUR, 0, 0, r.right - r.left, ColorPanelHeight(s));
}

// Fields: labels, limits and rounding of the model.
void SetUpFields(ColorPanelState* s) {
  UINT labels[4];
  FieldLabels(s->model, labels);
  for (int i = 0; i < 4; ++i) {
    double lo, hi;
    ColorPanelFieldRange(s->model, i, &lo, &hi);
    SetDlgItemTextA(s->panel, LabelId(i), labels[i] ? ResLoadString(labels[i]) : "");
    VfSetLimits(s->panel, FieldId(i), lo, hi, lo, nullptr, UNIT_PLAIN, 0, 1, UNIT_PLAIN);
    VfSetRounding(s->panel, FieldId(i), s->model == CLR_LAB ? 1 : 0);
  }
  LayOut(s);
}

// The string id is kept as item data, so that an entry can be recognised whatever its position in
// the list or the language of its text.
void AddEntry(HWND combo, UINT text) {
  const int index = ComboAddStringId(combo, text);
  if (index >= 0) SendMessageA(combo, CB_SETITEMDATA, index, text);
}

// Setting the selection by message sends no CBN_SELCHANGE, so a list can be refilled while its own
// change is being handled. A text that is not in the list, such as 0, leaves nothing selected.
void SelectEntry(HWND combo, UINT text) {
  const int count = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i)
    if (UINT(SendMessageA(combo, CB_GETITEMDATA, i, 0)) == text) {
      SendMessageA(combo, CB_SETCURSEL, i, 0);
      return;
    }
  SendMessageA(combo, CB_SETCURSEL, WPARAM(-1), 0);
}

// Gives 0 when nothing is selected; ChooseModel and ChoosePalette find no entry for 0 and then
// change nothing.
UINT SelectedEntry(HWND combo) {
  const int index = int(SendMessageA(combo, CB_GETCURSEL, 0, 0));
  return index < 0 ? 0 : UINT(SendMessageA(combo, CB_GETITEMDATA, index, 0));
}

// The model list for the model and the document, the entry of the model or kind selected.
void FillModels(ColorPanelState* s) {
  const HWND combo = GetDlgItem(s->panel, CPANEL_MODELS);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  const bool paletted = DocPaletted();
  // Lists the entries that suit the model: the two CMYK models, the palette and the grid for CMYK,
  // a single entry for grey. Under another model a paletted document is offered just RGB, HSB and
  // the palette.
  if (IsCmykModel(s->model)) {
    for (UINT text : {6125u, 6126u, 6127u, 6124u}) AddEntry(combo, text);
  } else if (s->model == CLR_GRAY) {
    AddEntry(combo, 6149);
  } else {
    AddEntry(combo, 6118);
    AddEntry(combo, 6119);
    if (!paletted)
      for (UINT text : {6120u, 6123u, 6121u, 6122u}) AddEntry(combo, text);
    AddEntry(combo, 6127);
    if (!paletted) AddEntry(combo, 6124);
  }
  UINT shown = 6118;
  // The kind is tested before the model: a palette or the grid is what the user sees, though the
  // fields still work in some model.
  if (s->pickerKind == PALETTE_KIND) shown = 6127;
  else if (s->pickerKind == GRID_KIND) shown = 6124;
  else
    for (const ModelEntry& e : MODEL_ENTRIES)
      if (e.model == s->model) shown = e.text;
  SelectEntry(combo, shown);
}

// The palette list for the model and the document, the shown palette selected.
void FillPalettes(ColorPanelState* s) {
  const HWND combo = GetDlgItem(s->panel, CPANEL_PALETTES);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  const bool paletted = DocPaletted();
  if (IsCmykModel(s->model)) {
    AddEntry(combo, 6131);
    AddEntry(combo, 6140);
  } else if (s->model != CLR_GRAY) {
    if (!paletted) AddEntry(combo, 6129);
    // The document's palette is the palette of a paletted document.
    if (paletted) AddEntry(combo, 6130);
    AddEntry(combo, 6131);
    if (!paletted)
      for (UINT text : {6133u, 6132u, 6134u, 6135u, 6229u, 6230u, 6136u, 6137u, 6138u, 6139u})
        AddEntry(combo, text);
  }
  UINT shown = 0;
  for (const PaletteEntry& e : PALETTE_ENTRIES)
    if (e.kind == s->paletteKind) shown = e.text;
  // While the picker shows something other than a palette the text 0 is passed, which clears the
  // selection; paletteKind itself is kept for the next time.
  SelectEntry(combo, s->pickerKind == PALETTE_KIND ? shown : 0);
}

// The index is the paper or paint constant. Places 0 and 1 hold paper and paint in this order, as
// Reload fills them.
ColorRec& Current(ColorPanelState* s) { return s->colours[s->current]; }

// The inks' display palette of a multi-ink document for the picker's table.
void SetInkPalette(ColorPanelState* s) {
  const DocRecord* record = Document();
  if (!record || !record->toneCurves) return;
  PaletteRec* palette = PalCreate(PAL_COLORS, TONE_LEVELS);
  if (!palette || !ToneCurvesApplyToPalette(record->toneCurves, palette)) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
  } else {
    ColorPickerSetPalette(s->panel, CPANEL_PICKER, palette);
  }
  if (palette) PalFree(palette);
}

// The picker in the panel's kind, showing the current colour.
void SetUpPicker(ColorPanelState* s) {
  PickerSetup setup = {};
  setup.context = g_colorContext;
  setup.selection = -1;
  setup.firstVisible = -1;
  setup.scrollStrip = 1;
  setup.noScrollBar = 1;
  if (s->pickerKind == PALETTE_KIND) {
    setup.kind = ContextKind(s->paletteKind);
    setup.listLayout = s->paletteOption;
    if (setup.kind == PAL_KIND_DOCUMENT) {
      // The document's palette is emptied and loaded afresh before the search below, so that the
      // entry found belongs to the document that is active now.
      PalKindClear(g_colorContext, PAL_KIND_DOCUMENT);
      PaletteBarLoadDocumentPalette();
    }
    setup.selection = PalKindFind(g_colorContext, setup.kind, &Current(s), nullptr);
  }
  if (s->pickerKind == INK_KIND) SetInkPalette(s);
  ColorPickerSetModel(s->panel, CPANEL_PICKER, s->pickerKind, &setup, s->pickerLayout);
  // A palette was given its entry through the setup; the other kinds have to be told the colour
  // itself.
  if (s->pickerKind != PALETTE_KIND) ColorPickerSetColor(s->panel, CPANEL_PICKER, &Current(s), 1, 1);
  // The four quick colours are the corners of the colour grid and have no effect on other kinds,
  // so they are enabled with it only.
  for (int i = 0; i < 4; ++i) EnableWindow(GetDlgItem(s->panel, CPANEL_QUICK_FIRST + i), s->pickerKind == GRID_KIND);
  // The picker's size follows its kind: what it covered before is drawn again.
  RedrawWindow(s->panel, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void SetUpCustom(ColorPanelState* s) {
  PickerSetup setup = {};
  setup.context = g_colorContext;
  setup.kind = PAL_KIND_CUSTOM;
  setup.across = 16;
  setup.down = 2;
  setup.firstVisible = -1;
  setup.noScrollBar = 1;
  setup.scrollStrip = 1;
  // The custom palette is on view beside the main picker, so it marks the current colour too; if
  // no entry matches, the search gives a negative index.
  setup.selection = PalKindFind(g_colorContext, PAL_KIND_CUSTOM, &Current(s), nullptr);
  ColorPickerSetModel(s->panel, CPANEL_CUSTOM, PALETTE_KIND, &setup, s->pickerLayout);
}

// The custom palette's selected entry; -1 when none is.
int CustomSelection(const ColorPanelState* s) {
  const int entry = int(SendMessageA(s->custom, PICKER_GET_SELECTION, 0, 0));
  // The palette control has a fixed grid of cells, and a selected cell beyond the last entry
  // counts as no selection.
  return entry < PalKindCount(g_colorContext, PAL_KIND_CUSTOM) ? entry : -1;
}

void SetName(ColorPanelState* s, const char* name) {
  std::snprintf(s->colourName, sizeof s->colourName, "%s", name ? name : "");
  // Writing the text makes the edit control send EN_CHANGE, which would otherwise be recorded as a
  // name typed by the user.
  s->filling = 1;
  SetDlgItemTextA(s->panel, CPANEL_NAME, s->colourName);
  s->filling = 0;
}

// A name typed for the custom entry chosen last goes into that entry.
void StoreRename(ColorPanelState* s) {
  if (!s->nameEdited || s->renameEntry < 0) return;
  s->nameEdited = 0;
  ColorRec entry;
  if (!PalKindEntry(g_colorContext, PAL_KIND_CUSTOM, s->renameEntry, &entry, nullptr)) return;
  // The entry is read first and written back whole, so that its colour stays and just the name is
  // replaced.
  PalSetCustomEntry(g_colorContext, s->renameEntry, &entry, s->colourName);
  InvalidateRect(s->custom, nullptr, FALSE);
}

// Shows the current colour everywhere but in the control that caused the change.
void Show(ColorPanelState* s, int cause) {
  const ColorRec& colour = Current(s);
  // The conversion to the field model works on a copy, so the current colour keeps its own model,
  // for example that of a catalogue colour with its tint.
  ColorRec inModel = colour;
  // Cleared first, so that fields the model does not use count as 0. When one field is edited
  // later, OnCommand takes the other values from this array and does not read them from their
  // fields.
  for (double& v : s->values) v = 0;
  ColorPanelFieldValues(s->model, &inModel, s->values);
  s->filling = 1;
  for (int i = 0; i < 4; ++i)
    if (FieldId(i) != cause) VfSetValue(s->panel, FieldId(i), s->values[i], UNIT_PLAIN);
  const bool tint = HasTint(colour);
  if (cause != CPANEL_TINT) VfSetValue(s->panel, CPANEL_TINT, tint ? ClrGetWord(colour, 2) : 100, UNIT_PLAIN);
  VfEnable(s->panel, CPANEL_TINT, tint);
  s->filling = 0;
  InvalidateRect(s->swatches, nullptr, FALSE);
  if (cause != CPANEL_PICKER) {
    if (s->pickerKind == PALETTE_KIND) {
      const int entry = PalKindFind(g_colorContext, ContextKind(s->paletteKind), &colour, nullptr);
      // A negative entry, when the palette lacks the colour, is passed on as well, so that the old
      // selection does not stay behind as if it matched.
      SendMessageA(s->picker, PICKER_SELECT_ENTRY, WPARAM(entry), 0);
    } else if (s->pickerKind != GRID_KIND) {
      ColorPickerSetColor(s->panel, CPANEL_PICKER, &colour, 1, 1);
    }
  }
  if (cause != CPANEL_CUSTOM) {
    const int entry = PalKindFind(g_colorContext, PAL_KIND_CUSTOM, &colour, nullptr);
    SendMessageA(s->custom, PICKER_SELECT_ENTRY, WPARAM(entry), 0);
  }
  if (cause != CPANEL_MIX_AREA) MixAreaSetColor(s->panel, CPANEL_MIX_AREA, &colour);
  ColorRec corrected;
  // The button appears only when the check yields a corrected colour; pressing it applies that
  // colour.
  DlgItemShow(s->panel, CPANEL_GAMUT, g_colorContext && ColorDlgGamutColor(g_colorContext, &colour, &corrected));
}

// Makes the colour the current paper or paint colour: in the fields' model unless it is a
// palette's reference colour, through SetCurrentColor, then shown.
void Apply(ColorPanelState* s, const ColorRec& colour, int cause) {
  ColorRec c = colour;
  if (!ClrIsReference(c.model) && s->pickerKind != PALETTE_KIND) {
    double values[4];
    // Called for its effect on c, which it converts to the field model; the values are not used,
    // since Show works them out again.
    ColorPanelFieldValues(s->model, &c, values);
  }
  // The stored colour must not keep a pointer to a name that belongs to the source; the name shown
  // is kept apart in colourName.
  c.name = nullptr;
  Current(s) = c;
  // The panel hears of its own change at once; the flag keeps it from hearing it again.
  g_colorPanelSkipOnce = 1;
  // The panel's own copy is set before the colour is published, so code that asks the panel for
  // its colour during the call gets the new one.
  SetCurrentColor(s->current, &c);
  Show(s, cause);
}

void Reload(ColorPanelState* s) {
  // Both colours are fetched, though only one is shown in the fields, because the swatches paint
  // the two.
  GetCurrentColor(CURRENT_PAPER, &s->colours[0]);
  GetCurrentColor(CURRENT_PAINT, &s->colours[1]);
  Show(s, 0);
}

// The view of the active document: restored from the mode's last view, else by the mode.
void ChooseView(ColorPanelState* s, bool starting) {
  const DocRecord* record = Document();
  const int mode = record ? record->colorMode : 0;
  // The view being left is stored under its mode before anything changes. At the start docMode is
  // 0, so nothing is stored. Between two documents of one mode the view is stored and read back
  // below, and so stays as it was.
  if (s->docMode >= 1 && s->docMode <= 7)
    g_modeViews[s->docMode] = {true, s->pickerKind, s->freeKind, s->model, s->paletteKind, s->pickerLayout};
  s->docMode = mode;
  // True for an RGB, CMYK or Lab document that shows just one channel, or in which the mask or a
  // mask channel is edited: the colours then act as grey levels.
  const bool oneChannel = record && (mode == DOC_MODE_RGB || mode == DOC_MODE_CMYK || mode == DOC_MODE_LAB) &&
                          (record->shownChannel != -1 || record->editMode != DOC_EDIT_IMAGE);
  if (oneChannel) {
    // A single channel, the mask or a mask channel: greys, not remembered for the mode.
    s->pickerKind = GREY_KIND, s->model = CLR_GRAY, s->pickerLayout = LAYOUT_GREY;
    // With docMode 0 the next call does not store this grey view, so the view the mode had before
    // comes back when all channels are shown again.
    s->docMode = 0;
    return;
  }
  // A remembered view wins over the rules below, which apply only to the first document of a mode
  // and to having no document.
  if (mode >= 1 && mode <= 7 && g_modeViews[mode].set) {
    const ModeView& v = g_modeViews[mode];
    s->pickerKind = v.pickerKind, s->freeKind = v.freeKind, s->model = v.model;
    s->paletteKind = v.paletteKind, s->pickerLayout = v.pickerLayout;
    return;
  }
  switch (mode) {
    case 0:
      s->model = CLR_RGB, s->pickerLayout = LAYOUT_RGB, s->pickerKind = NO_DOC_KIND;
      break;
    case DOC_MODE_RGB:
      // An RGB document has no palette of its own to show, so the picker returns to the last free
      // kind.
      if (s->pickerKind == PALETTE_KIND && s->paletteKind == DOCUMENT_PALETTE) s->pickerKind = s->freeKind;
      // Kinds left by another mode, such as the greys (6) or the inks (15), do not suit RGB
      // either; a palette or the grid may stay.
      if (!IsModelKind(s->pickerKind) && s->pickerKind != GRID_KIND && s->pickerKind != PALETTE_KIND)
        s->pickerKind = s->freeKind;
      if (IsCmykModel(s->model) || s->model == CLR_GRAY) s->model = CLR_RGB;
      s->pickerLayout = LAYOUT_RGB;
      break;
    case DOC_MODE_PALETTED:
      s->pickerKind = PALETTE_KIND, s->paletteKind = DOCUMENT_PALETTE, s->pickerLayout = LAYOUT_RGB;
      // Models such as HSB may stay; just CMYK and grey have no meaning for a palette of RGB
      // colours.
      if (IsCmykModel(s->model) || s->model == CLR_GRAY) s->model = CLR_RGB;
      break;
    case DOC_MODE_CMYK:
      // Fields start in percent when the panel opens on a CMYK document and in the plain CMYK
      // model when one becomes active later, unless a remembered view was taken above.
      s->model = starting ? CLR_CMYK_PERCENT : CLR_CMYK;
      s->pickerLayout = LAYOUT_CMYK;
      if (s->pickerKind == PALETTE_KIND) {
        const int k = s->paletteKind;
        if (!((k >= 1 && k <= 3) || (k >= 9 && k <= 15))) s->paletteKind = CMYK_DEFAULT_PALETTE;
      } else if (s->pickerKind != GRID_KIND) {
        s->pickerKind = CMYK_KIND;
      }
      break;
    case DOC_MODE_INKS:
      s->pickerKind = INK_KIND, s->pickerLayout = LAYOUT_GREY, s->model = CLR_GRAY;
      break;
    case DOC_MODE_LAB:
      s->model = CLR_LAB, s->pickerLayout = LAYOUT_LAB;
      // The palette and the grid work in Lab too, so only the other kinds are replaced.
      if (s->pickerKind != PALETTE_KIND && s->pickerKind != GRID_KIND) s->pickerKind = LAB_KIND;
      break;
    default:
      s->pickerKind = GREY_KIND, s->pickerLayout = LAYOUT_GREY, s->model = CLR_GRAY;
      break;
  }
}

// The order matters: the lists and fields depend on the model, the pickers need their kind before
// a colour can be selected in them, and Show comes last because it writes to all of these
// controls.
void ShowView(ColorPanelState* s) {
  FillModels(s);
  FillPalettes(s);
  SetUpFields(s);
  SetUpPicker(s);
  SetUpCustom(s);
  Show(s, 0);
}

void ReadSettings(ColorPanelState* s) {
  std::snprintf(g_section, sizeof g_section, "%s", ResLoadString(STR_SECTION));
  char text[32] = "";
  IniGetString(g_section, Key(KEY_SECTIONS), "9 2", text, sizeof text);
  int sections = 9, pickMode = 2;
  // Both numbers must be there: a text with just one of them falls back to both defaults, as the
  // first may already have been overwritten.
  if (std::sscanf(text, "%d %d", &sections, &pickMode) != 2) sections = 9, pickMode = 2;
  // Bits above the four sections are dropped, so that a damaged setting cannot name a section that
  // does not exist.
  s->sections = sections & 0xF;
  s->pickMode = pickMode == 1 ? MIX_MODE_EYEDROPPER : MIX_MODE_PAINT;
  s->pickerLayout = IniGetInt(g_section, Key(KEY_LAYOUT), LAYOUT_RGB);
  s->model = IniGetInt(g_section, Key(KEY_MODEL), CLR_RGB);
  s->pickerKind = IniGetInt(g_section, Key(KEY_KIND), DEFAULT_KIND);
  s->paletteKind = IniGetInt(g_section, Key(KEY_PALETTE), 0);
  // The default of 0 is out of range on purpose and ends here as the custom palette, as does a bad
  // stored value.
  if (s->paletteKind < 1 || s->paletteKind > 15) s->paletteKind = CUSTOM_PALETTE;
  s->paletteOption = IniGetInt(g_section, Key(KEY_PALETTE_OPTION), 0) != 0;
  if (s->pickerLayout == 0 || s->pickerKind == 0) {
    s->pickerLayout = LAYOUT_RGB, s->model = CLR_RGB, s->pickerKind = s->freeKind = DEFAULT_KIND;
  }
  // Values that the panel has no view for fall back to its defaults.
  if (!IsPanelModel(s->model)) s->model = CLR_RGB;
  if (s->pickerKind < 1 || s->pickerKind > 20) s->pickerKind = DEFAULT_KIND;
  // The free kind is not stored by itself. With a model kind, such as 5, it is that kind; if the
  // panel was closed on a palette (4) it starts as 3.
  s->freeKind = IsModelKind(s->pickerKind) ? s->pickerKind : DEFAULT_KIND;
  // Replaces the layout read above, which thus counts only in the test for 0, so that layout and
  // model cannot disagree.
  s->pickerLayout = LayoutOfModel(s->model);
}

void WriteSettings(const ColorPanelState* s) {
  char text[32];
  std::snprintf(text, sizeof text, "%d %d", s->sections, s->pickMode);
  IniSetString(g_section, Key(KEY_SECTIONS), text);
  IniSetInt(g_section, Key(KEY_LAYOUT), s->pickerLayout);
  IniSetInt(g_section, Key(KEY_MODEL), s->model);
  IniSetInt(g_section, Key(KEY_KIND), s->pickerKind);
  IniSetInt(g_section, Key(KEY_PALETTE), s->paletteKind ? s->paletteKind : CUSTOM_PALETTE);
  IniSetInt(g_section, Key(KEY_PALETTE_OPTION), s->paletteOption);
  // The nib setting is read from the slider itself, so this has to run while the page's controls
  // still exist, as they do during WM_DESTROY.
  IniSetInt(g_section, Key(KEY_NIB), int(SendDlgItemMessageA(s->panel, CPANEL_NIB, TBM_GETPOS, 0, 0)));
}

// Where the template put each section's control, and the sections' heights in pixels.
void MeasureSections(ColorPanelState* s) {
  RECT tops = {0, SECTION_TOPS[0], 0, 0};
  MapDialogRect(s->panel, &tops);
  s->baseHeight = tops.top;
  for (int i = 0; i < CPANEL_SECTIONS; ++i) {
    RECT r = {0, SECTION_TOPS[i], 0, SECTION_TOPS[i + 1]};
    MapDialogRect(s->panel, &r);
    s->sectionTop[i] = r.top;
    // Taken as the difference of two converted edges, so the heights in pixels add up without a
    // gap: section 0 runs from 38 to 84, the next starts at 84.
    s->sectionHeight[i] = r.bottom - r.top;
  }
  g_placedCount = 0;
  for (int section = 0; section < CPANEL_SECTIONS; ++section)
    for (const int* id = SECTION_CONTROLS[section]; *id && g_placedCount < int(std::size(g_placed)); ++id) {
      Placed& p = g_placed[g_placedCount++];
      p.id = *id;
      p.section = section;
      RectInWindow(s->panel, GetDlgItem(s->panel, *id), &p.rect);
    }
}

ColorPanelState* Init(HWND panel) {
  auto* s = new (std::nothrow) ColorPanelState{};
  if (!s) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return nullptr;
  }
  // Set before the controls are prepared, because messages they send to the page meanwhile are
  // handled only if ColorPanelFromWindow finds the state.
  g_panel = s;
  s->panel = panel;
  s->swatches = GetDlgItem(panel, CPANEL_SWATCHES);
  s->picker = GetDlgItem(panel, CPANEL_PICKER);
  s->custom = GetDlgItem(panel, CPANEL_CUSTOM);
  s->mixArea = GetDlgItem(panel, CPANEL_MIX_AREA);
  s->current = CURRENT_PAINT;
  s->renameEntry = -1;
  s->instrumentPort = -1;
  GetCurrentColor(CURRENT_PAPER, &s->colours[0]);
  GetCurrentColor(CURRENT_PAINT, &s->colours[1]);
  // Settings come before the views are chosen, since ChooseView starts from the stored model and
  // kinds, and measuring comes before the first layout.
  ReadSettings(s);
  MeasureSections(s);

  // The swatches draw themselves over the static's own procedure.
  if (s->swatches) {
    // The static's former procedure is kept in the window's user data, because the replacement
    // takes over the same window and has no other place for it.
    const LONG_PTR own = SetWindowLongPtrA(s->swatches, GWL_WNDPROC, LONG_PTR(ColorSwatchWndProc));
    SetWindowLongPtrA(s->swatches, GWL_USERDATA, own);
  }
  for (int i = 0; i < 4; ++i) VfAttach(panel, FieldId(i), VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
  VfAttach(panel, CPANEL_TINT, VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
  VfSetLimits(panel, CPANEL_TINT, 0, 100, 100, nullptr, UNIT_PLAIN, 0, 1, UNIT_PLAIN);
  VfSetRounding(panel, CPANEL_TINT, 0);
  SendDlgItemMessageA(panel, CPANEL_NAME, EM_LIMITTEXT, 31, 0);
  SendDlgItemMessageA(panel, CPANEL_NIB, TBM_SETRANGE, TRUE, MAKELPARAM(1, 100));
  const int nib = IniGetInt(g_section, Key(KEY_NIB), 50);
  SendDlgItemMessageA(panel, CPANEL_NIB, TBM_SETPOS, TRUE, nib);

  const HMODULE resources = AppGetResourceModule();
  // Without a colour context the pickers and the mixing area are not attached, while the other
  // controls are set up all the same.
  if (g_colorContext) {
    PickerAttach(g_colorContext, panel, 0, CPANEL_PICKER, resources, g_colorContext->display);
    PickerAttach(g_colorContext, panel, 0, CPANEL_CUSTOM, resources, g_colorContext->display);
    MixAreaAttach(panel, CPANEL_MIX_AREA, resources, g_colorContext, 1);
  }
  MixAreaSetMode(panel, CPANEL_MIX_AREA, s->pickMode);
  // The mixing area gets the slider value reversed: position 50 gives 50, position 100 gives 0.
  // WM_HSCROLL uses the same formula.
  MixAreaSetNibParam6(panel, CPANEL_MIX_AREA, 100 - nib);
  CheckDlgButton(panel, s->pickMode == MIX_MODE_PAINT ? CPANEL_MIX_PAINT : CPANEL_MIX_PICK, BST_CHECKED);
  // The pickers get their template rectangles before a view is set up, because they make their
  // pictures for the size they have.
  for (const Placed* p = g_placed; p < g_placed + g_placedCount; ++p)
    if (p->id == CPANEL_PICKER || p->id == CPANEL_CUSTOM) PickerSetRect(GetDlgItem(panel, p->id), &p->rect);

  ChooseView(s, true);
  ShowView(s);
  // The quick colours: the colour grid's corners.
  for (int corner = 1; corner <= 4; ++corner) {
    // White is preset and stays if the picker does not fill in a corner. Corners count from 1 and
    // the control ids from CPANEL_QUICK_FIRST, hence the - 1 below.
    ColorRec c = ClrPlain(CLR_RGB, 255, 255, 255, 0);
    SendMessageA(s->picker, PICKER_GET_CORNER, WPARAM(corner), LPARAM(&c));
    ColorComboAttach(g_colorContext, panel, CPANEL_QUICK_FIRST + corner - 1, &c);
  }
  LayOut(s);
  PostMessageA(panel, MSG_FIT, 0, 0);
  return s;
}

void Destroy(ColorPanelState* s) {
  // The typed name and the settings are saved first, while the controls and the colour context's
  // entry can still be reached; after that the parts are released and the state goes last.
  StoreRename(s);
  WriteSettings(s);
  for (int i = 0; i < 4; ++i) ColorComboDetach(s->panel, CPANEL_QUICK_FIRST + i);
  if (s->instrument) CalCloseSession(s->instrument);
  if (s->menu) DestroyMenu(s->menu);
  // Cleared before the delete, so that a message arriving after this finds no state instead of a
  // freed one.
  if (g_panel == s) g_panel = nullptr;
  delete s;
}

void AppendItem(HMENU menu, UINT flags, UINT_PTR id, UINT text) {
  AppendMenuA(menu, MF_STRING | flags, id, ResLoadString(text));
}

// The colour grid's sizes and blends.
HMENU GridMenu(ColorPanelState* s) {
  HMENU grid = CreatePopupMenu();
  if (!grid) return 0;
  const int size = int(SendMessageA(s->picker, PICKER_GET_GRID_SIZE, 0, 0));
  const int blend = int(SendMessageA(s->picker, PICKER_GET_BLEND_MODEL, 0, 0));
  for (int i = 0; i < GRID_SIZE_COUNT; ++i) {
    const int rows = int(SendMessageA(s->picker, PICKER_GRID_ROWS, WPARAM(i), 0));
    const int columns = int(SendMessageA(s->picker, PICKER_GRID_COLUMNS, WPARAM(i), 0));
    char text[32];
    std::snprintf(text, sizeof text, ResLoadString(STR_MENU_GRID_SIZE), rows, columns);
    AppendMenuA(grid, MF_STRING | (i == size ? MF_CHECKED : 0), CPANEL_CMD_GRID_FIRST + i, text);
  }
  AppendMenuA(grid, MF_SEPARATOR, 0, nullptr);
  for (int i = 0; i < 3; ++i)
    AppendItem(grid, GRID_BLENDS[i] == blend ? MF_CHECKED : 0, CPANEL_CMD_BLEND_FIRST + i, STR_MENU_BLENDS + i);
  return grid;
}

// The menu as things are now, at a screen point; its What's This is of the control it was
// opened on.
void OpenMenu(ColorPanelState* s, HWND control, POINT at) {
  // The menu of the last time is freed here or in Destroy and not when it closes; the chosen
  // command arrives as a message afterwards and still needs menuControl and menuPoint.
  if (s->menu) DestroyMenu(s->menu);
  s->menu = CreatePopupMenu();
  HMENU style = CreatePopupMenu();
  HMENU instrument = CreatePopupMenu();
  HMENU grid = GridMenu(s);
  if (!s->menu || !style || !instrument || !grid) {
    // If one menu could not be made, the others are freed here, because none of them yet belongs
    // to a parent that would free it.
    for (HMENU m : {s->menu, style, instrument, grid})
      if (m) DestroyMenu(m);
    s->menu = 0;
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return;
  }
  s->menuControl = control;
  s->menuPoint = at;
  for (int i = 0; i < CPANEL_SECTIONS; ++i)
    AppendItem(s->menu, SectionShown(s, i) ? MF_CHECKED : 0, CPANEL_CMD_SECTION_FIRST + i, STR_MENU_SECTIONS + i);
  AppendMenuA(s->menu, MF_SEPARATOR, 0, nullptr);
  AppendItem(s->menu, 0, CPANEL_CMD_SWAP, STR_MENU_SWAP);
  const bool named = PalKindFind(g_colorContext, PAL_KIND_CUSTOM, &Current(s), nullptr) >= 0;
  AppendItem(s->menu, named ? 0 : MF_GRAYED, CPANEL_CMD_CLEAR_CUSTOM, STR_MENU_CLEAR);
  AppendItem(s->menu, s->corrected ? MF_CHECKED : 0, CPANEL_CMD_CORRECTED, STR_MENU_CORRECTED);
  AppendItem(s->menu, s->paletteOption ? MF_CHECKED : 0, CPANEL_CMD_LIST_NAMES, STR_MENU_LIST_NAMES);
  AppendMenuA(s->menu, MF_SEPARATOR, 0, nullptr);
  const int nibSize = int(SendMessageA(s->mixArea, MIX_GET_NIB_SIZE, 0, 0));
  const int nibEdge = int(SendMessageA(s->mixArea, MIX_GET_NIB_PARAM5, 0, 0));
  for (int i = 0; i < 3; ++i)
    AppendItem(s->menu, NIB_SIZES[i] == nibSize ? MF_CHECKED : 0, CPANEL_CMD_NIB_SIZE_FIRST + i, STR_MENU_NIB_SIZES + i);
  for (int i = 0; i < 3; ++i)
    AppendItem(s->menu, NIB_EDGES[i] == nibEdge ? MF_CHECKED : 0, CPANEL_CMD_NIB_EDGE_FIRST + i, STR_MENU_NIB_EDGES + i);
  AppendItem(s->menu, 0, CPANEL_CMD_FILL_WHITE, STR_MENU_FILL_WHITE);
  AppendItem(s->menu, 0, CPANEL_CMD_SCATTER, STR_MENU_SCATTER);
  AppendItem(s->menu, 0, CPANEL_CMD_LOAD_MIX, STR_MENU_LOAD_MIX);
  AppendItem(s->menu, 0, CPANEL_CMD_SAVE_MIX, STR_MENU_SAVE_MIX);
  AppendMenuA(s->menu, MF_SEPARATOR, 0, nullptr);
  // Editing and deleting need a selected entry; adding, opening and saving work without one.
  const UINT entryFlags = CustomSelection(s) >= 0 ? 0 : MF_GRAYED;
  AppendItem(s->menu, entryFlags, CPANEL_CMD_EDIT_CUSTOM, STR_MENU_EDIT);
  AppendItem(s->menu, entryFlags, CPANEL_CMD_DELETE_CUSTOM, STR_MENU_DELETE);
  AppendItem(s->menu, 0, CPANEL_CMD_ADD_FILE, STR_MENU_ADD_FILE);
  AppendItem(s->menu, 0, CPANEL_CMD_OPEN_FILE, STR_MENU_OPEN_FILE);
  AppendItem(s->menu, 0, CPANEL_CMD_SAVE, STR_MENU_SAVE);
  AppendItem(s->menu, 0, CPANEL_CMD_SAVE_AS, STR_MENU_SAVE_AS);
  // Once appended, a submenu belongs to the main menu and is destroyed with it, so it must not be
  // freed on its own.
  AppendMenuA(s->menu, MF_POPUP | (s->pickerKind == GRID_KIND ? 0 : MF_GRAYED), UINT_PTR(grid), ResLoadString(STR_MENU_GRID));
  // The styles while the picker shows the free kind.
  if (s->pickerKind == s->freeKind) {
    for (const auto& f : FREE_KINDS)
      if (f.text) AppendItem(style, f.kind == s->freeKind ? MF_CHECKED : 0, f.command, f.text);
    AppendMenuA(s->menu, MF_POPUP, UINT_PTR(style), ResLoadString(STR_MENU_STYLE));
  } else {
    // This submenu was not appended to anything, so no parent would free it.
    DestroyMenu(style);
  }
  for (int i = 0; i < int(std::size(INSTRUMENT_TEXTS)); ++i)
    AppendItem(instrument, s->instrumentPort == i - 1 ? MF_CHECKED : 0, CPANEL_CMD_INSTRUMENT_FIRST + i, INSTRUMENT_TEXTS[i]);
  AppendMenuA(s->menu, MF_POPUP, UINT_PTR(instrument), ResLoadString(STR_MENU_INSTRUMENT));
  AppendMenuA(s->menu, MF_SEPARATOR, 0, nullptr);
  AppendItem(s->menu, 0, CPANEL_CMD_WHATS_THIS, STR_MENU_WHATS_THIS);
  TrackPopupMenu(s->menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, s->panel, nullptr);
}

// The menu under its button.
void OpenMenuUnderButton(ColorPanelState* s) {
  const HWND button = GetDlgItem(s->panel, CPANEL_MENU);
  RECT r;
  GetWindowRect(button, &r);
  OpenMenu(s, button, POINT{r.left, r.bottom});
}

// A right click (or the menu key) on the panel: the menu at the pointer, or at the top right
// corner of the control from the keyboard.
void OnContextMenu(ColorPanelState* s, HWND clicked, LPARAM lParam) {
  // The casts to short keep the sign: on a screen left of or above the main one the coordinates
  // are negative.
  POINT at = {short(LOWORD(lParam)), short(HIWORD(lParam))};
  HWND control = clicked;
  // The value -1 stands for the keyboard and carries no position.
  if (lParam == -1) {
    RECT r;
    GetWindowRect(control, &r);
    at = {r.right, r.top};
  } else if (control == s->panel) {
    POINT client = at;
    ScreenToClient(s->panel, &client);
    // The click may be reported for the page though it lies on a control; looking the control up
    // gives What's This its real target. Invisible ones are skipped, since those of hidden
    // sections may lie at the same place.
    const HWND child = ChildWindowFromPointEx(s->panel, client, CWP_SKIPINVISIBLE);
    if (child) control = child;
  }
  OpenMenu(s, control, at);
}

// A reading of the instrument becomes the current colour, unless the picker shows a palette, kind
// 12 or the colour grid.
void OnReading(ColorPanelState* s, WPARAM wParam, LPARAM lParam) {
  ColorRec lab;
  if (!CalReadingColor(s->instrument, wParam, lParam, &lab)) return;
  if (s->pickerKind == PALETTE_KIND || s->pickerKind == 12 || s->pickerKind == GRID_KIND) return;
  ColorRec reading;
  // Readings are converted to the model of the current colour, so that measuring does not change
  // the kind of colour in use.
  ClrConvert(&reading, Current(s).model, &lab);
  Apply(s, reading, 0);
}

void ChooseModel(ColorPanelState* s, UINT text) {
  for (const ModelEntry& e : MODEL_ENTRIES) {
    if (e.text != text) continue;
    // For the entry of HSB the model changes and the kind, being 0, becomes the free kind. For the
    // palette entry it is the other way round: the model stays and the kind becomes 4.
    if (e.model) s->model = e.model;
    s->pickerKind = e.kind ? e.kind : s->freeKind;
    if (s->pickerKind == PALETTE_KIND && !s->paletteKind) s->paletteKind = CUSTOM_PALETTE;
    s->pickerLayout = LayoutOfModel(s->model);
    ShowView(s);
    return;
  }
}

void ChoosePalette(ColorPanelState* s, UINT text) {
  for (const PaletteEntry& e : PALETTE_ENTRIES) {
    if (e.text != text) continue;
    s->paletteKind = e.kind;
    s->pickerKind = PALETTE_KIND;
    // The model list is filled again so that its palette entry becomes the selected one; the
    // palette list already shows the user's choice and is left alone.
    FillModels(s);
    SetUpPicker(s);
    Show(s, 0);
    return;
  }
}

// A colour chosen in the picker or the custom palette, with its name.
void OnPicked(ColorPanelState* s, int id) {
  const HWND control = GetDlgItem(s->panel, id);
  const PickerState* picker = PickerFromWindow(control);
  if (!picker) return;
  // A name typed for the entry chosen before is saved first, as the new choice overwrites both the
  // name and the remembered index.
  StoreRename(s);
  s->renameEntry = -1;
  if (picker->mode == PALETTE_KIND) {
    PickerNamedColor entry = {};
    SendMessageA(control, PICKER_ASK_COLOR, 0, LPARAM(&entry));
    // An empty cell holds no colour; the current colour stays, and a name typed next belongs to no
    // entry.
    if (entry.color.model == CLR_NONE) return;
    Apply(s, entry.color, id);
    SetName(s, entry.name);
    // Remembered only for the custom palette, whose entries can be renamed here; the name comes
    // after SetName, so the text just written is not taken for a new one.
    if (id == CPANEL_CUSTOM) s->renameEntry = int(SendMessageA(control, PICKER_GET_SELECTION, 0, 0));
    return;
  }
  ColorRec c;
  ColorPickerGetColor(s->panel, id, &c);
  Apply(s, c, id);
  char name[PAL_NAME_BYTES] = "";
  // The other kinds give a colour without a name; if the custom palette holds the same colour its
  // name is shown, otherwise the name is emptied.
  if (PalKindFind(g_colorContext, PAL_KIND_CUSTOM, &Current(s), name) < 0) name[0] = 0;
  SetName(s, name);
}

// The current colour dropped at a screen point: on a quick colour while the colour grid shows,
// else on the custom palette, which takes it there.
void OnDrop(ColorPanelState* s, int x, int y) {
  if (s->pickerKind == GRID_KIND) {
    const int id = GetDlgCtrlID(WindowFromPoint(POINT{x, y}));
    if (id >= CPANEL_QUICK_FIRST && id < CPANEL_QUICK_FIRST + 4) {
      ColorComboSetColor(s->panel, id, &Current(s));
      // The quick colour and the grid's corner are two copies of one colour and are set together.
      // The first control is corner 1, hence the + 1.
      SendMessageA(s->picker, PICKER_SET_CORNER, WPARAM(id - CPANEL_QUICK_FIRST + 1), LPARAM(&Current(s)));
      return;
    }
  }
  // Dropping changes the custom selection, so a pending name is stored under the old entry
  // beforehand.
  StoreRename(s);
  SendMessageA(s->custom, PICKER_DROP, WPARAM(x), LPARAM(y));
  // A name typed next is the dropped entry's.
  s->renameEntry = int(SendMessageA(s->custom, PICKER_GET_SELECTION, 0, 0));
}

void OnSwatch(ColorPanelState* s, int hit) {
  switch (hit) {
    case SWATCH_HIT_PAPER:
    case SWATCH_HIT_PAINT:
      s->current = hit == SWATCH_HIT_PAPER ? CURRENT_PAPER : CURRENT_PAINT;
      SetStatusText(ResLoadString(hit == SWATCH_HIT_PAPER ? STR_PAPER : STR_PAINT));
      // The colour now current is the other of the two, and the palette selection has to be looked
      // up again for it.
      SetUpPicker(s);
      Show(s, 0);
      return;
    case SWATCH_HIT_RESET:
      s->colours[0] = ClrPlain(CLR_RGB, 255, 255, 255, 0);
      s->colours[1] = ClrPlain(CLR_RGB, 0, 0, 0, 0);
      break;
    case SWATCH_HIT_SWAP: {
      const ColorRec paper = s->colours[0];
      s->colours[0] = s->colours[1];
      s->colours[1] = paper;
      break;
    }
    default: return;
  }
  for (int which : {CURRENT_PAPER, CURRENT_PAINT}) {
    // Set before each of the two calls, as the flag covers a single notice. Without it the first
    // notice would make the panel reload both colours before the second had been published.
    g_colorPanelSkipOnce = 1;
    SetCurrentColor(which, &s->colours[which]);
  }
  if (s->pickerKind != PALETTE_KIND) ColorPickerSetColor(s->panel, CPANEL_PICKER, &Current(s), 1, 1);
  Show(s, 0);
}

// The custom palette emptied after the question; every colour of it would be lost.
void ClearCustom(ColorPanelState* s) {
  // An empty palette needs no question.
  if (PalKindCount(g_colorContext, PAL_KIND_CUSTOM) <= 0) return;
  char caption[64];
  // The caption is copied into its own buffer, so that it does not depend on how long the result
  // of ResLoadString lasts when the next text is loaded.
  std::snprintf(caption, sizeof caption, "%s", ResLoadString(STR_CAPTION));
  if (MessageBoxA(s->panel, ResLoadString(STR_CLEAR_QUESTION), caption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  PalKindClear(g_colorContext, PAL_KIND_CUSTOM);
  SetUpCustom(s);
  InvalidateRect(s->custom, nullptr, TRUE);
}

// The custom palette shown again after its entries changed, with nothing chosen in it.
void CustomChanged(ColorPanelState* s) {
  // The entries may have moved, so the remembered index and a name still pending for it no longer
  // mean anything and are dropped.
  s->renameEntry = -1;
  s->nameEdited = 0;
  SetUpCustom(s);
  InvalidateRect(s->custom, nullptr, TRUE);
  // The main picker may be showing the same palette and would otherwise keep the old entries.
  if (s->pickerKind == PALETTE_KIND && s->paletteKind == CUSTOM_PALETTE) SetUpPicker(s);
}

// The selected custom entry edited in the colour dialog; OK stores it under its name.
void EditCustom(ColorPanelState* s) {
  const int entry = CustomSelection(s);
  if (entry < 0) return;
  // A pending name is stored first, so that the dialog starts from the name the user sees in the
  // panel.
  StoreRename(s);
  if (!PalCustomEditEntry(g_colorContext, s->panel, entry)) return;
  SetUpCustom(s);
  // Setting up selects the entry that matches the current colour; this puts the selection back on
  // the edited one.
  SendMessageA(s->custom, PICKER_SELECT_ENTRY, WPARAM(entry), 0);
  InvalidateRect(s->custom, nullptr, TRUE);
}

// The selected custom entry removed once the user agrees (No is the default).
void DeleteCustom(ColorPanelState* s) {
  const int entry = CustomSelection(s);
  ColorRec colour;
  char name[PAL_NAME_BYTES] = "";
  if (entry < 0 || !PalKindEntry(g_colorContext, PAL_KIND_CUSTOM, entry, &colour, name)) return;
  StoreRename(s);
  // Large enough for the longest resource text with the longest entry name put into it.
  char text[RES_STRING_MAX + PAL_NAME_BYTES];
  std::snprintf(text, sizeof text, ResLoadString(STR_DELETE_QUESTION), name);
  char caption[64];
  std::snprintf(caption, sizeof caption, "%s", ResLoadString(STR_CAPTION));
  if (ReportMessageBox(s->panel, text, caption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  PalCustomRemove(g_colorContext, entry);
  CustomChanged(s);
}

// A palette file added to the custom palette or put in its place; the colour name is cleared.
void OpenCustomFile(ColorPanelState* s, bool add) {
  // The pending name goes to the palette that is still loaded, before a file changes it.
  StoreRename(s);
  int kind = -1;
  const int opened = add ? PalCustomAddFile(g_colorContext, s->panel, &kind)
                         : PalCustomOpen(g_colorContext, s->panel, &kind, 0, 0);
  // Nothing is touched when no file was opened, so a cancelled dialog keeps name and selection.
  if (!opened) return;
  SetName(s, "");
  CustomChanged(s);
}

// The groups with counted ids are tested by range first, then the single ids in the switch, the
// sections last. False means that the id is not the panel's.
bool OnCommand(ColorPanelState* s, WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  for (int i = 0; i < 4; ++i) {
    if (id != FieldId(i)) continue;
    // Only a finished value or a step counts, and only from the user: values that Show writes are
    // marked by filling.
    if (!s->filling && (code == VFN_COMMITTED || code == VFN_STEPPED)) {
      // The edited field replaces its place in values; the rest come from the last Show. The
      // colour so made has no name, hence the empty one.
      s->values[i] = VfGetValue(s->panel, id, UNIT_PLAIN);
      Apply(s, ColorPanelColorFromValues(s->model, s->values), id);
      SetName(s, "");
    }
    return true;
  }
  if (id >= CPANEL_QUICK_FIRST && id < CPANEL_QUICK_FIRST + 4) {
    ColorRec chosen;
    if (ColorComboOnCommand(g_colorContext, s->panel, wParam, lParam, &chosen))
      SendMessageA(s->picker, PICKER_SET_CORNER, WPARAM(id - CPANEL_QUICK_FIRST + 1), LPARAM(&chosen));
    return true;
  }
  for (const auto& f : FREE_KINDS) {
    if (id != f.command) continue;
    s->freeKind = f.kind;
    // The style is remembered in any case, but the picker changes only while it shows a colour
    // model: a palette or the grid stays in view until a model is chosen.
    if (IsModelKind(s->pickerKind)) s->pickerKind = f.kind;
    SetUpPicker(s);
    return true;
  }
  if (id >= CPANEL_CMD_INSTRUMENT_FIRST && id < CPANEL_CMD_INSTRUMENT_FIRST + int(std::size(INSTRUMENT_TEXTS))) {
    // The first entry gives -1, for no instrument, and the others give 0 to 3.
    CalChooseInstrument(&s->instrumentPort, &s->instrument, s->panel, id - CPANEL_CMD_INSTRUMENT_FIRST - 1, 0, 0);
    return true;
  }
  if (id >= CPANEL_CMD_NIB_SIZE_FIRST && id < CPANEL_CMD_NIB_SIZE_FIRST + 3) {
    MixAreaSetNibSize(s->panel, CPANEL_MIX_AREA, NIB_SIZES[id - CPANEL_CMD_NIB_SIZE_FIRST]);
    return true;
  }
  if (id >= CPANEL_CMD_NIB_EDGE_FIRST && id < CPANEL_CMD_NIB_EDGE_FIRST + 3) {
    MixAreaSetNibParam5(s->panel, CPANEL_MIX_AREA, NIB_EDGES[id - CPANEL_CMD_NIB_EDGE_FIRST]);
    return true;
  }
  if (id >= CPANEL_CMD_GRID_FIRST && id < CPANEL_CMD_GRID_FIRST + GRID_SIZE_COUNT) {
    SendMessageA(s->picker, PICKER_SET_GRID_SIZE, WPARAM(id - CPANEL_CMD_GRID_FIRST), 0);
    InvalidateRect(s->picker, nullptr, FALSE);
    return true;
  }
  if (id >= CPANEL_CMD_BLEND_FIRST && id < CPANEL_CMD_BLEND_FIRST + 3) {
    SendMessageA(s->picker, PICKER_SET_BLEND_MODEL, WPARAM(GRID_BLENDS[id - CPANEL_CMD_BLEND_FIRST]), 0);
    SetUpPicker(s);
    return true;
  }
  switch (id) {
    case CPANEL_CMD_HELP: AppShowHelpTopic(s->panel, PANEL_COLOUR); return true;
    case CPANEL_CMD_WHATS_THIS: ColorPanelHelp(s, s->menuControl, s->menuPoint); return true;
    case CPANEL_CMD_LIST_NAMES:
      s->paletteOption = !s->paletteOption;
      SetUpPicker(s);
      return true;
    case CPANEL_CMD_SCATTER: SendMessageA(s->mixArea, MIX_SCATTER, 0, 0); return true;
    case CPANEL_CMD_LOAD_MIX:
    case CPANEL_CMD_SAVE_MIX: MixAreaFileDialog(s->panel, CPANEL_MIX_AREA, id == CPANEL_CMD_LOAD_MIX); return true;
    case CPANEL_CMD_FILL_WHITE: {
      const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
      SendMessageA(s->mixArea, MIX_FILL, 0, LPARAM(&white));
      return true;
    }
    case CPANEL_CMD_EDIT_CUSTOM: EditCustom(s); return true;
    case CPANEL_CMD_DELETE_CUSTOM: DeleteCustom(s); return true;
    case CPANEL_CMD_ADD_FILE:
    case CPANEL_CMD_OPEN_FILE: OpenCustomFile(s, id == CPANEL_CMD_ADD_FILE); return true;
    case CPANEL_CMD_SAVE:
    case CPANEL_CMD_SAVE_AS: PalCustomSaveAs(g_colorContext, s->panel, id == CPANEL_CMD_SAVE_AS); return true;
    case CPANEL_SWATCHES: OnSwatch(s, code); return true;
    case CPANEL_MODELS:
      if (code == CBN_SELCHANGE) ChooseModel(s, SelectedEntry(GetDlgItem(s->panel, id)));
      return true;
    case CPANEL_PALETTES:
      if (code == CBN_SELCHANGE) ChoosePalette(s, SelectedEntry(GetDlgItem(s->panel, id)));
      return true;
    case CPANEL_TINT:
      if (!s->filling && (code == VFN_COMMITTED || code == VFN_STEPPED) && HasTint(Current(s))) {
        ColorRec c = Current(s);
        // Adding 0.5 before the cut rounds to the nearest whole tint: 49.6 becomes 50 and 49.4
        // becomes 49.
        ClrSetWord(&c, 2, int(VfGetValue(s->panel, id, UNIT_PLAIN) + 0.5));
        Apply(s, c, id);
      }
      return true;
    case CPANEL_GAMUT: {
      ColorRec corrected;
      if (ColorDlgGamutColor(g_colorContext, &Current(s), &corrected)) Apply(s, corrected, 0);
      return true;
    }
    case CPANEL_NAME:
      if (code == EN_CHANGE && !s->filling) {
        GetDlgItemTextA(s->panel, CPANEL_NAME, s->colourName, sizeof s->colourName);
        // The typed name is only noted here; it is written to its entry when the field loses the
        // focus or another action calls StoreRename.
        s->nameEdited = 1;
      } else if (code == EN_KILLFOCUS) {
        StoreRename(s);
      }
      return true;
    case CPANEL_MIX_PAINT:
    case CPANEL_MIX_PICK:
      s->pickMode = id == CPANEL_MIX_PAINT ? MIX_MODE_PAINT : MIX_MODE_EYEDROPPER;
      MixAreaSetMode(s->panel, CPANEL_MIX_AREA, s->pickMode);
      return true;
    case CPANEL_MENU: OpenMenuUnderButton(s); return true;
    case CPANEL_CMD_SWAP: OnSwatch(s, SWATCH_HIT_SWAP); return true;
    case CPANEL_CMD_CLEAR_CUSTOM: ClearCustom(s); return true;
    case CPANEL_CMD_CORRECTED:
      s->corrected = !s->corrected;
      // Both pickers follow the one option, so that the same colour looks alike in the two.
      for (HWND control : {s->picker, s->custom}) {
        SendMessageA(control, PICKER_SET_DISPLAY_OPTION, 0, s->corrected ? PICKER_DISPLAY_CORRECTED : 0);
        InvalidateRect(control, nullptr, FALSE);
      }
      return true;
    default: break;
  }
  if (id >= CPANEL_CMD_SECTION_FIRST && id < CPANEL_CMD_SECTION_FIRST + CPANEL_SECTIONS) {
    // Flips just that section's bit: from 9, section 1 gives 11 and section 3 gives 1.
    s->sections ^= 1 << (id - CPANEL_CMD_SECTION_FIRST);
    // The layout has to come before the pickers are set up, since they draw for their new
    // rectangles, and the page takes its new height at the end.
    LayOut(s);
    // The pickers make their pictures again for their new places.
    SetUpPicker(s);
    SetUpCustom(s);
    Fit(s);
    return true;
  }
  return false;
}

}  // namespace

ColorPanelState* ColorPanelFromWindow(HWND panel) {
  // The window must be the panel's own; null or another window gives null, which the callers treat
  // as no panel.
  return g_panel && panel && g_panel->panel == panel ? g_panel : nullptr;
}

void ColorPanelForgetModeViews() {
  for (ModeView& view : g_modeViews) view = ModeView{};
}

int ColorPanelNotify(int code) {
  // The page is looked up in the roll-up host, so a notice sent while the panel is closed does
  // nothing.
  const ColorPanelState* s = ColorPanelFromWindow(RollupGetWindow(g_rollupHost, PANEL_COLOUR));
  if (!s) return 0;
  switch (code) {
    case COLOR_PANEL_SWATCHES: InvalidateRect(s->swatches, nullptr, FALSE); break;
    case COLOR_PANEL_PALETTE:
      // Only a picker in palette mode repaints for it.
      SendMessageA(s->picker, PICKER_REPAINT, 0, 0);
      SendMessageA(s->custom, PICKER_REPAINT, 0, 0);
      break;
    case COLOR_PANEL_DISPLAY:
      InvalidateRect(s->pickerKind == PALETTE_KIND && s->model == CLR_RGB ? s->custom : s->picker,
                     nullptr, FALSE);
      break;
    default: break;
  }
  return 0;
}

INT_PTR ColorPanelDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // If the state cannot be made, the page still opens; later messages find none and are passed
    // on.
    Init(window);
    return TRUE;
  }
  ColorPanelState* s = ColorPanelFromWindow(window);
  if (!s) return ROLLUP_NOT_CONSUMED;
  switch (message) {
    case WM_DESTROY:
      Destroy(s);
      return ROLLUP_NOT_CONSUMED;
    case WM_HELP:
      if (const auto* info = reinterpret_cast<const HELPINFO*>(lParam)) {
        POINT pointer;
        // The pointer's present position is used, not the one in the help message.
        GetCursorPos(&pointer);
        ColorPanelHelp(s, HWND(info->hItemHandle), pointer);
      }
      return TRUE;
    case WM_CONTEXTMENU: OnContextMenu(s, HWND(wParam), lParam); return TRUE;
    case CAL_MSG_READING: OnReading(s, wParam, lParam); return 0;
    case WM_COMMAND: return OnCommand(s, wParam, lParam) ? 0 : ROLLUP_NOT_CONSUMED;
    case WM_DRAWITEM:
      return ColorComboDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE : ROLLUP_NOT_CONSUMED;
    case WM_HSCROLL:
      if (HWND(lParam) == GetDlgItem(window, CPANEL_NIB)) {
        const int nib = int(SendMessageA(HWND(lParam), TBM_GETPOS, 0, 0));
        MixAreaSetNibParam6(window, CPANEL_MIX_AREA, 100 - nib);
        return 0;
      }
      return ROLLUP_NOT_CONSUMED;
    case MSG_COLOR_CHANGED:
      // One message serves two senders: 0 means that the current colours were changed elsewhere,
      // another value is the id of the picker in which a colour was chosen.
      if (wParam == 0) Reload(s);
      else OnPicked(s, int(wParam));
      return 0;
    case MIX_NOTIFY_PICKED: {
      ColorRec picked;
      MixAreaGetColor(window, CPANEL_MIX_AREA, &picked);
      // The mixing area is named as the cause, so Show does not send its own colour back to it.
      Apply(s, picked, CPANEL_MIX_AREA);
      return 0;
    }
    case PICKER_GET_COLOR:
      // A child control asks the page for the colour in use; the answer is a copy written to the
      // asker's record.
      if (lParam) *reinterpret_cast<ColorRec*>(lParam) = Current(s);
      return TRUE;
    case PICKER_ASK_COLOR:
      if (auto* asked = reinterpret_cast<PickerNamedColor*>(lParam)) {
        asked->color = Current(s);
        // The copy is cut to the size of the asker's buffer and stays closed with a zero.
        lstrcpynA(asked->name, s->colourName, sizeof asked->name);
      }
      return TRUE;
    case PICKER_DROP:
    case MIX_NOTIFY_DROPPED: OnDrop(s, int(wParam), int(lParam)); return TRUE;
    case MSG_PALETTE_CHANGED:
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case PANEL_DOCUMENT_CHANGED:
      // Sent for a change of document or of its state, so the view is chosen anew even if the
      // colour mode is the same; a switch to a single channel is noticed here too.
      ChooseView(s, false);
      ShowView(s);
      return 0;
    case MSG_FIT: Fit(s); return 0;
    default: return ROLLUP_NOT_CONSUMED;
  }
}
