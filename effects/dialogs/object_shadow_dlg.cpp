/*
 * Runs the modal dialog that sets an object's shadow, working on a copy of the command's
 * parameters that goes back only on OK. ShadowDialogRun keeps the state on its stack and
 * ShadowDlgProc stores its address in the window, where the handlers find it. Each change ends in
 * Changed, which renders anew when the preview is live and otherwise drops the shadows shown. The
 * updating count silences notifications while the code itself sets fields. On OK, rendered shadows
 * are kept only if they match the final values.
 */
#include "effects/dialogs/object_shadow_dlg.h"

#include <algorithm>
#include <cmath>

#include "color/cms_context.h"
#include "color/ui/color_combo.h"
#include "document/commands/object_shadow_command.h"
#include "document/dialogs/dialog_help.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/selection.h"
#include "effects/dialogs/image_view_ctl.h"
#include "foundation/app_handles.h"
#include "foundation/res_string.h"
#include "foundation/ui/dlg_items.h"
#include "foundation/ui/owner_button.h"
#include "foundation/units.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "ui/controls/value_field_api.h"
#include "ui/options/combo_ids.h"
#include "ui/shell/image_view.h"

namespace {

constexpr int DLG_SHADOW = 12209;
constexpr UINT BMP_DIRECTIONS = 3000, BMP_PAN = 2910, BMP_ZOOM = 2911, BMP_LIVE = 2912;
constexpr int DIRECTION_CELL = 21, GLYPH = 20;
// The position of a name is the featherKind value, written to and read from the combo as its
// selection, so the order matters and the combo must not sort.
constexpr UINT KIND_NAMES[4] = {6405, 6406, 6407, 6429};
constexpr UINT STR_MODE_FIRST = 6408, STR_MODE_LAST = 6409;

ShadowDlgState* StateOf(HWND dialog) {
  // Null until WM_INITDIALOG has stored the address, and Windows sends some messages before that.
  return reinterpret_cast<ShadowDlgState*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

void Repaint(HWND dialog, int id) {
  if (const HWND item = GetDlgItem(dialog, id)) InvalidateRect(item, nullptr, FALSE);
}

// A document unit of zero or below counts as none set, and pixels are used.
int UnitOrPixels(int unit) { return unit > 0 ? unit : UNIT_PIXEL; }

// A distance field in the document's unit at its resolution, held to 0..maximum pixels.
void SetDistanceField(HWND dialog, int id, int32_t pixels, int32_t maximum, int unit,
                      int32_t resolution) {
  // Limits and value are given in pixels whatever unit the field shows.
  VfSetLimits(dialog, id, 0, maximum, pixels, UnitGetList(1), unit, resolution, 1, UNIT_PIXEL);
  VfSetUnitRes(dialog, id, unit, resolution);
}

void SetCountField(HWND dialog, int id, int32_t value, int32_t maximum) {
  VfSetLimits(dialog, id, 0, maximum, value, nullptr, UNIT_PLAIN_WHOLE, 0, 1, UNIT_PLAIN_WHOLE);
}

int32_t Pixels(HWND dialog, int id) {
  // Rounded to the nearest whole pixel, as another unit seldom gives one exactly: 12.5 reads as
  // 13.
  return int32_t(std::lround(VfGetValue(dialog, id, UNIT_PIXEL)));
}

int32_t Count(HWND dialog, int id) {
  return int32_t(std::lround(VfGetValue(dialog, id, UNIT_PLAIN_WHOLE)));
}

void EnableKindControls(HWND dialog, const ShadowParams& p) {
  // The mode has no use with the smooth kind, the colour box none without the custom choice, and
  // the Preview button none while each change renders by itself.
  DlgItemEnable(dialog, SHD_MODE, p.featherKind != SHADOW_FEATHER_SMOOTH);
  DlgItemEnable(dialog, SHD_COLOR, p.colorChoice == SHADOW_CUSTOM);
  DlgItemEnable(dialog, SHD_PREVIEW, !p.livePreview);
}

// The fields' values into the parameters (the colour and the buttons keep theirs as they change).
void ReadFields(HWND dialog, ShadowParams* p) {
  p->offsetX = Pixels(dialog, SHD_OFFSET_X);
  p->offsetY = Pixels(dialog, SHD_OFFSET_Y);
  p->opacity = Count(dialog, SHD_OPACITY);
  p->featherWidth = Count(dialog, SHD_FEATHER);
  p->linkXY = IsDlgButtonChecked(dialog, SHD_LINK) == BST_CHECKED ? 1 : 0;
  const LRESULT kind = SendDlgItemMessageA(dialog, SHD_KIND, CB_GETCURSEL, 0, 0);
  // With no selection the combo answers -1, and the kind keeps its value.
  if (kind >= 0 && kind <= SHADOW_FEATHER_SMOOTH) p->featherKind = int32_t(kind);
  const UINT mode = ComboGetSelectedId(dialog, SHD_MODE, STR_MODE_FIRST, STR_MODE_LAST);
  // Zero means no selection and keeps the old mode; string 6409 gives mode 1.
  if (mode) p->featherMode = int32_t(mode - STR_MODE_FIRST);
}

bool SameShadows(const ShadowParams& a, const ShadowParams& b) {
  // The resulting colours are compared, not colorChoice, so two choices that give the same colour
  // count as equal. The link and live settings are not compared.
  const ColorRec ca = ShadowColorOf(&a), cb = ShadowColorOf(&b);
  return a.offsetX == b.offsetX && a.offsetY == b.offsetY && a.direction == b.direction &&
         a.opacity == b.opacity && a.featherWidth == b.featherWidth &&
         a.featherKind == b.featherKind && a.featherMode == b.featherMode &&
         ca.model == cb.model && std::equal(ca.comp, ca.comp + 4, cb.comp);
}

// The shadows and the preview made anew for what the dialog shows.
void RenderPreview(HWND dialog, ShadowDlgState* s) {
  ReadFields(dialog, &s->p);
  s->p.dialog = dialog;
  // On failure the shown values stay as they were, since nothing new has been rendered for them to
  // describe.
  if (!ShadowRender(&s->p, 1)) return;
  // Remembered so that OK can tell whether the shadows still match the fields.
  s->shown = s->p;
  // The preview image is made once, and zoomed to fit then: the view keeps its zoom and pan
  // over the later previews.
  if (ImageViewGetImage(dialog, SHD_VIEW) != s->p.preview) {
    ImageViewSetImage(dialog, SHD_VIEW, s->p.preview, ShellDisplay());
    ImageViewZoomToFit(dialog, SHD_VIEW);
  }
  // Later previews reuse the same image object, so the view is not given a new one and has to be
  // told to repaint.
  Repaint(dialog, SHD_VIEW);
}

// A change: the preview follows it when live, else the shadows shown no longer fit and go.
void Changed(HWND dialog, ShadowDlgState* s) {
  // The code is setting fields itself, and whoever raised the count renders afterwards if needed.
  if (s->updating) return;
  if (s->p.livePreview) {
    RenderPreview(dialog, s);
  } else {
    ShadowDropPreview(&s->p);
  }
}

void InitDialog(HWND dialog, ShadowDlgState* s) {
  ShadowParams& p = s->p;
  const DocRecord* record = p.record;
  RectL bounds = {0, 0, -1, 0};
  DocSelectionBounds(&bounds, record);
  // The selection's size is the largest offset allowed; an empty or negative extent is held to 0.
  s->maxX = std::max(0, RectWidth(bounds));
  s->maxY = std::max(0, RectHeight(bounds));
  // The offsets may come from an earlier run with a larger selection: 50 becomes 30 when the
  // selection is 30 pixels wide.
  p.offsetX = std::clamp(p.offsetX, 0, s->maxX);
  p.offsetY = std::clamp(p.offsetY, 0, s->maxY);
  // Held up during the whole setup, so that fields reporting their first values do not render a
  // half-filled dialog. One render follows at the end if the preview is live.
  ++s->updating;
  for (int id : {int(SHD_OFFSET_X), int(SHD_OFFSET_Y)})
    VfAttach(dialog, id, VF_RES_PARAM, 0, 0, 0, nullptr);
  for (int id : {int(SHD_OPACITY), int(SHD_FEATHER)}) VfAttach(dialog, id, 0, 0, 0, 0, nullptr);
  SetDistanceField(dialog, SHD_OFFSET_X, p.offsetX, s->maxX, s->unitX, record->xResolution);
  SetDistanceField(dialog, SHD_OFFSET_Y, p.offsetY, s->maxY, s->unitY, record->yResolution);
  SetCountField(dialog, SHD_OPACITY, p.opacity, 100);
  SetCountField(dialog, SHD_FEATHER, p.featherWidth, SHADOW_MAX_FEATHER);
  CheckDlgButton(dialog, SHD_LINK, p.linkXY ? BST_CHECKED : BST_UNCHECKED);
  // Works because the three button ids follow each other in the order of the colorChoice values.
  CheckRadioButton(dialog, SHD_BLACK, SHD_CUSTOM, SHD_BLACK + p.colorChoice);
  ColorComboAttach(CmsCurrentContext(), dialog, SHD_COLOR, &p.shadowColor, 1, 1);
  SendDlgItemMessageA(dialog, SHD_KIND, CB_RESETCONTENT, 0, 0);
  for (UINT id : KIND_NAMES)
    SendDlgItemMessageA(dialog, SHD_KIND, CB_ADDSTRING, 0, LPARAM(ResLoadString(id)));
  SendDlgItemMessageA(dialog, SHD_KIND, CB_SETCURSEL, WPARAM(p.featherKind), 0);
  ComboFillIds(dialog, SHD_MODE, STR_MODE_FIRST, STR_MODE_LAST,
               STR_MODE_FIRST + UINT(p.featherMode));
  EnableKindControls(dialog, p);
  s->zoomMode = IV_PAN;
  ImageViewSetZoomMode(dialog, SHD_VIEW, s->zoomMode);
  s->kit = UiKitCreate(AppGetResourceModule());
  --s->updating;
  if (p.livePreview) RenderPreview(dialog, s);
}

// The distance typed into one field given to the other as well while they are linked.
void DistanceChanged(HWND dialog, ShadowDlgState* s, int id) {
  if (s->updating) return;
  if (IsDlgButtonChecked(dialog, SHD_LINK) == BST_CHECKED) {
    const int other = id == SHD_OFFSET_X ? SHD_OFFSET_Y : SHD_OFFSET_X;
    // Each direction has its own maximum, so a linked value may be cut: 80 typed across becomes 50
    // down when maxY is 50.
    const int32_t limit = other == SHD_OFFSET_X ? s->maxX : s->maxY;
    // Setting the other field may send a notification, which would come back here and set the
    // first one in turn.
    ++s->updating;
    VfSetValue(dialog, other, std::min(Pixels(dialog, id), limit), UNIT_PIXEL);
    // Must be lowered before Changed, which does nothing while the count is above zero.
    --s->updating;
  }
  Changed(dialog, s);
}

bool OnCommand(HWND dialog, ShadowDlgState* s, WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  ShadowParams& p = s->p;
  if (id >= SHD_DIRECTION_FIRST && id <= SHD_DIRECTION_LAST) {
    p.direction = id - SHD_DIRECTION_FIRST;
    // All direction buttons are repainted, because the one chosen before has to lose its mark as
    // well.
    for (int d = SHD_DIRECTION_FIRST; d <= SHD_DIRECTION_LAST; ++d) Repaint(dialog, d);
    Changed(dialog, s);
    return true;
  }
  switch (id) {
    case SHD_OFFSET_X:
    case SHD_OFFSET_Y:
      // Only finished values count, committed or stepped; other notifications of the field are
      // taken without effect.
      if (code == VFN_COMMITTED || code == VFN_STEPPED) DistanceChanged(dialog, s, id);
      return true;
    case SHD_OPACITY:
    case SHD_FEATHER:
      if (code == VFN_COMMITTED || code == VFN_STEPPED) Changed(dialog, s);
      return true;
    case SHD_LINK:
      // Switching the link on copies the horizontal distance to the vertical one at once.
      // Switching it off changes no distance.
      if (IsDlgButtonChecked(dialog, SHD_LINK) == BST_CHECKED)
        DistanceChanged(dialog, s, SHD_OFFSET_X);
      return true;
    case SHD_BLACK:
    case SHD_WHITE:
    case SHD_CUSTOM:
      p.colorChoice = id - SHD_BLACK;
      EnableKindControls(dialog, p);
      Changed(dialog, s);
      return true;
    case SHD_COLOR:
      if (ColorComboOnCommand(CmsCurrentContext(), dialog, wParam, lParam, nullptr, &p.shadowColor,
                              nullptr, 0))
        Changed(dialog, s);
      return true;
    case SHD_KIND:
    case SHD_MODE:
      if (code != CBN_SELCHANGE) return true;
      // Read first, because EnableKindControls looks at the kind in the parameters, which is still
      // the old one.
      ReadFields(dialog, &p);
      EnableKindControls(dialog, p);
      Changed(dialog, s);
      return true;
    case SHD_LIVE:
      p.livePreview = !p.livePreview;
      EnableKindControls(dialog, p);
      Repaint(dialog, SHD_LIVE);
      // Going live renders at once to catch up with changes made meanwhile. Going back leaves the
      // shadows shown until the next change.
      if (p.livePreview) RenderPreview(dialog, s);
      return true;
    case SHD_PREVIEW: RenderPreview(dialog, s); return true;
    case SHD_PAN:
    case SHD_ZOOM:
      // Concerns only what the mouse does in the view, so the shadows stay valid and Changed is
      // not called.
      s->zoomMode = id == SHD_PAN ? IV_PAN : IV_ZOOM;
      ImageViewSetZoomMode(dialog, SHD_VIEW, s->zoomMode);
      Repaint(dialog, SHD_PAN);
      Repaint(dialog, SHD_ZOOM);
      return true;
    default: break;
  }
  return DialogEndOnOkCancel(dialog, wParam, [&] {
    ReadFields(dialog, &p);
    // Shadows of other values than those taken (a field typed into and left with Enter) go; the
    // run makes them anew.
    if (p.previewUndo && !SameShadows(p, s->shown)) ShadowDropPreview(&p);
  });
}

BOOL OnDrawItem(ShadowDlgState* s, const DRAWITEMSTRUCT* item) {
  const int id = int(item->CtlID);
  const bool pressed = item->itemState & ODS_SELECTED;
  if (id >= SHD_DIRECTION_FIRST && id <= SHD_DIRECTION_LAST) {
    const int d = id - SHD_DIRECTION_FIRST;
    // The pictures stand side by side in one bitmap, 21 pixels apart, so direction 2 is cut from x
    // = 42.
    return DrawOwnerButton(s->kit, item, BMP_DIRECTIONS, d * DIRECTION_CELL, 0, DIRECTION_CELL,
                           DIRECTION_CELL, s->p.direction == d);
  }
  switch (id) {
    case SHD_LIVE:
      // The picture at 0 serves for live or held down, the one at 20 for the rest.
      return DrawOwnerButton(s->kit, item, BMP_LIVE, s->p.livePreview || pressed ? 0 : GLYPH, 0,
                             GLYPH, GLYPH, s->p.livePreview);
    case SHD_PAN: return DrawOwnerButton(s->kit, item, BMP_PAN, 0, 0, 0, 0, s->zoomMode == IV_PAN);
    case SHD_ZOOM:
      return DrawOwnerButton(s->kit, item, BMP_ZOOM, 0, 0, 0, 0, s->zoomMode == IV_ZOOM);
    default: return FALSE;
  }
}

}  // namespace

INT_PTR CALLBACK ShadowDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  const INT_PTR answer = DialogCommonMessage(dialog, message, wParam, lParam, DLG_SHADOW, &handled);
  ShadowDlgState* s = StateOf(dialog);
  // Stands before the test of handled, so that the cleanup runs even when the common handler has
  // answered WM_DESTROY.
  if (message == WM_DESTROY && s) {
    ColorComboDetach(dialog, SHD_COLOR);
    // The view lets go of the image before ShadowFreePreview frees it, else it would be left with
    // a dead pointer.
    ImageViewClearImage(dialog, SHD_VIEW);
    ShadowFreePreview(&s->p);
    UiKitDestroy(s->kit);
    s->kit = nullptr;
  }
  if (handled) return answer;
  switch (message) {
    case WM_INITDIALOG:
      // Stored before InitDialog runs, because setting up controls sends messages back to this
      // procedure, which looks the state up here. The s fetched above is still null at this point.
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      InitDialog(dialog, reinterpret_cast<ShadowDlgState*>(lParam));
      return TRUE;
    case WM_COMMAND: return s && OnCommand(dialog, s, wParam, lParam) ? TRUE : FALSE;
    case WM_DRAWITEM:
      return s ? OnDrawItem(s, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) : FALSE;
    default: return FALSE;
  }
}

int ShadowDialogRun(CObjectShadowCommand* command) {
  CImageDocument* doc = command->document;
  ShadowDlgState state = {};
  // A copy, so that Cancel leaves the command's own parameters as they were.
  state.p = command->params;
  state.p.record = doc->record;
  state.unitX = UnitOrPixels(doc->GetUnitX());
  state.unitY = UnitOrPixels(doc->GetUnitY());
  // The call returns only when the dialog has closed, so the state on this stack outlives every
  // use of its address.
  const INT_PTR answer = DialogBoxParamA(AppGetResourceModule(), MAKEINTRESOURCEA(DLG_SHADOW),
                                         GetActiveWindow(), ShadowDlgProc, LPARAM(&state));
  // Cancel and a dialog that could not be made, which answers -1, both end here, and shadows left
  // by a preview are dropped.
  if (answer != 1) {
    ShadowDropPreview(&state.p);
    return 0;
  }
  // The window no longer exists, so its handle must not travel back with the parameters.
  state.p.dialog = 0;
  command->params = state.p;
  return 1;
}
