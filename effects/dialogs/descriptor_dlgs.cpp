/*
 * Holds two dialogs that edit an effect's fields directly through sliders and buttons, and picks
 * the dialog class for four templates. A control's notification arrives in OnCommand, the new
 * value goes into the effect, and RequestPreview follows unless the change makes no difference.
 * Sliders are read and set by hand; only the cell mode goes through the data exchange, so the cell
 * dialog's handlers call UpdateData(TRUE) before they rely on it.
 */
#include "effects/dialogs/descriptor_dlgs.h"

#include "effects/descriptor_effects.h"
#include "effects/dialogs/page_curl_dlg.h"
#include "effects/dialogs/smear_dlg.h"
#include "foundation/ui/slider.h"
#include "framework/wnd/data_exchange.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "raster/image_rec.h"

namespace {

constexpr int32_t RADIUS_MIN = 1, RADIUS_MAX = 50;
constexpr int32_t CELL_MIN = 1, CELL_MAX = 100;
// These are the positions of the three radio buttons counted from FXD_CELL_MODES, so the order of
// the buttons must match them.
constexpr int32_t SQUARE = 0, RECTANGULAR = 1, POLAR = 2;

}  // namespace

CEffectDlg12168::CEffectDlg12168(CEffect12168* e, CWnd* parent)
    : CMaskedEffectDlg(e, 12168, parent), blur(e) {
  autoPreview = 1;
}

BOOL CEffectDlg12168::OnInitDialog() {
  CMaskedEffectDlg::OnInitDialog();
  SliderSetRange(m_hWnd, FXD_BLUR_RADIUS, RADIUS_MIN, RADIUS_MAX, 1, blur->radius);
  return TRUE;
}

void CEffectDlg12168::OnReset() {
  UpdatePreview();
  // What the slider shows is taken first. If ResetDefaults then returns false, the reset ends with
  // no slider moved and no new preview.
  blur->radius = SliderGetValue(m_hWnd, FXD_BLUR_RADIUS);
  if (!blur->ResetDefaults()) return;
  SliderSetValue(m_hWnd, FXD_BLUR_RADIUS, blur->radius);
  RequestPreview();
}

BOOL CEffectDlg12168::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == FXD_BLUR_RADIUS) {
    blur->radius = SliderGetValue(m_hWnd, FXD_BLUR_RADIUS);
    RequestPreview();
    return TRUE;
  }
  return CMaskedEffectDlg::OnCommand(wParam, lParam);
}

CEffectDlg12132::CEffectDlg12132(CEffect12132* e, CWnd* parent)
    : CMaskedEffectDlg(e, 12132, parent), cells(e) {
  autoPreview = 1;
}

void CEffectDlg12132::DoDataExchange(CDataExchange* dx) {
  CMaskedEffectDlg::DoDataExchange(dx);
  int mode = cells->cellMode;
  DDX_Radio(dx, FXD_CELL_MODES, mode);
  cells->cellMode = mode;
}

BOOL CEffectDlg12132::OnInitDialog() {
  CMaskedEffectDlg::OnInitDialog();
  SliderSetRange(m_hWnd, FXD_CELL_STRENGTH, CELL_MIN, CELL_MAX, 1, cells->strength);
  SliderSetRange(m_hWnd, FXD_CELL_WIDTH, CELL_MIN, CELL_MAX, 1, cells->cellWidth);
  SliderSetRange(m_hWnd, FXD_CELL_HEIGHT, CELL_MIN, CELL_MAX, 1, cells->cellHeight);
  UpdateData(FALSE);
  // For a paletted image only the strength is switched off; the cell size and the mode stay open.
  if (sourceImage && sourceImage->type == IMG_PALETTED) {
    if (const HWND strength = ::GetDlgItem(m_hWnd, FXD_CELL_STRENGTH))
      ::EnableWindow(strength, FALSE);
  }
  return TRUE;
}

void CEffectDlg12132::OnSize(int id) {
  UpdateData(TRUE);
  const bool width = id == FXD_CELL_WIDTH;
  // The two references let one piece of code serve both sliders. In square mode, moving the width
  // from 20 to 30 sets the height to 30 and moves its slider. Once the sides agree nothing more is
  // set, so a notification sent by that move could not start a loop.
  int32_t& moved = width ? cells->cellWidth : cells->cellHeight;
  int32_t& other = width ? cells->cellHeight : cells->cellWidth;
  moved = SliderGetValue(m_hWnd, id);
  if (cells->cellMode == SQUARE && other != moved) {
    other = moved;
    SliderSetValue(m_hWnd, width ? FXD_CELL_HEIGHT : FXD_CELL_WIDTH, other);
  }
  RequestPreview();
}

void CEffectDlg12132::OnMode() {
  // Saved before the exchange overwrites it, because what follows depends on which mode was left.
  const int32_t before = cells->cellMode;
  UpdateData(TRUE);
  const int32_t mode = cells->cellMode;
  if (mode == before) return;
  if (mode == SQUARE) {
    // Rectangular cells of equal sides are the square ones already.
    if (before == RECTANGULAR && cells->cellWidth == cells->cellHeight) return;
    // The width wins: cells of 30 by 20 become 30 by 30.
    cells->cellHeight = cells->cellWidth;
    SliderSetValue(m_hWnd, FXD_CELL_HEIGHT, cells->cellHeight);
  } else if (mode == RECTANGULAR && before != POLAR) {
    // Going from square to rectangular leaves equal sides as they are, so the result is the same.
    // Coming from polar it is not, and that case goes on to the preview.
    return;
  }
  RequestPreview();
}

void CEffectDlg12132::OnReset() {
  UpdatePreview();
  // The mode and the sliders are all read in before ResetDefaults, so it starts from what the
  // dialog shows.
  UpdateData(TRUE);
  cells->strength = SliderGetValue(m_hWnd, FXD_CELL_STRENGTH);
  cells->cellWidth = SliderGetValue(m_hWnd, FXD_CELL_WIDTH);
  cells->cellHeight = SliderGetValue(m_hWnd, FXD_CELL_HEIGHT);
  if (!cells->ResetDefaults()) return;
  SliderSetValue(m_hWnd, FXD_CELL_STRENGTH, cells->strength);
  SliderSetValue(m_hWnd, FXD_CELL_WIDTH, cells->cellWidth);
  SliderSetValue(m_hWnd, FXD_CELL_HEIGHT, cells->cellHeight);
  UpdateData(FALSE);
  RequestPreview();
}

BOOL CEffectDlg12132::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == FXD_CELL_STRENGTH) {
    UpdateData(TRUE);
    cells->strength = SliderGetValue(m_hWnd, id);
    RequestPreview();
    return TRUE;
  }
  if (id == FXD_CELL_WIDTH || id == FXD_CELL_HEIGHT) {
    OnSize(id);
    return TRUE;
  }
  if (id >= FXD_CELL_MODES && id <= FXD_CELL_MODES + POLAR && code == BN_CLICKED) {
    OnMode();
    return TRUE;
  }
  return CMaskedEffectDlg::OnCommand(wParam, lParam);
}

// A template not listed gives false and leaves the answer as it was.
bool DescriptorDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer) {
  switch (templateId) {
    case 12142: return EffectDialogModalAs<CEffectDlg12142, CEffect12142>(command, answer);
    case 12132: return EffectDialogModalAs<CEffectDlg12132, CEffect12132>(command, answer);
    case 12168: return EffectDialogModalAs<CEffectDlg12168, CEffect12168>(command, answer);
    case 12130: return EffectDialogModalAs<CEffectDlg12130, CEffect12130>(command, answer);
    default: return false;
  }
}
