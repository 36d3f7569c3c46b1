/*
 * Runs two dialogs whose controls write straight into the parameters of the effect they were
 * opened on and ask for a preview once a change is settled. The angle lives in three places, the
 * effect, the value field and the ramp: the control the user works writes the effect's copy, and
 * the other is refreshed from it. Field and radio buttons travel through DoDataExchange, so the
 * direction given to UpdateData matters, while sliders and ramp are read and set by direct calls.
 * A ramp drag comes in through OnNotify and changes only the angle and its field.
 */
#include "effects/dialogs/angle_dlgs.h"

#include "effects/dialogs/angle_ramp.h"
#include "effects/engine_source_effects.h"
#include "foundation/ui/slider.h"
#include "framework/wnd/data_exchange.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "ui/controls/hue_ramp_item.h"
#include "ui/controls/value_field.h"

namespace {

constexpr int32_t LENGTH_MIN = 1, LENGTH_MAX = 50;
constexpr int EDGE_MODES = 3;
constexpr int32_t RADIUS_MIN = 1, RADIUS_MAX = 10;
constexpr int32_t AMOUNT_MIN = 1, AMOUNT_MAX = 500;
constexpr int COLOUR_MODES = 4;

// Half open: with first 123 and count 3 the ids 123, 124 and 125 belong and 126 does not.
bool InGroup(int id, int first, int count) { return id >= first && id < first + count; }

}  // namespace

CEffectDlg12169::CEffectDlg12169(CEffect12169* e, CWnd* parent)
    : CMaskedEffectDlg(e, 12169, parent), blur(e) {
  autoPreview = 1;
}

void CEffectDlg12169::DoDataExchange(CDataExchange* dx) {
  CMaskedEffectDlg::DoDataExchange(dx);
  EffectDdxValue(dx, FXD_DIRBLUR_ANGLE, &blur->angle);
  // The radio exchange works on an int by reference, so the mode passes through a local; on the
  // way to the controls the copy back stores the value it came from.
  int mode = blur->edgeMode;
  DDX_Radio(dx, FXD_DIRBLUR_EDGES, mode);
  blur->edgeMode = mode;
}

BOOL CEffectDlg12169::OnInitDialog() {
  AngleFieldAndRampSetUp(m_hWnd, FXD_DIRBLUR_ANGLE, FXD_DIRBLUR_RAMP, blur->angle);
  SliderSetRange(m_hWnd, FXD_DIRBLUR_LENGTH, LENGTH_MIN, LENGTH_MAX, 1, blur->length);
  CMaskedEffectDlg::OnInitDialog();
  UpdateData(FALSE);
  return TRUE;
}

void CEffectDlg12169::OnReset() {
  UpdatePreview();
  // The controls are read first so that the defaults are compared with what the dialog shows, an
  // angle still being typed included.
  UpdateData(TRUE);
  blur->length = SliderGetValue(m_hWnd, FXD_DIRBLUR_LENGTH);
  const int32_t edges = blur->edgeMode;
  const bool changed = blur->ResetDefaults();
  // The edge mode is compared apart from the answer of ResetDefaults: if it alone went from 2 to
  // 0, the controls are still refreshed and a preview asked for.
  if (!changed && edges == blur->edgeMode) return;
  UpdateData(FALSE);
  SliderSetValue(m_hWnd, FXD_DIRBLUR_LENGTH, blur->length);
  AngleRampShow(m_hWnd, FXD_DIRBLUR_RAMP, blur->angle);
  RequestPreview();
}

BOOL CEffectDlg12169::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == FXD_DIRBLUR_LENGTH || id == FXD_DIRBLUR_RAMP) {
    if (id == FXD_DIRBLUR_RAMP) blur->angle = RampGetValue(m_hWnd, FXD_DIRBLUR_RAMP);
    else blur->length = SliderGetValue(m_hWnd, FXD_DIRBLUR_LENGTH);
    // Towards the controls, not from them: reading here would put the field's old angle over the
    // one just taken from the ramp.
    UpdateData(FALSE);
    RequestPreview();
    return TRUE;
  }
  if (id == FXD_DIRBLUR_ANGLE) {
    // Other codes of the field are swallowed without effect, so a half-typed angle moves neither
    // the ramp nor the preview.
    if (code == VFN_COMMITTED) {
      UpdateData(TRUE);
      AngleRampShow(m_hWnd, FXD_DIRBLUR_RAMP, blur->angle);
      RequestPreview();
    }
    return TRUE;
  }
  if (InGroup(id, FXD_DIRBLUR_EDGES, EDGE_MODES) && code == BN_CLICKED) {
    const int32_t before = blur->edgeMode;
    UpdateData(TRUE);
    // A click on the button already chosen leaves the mode as it was and costs no preview.
    if (blur->edgeMode != before) RequestPreview();
    return TRUE;
  }
  return CMaskedEffectDlg::OnCommand(wParam, lParam);
}

BOOL CEffectDlg12169::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (!AngleRampNotified(lParam, FXD_DIRBLUR_RAMP, &blur->angle))
    return CMaskedEffectDlg::OnNotify(wParam, lParam, result);
  UpdateData(FALSE);
  if (result) *result = 0;
  return TRUE;
}

CEffectDlg12165::CEffectDlg12165(CWindowEffect12165* e, CWnd* parent)
    : CSourceEffectDlg(e, 12165, parent), relief(e) {
  autoPreview = 1;
}

// The ids are laid out differently from the blur's: here 121 is the ramp and 122 the field, there
// the reverse.
void CEffectDlg12165::DoDataExchange(CDataExchange* dx) {
  CSourceEffectDlg::DoDataExchange(dx);
  EffectDdxValue(dx, FXD_RELIEF_ANGLE, &relief->angle);
  int mode = relief->colourMode;
  DDX_Radio(dx, FXD_RELIEF_MODES, mode);
  relief->colourMode = mode;
}

BOOL CEffectDlg12165::OnInitDialog() {
  AngleFieldAndRampSetUp(m_hWnd, FXD_RELIEF_ANGLE, FXD_RELIEF_RAMP, relief->angle);
  SliderSetRange(m_hWnd, FXD_RELIEF_RADIUS, RADIUS_MIN, RADIUS_MAX, 1, relief->radius);
  SliderSetRange(m_hWnd, FXD_RELIEF_AMOUNT, AMOUNT_MIN, AMOUNT_MAX, 1, relief->amount);
  CSourceEffectDlg::OnInitDialog();
  UpdateData(FALSE);
  return TRUE;
}

void CEffectDlg12165::OnReset() {
  UpdatePreview();
  UpdateData(TRUE);
  relief->radius = SliderGetValue(m_hWnd, FXD_RELIEF_RADIUS);
  // Everything after this rests on the answer of ResetDefaults; when it reports no change the
  // controls are left alone.
  if (!relief->ResetDefaults()) return;
  UpdateData(FALSE);
  SliderSetValue(m_hWnd, FXD_RELIEF_RADIUS, relief->radius);
  AngleRampShow(m_hWnd, FXD_RELIEF_RAMP, relief->angle);
  SliderSetValue(m_hWnd, FXD_RELIEF_AMOUNT, relief->amount);
  RequestPreview();
}

BOOL CEffectDlg12165::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == FXD_RELIEF_RADIUS || id == FXD_RELIEF_RAMP || id == FXD_RELIEF_AMOUNT) {
    if (id == FXD_RELIEF_RADIUS) {
      UpdateData(TRUE);
      relief->radius = SliderGetValue(m_hWnd, id);
    } else if (id == FXD_RELIEF_RAMP) {
      relief->angle = RampGetValue(m_hWnd, id);
      UpdateData(FALSE);
    } else {
      relief->amount = SliderGetValue(m_hWnd, id);
    }
    RequestPreview();
    return TRUE;
  }
  if (id == FXD_RELIEF_ANGLE) {
    if (code == VFN_COMMITTED) {
      UpdateData(TRUE);
      AngleRampShow(m_hWnd, FXD_RELIEF_RAMP, relief->angle);
      RequestPreview();
    }
    return TRUE;
  }
  if (InGroup(id, FXD_RELIEF_MODES, COLOUR_MODES) && code == BN_CLICKED) {
    const int32_t before = relief->colourMode;
    UpdateData(TRUE);
    if (relief->colourMode != before) RequestPreview();
    return TRUE;
  }
  return CSourceEffectDlg::OnCommand(wParam, lParam);
}

BOOL CEffectDlg12165::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (!AngleRampNotified(lParam, FXD_RELIEF_RAMP, &relief->angle))
    return CSourceEffectDlg::OnNotify(wParam, lParam, result);
  UpdateData(FALSE);
  if (result) *result = 0;
  return TRUE;
}
