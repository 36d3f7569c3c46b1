/*
 * Lets the user draw the shift as a curve and keeps the effect's settings in step with the
 * controls. The editor works on the dialog's own curve; UpdateData(TRUE) then copies its table
 * into the effect, so a handler that changes the curve or the direction makes that call before it
 * asks for a preview. The amount is read from its slider separately, since the exchange does not
 * cover it.
 */
#include "effects/dialogs/curve_shift_dlg.h"

#include <cstring>

#include "effects/curve_shift_effect.h"
#include "effects/dialogs/curve_preset.h"
#include "effects/dialogs/preset_file.h"
#include "foundation/curve.h"
#include "foundation/file_path.h"
#include "foundation/res_string.h"
#include "foundation/ui/slider.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/wm_entries.h"
#include "platform/base/paths.h"
#include "platform/kernel/files.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "ui/options/combo_ids.h"
#include "ui/options/curve_edit.h"

namespace {

constexpr int LEVELS = 256;
constexpr int32_t AMOUNT_MIN = 0, AMOUNT_MAX = 100, AMOUNT_START = 50;
constexpr int SMOOTH_RADIUS = 15;
constexpr int DESCRIPTION_MAX = 255;
constexpr UINT STR_EXTENSION = 7860, STR_FILTER = 7862, STR_LOAD_TITLE = 7863,
               STR_SAVE_TITLE = 7864, STR_OBJECT_EDGE = 7868;
// The strings fill the list in the order of the curve kinds, 0 to 2, because the chosen index is
// used directly as the kind.
constexpr UINT STR_KIND_FIRST = 7880, STR_KIND_LAST = 7882;

// The dialog's curve: flat at the middle of the shift, built smooth, shown for direction 1.
CurveRec* NewCurve() {
  const ColorRec black = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  CurveRec* curve = CurveCreate(LEVELS, &black, 100, CURVE_SMOOTH, 1);
  if (!curve) return nullptr;
  // Both ends at 128 make a level line. The points are set before the table is built, so that the
  // table follows them.
  curve->first->y = curve->last->y = LEVELS / 2;
  CurveBuildTable(curve);
  return curve;
}

}  // namespace

BEGIN_MESSAGE_MAP(CEffectDlg12112, CMaskedEffectDlg)
  ON_MESSAGE(CURVE_MSG_CHANGED, &CEffectDlg12112::OnCurveChanged)
END_MESSAGE_MAP()

CEffectDlg12112::CEffectDlg12112(CEffect12112* e, CWnd* parent)
    : CMaskedEffectDlg(e, 12112, parent), shift(e), curve(NewCurve()) {
  autoPreview = 1;
}

CEffectDlg12112::~CEffectDlg12112() { CurveFree(curve); }

void CEffectDlg12112::EnableItem(int id, bool enabled) {
  if (const HWND item = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(item, enabled);
}

void CEffectDlg12112::RepaintCurve() {
  ::SendDlgItemMessageA(m_hWnd, FXD_SHIFT_CURVE, CURVE_MSG_REPAINT, 0, 0);
}

void CEffectDlg12112::UpdateSaveButton() {
  const HWND edit = ::GetDlgItem(m_hWnd, FXD_SHIFT_DESCRIPTION);
  EnableItem(FXD_SHIFT_SAVE, edit && ::GetWindowTextLengthA(edit) > 0);
}

void CEffectDlg12112::DoDataExchange(CDataExchange* dx) {
  CMaskedEffectDlg::DoDataExchange(dx);
  int edge = shift->edgeMode, direction = shift->direction, kind = curveKind;
  DDX_Radio(dx, FXD_SHIFT_EDGES, edge);
  DDX_Radio(dx, FXD_SHIFT_DIRECTIONS, direction);
  DDX_CBIndex(dx, FXD_SHIFT_KIND, kind);
  if (!dx->m_bSaveAndValidate) return;
  // A group with nothing chosen keeps its value.
  if (edge >= 0) shift->edgeMode = edge;
  if (direction >= 0) shift->direction = direction;
  if (kind >= 0) curveKind = kind;
  if (!curve) return;
  // Has to come after the direction is updated above. Direction 1 copies the table as it stands;
  // direction 0 turns it round, so entry 0 gets the value of level 255 and entry 10 that of level
  // 245.
  for (int i = 0; i < LEVELS; ++i)
    shift->curve[i] = uint8_t(curve->table[shift->direction == 1 ? i : LEVELS - 1 - i]);
}

BOOL CEffectDlg12112::OnInitDialog() {
  CMaskedEffectDlg::OnInitDialog();
  if (ObjectMaskMode()) SetDlgItemTextA(m_hWnd, FXD_SHIFT_EDGES + 2, ResLoadString(STR_OBJECT_EDGE));
  // The settings start from these fixed values, whatever the effect held before. A remembered
  // preset, loaded further down, can then replace the curve, its kind and the direction.
  SliderSetRange(m_hWnd, FXD_SHIFT_AMOUNT, AMOUNT_MIN, AMOUNT_MAX, 1, AMOUNT_START);
  shift->amount = SliderGetValue(m_hWnd, FXD_SHIFT_AMOUNT);
  shift->edgeMode = 0;
  shift->direction = 1;
  curveKind = 0;
  if (curve) {
    // Keeps the curve's display flag equal to the direction just set.
    curve->flag = 1;
    CurveRebuild(curve, CURVE_SMOOTH);
  }
  ComboFillIds(m_hWnd, FXD_SHIFT_KIND, STR_KIND_FIRST, STR_KIND_LAST, STR_KIND_FIRST);
  EnableItem(FXD_SHIFT_SMOOTH, false);
  // The static item becomes the editor of the dialog's curve member, so that a new curve after
  // a reset is the one it edits.
  if (const HWND editor = ::GetDlgItem(m_hWnd, FXD_SHIFT_CURVE); editor && curve &&
      CurveEditSubclass(editor)) {
    ::SendMessageA(editor, CURVE_MSG_START, 1, LPARAM(&curve));
    ::SendMessageA(editor, CURVE_MSG_SELECT, 0, LPARAM(curve));
  }
  ::SendDlgItemMessageA(m_hWnd, FXD_SHIFT_DESCRIPTION, EM_LIMITTEXT, DESCRIPTION_MAX, 0);
  UpdateSaveButton();
  // Comes after the controls and the editor are set up, because loading writes the description and
  // the button state and repaints the editor.
  LoadRemembered();
  // Out first, then in: the members go to the controls, and reading them back also fills the
  // effect's table from the curve. The other order would replace the members with what the
  // controls showed before.
  UpdateData(FALSE);
  UpdateData(TRUE);
  return TRUE;
}

void CEffectDlg12112::LoadRemembered() {
  // Nothing to say when no preset is remembered or it is gone since.
  char path[MAX_PATH];
  if (!shift->presetName[0] || !PathJoin(path, MAX_PATH, shift->presetFolder, shift->presetName) ||
      GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
    return;
  LoadPreset(path);
}

bool CEffectDlg12112::LoadPreset(LPCSTR path) {
  if (!curve) return false;
  char description[PRESET_DESCRIPTION_BYTES];
  // A local takes the file's direction, so the effect's own value changes only after the read has
  // succeeded.
  int32_t direction = shift->direction;
  const int result = CurvePresetRead(path, description, curve, &direction);
  if (result != PRESET_OK) {
    PresetReport(result, CURVE_PRESET_STR_WRONG_KIND);
    return false;
  }
  FileSplitPath(path, shift->presetFolder, nullptr);
  shift->direction = direction;
  curveKind = curve->kind;
  EnableItem(FXD_SHIFT_SMOOTH, curveKind == CURVE_FREEHAND);
  SetDlgItemTextA(m_hWnd, FXD_SHIFT_DESCRIPTION, description);
  UpdateSaveButton();
  RepaintCurve();
  UpdateData(FALSE);
  UpdateData(TRUE);
  return true;
}

bool CEffectDlg12112::SavePreset(LPCSTR path, LPCSTR title) {
  if (!curve) return false;
  // Brings in the direction the buttons show, which goes into the file beside the curve.
  UpdateData(TRUE);
  // Room for the 255 characters the field accepts and the closing zero.
  char description[DESCRIPTION_MAX + 1] = "";
  GetDlgItemTextA(m_hWnd, FXD_SHIFT_DESCRIPTION, description, sizeof description);
  const int result = CurvePresetWrite(path, description, *curve, shift->direction);
  if (result != PRESET_OK) {
    PresetReport(result, CURVE_PRESET_STR_WRONG_KIND);
    return false;
  }
  // Remembered only once the file is written, so a failed save keeps the earlier folder and name.
  // Without a title, the name is taken from the path.
  FileSplitPath(path, shift->presetFolder, nullptr);
  PathCopy(shift->presetName, MAX_PATH, title && *title ? title : PathFileName(path));
  return true;
}

void CEffectDlg12112::OnLoad() {
  char path[MAX_PATH] = "", title[MAX_PATH] = "";
  if (!AskFileName(1, STR_LOAD_TITLE, STR_FILTER, STR_EXTENSION, shift->presetFolder, path, title))
    return;
  LoadPreset(path);
  // The chosen name is remembered even when its file was refused.
  PathCopy(shift->presetName, MAX_PATH, title[0] ? title : PathFileName(path));
  // LoadPreset updates the effect but asks for no preview itself; it also runs while the dialog
  // opens.
  RequestPreview();
}

void CEffectDlg12112::OnSave() {
  char path[MAX_PATH] = "", title[MAX_PATH] = "";
  PathCopy(path, MAX_PATH, shift->presetName);
  if (!AskFileName(2, STR_SAVE_TITLE, STR_FILTER, STR_EXTENSION, shift->presetFolder, path, title))
    return;
  SavePreset(path, title);
}

void CEffectDlg12112::OnKind() {
  const int kind = int(::SendDlgItemMessageA(m_hWnd, FXD_SHIFT_KIND, CB_GETCURSEL, 0, 0));
  // Choosing the kind already in use stops here, so the curve is not rebuilt.
  if (kind < 0 || kind == curveKind || !curve) return;
  curveKind = kind;
  EnableItem(FXD_SHIFT_SMOOTH, kind == CURVE_FREEHAND);
  CurveRebuild(curve, kind);
  RepaintCurve();
  UpdateData(TRUE);
  RequestPreview();
}

void CEffectDlg12112::OnSmooth() {
  if (!curve || curve->kind != CURVE_FREEHAND) return;
  // Each press works on the table the last one left, so the smoothing adds up.
  CurveSmoothTable(curve, SMOOTH_RADIUS);
  RepaintCurve();
  UpdateData(TRUE);
  RequestPreview();
}

LRESULT CEffectDlg12112::OnCurveChanged(WPARAM, LPARAM) {
  // The editor has already changed the curve itself; what remains is to carry its table into the
  // effect.
  UpdateData(TRUE);
  RequestPreview();
  return 0;
}

void CEffectDlg12112::OnReset() {
  UpdatePreview();
  // The new curve is made before the old one is freed, so a failed allocation still leaves the
  // editor a curve. The editor was given the address of this member at the start, and the select
  // message below hands it the new curve.
  if (CurveRec* fresh = NewCurve()) {
    CurveFree(curve);
    curve = fresh;
  }
  curveKind = 0;
  SliderSetRange(m_hWnd, FXD_SHIFT_AMOUNT, AMOUNT_MIN, AMOUNT_MAX, 1, AMOUNT_START);
  shift->amount = SliderGetValue(m_hWnd, FXD_SHIFT_AMOUNT);
  shift->edgeMode = 0;
  shift->direction = 1;
  if (curve) curve->flag = 1;
  EnableItem(FXD_SHIFT_SMOOTH, false);
  ::SendDlgItemMessageA(m_hWnd, FXD_SHIFT_CURVE, CURVE_MSG_SELECT, 0, LPARAM(curve));
  SetDlgItemTextA(m_hWnd, FXD_SHIFT_DESCRIPTION, "");
  RepaintCurve();
  UpdateData(FALSE);
  UpdateData(TRUE);
  RequestPreview();
}

BOOL CEffectDlg12112::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == FXD_SHIFT_AMOUNT) {
    shift->amount = SliderGetValue(m_hWnd, id);
    UpdateData(TRUE);
    RequestPreview();
    return TRUE;
  }
  if (id == FXD_SHIFT_DESCRIPTION) {
    UpdateSaveButton();
    return TRUE;
  }
  if (id == FXD_SHIFT_KIND) {
    if (code == CBN_SELCHANGE) OnKind();
    return TRUE;
  }
  if (code != BN_CLICKED) return CMaskedEffectDlg::OnCommand(wParam, lParam);
  if (id >= FXD_SHIFT_EDGES && id <= FXD_SHIFT_EDGES + 2) {
    // Kept for comparison, so that a click on the button already chosen asks for no new preview.
    const int32_t before = shift->edgeMode;
    UpdateData(TRUE);
    if (shift->edgeMode != before) RequestPreview();
    return TRUE;
  }
  if (id >= FXD_SHIFT_DIRECTIONS && id <= FXD_SHIFT_DIRECTIONS + 1) {
    const int32_t before = shift->direction;
    UpdateData(TRUE);
    if (shift->direction == before) return TRUE;
    // The exchange has already refilled the effect's table for the new direction. The flag has to
    // follow, or the editor would go on showing the curve for the old one.
    if (curve) curve->flag = shift->direction;
    RepaintCurve();
    RequestPreview();
    return TRUE;
  }
  switch (id) {
    case FXD_SHIFT_SMOOTH: OnSmooth(); return TRUE;
    case FXD_SHIFT_LOAD: OnLoad(); return TRUE;
    case FXD_SHIFT_SAVE: OnSave(); return TRUE;
    default: return CMaskedEffectDlg::OnCommand(wParam, lParam);
  }
}

bool CurveShiftDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer) {
  // Any other template gives false and leaves the answer untouched.
  return templateId == 12112 &&
         EffectDialogModalAs<CEffectDlg12112, CEffect12112>(command, answer);
}
