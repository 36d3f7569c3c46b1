/*
 * Runs the modal option dialog of the stroke tools and edits the caller's ToolState directly, with
 * a live preview of the stroke. RunStrokeOptionDialog picks a template by tool and passes an
 * OptionCall to OnInit, which builds the OptionDialog record that the dialog and its tab pages
 * share. Control messages from either kind of window go through OnControl, which writes the new
 * value into the state and calls Changed; that refreshes the windows from the state and renders
 * the stroke again. OK saves the state, while OnDestroy does the cleanup for every way the dialog
 * closes, including a failed start.
 */
#include "tools/settings/stroke_option_dlgs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "document/commands/stroke_command.h"
#include "document/doc_record.h"
#include "document/doc_modes.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/image_like.h"
#include "document/tool_ids.h"
#include "foundation/app_handles.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/ui/context_help.h"
#include "foundation/ui/placement.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/ui/window_data.h"
#include "foundation/units.h"
#include "platform/comctl/tab.h"
#include "platform/comctl/trackbar.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "tools/settings/brush_library_commands.h"
#include "tools/settings/pages/brush_image_page.h"
#include "tools/settings/pages/image_lists.h"
#include "tools/settings/stroke_brush_dialog.h"
#include "tools/settings/stroke_option_brush.h"
#include "tools/settings/tool_panel.h"
#include "tools/tool_settings.h"
#include "tools/tool_state.h"
#include "ui/controls/tab_pages.h"
#include "ui/controls/value_field.h"
#include "ui/controls/value_field_api.h"
#include "ui/options/app_globals.h"

namespace {

constexpr int HELP_BUTTON = 9;
constexpr UINT STR_NIB_TAB = 6555, STR_TEXTURE_TAB = 6556, STR_STAMP_ORDER_FIRST = 7815;
constexpr UINT STR_ONE_TOLERANCE = 39100, STR_HUE_TOLERANCE = 39101;
// SLIDER_MAX is both the trackbars' range and the clamp in ShowCopy, so the two cannot drift
// apart.
constexpr int STAMP_ORDERS = 3, SLIDER_MAX = 100, ANGLE_STEP = 5;

// The arguments of RunStrokeOptionDialog on their way through lParam. The record lives on that
// function's stack, and OnInit copies its members into the OptionDialog.
struct OptionCall {
  CStrokeCommand* command;
  ToolState* state;
  int noBackground;
  RectL area;
  UINT templateId;
};

// One record per open dialog, held in GWLP_USERDATA from OnInit to OnDestroy. It owns preview and
// back, which OnDestroy frees; command and state belong to the caller and must outlive the dialog.
struct OptionDialog {
  UINT templateId;
  CStrokeCommand* command;
  ToolState* state;
  int noBackground;
  RectL area;
  ImageHeader* preview;
  ImageHeader* back;  // the document under the stroke at the preview's scale
  int changed;        // the preview is drawn again only while set
  int hasPages;
  // Set by IDOK alone. OnDestroy reads it to decide whether a brush name stored in the family file
  // stays there.
  int ok;
  BrushOptionControls brush;  // the brush families' names, amount and library list
};

// Null until OnInit stores the record and again once OnDestroy has cleared it, so messages outside
// that span find no record.
OptionDialog* RecordOf(HWND dialog) {
  return reinterpret_cast<OptionDialog*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
}

// The dialog of a window: itself (the window with the preview) or, for a page, its parent.
HWND DialogOf(HWND window) { return GetDlgItem(window, SOD_PREVIEW) ? window : GetParent(window); }
// Lets the same handlers serve the dialog and its pages. It relies on the pages being direct
// children of the dialog and on no page having a control with the id SOD_PREVIEW.
OptionDialog* RecordNear(HWND window) { return RecordOf(DialogOf(window)); }

// ---- The values ----

int Flatness(const ToolState* s) { return 100 - ToolStateGetAttr7108(s); }
void SetFlatness(ToolState* s, int v) { ToolStateSetAttr7108(s, 100 - v); }
int Bristles(const ToolState* s) { return std::max(1, s->nib.bristles); }
void SetBristles(ToolState* s, int v) { s->nib.bristles = v; }
// One field serves two stored tolerances, and the mode decides which one is read and written.
// After a mode switch ShowCopy therefore puts the other number into the same field.
int Tolerance(const ToolState* s) {
  return ToolStateGetToleranceMode(s) ? ToolStateGetTolerance2(s) : ToolStateGetTolerance(s);
}
void SetTolerance(ToolState* s, int v) {
  if (ToolStateGetToleranceMode(s))
    ToolStateSetTolerance2(s, v);
  else
    ToolStateSetTolerance(s, v);
}
int StampFirst(const ToolState* s) { return s->stampFirst; }
int StampLast(const ToolState* s) { return s->stampLast; }
// The two ends push each other so that first never exceeds last: with a range of 2 to 4, setting
// first to 6 gives 6 to 6. SetStampLast does the same downwards.
void SetStampFirst(ToolState* s, int v) {
  s->stampFirst = v;
  s->stampLast = std::max(s->stampLast, v);
}
void SetStampLast(ToolState* s, int v) {
  s->stampLast = v;
  s->stampFirst = std::min(s->stampFirst, v);
}
// At least 1, so that the range fields keep a valid span of 1 to 1 when the state has no images.
int StampCount(const ToolState* s) { return std::max(1, s->stampCount); }

// Makes a getter and setter pair for a plain nib member, because the FIELDS table needs ordinary
// function pointers. Values that need a rule, such as Bristles, are written out above instead.
#define NIB_VALUE(name, member)                                  \
  int name(const ToolState* s) { return s->nib.member; }         \
  void Set##name(ToolState* s, int v) { s->nib.member = v; }
NIB_VALUE(ExtraStep, maxExtraStep)
NIB_VALUE(Spacing, spacing)
NIB_VALUE(Scatter, scatter)
NIB_VALUE(Fade, fade)
NIB_VALUE(TextureEdge, textureEdgeDepth)
NIB_VALUE(TextureCore, textureCoreDepth)
NIB_VALUE(Pickup, pickup)
NIB_VALUE(ColorMix, colorMix)
#undef NIB_VALUE

struct Field {
  int id, min, max, digits;
  int (*get)(const ToolState*);
  void (*set)(ToolState*, int);
};
// The last of the image range is limited to the image count when the field is attached.
constexpr Field FIELDS[] = {
    {SOD_SIZE, 1, 999, 3, ToolStateGetSize, ToolStateSetSize},
    {SOD_FLATNESS, 0, 99, 2, Flatness, SetFlatness},
    {SOD_ANGLE, 0, 360, 3, ToolStateGetAttr7109, ToolStateSetAttr7109},
    {SOD_SOFTNESS, 0, 100, 3, ToolStateGetAttr7122, ToolStateSetAttr7122},
    {SOD_TRANSPARENCY, 0, 99, 2, ToolStateGetAttr7102, ToolStateSetAttr7102},
    {SOD_EXTRA_STEP, 0, 25, 2, ExtraStep, SetExtraStep},
    {SOD_BRISTLES, 1, 25, 2, Bristles, SetBristles},
    {SOD_SPACING, 1, 999, 3, Spacing, SetSpacing},
    {SOD_SCATTER, 0, 999, 3, Scatter, SetScatter},
    {SOD_FADE, 0, 100, 3, Fade, SetFade},
    {SOD_TEXTURE_EDGE, 0, 100, 3, TextureEdge, SetTextureEdge},
    {SOD_TEXTURE_CORE, 0, 100, 3, TextureCore, SetTextureCore},
    {SOD_PICKUP, 0, 100, 3, Pickup, SetPickup},
    {SOD_COLOR_MIX, 0, 100, 3, ColorMix, SetColorMix},
    {SOD_TOLERANCE, 0, 100, 3, Tolerance, SetTolerance},
    {SOD_TOLERANCE_3, 0, 100, 3, ToolStateGetTolerance3, ToolStateSetTolerance3},
    {SOD_TOLERANCE_4, 0, 100, 3, ToolStateGetTolerance4, ToolStateSetTolerance4},
    {SOD_STAMP_FIRST, 1, 999, 3, StampFirst, SetStampFirst},
    {SOD_STAMP_LAST, 1, 999, 3, StampLast, SetStampLast},
};

// Null means the id is no numeric field, which is how OnCommand knows to go on to its switch.
const Field* FieldOf(int id) {
  for (const Field& f : FIELDS)
    if (f.id == id) return &f;
  return nullptr;
}

// The two ends of the image range use the current image count, not the 999 of the table: with 12
// images a typed 40 becomes 12.
int FieldMax(const Field& f, const ToolState* s) {
  return f.id == SOD_STAMP_FIRST || f.id == SOD_STAMP_LAST ? StampCount(s) : f.max;
}

struct Slider {
  int id;
  int (*get)(const ToolState*);
  void (*set)(ToolState*, int);
};
// The order matters little, since each control id is paired with its own getter and setter; note
// that SOD_JITTER_3 stands before SOD_JITTER_2.
constexpr Slider SLIDERS[] = {{SOD_JITTER_1, ToolStateGetValue1, ToolStateSetValue1},
                              {SOD_JITTER_3, ToolStateGetValue3, ToolStateSetValue3},
                              {SOD_JITTER_2, ToolStateGetValue2, ToolStateSetValue2}};

bool Has(HWND window, int id) { return GetDlgItem(window, id) != 0; }

// A one-bit image, or a paletted one edited as an image, paints only normally.
bool MergeLocked() {
  const CImageDocument* doc = ShellHooksOf().activeDocument();
  const DocRecord* r = doc ? doc->record : nullptr;
  return r && (r->colorMode == DOC_MODE_BITS ||
               (r->editMode == DOC_EDIT_IMAGE && r->colorMode == DOC_MODE_PALETTED));
}

// ---- Showing the copy ----

void SetLimits(HWND window, const Field& f, const OptionDialog* d) {
  const double step =
      d->templateId == DLG_STROKE_TOOL_OPTIONS && f.id == SOD_ANGLE ? ANGLE_STEP : VF_NO_STEP;
  VfSetLimits(window, f.id, f.min, FieldMax(f, d->state), f.get(d->state), nullptr,
              UNIT_COUNT_WHOLE, 0, step, VF_INTERNAL);
}

// Sets up whichever of the known controls this window has, so the same call serves the three
// dialog templates and both pages. It must run before ShowCopy, which reads the value fields and
// sets slider positions that need their range first.
void AttachFields(HWND window, const OptionDialog* d) {
  for (const Field& f : FIELDS) {
    if (!Has(window, f.id)) continue;
    VfAttach(window, f.id, VF_NO_UNIT_MENU, 0, 0, 0, nullptr);
    SetLimits(window, f, d);
    VfSetRounding(window, f.id, 0);
    VfLimitText(window, f.id, f.digits);
  }
  for (const Slider& s : SLIDERS)
    if (Has(window, s.id)) SendDlgItemMessageA(window, s.id, TBM_SETRANGE, FALSE, MAKELONG(0, SLIDER_MAX));
  if (Has(window, SOD_MERGE)) {
    FillMergeModeCombo(window, d->state);
    if (MergeLocked()) {
      // The mode is changed in the state and not just in the list, so the preview and a later save
      // use it too. The list is then filled again to show it.
      ToolStateSetMergeModeId(d->state, MERGE_NAME_NORMAL);
      FillMergeModeCombo(window, d->state);
      EnableWindow(GetDlgItem(window, SOD_MERGE), FALSE);
    }
  }
  // The strings have consecutive ids, 7815 to 7817, and OnCommand stores the selected index as
  // stampMode. Their order is therefore part of the meaning of the stored settings.
  if (Has(window, SOD_STAMP_ORDER))
    for (int i = 0; i < STAMP_ORDERS; ++i)
      SendDlgItemMessageA(window, SOD_STAMP_ORDER, CB_ADDSTRING, 0,
                          LPARAM(ResLoadString(STR_STAMP_ORDER_FIRST + UINT(i))));
  if (Has(window, SOD_LIVE_SOURCE))
    EnableWindow(GetDlgItem(window, SOD_LIVE_SOURCE), d->state->toolId != TOOL_PAINT_FAMILY);
}

// The eraser and the colour replacer share one template, so these controls are hidden for the
// eraser. The third and fourth tolerances appear only in the per component mode, where the first
// field's label changes as well.
void ShowSimilarity(HWND window, const ToolState* s) {
  if (!Has(window, SOD_SIMILARITY)) return;
  const bool similar = s->toolId == TOOL_COLOR_REPLACE;
  const bool perComponent = similar && ToolStateGetToleranceMode(s) != 0;
  for (int id : {SOD_SIMILARITY, SOD_TOLERANCE, SOD_ONE_TOLERANCE, SOD_PER_COMPONENT,
                 SOD_TOLERANCE_LABEL})
    ShowWindow(GetDlgItem(window, id), similar ? SW_SHOW : SW_HIDE);
  for (int id : {SOD_TOLERANCE_3, SOD_TOLERANCE_4, SOD_TOLERANCE_3_LABEL, SOD_TOLERANCE_4_LABEL})
    ShowWindow(GetDlgItem(window, id), perComponent ? SW_SHOW : SW_HIDE);
  CheckDlgButton(window, SOD_ONE_TOLERANCE, perComponent ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(window, SOD_PER_COMPONENT, perComponent ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemTextA(window, SOD_TOLERANCE_LABEL,
                  ResLoadString(perComponent ? STR_HUE_TOLERANCE : STR_ONE_TOLERANCE));
}

// Every control of the window from the copy, rewriting only what shows something else.
void ShowCopy(HWND window, ToolState* s) {
  if (Has(window, SOD_BRISTLES) && s->nib.bristles < 1) s->nib.bristles = 1;
  if (Has(window, SOD_STAMP_FIRST)) {
    const int n = StampCount(s);
    // A range that does not fit the image list becomes the whole list: with 8 images, 3 to 12
    // turns into 1 to 8. This also covers a newly loaded list that is shorter than the old one.
    if (s->stampFirst < 1 || s->stampLast > n || s->stampFirst > s->stampLast)
      s->stampFirst = 1, s->stampLast = n;
  }
  for (const Field& f : FIELDS) {
    if (!Has(window, f.id)) continue;
    const int v = f.get(s);
    if (int(std::lround(VfGetValue(window, f.id, UNIT_COUNT_WHOLE))) != v)
      VfSetValue(window, f.id, v, UNIT_COUNT_WHOLE);
  }
  // TBM_SETPOS sends no WM_HSCROLL, so moving a slider from here does not come back as an edit
  // through OnSlider.
  for (const Slider& sl : SLIDERS) {
    if (!Has(window, sl.id)) continue;
    const int v = std::clamp(sl.get(s), 0, SLIDER_MAX);
    if (int(SendDlgItemMessageA(window, sl.id, TBM_GETPOS, 0, 0)) != v)
      SendDlgItemMessageA(window, sl.id, TBM_SETPOS, TRUE, v);
  }
  if (Has(window, SOD_ANTI_ALIAS))
    CheckDlgButton(window, SOD_ANTI_ALIAS, ToolStateGetAntiAlias(s) ? BST_CHECKED : BST_UNCHECKED);
  if (Has(window, SOD_LIVE_SOURCE))
    CheckDlgButton(window, SOD_LIVE_SOURCE, s->nib.liveSource ? BST_CHECKED : BST_UNCHECKED);
  if (Has(window, SOD_STAMP_ORDER) &&
      int(SendDlgItemMessageA(window, SOD_STAMP_ORDER, CB_GETCURSEL, 0, 0)) != s->stampMode)
    SendDlgItemMessageA(window, SOD_STAMP_ORDER, CB_SETCURSEL, WPARAM(s->stampMode), 0);
  // These controls are drawn by their owner from the state and hold no value that could be
  // compared, so they are repainted each time.
  for (int id : {int(SOD_ROUND), int(SOD_SQUARE), PAGE_BRUSH_IMAGE_WELL})
    if (Has(window, id)) InvalidateRect(GetDlgItem(window, id), nullptr, FALSE);
  ShowSimilarity(window, s);
  if (const OptionDialog* d = RecordNear(window)) BrushOptionsShow(window, &d->brush, s);
}

// The windows that show the copy: the dialog and its pages.
template <typename Each>
void ForEachWindow(HWND dialog, const OptionDialog* d, Each each) {
  each(dialog);
  if (!d->hasPages) return;
  // The page set is window data that has to be locked while it is read. If the lock yields null
  // the loop is skipped and only the dialog itself is visited.
  auto* set = static_cast<TabPageSet*>(WndDataLock(dialog));
  for (int i = 0; set && i < set->pageCount; ++i) each(set->pages[i]);
  WndDataUnlock(dialog);
}

// The stroke drawn again with the copy, when it changed since the last time.
void DrawPreview(HWND dialog, OptionDialog* d) {
  if (d->command == nullptr || d->state == nullptr || !d->changed) return;
  ImgFree(d->preview);
  d->preview = nullptr;
  RECT box = {};
  GetClientRect(GetDlgItem(dialog, SOD_PREVIEW), &box);
  // The corners are inclusive and the vertical axis runs upwards: a well of 200 by 100 pixels
  // gives 0 to 199 across, with 99 as top and 0 as bottom.
  const RectL fit = {0, box.bottom - box.top - 1, box.right - box.left - 1, 0};
  // The same condition as `wanted` in MakeBack. The two must stay alike, or the stroke would be
  // rendered as an effect without the document beneath it.
  const bool effect = d->templateId == DLG_STROKE_TOOL_OPTIONS ||
                      (d->templateId == DLG_BRUSH_OPTIONS && d->state->toolId == TOOL_EFFECT_FAMILY);
  ImageHeader* back = d->templateId != DLG_STAMP_OPTIONS && !d->noBackground ? d->back : nullptr;
  // If Setup fails the preview stays null, since the old image is already freed. The well is
  // invalidated in either case, so it does not go on showing the former stroke.
  if (d->command->Setup(d->state)) d->preview = d->command->RenderPreview(&fit, back, effect);
  InvalidateRect(GetDlgItem(dialog, SOD_PREVIEW), nullptr, FALSE);
}

// The windows come first because ShowCopy may correct the state, and the preview should be drawn
// from the corrected values.
void SettingsChanged(HWND dialog, OptionDialog* d) {
  ForEachWindow(dialog, d, [&](HWND window) { ShowCopy(window, d->state); });
  DrawPreview(dialog, d);
}

// ---- The controls' answers ----

void Changed(HWND window, OptionDialog* d) {
  d->changed = 1;
  // A brush family's brush no longer matches its named brush: it is saved as the unnamed one.
  if (ToolIsBrushFamily(d->state)) d->state->presetChanged = 1;
  SettingsChanged(DialogOf(window), d);
}

// Another named brush in the copy: the controls and the preview show it, the brush as its name
// keeps it.
void Loaded(HWND window, OptionDialog* d) {
  d->changed = 1;
  SettingsChanged(DialogOf(window), d);
}

// A new image list: the range of images it allows, then the images it has.
void TookImageList(HWND window, OptionDialog* d) {
  for (const int id : {SOD_STAMP_FIRST, SOD_STAMP_LAST})
    if (const Field* f = FieldOf(id)) SetLimits(window, *f, d);
  Changed(window, d);
}

bool OnBrushCommand(HWND window, OptionDialog* d, WPARAM wParam) {
  switch (BrushOptionsCommand(window, wParam, &d->brush, d->state)) {
    case BrushOptionAnswer::kNone: return false;
    case BrushOptionAnswer::kHandled: return true;
    case BrushOptionAnswer::kEdited: Changed(window, d); return true;
    case BrushOptionAnswer::kLoaded: Loaded(window, d); return true;
    case BrushOptionAnswer::kStored:
      // The settings are the ones drawn already: only the controls follow.
      ForEachWindow(DialogOf(window), d, [&](HWND w) { ShowCopy(w, d->state); });
      return true;
  }
  return true;
}

bool OnCommand(HWND window, OptionDialog* d, int id, int code) {
  ToolState* s = d->state;
  if (const Field* f = FieldOf(id)) {
    // The other notifications of a value field are swallowed, so the state and the preview change
    // only when a value is committed, not with each key.
    if (code != int(VFN_COMMITTED)) return true;
    const double typed = VfGetValue(window, id, UNIT_COUNT_WHOLE);
    // The fraction is cut off and the result held in range: for the size, 12.9 becomes 12, 0
    // becomes 1 and 1200 becomes 999. Changed then writes the accepted number back into the field.
    f->set(s, std::clamp(int(std::trunc(typed)), f->min, FieldMax(*f, s)));
    Changed(window, d);
    return true;
  }
  switch (id) {
    case SOD_ROUND:
    case SOD_SQUARE:
      // The distance of the button's id from SOD_ROUND is the stored value, so round is 0 and the
      // ids of the two buttons must keep their spacing. Clicking the shape already in use does
      // nothing.
      if (code != BN_CLICKED || ToolStateGetAttr7101(s) == id - SOD_ROUND) return true;
      ToolStateSetAttr7101(s, id - SOD_ROUND);
      // A new shape also takes over the current tool size if there is one, cut to 999, the maximum
      // of the size field.
      if (const int size = CurrentToolSize(); size > 0) ToolStateSetSize(s, std::min(size, 999));
      Changed(window, d);
      return true;
    case SOD_ANTI_ALIAS:
      ToolStateSetAntiAlias(s, IsDlgButtonChecked(window, id) == BST_CHECKED);
      Changed(window, d);
      return true;
    case SOD_LIVE_SOURCE:
      s->nib.liveSource = IsDlgButtonChecked(window, id) == BST_CHECKED;
      Changed(window, d);
      return true;
    case CMD_LIST_LOAD:
      if (code == BN_CLICKED && BrowseImageFile(window, s)) TookImageList(window, d);
      return true;
    case SOD_ONE_TOLERANCE:
    case SOD_PER_COMPONENT:
      if (code != BN_CLICKED) return true;
      ToolStateSetToleranceMode(s, id == SOD_PER_COMPONENT);
      Changed(window, d);
      return true;
    case SOD_MERGE:
    case SOD_STAMP_ORDER: {
      if (code != CBN_SELCHANGE) return true;
      const LRESULT at = SendDlgItemMessageA(window, id, CB_GETCURSEL, 0, 0);
      // CB_ERR is negative: with nothing selected the state keeps its value.
      if (at < 0) return true;
      // The merge list stores an id in each item's data, so the position in that list has no
      // meaning of its own, unlike that of the stamp order.
      if (id == SOD_MERGE)
        ToolStateSetMergeModeId(s, int(SendDlgItemMessageA(window, id, CB_GETITEMDATA, WPARAM(at), 0)));
      else
        s->stampMode = int(at);
      Changed(window, d);
      return true;
    }
    default: return false;
  }
}

// Reads all sliders of the window instead of finding out which one moved. The others return the
// position ShowCopy gave them, so a stored value outside 0 to 100 is replaced by its clamped one
// here.
void OnSlider(HWND window, OptionDialog* d) {
  for (const Slider& sl : SLIDERS)
    if (Has(window, sl.id)) sl.set(d->state, int(SendDlgItemMessageA(window, sl.id, TBM_GETPOS, 0, 0)));
  Changed(window, d);
}

// What the dialog and its pages answer alike; false for a message they leave.
bool OnControl(HWND window, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
  OptionDialog* d = RecordNear(window);
  if (d == nullptr || d->state == nullptr) return false;
  *result = TRUE;
  switch (message) {
    case WM_COMMAND: {
      // The texture chosen from a file or removed.
      bool textured = false;
      if (OnBrushCommand(window, d, wParam)) return true;
      if (!BrushImageCommand(window, wParam, d->state, &textured))
        return OnCommand(window, d, LOWORD(wParam), HIWORD(wParam));
      if (textured) Changed(window, d);
      return true;
    }
    case WM_HSCROLL:
      // A trackbar passes its window handle in lParam; zero means a standard scroll bar of the
      // window, which is not handled here.
      if (lParam == 0) return false;
      OnSlider(window, d);
      return true;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      const int id = int(item->CtlID);
      if (id == SOD_PREVIEW) {
        StrokeDrawPreviewWell(item, d->preview);
        return true;
      }
      if (BrushImageDraw(item, d->state) || BrushOptionsDraw(item, d->state)) return true;
      if (id != SOD_ROUND && id != SOD_SQUARE) return false;
      StrokeDrawFaceButton(item, id - SOD_ROUND, ToolStateGetAttr7101(d->state) == id - SOD_ROUND);
      return true;
    }
    default: return false;
  }
}

// ---- The brush families' pages ----

INT_PTR OptionPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam, UINT templateId) {
  if (message == WM_INITDIALOG) {
    if (OptionDialog* d = RecordNear(page)) {
      AttachFields(page, d);
      // The result is not used here, because OnInit checks libraryFailed once the pages are made.
      BrushOptionsAttachLibrary(page, &d->brush, d->state);
      ShowCopy(page, d->state);
    }
    return TRUE;
  }
  if (message == LIBRARY_MSG_CHANGED) {
    if (OptionDialog* d = RecordNear(page)) BrushOptionsLibraryChanged(page, &d->brush);
    return TRUE;
  }
  if (message == WM_MOUSEACTIVATE) {
    // A dialog procedure returns this message's answer through DWLP_MSGRESULT; the TRUE that
    // follows only says it was handled. MA_NOACTIVATE keeps a click from activating the page.
    SetWindowLongPtrA(page, DWLP_MSGRESULT, MA_NOACTIVATE);
    return TRUE;
  }
  if (message == WM_HELP) return AppShowHelpTopic(page, templateId);
  // Enter and Escape pressed in a page arrive here as IDOK and IDCANCEL. They go on to the dialog,
  // which alone can save and close.
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    SendMessageA(GetParent(page), WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  INT_PTR result = FALSE;
  return OnControl(page, message, wParam, lParam, &result) ? result : FALSE;
}

INT_PTR NibPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return OptionPageProc(page, message, wParam, lParam, PAGE_BRUSH_OPTIONS_NIB);
}

INT_PTR TexturePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return OptionPageProc(page, message, wParam, lParam, PAGE_BRUSH_OPTIONS_TEXTURE);
}

bool MakePages(HWND dialog, OptionDialog* d) {
  auto* set = static_cast<TabPageSet*>(WndDataAlloc(dialog, sizeof(TabPageSet)));
  if (set == nullptr) return false;
  set->tabCtrl = GetDlgItem(dialog, SOD_TABS);
  WndDataUnlock(dialog);
  TabPageDesc pages[2] = {{PAGE_BRUSH_OPTIONS_NIB, NibPageProc, 0, ""},
                          {PAGE_BRUSH_OPTIONS_TEXTURE, TexturePageProc, 0, ""}};
  std::strncpy(pages[0].caption, ResLoadString(STR_NIB_TAB), TAB_PAGE_CAPTION_MAX - 1);
  std::strncpy(pages[1].caption, ResLoadString(STR_TEXTURE_TAB), TAB_PAGE_CAPTION_MAX - 1);
  // Set before the pages are created, so that OnDestroy also cleans up after a TabPagesCreate that
  // failed, and ForEachWindow can already reach the set.
  d->hasPages = 1;
  if (!TabPagesCreate(dialog, pages, 2, 0, AppGetResourceModule())) return false;
  TabPagesSelect(dialog);
  return true;
}

// ---- The dialog ----

// The document under the stroke, scaled as the stroke's preview is, for the tools that draw
// over it. False when it was wanted and could not be made.
bool MakeBack(HWND dialog, OptionDialog* d) {
  const bool wanted = d->templateId == DLG_STROKE_TOOL_OPTIONS ||
                      (d->templateId == DLG_BRUSH_OPTIONS && d->state->toolId == TOOL_EFFECT_FAMILY);
  CImageDocument* doc = ShellHooksOf().activeDocument();
  const int32_t sw = d->area.x1 - d->area.x0 + 1, sh = d->area.top - d->area.bottom + 1;
  // Having no backdrop to draw is not an error: the dialog opens with a plain preview. Only a
  // failed StrokeAreaImage makes the function return false and ends the dialog.
  if (!wanted || d->noBackground || doc == nullptr || doc->record == nullptr || sw <= 0 || sh <= 0)
    return true;
  RECT box = {};
  GetClientRect(GetDlgItem(dialog, SOD_PREVIEW), &box);
  const int32_t pw = box.right - box.left, ph = box.bottom - box.top;
  // The tighter side decides, and the area is never enlarged: 400 by 100 in a well of 200 by 150
  // gives 0.5 and an image of 200 by 50. A very thin area can round to 0, and then goes without a
  // backdrop.
  const double scale = std::min(pw < sw ? double(pw) / sw : 1.0, ph < sh ? double(ph) / sh : 1.0);
  const int32_t bw = int32_t(std::lround(sw * scale)), bh = int32_t(std::lround(sh * scale));
  if (bw <= 0 || bh <= 0) return true;
  d->back = StrokeAreaImage(doc->record, d->area, bw, bh);
  return d->back != nullptr;
}

BOOL OnInit(HWND dialog, const OptionCall* call) {
  auto* d = new (std::nothrow) OptionDialog();
  if (d == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    EndDialog(dialog, 0);
    return TRUE;
  }
  d->templateId = call->templateId;
  d->command = call->command;
  d->state = call->state;
  d->noBackground = call->noBackground;
  d->area = call->area;
  // From here on OnDestroy finds the record and frees it, so the later failures need only call
  // EndDialog. The pages made below also look the record up through this slot.
  SetWindowLongPtrA(dialog, GWLP_USERDATA, LONG_PTR(d));
  UiSetFontAll(dialog);
  DlgRestorePlacement(AppGetInstance(), dialog, int(d->templateId));
  // The order counts: this notes whether the shared library exists before MakePages may create it,
  // and libraryFailed has a meaning only after MakePages has run.
  BrushOptionsBegin(&d->brush);
  if (!MakeBack(dialog, d) || (d->templateId == DLG_BRUSH_OPTIONS && !MakePages(dialog, d)) ||
      d->brush.libraryFailed) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  AttachFields(dialog, d);
  BrushOptionsAttach(dialog, &d->brush, d->state);
  d->changed = 1;
  SettingsChanged(dialog, d);
  return TRUE;
}

void OnDestroy(HWND dialog) {
  OptionDialog* d = RecordOf(dialog);
  if (d == nullptr) return;
  DlgSavePlacement(AppGetInstance(), dialog, int(d->templateId));
  // The pages go before BrushOptionsEnd, which may free the brush library that the nib page's list
  // draws from.
  if (d->hasPages) TabPagesDestroy(dialog);
  // The command lets go of the copy: its tool reads the settings file again.
  if (d->command) d->command->Setup(nullptr);
  BrushOptionsEnd(&d->brush, d->ok != 0);
  ImgFree(d->preview);
  ImgFree(d->back);
  SetWindowLongPtrA(dialog, GWLP_USERDATA, 0);
  delete d;
}

}  // namespace

// The result also decides how the dialog is built: only DLG_BRUSH_OPTIONS gets tab pages, and
// tools not named here fall into that group.
UINT StrokeOptionTemplate(int toolId) {
  switch (toolId) {
    case TOOL_ERASER:
    case TOOL_COLOR_REPLACE: return DLG_STROKE_TOOL_OPTIONS;
    case TOOL_IMAGE_STAMP: return DLG_STAMP_OPTIONS;
    default: return DLG_BRUSH_OPTIONS;
  }
}

// Handles what belongs to the dialog alone, such as closing, help and the tabs, and leaves the
// rest to OnControl, as the pages do.
INT_PTR StrokeOptionDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return OnInit(dialog, reinterpret_cast<const OptionCall*>(lParam));
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom != UINT_PTR(SOD_TABS) || header->code != UINT(TCN_SELCHANGE)) return FALSE;
      TabPagesSelect(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          if (OptionDialog* d = RecordOf(dialog)) {
            // Saved before EndDialog, while the record still exists. Cancel saves nothing, but the
            // edits stay in the caller's ToolState, since the dialog works on that object itself.
            ToolStateSave(d->state);
            d->ok = 1;
          }
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        case HELP_BUTTON:
          if (const OptionDialog* d = RecordOf(dialog)) AppShowHelpTopic(dialog, d->templateId);
          return TRUE;
        default: break;
      }
      break;
    case WM_DESTROY: OnDestroy(dialog); return FALSE;
    default: break;
  }
  INT_PTR result = FALSE;
  return OnControl(dialog, message, wParam, lParam, &result) ? result : FALSE;
}

// Blocks until the dialog closes. The dialog ends with 1 for OK and with 0 for Cancel or a failed
// start; 0 is also returned without opening it when command or state is null.
int RunStrokeOptionDialog(CStrokeCommand* command, ToolState* state, int noBackground,
                          const RectL& area, HWND parent) {
  if (command == nullptr || state == nullptr) return 0;
  OptionCall call = {command, state, noBackground, area, StrokeOptionTemplate(state->toolId)};
  return int(RunDialog(int(call.templateId), parent, StrokeOptionDialogProc, LPARAM(&call)));
}

const ToolState* StrokeOptionState(HWND dialog) {
  const OptionDialog* d = RecordOf(dialog);
  return d ? d->state : nullptr;
}

// The image still belongs to the dialog: the next change frees and replaces it, so the pointer
// must not be kept. It is null when the last rendering failed.
ImageHeader* StrokeOptionPreview(HWND dialog) {
  const OptionDialog* d = RecordOf(dialog);
  return d ? d->preview : nullptr;
}
