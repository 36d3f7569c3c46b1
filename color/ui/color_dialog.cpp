/*
 * Runs the modal colour dialog and puts the colour context back when the user cancels.
 * ColorDialogRunEx backs up the context's palettes and calls ColorDialogModal, which gives
 * ColorDialogProc a working colour and a result block. The window's data block holds the live
 * state, which the handlers share; its colour pointer leads to the working colour in
 * ColorDialogModal's frame. Most colour changes take the same path: the handler writes the colour,
 * ColorDlgColorToValues fills the values from it, and ColorDlgValuesToColor follows with the id of
 * the control that caused the change. OnOk must copy the state into the result block before the
 * window goes, because WM_DESTROY frees the live one.
 */
#include "color/ui/color_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "color/cms_context.h"
#include "color/cms_context_settings.h"
#include "color/cms_screen.h"
#include "color/cms_state.h"
#include "color/convert.h"
#include "color/pal_file.h"
#include "color/pal_kind.h"
#include "color/pal_lookup.h"
#include "color/ui/color_dialog_help.h"
#include "color/ui/color_dialog_menus.h"
#include "color/ui/color_dialog_search.h"
#include "color/ui/color_dialog_tips.h"
#include "color/ui/color_combo.h"
#include "color/ui/color_dialog_views.h"
#include "color/ui/color_ui_context.h"
#include "color/ui/instrument.h"
#include "color/ui/mix_area.h"
#include "foundation/ui/slider.h"
#include "color/ui/picker_setup.h"
#include "foundation/app_handles.h"
#include "foundation/install.h"
#include "foundation/memory/mem_block.h"
#include "foundation/res_string.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/window_data.h"
#include "foundation/units.h"
#include "platform/base/codepage.h"
#include "platform/comctl/tooltip.h"
#include "platform/controls/controls.h"
#include "platform/profile/profile.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/messages.h"
#include "platform/user/msgbox.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/screen/display_context.h"
#include "ui/controls/value_field_api.h"

// Stays -1 until a dialog closes with OK. Each OK stores what PalKindFind answers for the chosen
// colour in its own palette kind; a cancelled dialog leaves the earlier value standing.
int g_colorDialogLastIndex = -1;

namespace {

constexpr int STR_CAPTION = 14419;
constexpr int STR_PALETTE_CAPTION = 14336, STR_PALETTE_EXTENSION = 14421, STR_QUOTED_CHANGES = 14427,
              STR_LETTER_CHANGES = 14428;
// Numbers of resource strings, not the names themselves. The section and key names in the settings
// file come from the resources, so a different text there no longer finds the values saved under
// the old one.
constexpr int STR_SETTINGS_SECTION = 14727, STR_KEY_VIEW = 14728, STR_KEY_STYLE = 14729,
              STR_KEY_CMYK_STYLE = 14730;
// The window data block and the result block each hold a whole state.
constexpr size_t STATE_BYTES = sizeof(ColorDlgState);

// Settings of the colour settings file, in the dialog's section.
int ReadSetting(const ColorContext* context, int key, int def) {
  // The profile call takes its fallback as text, so the default goes through a string and comes
  // back through atoi. With a default of 3 and no such key, "3" is copied to the answer and 3 is
  // returned; an entry that does not start with a number reads as 0.
  char text[11];
  char fallback[12];
  std::snprintf(fallback, sizeof fallback, "%d", def);
  // The section name is copied before ResLoadString is called again for the key, so nothing here
  // depends on how long the first answer stays valid.
  char section[64];
  std::snprintf(section, sizeof section, "%s", ResLoadString(STR_SETTINGS_SECTION));
  GetPrivateProfileStringA(section, ResLoadString(key), fallback, text, sizeof text, context->settingsFile);
  return std::atoi(text);
}

// Writes under the section and key names that ReadSetting looks up, as decimal text, so that a
// value written here is read back by the next dialog.
void WriteSetting(const ColorContext* context, int key, int value) {
  char text[12];
  std::snprintf(text, sizeof text, "%d", value);
  char section[64];
  std::snprintf(section, sizeof section, "%s", ResLoadString(STR_SETTINGS_SECTION));
  WritePrivateProfileStringA(section, ResLoadString(key), text, context->settingsFile);
}

// True when the list was loaded, modified or touched. ColorDialogRunEx has to ask before Restore,
// which replaces the custom list together with these flags.
bool AnyChangeFlag(const PalList& list) { return list.loadResult || list.modified || list.touched; }

// Copies the fields and gives the copy a storage block of its own, so the dialog may change or
// free the list's block without harming the backup. A list without storage gives a copy without
// storage.
PalList DupList(const PalList& list) {
  PalList copy = list;
  copy.storage = list.storage ? MemBlockDup(list.storage) : nullptr;
  return copy;
}

// Clears the pointer after freeing, so a second call on the same list does nothing.
void FreeList(PalList* list) {
  if (list->storage) MemBlockFree(list->storage);
  list->storage = nullptr;
}

// The three palette lists are duplicated with their storage, the remaining fields by value. The
// result owns three blocks, which must end in exactly one of two ways: Restore hands them to the
// context, or FreeBackup frees them.
ColorContextBackup BackUp(const ColorContext* context) {
  ColorContextBackup b = {};
  b.customList = DupList(context->customList);
  b.sharedList = DupList(context->sharedList);
  b.kind4List = DupList(context->kind4List);
  std::memcpy(b.palettePath, context->customList.path, MAX_PATH);
  b.currentKind = context->currentKind;
  b.colorView = context->colorView;
  b.progressHook = context->progressHook;
  return b;
}

// Frees the context's present lists first, since the assignments below overwrite the pointers to
// their storage. Afterwards the context owns the backup's blocks, so FreeBackup must not be called
// on the same backup.
void Restore(ColorContext* context, const ColorContextBackup& b) {
  FreeList(&context->customList);
  FreeList(&context->sharedList);
  FreeList(&context->kind4List);
  context->customList = b.customList;
  context->sharedList = b.sharedList;
  context->kind4List = b.kind4List;
  std::memcpy(context->customList.path, b.palettePath, MAX_PATH);
  context->currentKind = b.currentKind;
  context->colorView = b.colorView;
  context->progressHook = b.progressHook;
}

// For the OK path, where the context keeps its edited lists and the duplicates are no longer
// needed.
void FreeBackup(ColorContextBackup* b) {
  FreeList(&b->customList);
  FreeList(&b->sharedList);
  FreeList(&b->kind4List);
}

void FreeSwatchCache(ColorContext* context) {
  // A context without user interface data has no cached images to drop.
  if (!context->ui) return;
  for (ImageHeader** image : {&context->ui->swatchRgb, &context->ui->swatchCmyk, &context->ui->swatchLab}) {
    ImgFree(*image);
    *image = nullptr;
  }
}

// The state of a handler's dialog; the block stays locked for the dialog's life.
ColorDlgState* StateOf(HWND dialog) { return static_cast<ColorDlgState*>(WndDataLock(dialog)); }

// Tells the owner which help context applies now: the dialog's own number on opening and after
// most menu commands, 0 once the dialog is destroyed.
void NotifyParent(HWND dialog, int contextNumber) {
  SendMessageA(GetParent(dialog), COLOR_DIALOG_HELP_CONTEXT, static_cast<WPARAM>(dialog), contextNumber);
}

// The old slot shows the reference colour, which changes when the user makes the working colour
// the reference; the new slot shows the working colour.
void RedrawSwatches(ColorDlgState* state) {
  ColorDlgDrawSwatch(&state->reference, state->dialog, state->context, state->context->display, CDLG_SWATCH_OLD);
  ColorDlgDrawSwatch(state->colour, state->dialog, state->context, state->context->display, CDLG_SWATCH_NEW);
}

// The mode button of the view's group pressed; the group's last view is the view.
void SetModeButton(ColorDlgState* state) {
  // The mixers have no entry in the model list, so a dialog that opens in one of them remembers
  // view 1 for a later press of the models button.
  const int view = state->context->colorView;
  const bool palettes = state->modeButton == CDLG_PALETTES;
  state->lastModelView = state->modeButton == CDLG_MIXING || state->modeButton == CDLG_BLEND ? 1 : view;
  state->lastPaletteView = palettes ? view : ColorDlgFirstPaletteView();
  for (int id : {CDLG_MODELS, CDLG_PALETTES, CDLG_BLEND, CDLG_MIXING})
    CheckDlgButton(state->dialog, id, id == state->modeButton ? BST_CHECKED : BST_UNCHECKED);
}

// The view list of the mode button's group filled for the view (the model list may correct it).
void FillViewList(ColorDlgState* state) {
  // The fill functions take the address of an int while the context keeps the view in a byte,
  // hence the local. It is written back because the list may have settled on another view than the
  // one asked for.
  int view = state->context->colorView;
  if (state->modeButton == CDLG_PALETTES) ColorDlgFillPaletteList(state, state->dialog, &view);
  else if (state->modeButton == CDLG_MIXING || state->modeButton == CDLG_BLEND)
    ColorDlgFillMixerList(state, state->dialog, &view);
  else ColorDlgFillModelList(state, state->dialog, &view);
  state->context->colorView = static_cast<uint8_t>(view);
}

void SetMixingTool(ColorDlgState* state, int mode);

// The strip: the custom palette in 22 cells across and 3 down, the working colour selected when
// the palette holds it.
void SetUpStrip(ColorDlgState* state) {
  HWND dialog = state->dialog;
  state->customStrip = GetDlgItem(dialog, CDLG_STRIP);
  // The strip takes the rectangle its control has in the dialog template, converted to the
  // dialog's coordinates.
  RECT r;
  RectInWindow(dialog, state->customStrip, &r);
  PickerSetRect(state->customStrip, &r);
  PickerSetup setup = {};
  setup.context = state->context;
  setup.kind = PAL_KIND_CUSTOM;
  setup.across = 22;
  setup.down = 3;
  setup.firstVisible = -1;
  setup.noScrollBar = 1;
  setup.scrollStrip = 1;
  // The index is kept in the state as well as given to the strip, so both start from the same
  // selection.
  state->customIndex = PalKindFind(state->context, PAL_KIND_CUSTOM, state->colour, nullptr);
  setup.selection = state->customIndex;
  ColorPickerSetModel(dialog, CDLG_STRIP, 4, &setup, ColorDlgViewModel(state));
}

BOOL OnInit(HWND dialog, const ColorDlgState* given) {
  // The state handed in lives in ColorDialogModal's frame and is copied into the window's block.
  // From here on changes go to the block, so plain fields such as the name reach the caller
  // through the result block, while the colour is written through its pointer.
  auto* state = static_cast<ColorDlgState*>(WndDataAlloc(dialog, STATE_BYTES));
  if (!state) return FALSE;
  *state = *given;
  state->dialog = dialog;
  // Gives the result block a complete state from the start; OnOk overwrites it with the final one.
  std::memcpy(state->resultBlock, state, STATE_BYTES);
  ColorContext* context = state->context;
  state->tooltip = ColorDlgCreateTooltips(dialog);
  SetDlgItemTextA(dialog, CDLG_NAME, state->name);
  std::snprintf(state->paletteFile, sizeof state->paletteFile, "%s", context->customList.path);
  state->displayFlag = 0;
  state->noColorManagement = CmsEnabled() ? 0 : 1;
  SetWindowTextA(dialog, state->caption ? state->caption : ResLoadString(STR_CAPTION));
  SendDlgItemMessageA(dialog, CDLG_NAME, EM_LIMITTEXT, 31, 0);

  // The pickers and the swatch slots.
  if (!context->display) context->display = ImgDisplayCreate();
  // The display context has to exist by now, since both pickers are attached with it. It is stored
  // in the colour context and so outlives this dialog.
  state->picker = GetDlgItem(dialog, CDLG_PICKER);
  const HMODULE resources = AppGetResourceModule();
  PickerAttach(context, dialog, 0, CDLG_PICKER, resources, context->display);
  PickerAttach(context, dialog, 0, CDLG_STRIP, resources, context->display);
  PickerSetNewSwatchRect(dialog, CDLG_SWATCH_NEW);
  PickerSetOldSwatchRect(dialog, CDLG_SWATCH_OLD);
  PickerSetGamutSwatchRect(dialog, CDLG_SWATCH_GAMUT);
  ColorDlgShowPaletteLabel(state);

  // Without colour management a Lab colour is shown as the RGB colour it stands for.
  ColorRec* colour = state->colour;
  // Converted in place, before the view is derived from the colour, so the dialog opens in a view
  // that fits the RGB result. The kind becomes plain because the converted colour is no longer the
  // palette's entry.
  if (state->noColorManagement && (colour->model == CLR_LAB || colour->model == CLR_LAB_OFFSET)) {
    ClrConvert(colour, CLR_RGB, colour);
    colour->kind = CLR_KIND_PLAIN;
  }
  ColorDlgViewFromColor(state);
  // The model views without fields are not offered: they open as RGB.
  const int group = ColorDlgViewGroup(context->colorView);
  if (group == CDLG_GROUP_MODELS && !ColorDlgViewHoldModel(context->colorView)) context->colorView = 1;
  // Styles 3 and 5 apply when the settings file has no entry. A parked style of -1 means that no
  // style is set aside; it has to be set before the style rule runs, which may park one.
  state->style = ReadSetting(context, STR_KEY_STYLE, 3);
  state->cmykStyle = ReadSetting(context, STR_KEY_CMYK_STYLE, 5);
  state->parkedStyle = -1;
  ColorDlgApplyStyleRule(state);
  state->modeButton = context->colorView == 19   ? CDLG_MIXING
                      : context->colorView == 20 ? CDLG_BLEND
                      : group == CDLG_GROUP_PALETTES ? CDLG_PALETTES : CDLG_MODELS;
  // The blend grid's corners in their drop-downs.
  for (int corner = 1; corner <= 4; ++corner) {
    // White stands in the record before the picker is asked for its corner. Corners count from 1
    // and the control ids from CDLG_CORNER_FIRST, so corner 3 belongs to CDLG_CORNER_FIRST + 2.
    ColorRec c = ClrPlain(CLR_RGB, 255, 255, 255, 0);
    SendDlgItemMessageA(dialog, CDLG_PICKER, PICKER_GET_CORNER, WPARAM(corner), LPARAM(&c));
    ColorComboAttach(context, dialog, CDLG_CORNER_FIRST + corner - 1, &c);
  }
  // The mixing area over the dialog's mixing image, in the eyedropper at first.
  MixAreaAttach(dialog, CDLG_MIX_AREA, resources, context, 0);
  if (ColorDlgMixerModel() == CLR_CMYK_PERCENT) MixAreaSetImageType(dialog, CDLG_MIX_AREA, IMG_CMYK32);
  SliderSetRange(dialog, CDLG_SLIDER, 0, 100, 1, 50);
  // Follows the slider's set-up and the attaching of the mixing area, since it sets the area's
  // mode and disables the slider for the eyedropper.
  SetMixingTool(state, MIX_MODE_EYEDROPPER);
  FillViewList(state);

  // The value fields.
  for (double& v : state->values) v = 0;
  state->values[4] = 100.0;
  state->values[5] = 50.0;
  // Value fields sit on every second id, which OnCommand relies on with its test for even ids. The
  // last field runs from 0 to 100, the others from 0 to 255.
  for (int id = CDLG_FIELD_FIRST; id <= CDLG_FIELD_LAST; id += 2) {
    VfAttach(dialog, id, VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
    VfSetLimits(dialog, id, 0, id == CDLG_FIELD_LAST ? 100 : 255, id == CDLG_FIELD_LAST ? 100 : 0,
                nullptr, UNIT_PLAIN, 0, 1, UNIT_PLAIN);
  }
  SetDlgItemTextA(dialog, CDLG_FIND, "");
  ColorDlgLayout(state);
  ColorDlgEnableTint(state);
  SetUpStrip(state);
  SetModeButton(state);
  // The instrument of the settings, when it can be reached.
  int port = -1;
  // A negative kind means no instrument. When the session cannot be opened the kind goes back to
  // -1, so a kind of 0 or more goes with an open link, and WM_DESTROY relies on this when it
  // decides whether to close the session.
  CalLoadInstrument(context->settingsFile, &port, &state->instrumentKind);
  if (state->instrumentKind >= 0) {
    state->instrumentLink = CalOpenSession(dialog, state->instrumentKind, port, 0);
    if (state->instrumentLink) CalStartSession(state->instrumentLink);
    else state->instrumentKind = -1;
  }
  DlgRestorePlacement(resources, dialog, COLOR_DIALOG_TEMPLATE);
  NotifyParent(dialog, state->contextNumber);
  return TRUE;
}

// A name the user gave the colour, which neither the custom palette nor the colour's own
// palette knows it by, goes into the custom palette with it (while there is room).
void AddRenamedColour(ColorDlgState* state) {
  ColorContext* context = state->context;
  // A colour the custom palette already holds under this name is not added again. OnOk must have
  // read the name field into the state first, because the comparison uses the stored name.
  if (!state->addNamedColor || PalFindNamedColor(context, PAL_KIND_CUSTOM, state->colour, state->name) >= 0) return;
  char own[PAL_NAME_BYTES];
  // The low byte of the colour's kind tells which palette it came from. If that palette gives it
  // the same name, the user did not rename it and nothing is added.
  ColorDlgPaletteName(state, state->colour->kind & 0xFF, own);
  if (std::strcmp(own, state->name) == 0 || PalKindCount(context, PAL_KIND_CUSTOM) >= CDLG_CUSTOM_CAPACITY) return;
  // The message carries no colour. The dialog answers PICKER_ASK_COLOR with the working colour and
  // the name field's text, for controls that need both.
  SendMessageA(state->customStrip, PICKER_APPEND_COLOR, 0, 0);
}

// A changed custom palette of a text form cannot keep its changes: closing goes on only when the
// user lets them go (the palette read again from its file); false keeps the dialog open.
bool LetTextPaletteChangesGo(HWND dialog, ColorContext* context) {
  PalList& list = context->customList;
  const int form = PalPathForm(list.path);
  // An unmodified palette, or one in another file form, passes without a question.
  if (!list.modified || (form != PAL_FILE_QUOTED && form != PAL_FILE_LETTERS)) return true;
  const char* dot = std::strrchr(list.path, '.');
  char text[3 * MAX_PATH];
  std::snprintf(text, sizeof text, ResLoadString(form == PAL_FILE_QUOTED ? STR_QUOTED_CHANGES : STR_LETTER_CHANGES),
                list.path, dot ? dot : "", ResLoadString(STR_PALETTE_EXTENSION));
  // The second button is the default, so pressing Enter answers No and keeps both the dialog and
  // the changes.
  if (MessageBoxA(dialog, text, ResLoadString(STR_PALETTE_CAPTION), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return false;
  // The list is a reference into the context, and loading refills that same palette. The loader
  // therefore gets its path from a local copy, not from the list being replaced.
  char path[MAX_PATH];
  std::snprintf(path, sizeof path, "%s", list.path);
  // The file's check decides how it is read, not the form derived from the path: the quoted form
  // is tried first, then the letter form. The first match is loaded and the owner is told that the
  // palette changed.
  for (int type : {PAL_FILE_QUOTED, PAL_FILE_LETTERS})
    if (PalFileCheck(path, type)) {
      PalCustomLoad(context, path, type);
      CmsNotifyOwner(context);
      return true;
    }
  // Neither form could be confirmed, so there is nothing to read again. The list in memory stays
  // as it is and just loses its modified mark.
  list.modified = 0;
  return true;
}

void OnOk(HWND dialog, ColorDlgState* state) {
  ColorContext* context = state->context;
  // Has to come first: it may keep the dialog open, and up to here no setting has been written and
  // no colour added.
  if (!LetTextPaletteChangesGo(dialog, context)) return;
  ColorDlgGetName(state, state->name);
  AddRenamedColour(state);
  // ColorDialogModal reads this view back when the context has none of its own.
  WriteSetting(context, STR_KEY_VIEW, context->colorView);
  // While a style is parked, the style field holds the CMYK style and the usual one waits in
  // parkedStyle. Both go back to their places before saving: with 5 in use and 3 parked, 5 is
  // saved as the CMYK style and 3 as the usual style.
  if (state->parkedStyle != -1) {
    state->cmykStyle = state->style;
    state->style = state->parkedStyle;
    state->parkedStyle = -1;
  }
  WriteSetting(context, STR_KEY_STYLE, state->style);
  WriteSetting(context, STR_KEY_CMYK_STYLE, state->cmykStyle);
  MixBitmapSaveB(context);
  // Must follow the last change to the state, because ColorDialogModal takes the name from this
  // copy after the window and its block are gone.
  std::memcpy(state->resultBlock, state, STATE_BYTES);
  EndDialog(dialog, 1);
}

// The mixing area's tool; the nib's slider only for painting.
void SetMixingTool(ColorDlgState* state, int mode) {
  // The two tool buttons are checked here together, so exactly one of them shows as pressed
  // whichever caller sets the mode.
  state->mixingTool = mode;
  MixAreaSetMode(state->dialog, CDLG_MIX_AREA, mode);
  CheckDlgButton(state->dialog, CDLG_MIX_PAINT, mode == MIX_MODE_PAINT ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(state->dialog, CDLG_MIX_PICK, mode == MIX_MODE_EYEDROPPER ? BST_CHECKED : BST_UNCHECKED);
  EnableWindow(GetDlgItem(state->dialog, CDLG_SLIDER), mode == MIX_MODE_PAINT);
}

// Rebuilds the dialog after a change of view, mixer model or mode. The style rule goes before the
// layout, as in OnInit, and the swatches are drawn last.
void LayOut(ColorDlgState* state) {
  state->edited = 0;
  InvalidateRect(GetDlgItem(state->dialog, CDLG_PICKER_FRAME), nullptr, TRUE);
  ColorDlgApplyStyleRule(state);
  ColorDlgLayout(state);
  ColorDlgEnableTint(state);
  RedrawSwatches(state);
}

void OnPickerChange(ColorDlgState* state, int id);

// The blend grid's cell that holds the working colour selected, as if it had been clicked.
void SelectGridCell(ColorDlgState* state) {
  // Mode 13 is the blend grid; in other modes there is no cell to look for. Callers lay the dialog
  // out first, because OnPickerChange ignores a picker that is not visible.
  if (state->pickerMode != 13) return;
  const int cell = int(SendMessageA(state->picker, PICKER_FIND_CELL, 0, LPARAM(state->colour)));
  // The grid holds no cell for the colour, so the working colour stays as it is and nothing is
  // selected.
  if (cell < 0) return;
  SendMessageA(state->picker, PICKER_SELECT_CELL, WPARAM(cell), 0);
  OnPickerChange(state, CDLG_PICKER);
}

void OnViewChosen(ColorDlgState* state) {
  // CB_GETCURSEL gives -1 when nothing is selected. The index is turned into a model or view by
  // the list's own function, and a negative answer leaves everything unchanged.
  const LRESULT index = SendDlgItemMessageA(state->dialog, CDLG_VIEW_LIST, CB_GETCURSEL, 0, 0);
  if (state->modeButton == CDLG_MIXING || state->modeButton == CDLG_BLEND) {
    // In the mixers the list offers colour models, not views: the context's view stays at 19 or 20
    // and the choice goes to the mixer model.
    const int model = ColorDlgMixerListModel(int(index));
    if (model < 0) return;
    ColorDlgSetMixerModel(state, model);
    LayOut(state);
    SelectGridCell(state);
    return;
  }
  const bool palettes = state->modeButton == CDLG_PALETTES;
  const int view = palettes ? ColorDlgPaletteListView(state, int(index)) : ColorDlgModelListView(state, int(index));
  if (view < 0) return;
  state->context->colorView = static_cast<uint8_t>(view);
  (palettes ? state->lastPaletteView : state->lastModelView) = view;
  LayOut(state);
}

// Mode buttons 53 and 54: the group's last view with its list; 60 the mixing area.
void OnModeButton(ColorDlgState* state, int button) {
  // Pressing the active mode again changes nothing, so its view and list selection survive.
  if (state->modeButton == button) return;
  const bool mixer = button == CDLG_MIXING || button == CDLG_BLEND;
  state->context->colorView = static_cast<uint8_t>(button == CDLG_MIXING     ? 19
                                                   : button == CDLG_BLEND    ? 20
                                                   : button == CDLG_PALETTES ? state->lastPaletteView
                                                                             : state->lastModelView);
  // Set before the list is filled, because FillViewList picks the list by this button. For a mixer
  // the model is set before that too.
  state->modeButton = button;
  if (mixer) ColorDlgSetMixerModel(state, ColorDlgMixerModel());
  FillViewList(state);
  // Remembered after the list was filled, since filling may have corrected the view.
  if (!mixer)
    (button == CDLG_PALETTES ? state->lastPaletteView : state->lastModelView) = state->context->colorView;
  for (int id : {CDLG_MODELS, CDLG_PALETTES, CDLG_BLEND, CDLG_MIXING})
    CheckDlgButton(state->dialog, id, id == button ? BST_CHECKED : BST_UNCHECKED);
  LayOut(state);
  SelectGridCell(state);
}

INT_PTR OnCommand(HWND dialog, ColorDlgState* state, WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  switch (id) {
    case IDOK: OnOk(dialog, state); return TRUE;
    case IDCANCEL:
      // The mixing picture is the user's whichever way the dialog closes.
      MixBitmapSaveB(state->context);
      // The name is dropped and the result block is not refreshed. ColorDialogModal takes neither
      // colour nor name for a result of 0.
      state->name[0] = 0;
      EndDialog(dialog, 0);
      return TRUE;
    case CDLG_VIEW_LIST:
      if (code == CBN_SELCHANGE) OnViewChosen(state);
      return TRUE;
    case CDLG_MODELS:
    case CDLG_PALETTES:
    case CDLG_BLEND:
    case CDLG_MIXING:
      if (code == BN_CLICKED) OnModeButton(state, id);
      return TRUE;
    case CDLG_MIX_PAINT:
    case CDLG_MIX_PICK:
      if (code == BN_CLICKED) SetMixingTool(state, id == CDLG_MIX_PAINT ? MIX_MODE_PAINT : MIX_MODE_EYEDROPPER);
      return TRUE;
    case CDLG_LIVE: {
      // The picker owns the live setting: it is toggled there and read back, so the button shows
      // what the picker really uses even if the toggle had no effect.
      SendDlgItemMessageA(dialog, CDLG_PICKER, PICKER_TOGGLE_LIVE, 0, 0);
      int live = 0;
      SendDlgItemMessageA(dialog, CDLG_PICKER, PICKER_GET_LIVE, 0, LPARAM(&live));
      ColorCtrlRedraw(dialog, CDLG_PICKER);
      CheckDlgButton(dialog, CDLG_LIVE, live ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    }
    case CDLG_CORNER_FIRST:
    case CDLG_CORNER_FIRST + 1:
    case CDLG_CORNER_FIRST + 2:
    case CDLG_CORNER_LAST: {
      // Left unset, since it is read solely when the drop-down answers 1 and has filled it.
      ColorRec chosen;
      if (ColorComboOnCommand(state->context, dialog, wParam, lParam, &chosen)) {
        SendDlgItemMessageA(dialog, CDLG_PICKER, PICKER_SET_CORNER, WPARAM(id - CDLG_CORNER_FIRST + 1), LPARAM(&chosen));
        ColorComboSetColor(dialog, id, &chosen);
      }
      return TRUE;
    }
    case CDLG_SLIDER:
      // The slider runs against the nib's value: a slider position of 30 gives 70.
      MixAreaSetNibParam6(dialog, CDLG_MIX_AREA, 100 - SliderGetValue(dialog, CDLG_SLIDER));
      return TRUE;
    case CDLG_FIND:
      if (code == EN_CHANGE) ColorDlgOnSearchChanged(state);
      return TRUE;
    case CDLG_OPTIONS:
    case CDLG_PALETTE_BUTTON: ColorDlgTrackMenu(state, id); return TRUE;
    case CDLG_MAKE_REFERENCE:
      // Just the old slot is redrawn; the working colour and its swatch have not changed.
      state->reference = *state->colour;
      ColorDlgDrawSwatch(&state->reference, dialog, state->context, state->context->display, CDLG_SWATCH_OLD);
      return TRUE;
    case CDLG_SWATCH_GAMUT: {
      ColorRec corrected;
      // When a corrected colour is found it takes the path of any other change, with 0 as source
      // because no value control caused it. The gamut swatch is hidden in either case.
      if (ColorDlgGamutColor(state->context, state->colour, &corrected)) {
        *state->colour = corrected;
        state->edited = 0;
        ColorDlgColorToValues(state);
        ColorDlgValuesToColor(state, 0);
      }
      ShowWindow(GetDlgItem(dialog, CDLG_SWATCH_GAMUT), SW_HIDE);
      return TRUE;
    }
    default: break;
  }
  // Ids the switch does not know may be menu commands. Once one is handled the parent gets the
  // dialog's own help context again, except for the instrument range, which leaves the context
  // alone.
  if (ColorDlgOnMenuCommand(state, dialog, id) || ColorDlgOnPaletteCommand(state, dialog, id)) {
    if (id < CDLG_CMD_NO_INSTRUMENT || id > CDLG_CMD_LAST_INSTRUMENT) NotifyParent(dialog, state->contextNumber);
    return TRUE;
  }
  // Typing alone does not reach the colour: a field counts when its value is committed or stepped.
  // The name is then looked up again, since the old one may no longer fit the new values.
  if (id >= CDLG_FIELD_FIRST && id <= CDLG_FIELD_LAST && id % 2 == 0 &&
      (code == VFN_COMMITTED || code == VFN_STEPPED)) {
    state->edited = 0;
    ColorDlgValuesToColor(state, id);
    state->edited = 0;
    ColorDlgNameFromPalette(state, state->context->colorView);
    return TRUE;
  }
  return FALSE;
}

// The strip's entry becomes the working colour with its name.
void OnStripChange(ColorDlgState* state) {
  // The record starts empty, and a cell without a colour answers with model CLR_NONE. Such a press
  // keeps the working colour and its name.
  PickerNamedColor entry = {};
  SendMessageA(state->customStrip, PICKER_ASK_COLOR, 0, LPARAM(&entry));
  if (entry.color.model == CLR_NONE) return;
  state->customIndex = int(SendMessageA(state->customStrip, PICKER_GET_SELECTION, 0, 0));
  *state->colour = entry.color;
  ColorDlgSetName(state, entry.name);
  state->edited = 0;
  ColorDlgColorToValues(state);
  ColorDlgValuesToColor(state, CDLG_STRIP);
  ColorDlgEnableTint(state);
}

// A custom colour pressed in the strip opens the view of where it came from: a model view in
// the models, a palette view in the palettes.
void OnCustomPick(ColorDlgState* state, const ColorRec* picked) {
  if (state->modeButton != CDLG_MODELS && state->modeButton != CDLG_PALETTES) return;
  const int view = ColorDlgViewFromPick(state, picked);
  // The view is already open, so there is no layout to change. In the palettes the entry is
  // selected in the picker; in the models nothing happens.
  if (view == state->context->colorView) {
    // The palette on show selects the entry the custom colour came from.
    if (state->modeButton == CDLG_PALETTES) {
      // Works on a copy. For catalogue and spot Lab colours word 2 is set to 100 before the
      // search, so an entry picked with another value there is looked up as the palette's full
      // entry, and the caller's record is not altered.
      ColorRec found = *picked;
      if (found.model == CLR_CATALOG || found.model == CLR_SPOT_LAB) ClrSetWord(&found, 2, 100);
      const int entry = PalKindFind(state->context, ColorDlgViewKind(view), &found, nullptr);
      if (entry >= 0) SendMessageA(state->picker, PICKER_SELECT_ENTRY, WPARAM(entry), 0);
    }
    return;
  }
  const int group = ColorDlgViewGroup(view);
  // The custom colour does not open a mixer, nor a model view that has no fields to show it; the
  // working colour is then left untouched.
  if (group == CDLG_GROUP_MIXERS || (group == CDLG_GROUP_MODELS && !ColorDlgViewHoldModel(view))) return;
  *state->colour = *picked;
  // The name pointer came from the sender's record and must not be kept beyond this message.
  state->colour->name = nullptr;
  state->context->colorView = static_cast<uint8_t>(view);
  state->modeButton = group == CDLG_GROUP_PALETTES ? CDLG_PALETTES : CDLG_MODELS;
  (group == CDLG_GROUP_PALETTES ? state->lastPaletteView : state->lastModelView) = view;
  for (int button : {CDLG_MODELS, CDLG_PALETTES})
    CheckDlgButton(state->dialog, button, button == state->modeButton ? BST_CHECKED : BST_UNCHECKED);
  FillViewList(state);
  LayOut(state);
}

// The main picker's change: its colour becomes the working colour.
void OnPickerChange(ColorDlgState* state, int id) {
  if (id == CDLG_SWATCH_GAMUT) {
    // Routed through WM_COMMAND, so a gamut swatch press reported by a picker runs the same
    // correction as one sent by the control.
    SendMessageA(state->dialog, WM_COMMAND, CDLG_SWATCH_GAMUT, 0);
    return;
  }
  if (id == CDLG_STRIP) {
    OnStripChange(state);
    return;
  }
  // The hidden picker of the mixing area's view only echoes the colour it was given.
  if (id != CDLG_PICKER || !IsWindowVisible(state->picker)) return;
  const int view = state->context->colorView;
  // In mode 4 the picker shows palette entries, so the name comes along with the colour. In other
  // modes a bare colour is read and its name is searched for afterwards.
  if (state->pickerMode == 4) {
    // The selected entry, unless it is the working colour's own spot, catalogue or tint list
    // colour: that keeps its tint.
    PickerNamedColor entry = {};
    SendMessageA(state->picker, PICKER_ASK_COLOR, 0, LPARAM(&entry));
    ColorRec* colour = state->colour;
    const int kind = ColorDlgViewKind(view);
    // For these three kinds, a matching model and word 0 mean the same colour. Selecting the entry
    // of a working colour set to a 40 percent tint therefore keeps the 40 and takes over just the
    // entry's name.
    const bool sameNumber = (kind == CLR_KIND_CATALOG || kind == CLR_KIND_SPOT_LAB || kind == CLR_KIND_TINT_LIST) &&
                            entry.color.model == colour->model && ClrGetWord(entry.color, 0) == ClrGetWord(*colour, 0);
    if (!sameNumber) *colour = entry.color;
    colour->name = nullptr;
    ColorDlgSetName(state, entry.name);
  } else {
    ColorPickerGetColor(state->dialog, CDLG_PICKER, state->colour);
    // Cleared first, so that the old name does not remain when the palette knows none for the new
    // colour.
    ColorDlgSetName(state, "");
    ColorDlgNameFromPalette(state, view);
  }
  state->edited = 0;
  ColorDlgColorToValues(state);
  ColorDlgValuesToColor(state, CDLG_PICKER);
  ColorDlgEnableTint(state);
}

// The mixing area's pick becomes the working colour in the mixer model.
void OnMixPicked(ColorDlgState* state) {
  ColorRec picked;
  MixAreaGetColor(state->dialog, CDLG_MIX_AREA, &picked);
  // Converted straight into the working colour, which thereby takes the mixer's model. Kind and
  // name are reset because a mixed colour is no palette's entry.
  ClrConvert(state->colour, ColorDlgMixerModel(), &picked);
  state->colour->kind = CLR_KIND_PLAIN;
  state->colour->name = nullptr;
  state->edited = 0;
  ColorDlgColorToValues(state);
  ColorDlgValuesToColor(state, CDLG_MIX_AREA);
  ColorDlgNameFromPalette(state, state->context->colorView);
}

// A colour dropped at a screen point: over a corner's drop-down of the blend grid it becomes
// that corner; the strip then takes it where it fell. The eyedropper's drop carries its pick
// (whose posted notice may still wait in the queue).
void OnDrop(ColorDlgState* state, UINT message, int x, int y) {
  // The pick is taken over before the drop is handled; otherwise a corner or the strip would
  // receive the previous working colour.
  if (message == MIX_NOTIFY_DROPPED) OnMixPicked(state);
  // The point is in screen coordinates, as GetWindowRect's rectangles are, so it needs no
  // conversion. Hidden corners are passed over, and the first one under the point takes the
  // colour.
  const POINT at = {x, y};
  for (int id = CDLG_CORNER_FIRST; state->pickerMode == 13 && id <= CDLG_CORNER_LAST; ++id) {
    const HWND corner = GetDlgItem(state->dialog, id);
    RECT r;
    if (!corner || !IsWindowVisible(corner) || !GetWindowRect(corner, &r) || !PtInRect(&r, at)) continue;
    SendMessageA(state->picker, PICKER_SET_CORNER, WPARAM(id - CDLG_CORNER_FIRST + 1), LPARAM(state->colour));
    ColorComboSetColor(state->dialog, id, state->colour);
    break;
  }
  // The strip moved its own entry already.
  if (GetCapture() != state->customStrip) SendMessageA(state->customStrip, PICKER_DROP, WPARAM(x), LPARAM(y));
}

// The working colour and the name field's name, for a control that adds or drops it.
void GiveNamedColour(ColorDlgState* state, PickerNamedColor* out) {
  *out = {};
  // The receiver gets the name as text in its own record. The pointer inside the colour is cleared
  // so that it cannot outlive what it points to.
  out->color = *state->colour;
  out->color.name = nullptr;
  char name[33];
  ColorDlgGetName(state, name);
  lstrcpynA(out->name, name, sizeof out->name);
}

// A reading of the instrument becomes the working colour, except in the palette and mixer modes.
void OnReading(ColorDlgState* state, WPARAM wParam, LPARAM lParam) {
  ColorRec reading;
  // A message that yields no colour is ignored.
  if (!CalReadingColor(state->instrumentLink, wParam, lParam, &reading)) return;
  const int mode = state->pickerMode;
  if (mode == 4 || mode == 12 || mode == 13) return;
  // The reading is converted to the working colour's model, so measuring does not change the
  // model: a Lab reading taken while the colour is RGB arrives as RGB.
  ColorRec converted = reading;
  ClrConvert(&converted, state->colour->model, &reading);
  *state->colour = converted;
  ColorPickerSetColor(state->dialog, CDLG_PICKER, state->colour, 1, 0);
  state->edited = 0;
  ColorDlgColorToValues(state);
  ColorDlgValuesToColor(state, CAL_MSG_READING);
}

}  // namespace

INT_PTR ColorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Handled before the state is looked up, because the block is allocated during this message.
  if (message == WM_INITDIALOG) return OnInit(dialog, reinterpret_cast<const ColorDlgState*>(lParam));
  ColorDlgState* state = StateOf(dialog);
  // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG, when no block exists; they get
  // the default handling.
  if (!state) return FALSE;
  switch (message) {
    case WM_COMMAND: return OnCommand(dialog, state, wParam, lParam);
    case WM_DRAWITEM: return ColorComboDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_PAINT: {
      // BeginPaint and EndPaint validate the update region; without them Windows would go on
      // sending WM_PAINT. The swatches are drawn afterwards, so the paint clipping does not cut
      // them.
      PAINTSTRUCT ps;
      BeginPaint(dialog, &ps);
      EndPaint(dialog, &ps);
      RedrawSwatches(state);
      return TRUE;
    }
    case PICKER_NOTIFY_CHANGE: OnPickerChange(state, int(wParam)); return TRUE;
    case CAL_MSG_READING: OnReading(state, wParam, lParam); return TRUE;
    case MIX_NOTIFY_PICKED: OnMixPicked(state); return TRUE;
    case PICKER_CUSTOM_COLOR:
      if (lParam) OnCustomPick(state, reinterpret_cast<const ColorRec*>(lParam));
      return TRUE;
    case PICKER_GET_COLOR:
      // Answers a control that passes the address of its own record; a null address is accepted
      // and left unanswered.
      if (lParam) *reinterpret_cast<ColorRec*>(lParam) = *state->colour;
      return TRUE;
    case PICKER_ASK_COLOR:
      if (lParam) GiveNamedColour(state, reinterpret_cast<PickerNamedColor*>(lParam));
      return TRUE;
    case PICKER_DROP:
    case MIX_NOTIFY_DROPPED: OnDrop(state, message, int(wParam), int(lParam)); return TRUE;
    case COLOR_DIALOG_HELP_CONTEXT:
      // Passed up unchanged, so that a context number sent by a child window reaches the dialog's
      // owner.
      SendMessageA(GetParent(dialog), message, wParam, lParam);
      return TRUE;
    case WM_HELP: {
      const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
      if (info) ColorDlgHelp(state, HWND(info->hItemHandle), info->MousePos);
      return TRUE;
    }
    case WM_CONTEXTMENU: ColorDlgOnContextMenu(dialog, state, HWND(wParam), lParam); return TRUE;
    case WM_NOTIFY: return ColorDlgTooltipText(reinterpret_cast<const NMHDR*>(lParam)) ? TRUE : FALSE;
    case WM_MOUSEMOVE:
      if (state->tooltip) {
        // The halves are cast to short because coordinates can be negative: 0xFFF6 means -10, not
        // 65526. The tooltip gets the original message with the point in screen coordinates, and
        // FALSE lets the normal handling go on.
        POINT at = {short(LOWORD(lParam)), short(HIWORD(lParam))};
        ClientToScreen(dialog, &at);
        MSG msg = {dialog, message, wParam, lParam, DWORD(GetMessageTime()), at};
        SendMessageA(state->tooltip, TTM_RELAYEVENT, 0, LPARAM(&msg));
      }
      return FALSE;
    case WM_DESTROY:
      // Done while the window still exists, since its position is read here.
      DlgSavePlacement(AppGetResourceModule(), dialog, COLOR_DIALOG_TEMPLATE);
      for (int id = CDLG_CORNER_FIRST; id <= CDLG_CORNER_LAST; ++id) ColorComboDetach(dialog, id);
      // The options menu is not attached to the window, so it does not go with it and is destroyed
      // here.
      if (state->optionsMenu) DestroyMenu(state->optionsMenu);
      if (state->tooltip) DestroyWindow(state->tooltip);
      // Saved before the session is closed, because the port is read from the link; without a link
      // port 1 is written.
      CalSaveInstrument(state->context->settingsFile, state->instrumentLink ? state->instrumentLink->port : 1,
                        state->instrumentKind);
      if (state->instrumentKind >= 0) CalCloseSession(state->instrumentLink);
      // Ends the state: nothing below may use it, and the notification needs just the window
      // handle.
      WndDataFree(dialog);
      NotifyParent(dialog, 0);
      return FALSE;
    default: return FALSE;
  }
}

INT_PTR ColorDialogModal(ColorContext* context, HWND owner, ColorRec* colour, ScreenRec* screen,
                         int* outIndex, char* name, const char* caption, int, int,
                         int contextNumber, int) {
  // The dialog edits this copy, so the caller's colour changes solely on OK. The copy and the
  // state must outlive the dialog, which holds because DialogBoxParamA returns after it has
  // closed.
  ColorRec working = *colour;
  ColorDlgState state = {};
  state.colour = &working;
  state.reference = *colour;
  state.caption = caption;
  state.contextNumber = contextNumber ? contextNumber : COLOR_DIALOG_DEFAULT_CONTEXT;
  state.screen = screen;
  state.hasScreen = screen ? 1 : 0;
  state.customIndex = -1;
  state.context = context;
  state.addNamedColor = 1;
  state.mixingTool = 1;

  // The saved view (a negative one reads 0) when the context has none.
  int saved = ReadSetting(context, STR_KEY_VIEW, 0);
  if (saved < 0) saved = 0;
  // View 0 counts as none, and the saved view then fills in; a view the context already has wins
  // over the settings file.
  if (context->colorView == 0) context->colorView = static_cast<uint8_t>(saved);
  if (name && name[0]) std::snprintf(state.name, sizeof state.name, "%s", name);
  state.resultBlock = std::calloc(1, STATE_BYTES);
  // The same answer DialogBoxParamA gives when it fails, so callers need to test for 1 alone.
  if (!state.resultBlock) return -1;
  char pathBefore[MAX_PATH];
  std::memcpy(pathBefore, context->customList.path, MAX_PATH);

  const INT_PTR result = DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(COLOR_DIALOG_TEMPLATE),
                                         owner, ColorDialogProc, reinterpret_cast<LPARAM>(&state));
  if (result == 1) {
    *colour = working;
    // Searched in the palette named by the low byte of the kind, after the caller's colour has
    // been replaced.
    g_colorDialogLastIndex = PalKindFind(context, colour->kind & 0xFF, colour, nullptr);
    if (outIndex) *outIndex = g_colorDialogLastIndex;
    const auto* kept = static_cast<const ColorDlgState*>(state.resultBlock);
    // Writes up to 33 bytes with the terminator, so the caller's buffer must hold that many.
    if (name) std::snprintf(name, 33, "%s", kept->name);
  } else {
    // Reached on cancel and when the dialog could not be made: the palette path from before the
    // dialog is set again, in case a palette was opened meanwhile.
    InstSetPath(pathBefore, context->settingsFile);
  }
  std::free(state.resultBlock);
  return result;
}

bool ColorDialogRunEx(ColorContext* context, HWND owner, const char* caption, ColorRec* colour,
                      ScreenRec* screen, int contextNumber, int, int, int) {
  FreeSwatchCache(context);
  // Taken before the load marks are cleared, so a cancel brings the old marks back too. With the
  // marks at 0, a non-zero one afterwards means that a palette was loaded in this dialog.
  ColorContextBackup backup = BackUp(context);
  context->customList.loadResult = 0;
  context->sharedList.loadResult = 0;
  // The dialog works on copies of both records, which go back to the caller on OK alone. A null
  // screen is passed on as null.
  ColorRec copy = *colour;
  ScreenRec screenCopy = screen ? *screen : ScreenRec{};
  const INT_PTR result = ColorDialogModal(context, owner, &copy, screen ? &screenCopy : nullptr,
                                          nullptr, nullptr, caption, 1, 1, contextNumber, 0);
  // Read before the result is handled, because Restore would overwrite the flags.
  const bool changed = AnyChangeFlag(context->customList);
  if (result == 1) {
    *colour = copy;
    if (screen) *screen = screenCopy;
    if (context->customList.loadResult) CmsSaveCustomPalettePath(context);
    // The edited lists stay with the context, so the duplicates are released. The owner hears of a
    // palette change when there was one, and of the new colour in either case.
    FreeBackup(&backup);
    if (changed) CmsNotifyOwner(context);
    ColorUiNotifyOwner(context);
    return true;
  }
  // Takes over the backup's blocks, which is why no FreeBackup follows on this path.
  Restore(context, backup);
  context->customList.modified = 0;
  context->sharedList.modified = 0;
  // Sent after the restore, so an owner that reads the palettes in answer finds the old ones
  // again.
  if (changed) CmsNotifyOwner(context);
  return false;
}

bool ColorDialogRun(ColorContext* context, HWND owner, const char* caption, ColorRec* colour,
                    ScreenRec* screen, int contextNumber) {
  // A context and a colour are required, and without them no dialog opens; the screen record may
  // be null.
  if (!context || !colour) return false;
  return ColorDialogRunEx(context, owner, caption, colour, screen, contextNumber, 1, 0, 0);
}
