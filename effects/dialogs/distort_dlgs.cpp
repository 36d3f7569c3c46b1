#include "effects/dialogs/distort_dlgs.h"

#include <cstdlib>

#include "effects/distort_effects.h"
#include "foundation/ui/slider.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"

namespace {

constexpr int32_t TURN = 360;
constexpr int32_t MAX_TURNS = 10;
constexpr int32_t RESET_ANGLE = 90;

}  // namespace

CEffectDlg12103::CEffectDlg12103(CEffect12103* e, CWnd* parent)
    : CMaskedEffectDlg(e, 12103, parent), twirl(e) {
  autoPreview = 1;
}

bool CEffectDlg12103::Negative() const {
  return ::IsDlgButtonChecked(m_hWnd, FXD_TWIRL_LEFT) == BST_CHECKED;
}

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
  if (id == FXD_RESET && code == BN_CLICKED) {
    OnReset();
    return TRUE;
  }
  return CMaskedEffectDlg::OnCommand(wParam, lParam);
}

bool DistortDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer) {
  if (templateId != 12103) return false;
  auto* twirl = dynamic_cast<CEffect12103*>(command);
  if (!twirl) return false;
  CEffectDlg12103 dialog(twirl, nullptr);
  *answer = dialog.DoModal();
  return true;
}
