/*
 * Runs the dialogs that edit the parameters of the twirl, wave, ripple, tiles, vignette and offset
 * effects. Apart from the twirl, a constant table ties slider, radio and check box ids to indices
 * in the effect's param array, and the shared base class moves values between the two. A command
 * enters through OnCommand, goes to OnSlider or OnChoice, is written straight into the effect, and
 * a preview is requested when the handler finds it needed. Derived classes override those steps
 * where parameters depend on one another. DistortDialogModal picks the class from the template id.
 */
#include "effects/dialogs/distort_dlgs.h"

#include <algorithm>
#include <cstdlib>

#include "effects/distort_effects.h"
#include "foundation/ui/dlg_items.h"
#include "foundation/ui/slider.h"
#include "foundation/res_string.h"
#include "framework/wnd/data_exchange.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/position.h"

namespace {

constexpr int32_t TURN = 360;
constexpr int32_t MAX_TURNS = 10;
constexpr int32_t RESET_ANGLE = 90;

// These ids must stay consecutive and in this order: handlers below use id - S1 as a table row or
// parameter index, and S1 + i as a slider id.
constexpr int S1 = 120, S2 = 121, S3 = 122;

// amplitude, wavelength, angle; angle mode; the second wave
constexpr int WAVE_ANGLE = S3, WAVE_MODES = 130, WAVE_SECOND = 123;
// A slider row is id, parameter, minimum, maximum; a radio row is first id, button count,
// parameter. The last two numbers are the check box and its parameter, so here parameter 3 is the
// angle mode and 4 the second wave.
const DistortDlgControls WAVE = {
    {{S1, 0, 1, 100}, {S2, 1, 1, 100}, {S3, 2, 0, 180}}, 3, {{WAVE_MODES, 3, 3}}, 1,
    WAVE_SECOND, 4};
// ring count, amount, damping; mode
constexpr int RIPPLE_MODES = 123, RIPPLE_LABEL = 126, RIPPLE_DAMPING_LABEL = 128;
constexpr UINT STR_RIPPLE_WAVES = 1250, STR_RIPPLE_PERIOD = 1251;
const DistortDlgControls RIPPLE = {
    {{S1, 0, 1, 100}, {S2, 1, -100, 100}, {S3, 2, 1, 100}}, 3, {{RIPPLE_MODES, 3, 3}}, 1, 0, 0};
// tile width, height, spread; background; link
constexpr int TILE_BACKGROUNDS = 123, TILE_LINK = 130;
// Slider n edits parameter n here, and the linking in OnSlider relies on that when it turns an id
// into a parameter index.
const DistortDlgControls TILES = {
    {{S1, 0, 1, 100}, {S2, 1, 1, 100}, {S3, 2, 0, 200}}, 3, {{TILE_BACKGROUNDS, 5, 3}}, 1,
    TILE_LINK, 4};
// size, softness; colour; shape
const DistortDlgControls VIGNETTE = {
    {{S1, 0, 0, 140}, {S2, 1, 0, 100}}, 2, {{130, 3, 2}, {140, 4, 3}}, 2, 0, 0};
// horizontal, vertical; edge mode; percent
constexpr int OFFSET_EDGES = 123, OFFSET_PERCENT = 122, OFFSET_LAST_EDGE = 125;
constexpr UINT STR_OFFSET_OBJECT_EDGE = 7875;
// The limits of -100 to 100 hold only until SetOffsetRanges replaces them, since the parameters
// themselves are kept in pixels.
const DistortDlgControls OFFSET = {
    {{S1, 0, -100, 100}, {S2, 1, -100, 100}}, 2, {{OFFSET_EDGES, 3, 2}}, 1, OFFSET_PERCENT, 3};

}  // namespace

// The table is held by reference, so it has to outlive the dialog; the constants above do.
CDistortEffectDlg::CDistortEffectDlg(CDistortEffect* e, UINT templateId,
                                     const DistortDlgControls& c)
    : CMaskedEffectDlg(e, templateId, nullptr), distort(e), controls(c) {
  autoPreview = 1;
}

// Gives write access to the effect's own field even from a const method. The index is not checked
// and must stay below FX_DISTORT_MAX_PARAMS.
int32_t& CDistortEffectDlg::Param(int index) const { return distort->param[index]; }

void CDistortEffectDlg::ReadSliders() {
  for (int i = 0; i < controls.sliderCount; ++i)
    Param(controls.sliders[i].param) = SliderGetValue(m_hWnd, controls.sliders[i].id);
}

void CDistortEffectDlg::MoveSliders() {
  for (int i = 0; i < controls.sliderCount; ++i)
    SliderSetValue(m_hWnd, controls.sliders[i].id, Param(controls.sliders[i].param));
}

bool CDistortEffectDlg::IsSlider(int id) const {
  for (int i = 0; i < controls.sliderCount; ++i)
    if (controls.sliders[i].id == id) return true;
  return false;
}

// The radio range is half open: a first id of 130 with 3 buttons takes 130 to 132. A check id of 0
// means there is none, and testing it first keeps a command with id 0 from matching.
bool CDistortEffectDlg::IsChoice(int id) const {
  for (int i = 0; i < controls.radioCount; ++i) {
    const auto& r = controls.radios[i];
    if (id >= r.firstId && id < r.firstId + r.count) return true;
  }
  return controls.checkId && id == controls.checkId;
}

// Covers the radio groups and the check box but not the sliders, so UpdateData has to be paired
// with ReadSliders or MoveSliders when the whole dialog is meant.
void CDistortEffectDlg::DoDataExchange(CDataExchange* dx) {
  CMaskedEffectDlg::DoDataExchange(dx);
  for (int i = 0; i < controls.radioCount; ++i) {
    int value = Param(controls.radios[i].param);
    DDX_Radio(dx, controls.radios[i].firstId, value);
    Param(controls.radios[i].param) = value;
  }
  if (controls.checkId) {
    int value = Param(controls.checkParam);
    DDX_Check(dx, controls.checkId, value);
    Param(controls.checkParam) = value;
  }
}

BOOL CDistortEffectDlg::OnInitDialog() {
  CMaskedEffectDlg::OnInitDialog();
  UpdateData(FALSE);
  for (int i = 0; i < controls.sliderCount; ++i) {
    const auto& s = controls.sliders[i];
    SliderSetRange(m_hWnd, s.id, s.min, s.max, 1, Param(s.param));
  }
  // Comes after the loop because an override may replace the ranges just set, as the ripple's
  // does.
  ShowExtras();
  return TRUE;
}

void CDistortEffectDlg::OnSlider(int) {
  ReadSliders();
  RequestPreview();
}

// UpdateData writes directly into the effect, so the old parameters are copied first to tell
// whether the click changed anything. Clicking the button already chosen asks for no preview.
void CDistortEffectDlg::OnChoice(int) {
  int32_t before[FX_DISTORT_MAX_PARAMS];
  std::copy(distort->param, distort->param + FX_DISTORT_MAX_PARAMS, before);
  UpdateData(TRUE);
  if (!std::equal(before, before + FX_DISTORT_MAX_PARAMS, distort->param)) RequestPreview();
}

void CDistortEffectDlg::OnReset() {
  UpdatePreview();
  // The controls are read back first, so that ResetDefaults compares the defaults with what the
  // dialog shows.
  UpdateData(TRUE);
  ReadSliders();
  if (!distort->ResetDefaults()) return;
  MoveSliders();
  UpdateData(FALSE);
  ShowExtras();
  RequestPreview();
}

// A slider is recognised by its id whatever the notification code, while buttons count only when
// clicked. Commands handled here do not reach the base class.
BOOL CDistortEffectDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (IsSlider(id)) {
    OnSlider(id);
    return TRUE;
  }
  if (IsChoice(id) && code == BN_CLICKED) {
    OnChoice(id);
    return TRUE;
  }
  return CMaskedEffectDlg::OnCommand(wParam, lParam);
}

// The wave.

CEffectDlg12134::CEffectDlg12134(CDistortEffect* e, CWnd*) : CDistortEffectDlg(e, 12134, WAVE) {}

void CEffectDlg12134::OnSlider(int id) {
  UpdateData(TRUE);
  // The row is found by id - S1, and just the slider that moved is read.
  const auto& s = controls.sliders[id - S1];
  Param(s.param) = SliderGetValue(m_hWnd, id);
  // Moving the angle by hand frees it: in mode 0 at 90, a drag to 45 stores 45, sets mode 2 and
  // checks the third button, so that mode and angle do not contradict each other.
  if (id == WAVE_ANGLE && Param(3) != 2) {
    Param(3) = 2;
    UpdateData(FALSE);
  }
  RequestPreview();
}

void CEffectDlg12134::OnChoice(int id) {
  UpdateData(TRUE);
  if (id == WAVE_SECOND) {
    RequestPreview();
    return;
  }
  // The angle the mode demands: 90 for mode 0, 0 for mode 1, the present one otherwise. Going from
  // mode 2 at 30 to mode 1 gives 0 and moves the slider; choosing mode 2 changes no angle and so
  // returns without a preview.
  const int32_t fixed = Param(3) == 0 ? 90 : Param(3) == 1 ? 0 : Param(2);
  if (fixed == Param(2)) return;
  Param(2) = fixed;
  SliderSetValue(m_hWnd, WAVE_ANGLE, fixed);
  RequestPreview();
}

void CEffectDlg12134::OnReset() {
  CDistortEffectDlg::OnReset();
  UpdateData(FALSE);
}

// The ripple.

CEffectDlg12145::CEffectDlg12145(CDistortEffect* e, CWnd*) : CDistortEffectDlg(e, 12145, RIPPLE) {}

// A mode outside 0 to 2 leaves the controls as they are but still asks for the preview.
void CEffectDlg12145::ApplyModeLayout() {
  const int32_t mode = Param(3);
  if (mode >= 0 && mode <= 2) {
    const bool turns = mode == 2;
    SetDlgItemTextA(m_hWnd, RIPPLE_LABEL,
                    ResLoadString(turns ? STR_RIPPLE_PERIOD : STR_RIPPLE_WAVES));
    DlgItemShow(m_hWnd, RIPPLE_DAMPING_LABEL, turns);
    DlgItemShow(m_hWnd, S3, turns);
    // Mode 2 takes no zero or negative amount. An amount of -40 becomes 1 on entering it, and
    // going back to mode 0 does not restore the -40. Values are clamped before the ranges are set,
    // so slider and parameter agree.
    const int32_t low = turns ? 1 : -100;
    Param(0) = std::clamp(Param(0), 1, 100);
    Param(1) = std::clamp(Param(1), low, 100);
    SliderSetRange(m_hWnd, S1, 1, 100, 1, Param(0));
    SliderSetRange(m_hWnd, S2, low, 100, 1, Param(1));
  }
  RequestPreview();
}

void CEffectDlg12145::OnChoice(int id) {
  Param(3) = id - RIPPLE_MODES;
  ApplyModeLayout();
}

// Replaces the base version because ApplyModeLayout already requests the preview. MoveSliders is
// still needed for the damping slider, whose position ApplyModeLayout does not set.
void CEffectDlg12145::OnReset() {
  UpdatePreview();
  UpdateData(TRUE);
  ReadSliders();
  if (!distort->ResetDefaults()) return;
  UpdateData(FALSE);
  MoveSliders();
  ApplyModeLayout();
}

// The tiles.

CEffectDlg12133::CEffectDlg12133(CDistortEffect* e, CWnd*) : CDistortEffectDlg(e, 12133, TILES) {}

BOOL CEffectDlg12133::OnInitDialog() {
  // Skips the shared base's init, since linked sizes must be made equal before the sliders receive
  // their values.
  CMaskedEffectDlg::OnInitDialog();
  UpdateData(FALSE);
  if (Param(4)) Param(1) = Param(0);
  for (int i = 0; i < controls.sliderCount; ++i) {
    const auto& s = controls.sliders[i];
    SliderSetRange(m_hWnd, s.id, s.min, s.max, 1, Param(s.param));
  }
  if (ObjectMaskMode()) {
    for (int id = TILE_BACKGROUNDS; id < TILE_BACKGROUNDS + 5; ++id)
      DlgItemEnable(m_hWnd, id, false);
  }
  return TRUE;
}

void CEffectDlg12133::OnSlider(int id) {
  ReadSliders();
  // ReadSliders has just stored the old position of the other size, so it is overwritten here.
  // With the link on, a width of 40 sets parameter 1 and slider 121 to 40; the spread stays
  // independent.
  if (Param(4) && id != S3) {
    const int other = id == S1 ? S2 : S1;
    Param(other - S1) = Param(id - S1);
    SliderSetValue(m_hWnd, other, Param(other - S1));
  }
  RequestPreview();
}

void CEffectDlg12133::OnChoice(int id) {
  if (id != TILE_LINK) {
    CDistortEffectDlg::OnChoice(id);
    return;
  }
  UpdateData(TRUE);
  // Unlinking, or linking sizes already equal, alters no size and needs no preview. Otherwise the
  // width wins: 20 by 50 becomes 20 by 20.
  if (!Param(4) || Param(0) == Param(1)) return;
  Param(1) = Param(0);
  SliderSetValue(m_hWnd, S2, Param(1));
  RequestPreview();
}

// The vignette.

CEffectDlg12127::CEffectDlg12127(CDistortEffect* e, CWnd*)
    : CDistortEffectDlg(e, 12127, VIGNETTE) {}

// The offset.

CEffectDlg12131::CEffectDlg12131(CDistortEffect* e, CWnd*) : CDistortEffectDlg(e, 12131, OFFSET) {}

// The edges are inclusive, hence the 1: x from 0 to 639 spans 640. The absolute value allows top
// and bottom in either order.
int32_t CEffectDlg12131::Span(bool vertical) const {
  const RectL& r = distort->workRect;
  return (vertical ? std::abs(r.bottom - r.top) : std::abs(r.x1 - r.x0)) + 1;
}

// Changes just how the positions are shown; the parameters stay in pixels. For a span of 640 the
// pixel slider runs from -640 to 640.
void CEffectDlg12131::SetOffsetRanges() {
  const bool percent = Param(3) != 0;
  for (int i = 0; i < 2; ++i) {
    const int32_t span = Span(i == 1), p = Param(i);
    if (percent) SliderSetRange(m_hWnd, S1 + i, -100, 100, 1, FxOffsetPercent(p, span));
    else SliderSetRange(m_hWnd, S1 + i, -span, span, 1, p);
  }
}

BOOL CEffectDlg12131::OnInitDialog() {
  CDistortEffectDlg::OnInitDialog();
  SetOffsetRanges();
  if (ObjectMaskMode()) {
    SetDlgItemTextA(m_hWnd, OFFSET_LAST_EDGE, ResLoadString(STR_OFFSET_OBJECT_EDGE));
  }
  return TRUE;
}

// Used in place of ReadSliders, which would store a percentage as if it were pixels. Parameter 3
// must already match the check box, so callers run UpdateData(TRUE) first.
void CEffectDlg12131::ReadPositions() {
  for (int i = 0; i < 2; ++i) {
    const int32_t v = SliderGetValue(m_hWnd, S1 + i);
    Param(i) = Param(3) ? FxOffsetPixels(v, Span(i == 1)) : v;
  }
}

void CEffectDlg12131::OnSlider(int) {
  UpdateData(TRUE);
  ReadPositions();
  RequestPreview();
}

void CEffectDlg12131::OnChoice(int id) {
  if (id != OFFSET_PERCENT) {
    CDistortEffectDlg::OnChoice(id);
    return;
  }
  // The sliders still hold the previous unit at this point, so they are refilled from the pixel
  // parameters and not read. The offset itself is unchanged, so no preview is requested.
  UpdateData(TRUE);
  SetOffsetRanges();
}

void CEffectDlg12131::OnReset() {
  UpdatePreview();
  UpdateData(TRUE);
  ReadPositions();
  if (distort->ResetDefaults()) RequestPreview();
  UpdateData(FALSE);
  // Runs even when nothing was reset, and after the check box is shown, because the unit decides
  // the ranges.
  SetOffsetRanges();
}

CEffectDlg12103::CEffectDlg12103(CEffect12103* e, CWnd* parent)
    : CMaskedEffectDlg(e, 12103, parent), twirl(e) {
  autoPreview = 1;
}

// The sign is taken from the button, since an angle of 0 cannot carry one.
bool CEffectDlg12103::Negative() const {
  return ::IsDlgButtonChecked(m_hWnd, FXD_TWIRL_LEFT) == BST_CHECKED;
}

// Splits the size, not the signed angle, so the remainder is not negative: -450 shows as left, 1
// turn and 90 degrees.
void CEffectDlg12103::ShowAngle() {
  const int32_t angle = twirl->param[0];
  ::CheckDlgButton(m_hWnd, FXD_TWIRL_RIGHT, angle < 0 ? BST_UNCHECKED : BST_CHECKED);
  ::CheckDlgButton(m_hWnd, FXD_TWIRL_LEFT, angle < 0 ? BST_CHECKED : BST_UNCHECKED);
  SliderSetValue(m_hWnd, FXD_TWIRL_TURNS, std::abs(angle) / TURN);
  SliderSetValue(m_hWnd, FXD_TWIRL_DEGREES, std::abs(angle) % TURN);
}

BOOL CEffectDlg12103::OnInitDialog() {
  CMaskedEffectDlg::OnInitDialog();
  const int32_t angle = std::abs(twirl->param[0]);
  SliderSetRange(m_hWnd, FXD_TWIRL_TURNS, 0, MAX_TURNS, 1, angle / TURN);
  SliderSetRange(m_hWnd, FXD_TWIRL_DEGREES, 0, TURN - 1, 1, angle % TURN);
  ShowAngle();
  return TRUE;
}

void CEffectDlg12103::OnReset() {
  UpdatePreview();
  if (twirl->param[0] == RESET_ANGLE) return;
  twirl->ResetDefaults();
  ShowAngle();
  RequestPreview();
}

BOOL CEffectDlg12103::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == FXD_TWIRL_DEGREES || id == FXD_TWIRL_TURNS) {
    // Both sliders are combined whichever one moved: 2 turns and 30 degrees make 750, or -750 with
    // the left button checked. The largest size is 10 * 360 + 359 = 3959.
    const int32_t size = SliderGetValue(m_hWnd, FXD_TWIRL_DEGREES) +
                         TURN * SliderGetValue(m_hWnd, FXD_TWIRL_TURNS);
    twirl->param[0] = Negative() ? -size : size;
    RequestPreview();
    return TRUE;
  }
  if ((id == FXD_TWIRL_RIGHT || id == FXD_TWIRL_LEFT) && code == BN_CLICKED) {
    ::CheckDlgButton(m_hWnd, FXD_TWIRL_LEFT, id == FXD_TWIRL_LEFT ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, FXD_TWIRL_RIGHT, id == FXD_TWIRL_RIGHT ? BST_CHECKED : BST_UNCHECKED);
    const int32_t size = std::abs(twirl->param[0]);
    twirl->param[0] = Negative() ? -size : size;
    RequestPreview();
    return TRUE;
  }
  return CMaskedEffectDlg::OnCommand(wParam, lParam);
}

// For other templates it returns false without touching the answer, so the caller can go on to the
// next family of dialogs.
bool DistortDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer) {
  switch (templateId) {
    case 12103: return EffectDialogModalAs<CEffectDlg12103, CEffect12103>(command, answer);
    case 12134: return EffectDialogModalAs<CEffectDlg12134, CEffect12134>(command, answer);
    case 12145: return EffectDialogModalAs<CEffectDlg12145, CEffect12145>(command, answer);
    case 12133: return EffectDialogModalAs<CEffectDlg12133, CEffect12133>(command, answer);
    case 12127: return EffectDialogModalAs<CEffectDlg12127, CEffect12127>(command, answer);
    case 12131: return EffectDialogModalAs<CEffectDlg12131, CEffect12131>(command, answer);
    default: return false;
  }
}
