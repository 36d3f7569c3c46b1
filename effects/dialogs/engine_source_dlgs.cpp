/*
 * Runs the parameter dialogs of several source effects, each editing its effect's fields directly
 * while the user works. Opening a dialog loads the fields into the controls; a command from a
 * control copies them back and requests a preview through the base class. Reset stops the current
 * preview first, restores the defaults and requests a build only when something changed. Radio
 * groups and sliders are addressed as a first id plus an index, so control ids and field order
 * must agree. EngineSourceDialogModal at the end picks the dialog from the template id and checks
 * that the command is of the matching effect type.
 */
#include "effects/dialogs/engine_source_dlgs.h"

#include <array>

#include "color/cms_context.h"
#include "color/ui/color_combo.h"
#include "effects/dialogs/angle_dlgs.h"
#include "effects/effect_checks.h"
#include "effects/engine_source_effects.h"
#include "foundation/ui/dlg_items.h"
#include "foundation/ui/slider.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "raster/image_rec.h"
#include "ui/shell/preferences.h"

namespace {

constexpr int FIELD_MODES = 4;
constexpr int HALFTONE_VALUES = 5;
// In the order of Values(): the radius, then the four angles. Each default must lie within the
// slider limits below, 2 to 10 for the radius and 0 to 359 for an angle.
constexpr int32_t HALFTONE_DEFAULTS[HALFTONE_VALUES] = {5, 0, 30, 60, 45};
constexpr int32_t RADIUS_MIN = 2, RADIUS_MAX = 10, ANGLE_MAX = 359;
constexpr int32_t PERCENT_MAX = 100;
constexpr int NOISE_KINDS = 3;

// The end is exclusive: with first 10 and count 4, ids 10 to 13 belong to the group and 14 does
// not.
bool InGroup(int id, int first, int count) { return id >= first && id < first + count; }

}  // namespace

CEffectDlg12107::CEffectDlg12107(CEffect12107* e, CWnd* parent)
    : CSourceEffectDlg(e, 12107, parent), lines(e) {
  autoPreview = 1;
}

// The radio group is exchanged with index, not with the effect, so the effect's mode changes only
// where OnCommand or OnReset assigns it.
void CEffectDlg12107::DoDataExchange(CDataExchange* dx) {
  CSourceEffectDlg::DoDataExchange(dx);
  DDX_Radio(dx, FXD_FIELD_MODES, index);
}

BOOL CEffectDlg12107::OnInitDialog() {
  CSourceEffectDlg::OnInitDialog();
  // The mode has to be in index before UpdateData(FALSE), which checks the button with that
  // zero-based number.
  index = lines->mode;
  UpdateData(FALSE);
  return TRUE;
}

void CEffectDlg12107::OnReset() {
  UpdatePreview();
  // Compared before the mode is overwritten; afterwards the difference would be lost and no build
  // requested.
  const bool changed = lines->mode != 0;
  lines->mode = 0;
  index = 0;
  UpdateData(FALSE);
  if (changed) RequestPreview();
}

BOOL CEffectDlg12107::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (InGroup(id, FXD_FIELD_MODES, FIELD_MODES) && HIWORD(wParam) == BN_CLICKED) {
    // UpdateData(TRUE) must come first: it moves the newly checked button into index, which is
    // then copied to the effect.
    UpdateData(TRUE);
    lines->mode = index;
    RequestPreview();
    return TRUE;
  }
  return CSourceEffectDlg::OnCommand(wParam, lParam);
}

CEffectDlg12109::CEffectDlg12109(CEffect12109* e, CWnd* parent)
    : CSourceEffectDlg(e, 12109, parent), halftone(e) {
  autoPreview = 1;
}

// Entry i belongs to the slider FXD_HALFTONE_RADIUS + i, and the init, reset and command code all
// rely on that order. The pointers lead into the effect itself, so writing through them changes
// its parameters at once.
std::array<int32_t*, HALFTONE_VALUES> CEffectDlg12109::Values() const {
  return {&halftone->radius, &halftone->angle1, &halftone->angle2, &halftone->angle3,
          &halftone->angle4};
}

BOOL CEffectDlg12109::OnInitDialog() {
  CSourceEffectDlg::OnInitDialog();
  const auto values = Values();
  SliderSetRange(m_hWnd, FXD_HALFTONE_RADIUS, RADIUS_MIN, RADIUS_MAX, 1, *values[0]);
  for (int i = 1; i < HALFTONE_VALUES; ++i)
    SliderSetRange(m_hWnd, FXD_HALFTONE_RADIUS + i, 0, ANGLE_MAX, 1, *values[size_t(i)]);
  // The -1 for a missing source matches no type below, which leaves all the angles enabled.
  const int32_t type = sourceImage ? sourceImage->type : -1;
  // RGB screens three channels; grey and masks one, with the fourth angle.
  const bool grey = type == IMG_GRAY8 || type == IMG_MASK8;
  for (int i = 0; i < HALFTONE_VALUES - 1; ++i) {
    // Index 3 is the fourth angle, switched off for RGB; indexes 0 to 2 are switched off for grey
    // and masks. For any other type all four stay enabled.
    const bool off = i == HALFTONE_VALUES - 2 ? type == IMG_RGB24 : grey;
    if (!off) continue;
    DlgItemEnable(m_hWnd, FXD_HALFTONE_ANGLES + i, false);
    DlgItemEnable(m_hWnd, FXD_HALFTONE_LABELS + i, false);
  }
  return TRUE;
}

void CEffectDlg12109::OnReset() {
  UpdatePreview();
  bool changed = false;
  const auto values = Values();
  for (size_t i = 0; i < values.size(); ++i) {
    // Each value is compared before it is overwritten, and the flag stays set once one differs.
    // Disabled angles are reset too.
    changed = changed || *values[i] != HALFTONE_DEFAULTS[i];
    *values[i] = HALFTONE_DEFAULTS[i];
    SliderSetValue(m_hWnd, FXD_HALFTONE_RADIUS + int(i), *values[i]);
  }
  if (changed) RequestPreview();
}

BOOL CEffectDlg12109::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (!InGroup(id, FXD_HALFTONE_RADIUS, HALFTONE_VALUES))
    return CSourceEffectDlg::OnCommand(wParam, lParam);
  const auto values = Values();
  // A command from any of the five sliders rereads them all, so the effect always matches the
  // whole dialog.
  for (size_t i = 0; i < values.size(); ++i)
    *values[i] = SliderGetValue(m_hWnd, FXD_HALFTONE_RADIUS + int(i));
  RequestPreview();
  return TRUE;
}

CNoiseDlg::CNoiseDlg(CNoiseEffect* e, CWnd* parent)
    : CSourceEffectDlg(e, 12125, parent), noise(e) {
  autoPreview = 1;
}

// Runs in both directions. When the controls are being filled, the locals come back unchanged and
// the final assignments have no effect; when they are read, the assignments store the user's
// choice in the effect.
void CNoiseDlg::DoDataExchange(CDataExchange* dx) {
  CSourceEffectDlg::DoDataExchange(dx);
  int kind = noise->kind, flag = noise->flag;
  DDX_Radio(dx, FXD_NOISE_KINDS, kind);
  DDX_Check(dx, FXD_NOISE_PER_CHANNEL, flag);
  noise->kind = kind;
  noise->flag = flag;
}

BOOL CNoiseDlg::OnInitDialog() {
  CSourceEffectDlg::OnInitDialog();
  SliderSetRange(m_hWnd, FXD_NOISE_DENSITY, 0, PERCENT_MAX, 1, noise->valueA);
  SliderSetRange(m_hWnd, FXD_NOISE_AMPLITUDE, 0, PERCENT_MAX, 1, noise->valueB);
  UpdateData(FALSE);
  return TRUE;
}

void CNoiseDlg::ReadSliders() {
  noise->valueA = SliderGetValue(m_hWnd, FXD_NOISE_DENSITY);
  noise->valueB = SliderGetValue(m_hWnd, FXD_NOISE_AMPLITUDE);
}

// The controls are read into the effect first, so ResetDefaults works on what the dialog shows. If
// it returns false, the controls are left alone and no build is requested.
void CNoiseDlg::OnReset() {
  UpdatePreview();
  ReadSliders();
  UpdateData(TRUE);
  if (!noise->ResetDefaults()) return;
  SliderSetValue(m_hWnd, FXD_NOISE_DENSITY, noise->valueA);
  SliderSetValue(m_hWnd, FXD_NOISE_AMPLITUDE, noise->valueB);
  UpdateData(FALSE);
  RequestPreview();
}

BOOL CNoiseDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == FXD_NOISE_DENSITY || id == FXD_NOISE_AMPLITUDE) {
    ReadSliders();
    UpdateData(TRUE);
    RequestPreview();
    return TRUE;
  }
  if ((InGroup(id, FXD_NOISE_KINDS, NOISE_KINDS) || id == FXD_NOISE_PER_CHANNEL) &&
      HIWORD(wParam) == BN_CLICKED) {
    // The old values are kept because UpdateData(TRUE) writes straight into the effect. Clicking
    // the radio button that is already checked thus requests no build.
    const int32_t kind = noise->kind, flag = noise->flag;
    UpdateData(TRUE);
    if (kind != noise->kind || flag != noise->flag) RequestPreview();
    return TRUE;
  }
  return CSourceEffectDlg::OnCommand(wParam, lParam);
}

// Adds drawing of the colour control and its detaching on destruction; other messages go on to the
// base class's map.
BEGIN_MESSAGE_MAP(CEffectDlg12129, CSourceEffectDlg)
  ON_MESSAGE(WM_DRAWITEM, &CEffectDlg12129::OnDrawItem)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CEffectDlg12129::CEffectDlg12129(CEffect12129* e, CWnd* parent)
    : CSourceEffectDlg(e, 12129, parent), tint(e) {
  autoPreview = 1;
}

void CEffectDlg12129::DoDataExchange(CDataExchange* dx) {
  CSourceEffectDlg::DoDataExchange(dx);
  int own = tint->ownColour;
  DDX_Radio(dx, FXD_TINT_PAINT, own);
  tint->ownColour = own;
}

BOOL CEffectDlg12129::OnInitDialog() {
  CSourceEffectDlg::OnInitDialog();
  // Converted in place to the model of the document's base type before the colour control is
  // attached to it, so the control starts with the converted colour.
  ClrToImageModel(&tint->colour, EffectBaseType(tint->document), &tint->colour);
  ColorComboAttach(CmsCurrentContext(), m_hWnd, FXD_TINT_COLOUR, &tint->colour);
  SliderSetRange(m_hWnd, FXD_TINT_TINT, 0, PERCENT_MAX, 1, tint->tint);
  SliderSetRange(m_hWnd, FXD_TINT_SOFTEN, 0, PERCENT_MAX, 1, tint->soften);
  UpdateData(FALSE);
  return TRUE;
}

// Detached before the base handler runs. The child controls still exist at this point, since
// Windows sends WM_DESTROY to the parent before destroying its children.
void CEffectDlg12129::OnDestroy() {
  ColorComboDetach(m_hWnd, FXD_TINT_COLOUR);
  CSourceEffectDlg::OnDestroy();
}

void CEffectDlg12129::ReadSliders() {
  tint->tint = SliderGetValue(m_hWnd, FXD_TINT_TINT);
  tint->soften = SliderGetValue(m_hWnd, FXD_TINT_SOFTEN);
}

void CEffectDlg12129::ShowColour() {
  ClrToImageModel(&tint->colour, EffectBaseType(tint->document), &tint->colour);
  ColorComboSetColor(m_hWnd, FXD_TINT_COLOUR, &tint->colour);
}

void CEffectDlg12129::OnColour(WPARAM wParam, LPARAM lParam) {
  // The control works on a copy, so the effect's colour stays untouched when the command did not
  // choose one.
  ColorRec chosen = tint->colour;
  if (!ColorComboOnCommand(CmsCurrentContext(), m_hWnd, wParam, lParam, &chosen)) return;
  tint->colour = chosen;
  ShowColour();
  // Choosing a colour also selects the second radio button, index 1, so the new colour is used
  // without another click.
  if (!tint->ownColour) {
    tint->ownColour = 1;
    UpdateData(FALSE);
  }
  RequestPreview();
}

void CEffectDlg12129::OnReset() {
  UpdatePreview();
  // Both the radio group and the sliders are read before ResetDefaults, and all the controls are
  // written back after it, including the colour through ShowColour.
  UpdateData(TRUE);
  ReadSliders();
  if (!tint->ResetDefaults()) return;
  SliderSetValue(m_hWnd, FXD_TINT_TINT, tint->tint);
  SliderSetValue(m_hWnd, FXD_TINT_SOFTEN, tint->soften);
  ShowColour();
  UpdateData(FALSE);
  RequestPreview();
}

BOOL CEffectDlg12129::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == FXD_TINT_TINT || id == FXD_TINT_SOFTEN) {
    ReadSliders();
    RequestPreview();
    return TRUE;
  }
  if (id == FXD_TINT_COLOUR) {
    OnColour(wParam, lParam);
    return TRUE;
  }
  if (InGroup(id, FXD_TINT_PAINT, 2) && HIWORD(wParam) == BN_CLICKED) {
    const int32_t own = tint->ownColour;
    UpdateData(TRUE);
    if (own != tint->ownColour) RequestPreview();
    return TRUE;
  }
  return CSourceEffectDlg::OnCommand(wParam, lParam);
}

// The colour control draws itself; anything else, including a null item, goes to the common button
// drawing, which checks for null again.
LRESULT CEffectDlg12129::OnDrawItem(WPARAM wParam, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (item && item->CtlID == UINT(FXD_TINT_COLOUR)) return ColorComboDrawItem(item);
  return CEffectDlg::OnDrawItem(wParam, lParam);
}

CEffectDlg12179::CEffectDlg12179(CEffect12179* e, CWnd* parent)
    : CSourceEffectDlg(e, 12179, parent), radial(e) {
  autoPreview = 1;
}

void CEffectDlg12179::DoDataExchange(CDataExchange* dx) {
  CSourceEffectDlg::DoDataExchange(dx);
  int mode = radial->mode;
  DDX_Radio(dx, FXD_RADIAL_SPIN, mode);
  radial->mode = mode;
}

BOOL CEffectDlg12179::OnInitDialog() {
  SliderSetRange(m_hWnd, FXD_RADIAL_AMOUNT, 0, PERCENT_MAX, 1, radial->amount);
  CSourceEffectDlg::OnInitDialog();
  ImageViewSetMarker(m_hWnd, sourceViewId, nullptr);
  UpdateData(FALSE);
  return TRUE;
}

// Only records the point as the effect's centre; no build is requested here.
void CEffectDlg12179::OnMarkerPlaced(POINT point) {
  radial->centreX = point.x;
  radial->centreY = point.y;
}

void CEffectDlg12179::OnReset() {
  UpdatePreview();
  UpdateData(TRUE);
  // The amount is not part of DoDataExchange, so it is read from and written to its slider
  // separately from UpdateData.
  radial->amount = SliderGetValue(m_hWnd, FXD_RADIAL_AMOUNT);
  if (!radial->ResetDefaults()) return;
  UpdateData(FALSE);
  SliderSetValue(m_hWnd, FXD_RADIAL_AMOUNT, radial->amount);
  RequestPreview();
  ImageViewSetMarker(m_hWnd, sourceViewId, nullptr);
}

BOOL CEffectDlg12179::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == FXD_RADIAL_AMOUNT) {
    radial->amount = SliderGetValue(m_hWnd, id);
    UpdateData(FALSE);
    RequestPreview();
    return TRUE;
  }
  if (InGroup(id, FXD_RADIAL_SPIN, 2) && HIWORD(wParam) == BN_CLICKED) {
    const int32_t mode = radial->mode;
    UpdateData(TRUE);
    if (mode != radial->mode) RequestPreview();
    return TRUE;
  }
  return CSourceEffectDlg::OnCommand(wParam, lParam);
}

// Returns false with nothing shown and answer untouched for an unlisted template, and also when
// the command's type does not fit: 12125 with a command that is not a CNoiseEffect fails the cast.
// A new dialog needs its own case here.
bool EngineSourceDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer) {
  switch (templateId) {
    case 12107: return EffectDialogModalAs<CEffectDlg12107, CEffect12107>(command, answer);
    case 12109: return EffectDialogModalAs<CEffectDlg12109, CEffect12109>(command, answer);
    case 12125: return EffectDialogModalAs<CNoiseDlg, CNoiseEffect>(command, answer);
    case 12129: return EffectDialogModalAs<CEffectDlg12129, CEffect12129>(command, answer);
    case 12179: return EffectDialogModalAs<CEffectDlg12179, CEffect12179>(command, answer);
    case 12169: return EffectDialogModalAs<CEffectDlg12169, CEffect12169>(command, answer);
    case 12165: return EffectDialogModalAs<CEffectDlg12165, CWindowEffect12165>(command, answer);
    default: return false;
  }
}
