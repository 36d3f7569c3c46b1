/*
 * Keeps three numbers of the effect in step with their controls and the preview. The angle field
 * goes through data exchange, while sliders and ramp are read directly. A ramp drag arrives in
 * OnNotify and only refreshes the field; its release arrives in OnCommand, which also requests the
 * preview.
 */
#include "effects/dialogs/smear_dlg.h"

#include "effects/descriptor_effects.h"
#include "effects/dialogs/angle_ramp.h"
#include "foundation/ui/slider.h"
#include "framework/wnd/data_exchange.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "ui/controls/hue_ramp_item.h"
#include "ui/controls/value_field.h"

namespace {

constexpr int32_t STRENGTH_MIN = 1, AMOUNT_MIN = 0, PERCENT_MAX = 100;

}  // namespace

CEffectDlg12130::CEffectDlg12130(CEffect12130* e, CWnd* parent)
    : CMaskedEffectDlg(e, 12130, parent), smear(e) {
  autoPreview = 1;
}

void CEffectDlg12130::DoDataExchange(CDataExchange* dx) {
  CMaskedEffectDlg::DoDataExchange(dx);
  EffectDdxValue(dx, FXD_SMEAR_ANGLE, &smear->angle);
}

BOOL CEffectDlg12130::OnInitDialog() {
  AngleFieldAndRampSetUp(m_hWnd, FXD_SMEAR_ANGLE, FXD_SMEAR_RAMP, smear->angle);
  SliderSetRange(m_hWnd, FXD_SMEAR_STRENGTH, STRENGTH_MIN, PERCENT_MAX, 1, smear->strength);
  SliderSetRange(m_hWnd, FXD_SMEAR_AMOUNT, AMOUNT_MIN, PERCENT_MAX, 1, smear->amount);
  CMaskedEffectDlg::OnInitDialog();
  UpdateData(FALSE);
  return TRUE;
}

void CEffectDlg12130::ReadSliders() {
  smear->strength = SliderGetValue(m_hWnd, FXD_SMEAR_STRENGTH);
  smear->amount = SliderGetValue(m_hWnd, FXD_SMEAR_AMOUNT);
}

void CEffectDlg12130::OnReset() {
  UpdatePreview();
  UpdateData(TRUE);
  ReadSliders();
  // When this gives false, neither the controls nor the preview are refreshed.
  if (!smear->ResetDefaults()) return;
  UpdateData(FALSE);
  SliderSetValue(m_hWnd, FXD_SMEAR_STRENGTH, smear->strength);
  SliderSetValue(m_hWnd, FXD_SMEAR_AMOUNT, smear->amount);
  AngleRampShow(m_hWnd, FXD_SMEAR_RAMP, smear->angle);
  RequestPreview();
}

BOOL CEffectDlg12130::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == FXD_SMEAR_STRENGTH || id == FXD_SMEAR_AMOUNT || id == FXD_SMEAR_RAMP) {
    if (id == FXD_SMEAR_RAMP) smear->angle = RampGetValue(m_hWnd, FXD_SMEAR_RAMP);
    else ReadSliders();
    // Writes the angle to the field, which matters when it came from the ramp.
    UpdateData(FALSE);
    RequestPreview();
    return TRUE;
  }
  if (id == FXD_SMEAR_ANGLE) {
    // Other notifications of the field are taken without effect, so a number still being typed is
    // neither read nor previewed.
    if (code == VFN_COMMITTED) {
      UpdateData(TRUE);
      AngleRampShow(m_hWnd, FXD_SMEAR_RAMP, smear->angle);
      RequestPreview();
    }
    return TRUE;
  }
  return CMaskedEffectDlg::OnCommand(wParam, lParam);
}

BOOL CEffectDlg12130::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // When the notification is the ramp's, the angle has been written by this call; otherwise the
  // base gets the message.
  if (!AngleRampNotified(lParam, FXD_SMEAR_RAMP, &smear->angle))
    return CMaskedEffectDlg::OnNotify(wParam, lParam, result);
  UpdateData(FALSE);
  // The caller may pass no place for the result.
  if (result) *result = 0;
  return TRUE;
}
