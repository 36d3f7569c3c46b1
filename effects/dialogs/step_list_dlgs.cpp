#include "effects/dialogs/step_list_dlgs.h"

#include "effects/dialogs/angle_ramp.h"
#include "effects/step_list_effect.h"
#include "foundation/ui/slider.h"
#include "framework/wnd/wm_entries.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "ui/controls/hue_ramp_item.h"
#include "ui/controls/value_field.h"

namespace {

constexpr int32_t VALUE_MIN = 0, VALUE_MAX = 100;

// The step kinds of each dialog's thumbnails, in the order of their ids.
constexpr int32_t KINDS_12173[] = {1, 2, 3, 4, 20};
constexpr int32_t KINDS_12174[] = {6, 7, 8, 9, 10, 11, 12, 13, 14};
constexpr int32_t KINDS_12175[] = {15, 16, 17, 18, 19};

struct KindTable {
  UINT templateId;
  const int32_t* kinds;
  int count;
};

constexpr KindTable TABLES[] = {
    {12173, KINDS_12173, int(sizeof KINDS_12173 / sizeof KINDS_12173[0])},
    {12174, KINDS_12174, int(sizeof KINDS_12174 / sizeof KINDS_12174[0])},
    {12175, KINDS_12175, int(sizeof KINDS_12175 / sizeof KINDS_12175[0])},
};

const KindTable* TableOf(UINT templateId) {
  for (const KindTable& table : TABLES)
    if (table.templateId == templateId) return &table;
  return nullptr;
}

}  // namespace

int32_t StepKindOf(UINT templateId, int id) {
  const KindTable* table = TableOf(templateId);
  if (!table || id < FXD_STEP_THUMB || id >= FXD_STEP_THUMB + table->count) return 0;
  return table->kinds[id - FXD_STEP_THUMB];
}

BEGIN_MESSAGE_MAP(CStepListDlg, CPointListEffectDlg)
  ON_MESSAGE(WM_DRAWITEM, &CStepListDlg::OnDrawItem)
END_MESSAGE_MAP()

CStepListDlg::CStepListDlg(CStepListEffect* e, UINT id, CWnd* parent)
    : CPointListEffectDlg(e, id, parent), stepEffect(e), thumbCount_(TableOf(id)->count) {
  autoPreview = 1;
}

BOOL CStepListDlg::OnInitDialog() {
  CPointListEffectDlg::OnInitDialog();
  SliderSetRange(m_hWnd, FXD_STEP_VALUE_A, VALUE_MIN, VALUE_MAX, 1, stepEffect->stepValueA);
  SliderSetRange(m_hWnd, FXD_STEP_VALUE_B, VALUE_MIN, VALUE_MAX, 1, stepEffect->stepValueB);
  return TRUE;
}

void CStepListDlg::ReadValues() {
  stepEffect->stepValueA = SliderGetValue(m_hWnd, FXD_STEP_VALUE_A);
  stepEffect->stepValueB = SliderGetValue(m_hWnd, FXD_STEP_VALUE_B);
}

void CStepListDlg::ShowValues() {
  SliderSetValue(m_hWnd, FXD_STEP_VALUE_A, stepEffect->stepValueA);
  SliderSetValue(m_hWnd, FXD_STEP_VALUE_B, stepEffect->stepValueB);
}

bool CStepListDlg::OnValueCommand(int id, int) {
  if (id != FXD_STEP_VALUE_A && id != FXD_STEP_VALUE_B) return false;
  ReadValues();
  RefreshChoices();
  return true;
}

void CStepListDlg::RefreshChoices() {
  for (int i = 0; i < thumbCount_; ++i)
    if (const HWND thumb = ::GetDlgItem(m_hWnd, FXD_STEP_THUMB + i))
      ::InvalidateRect(thumb, nullptr, FALSE);
}

void CStepListDlg::OnThumbnail(int id) {
  const int32_t kind = StepKindOf(UINT(templateId), id);
  steps->AddStep(kind);
  ApplyStep(kind);
}

void CStepListDlg::OnReset() {
  UpdatePreview();
  ReadValues();
  if (!stepEffect->ResetDefaults()) return;
  ShowValues();
  pending = 1;
  BuildPreview();
}

BOOL CStepListDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (OnValueCommand(id, code)) return TRUE;
  if (code == BN_CLICKED && id >= FXD_STEP_THUMB && id < FXD_STEP_THUMB + thumbCount_) {
    OnThumbnail(id);
    return TRUE;
  }
  return CPointListEffectDlg::OnCommand(wParam, lParam);
}

void CStepListDlg::DrawThumbnail(const DRAWITEMSTRUCT* item) {
  const int id = int(item->CtlID);
  DrawChoiceThumbnail(item, StepKindOf(UINT(templateId), id), stepEffect->stepValueA,
                      stepEffect->stepValueB, stepEffect->stepValueC);
  DrawThumbnailFocusFrame(m_hWnd, item);
}

LRESULT CStepListDlg::OnDrawItem(WPARAM wParam, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  const int id = item ? int(item->CtlID) : -1;
  if (id >= FXD_STEP_CAPTION && id < FXD_STEP_CAPTION + thumbCount_) {
    DrawChoiceLabel(item);
    return TRUE;
  }
  if (id >= FXD_STEP_THUMB && id < FXD_STEP_THUMB + thumbCount_) {
    DrawThumbnail(item);
    return TRUE;
  }
  return CEffectDlg::OnDrawItem(wParam, lParam);
}

CEffectDlg12173::CEffectDlg12173(CStepListEffect* e, CWnd* parent)
    : CStepListDlg(e, 12173, parent) {}

void CEffectDlg12173::DoDataExchange(CDataExchange* dx) {
  CStepListDlg::DoDataExchange(dx);
  EffectDdxValue(dx, FXD_STEP_VALUE_B, &stepEffect->stepValueB);
}

BOOL CEffectDlg12173::OnInitDialog() {
  AngleFieldAndRampSetUp(m_hWnd, FXD_STEP_VALUE_B, FXD_STEP_RAMP, stepEffect->stepValueB);
  SliderSetRange(m_hWnd, FXD_STEP_VALUE_A, VALUE_MIN, VALUE_MAX, 1, stepEffect->stepValueA);
  CPointListEffectDlg::OnInitDialog();
  UpdateData(FALSE);
  return TRUE;
}

void CEffectDlg12173::ReadValues() {
  UpdateData(TRUE);
  stepEffect->stepValueA = SliderGetValue(m_hWnd, FXD_STEP_VALUE_A);
}

void CEffectDlg12173::ShowValues() {
  UpdateData(FALSE);
  SliderSetValue(m_hWnd, FXD_STEP_VALUE_A, stepEffect->stepValueA);
  AngleRampShow(m_hWnd, FXD_STEP_RAMP, stepEffect->stepValueB);
}

bool CEffectDlg12173::OnValueCommand(int id, int code) {
  if (id == FXD_STEP_VALUE_A || id == FXD_STEP_RAMP) {
    stepEffect->stepValueA = SliderGetValue(m_hWnd, FXD_STEP_VALUE_A);
    stepEffect->stepValueB = RampGetValue(m_hWnd, FXD_STEP_RAMP);
    UpdateData(FALSE);
    RefreshChoices();
    return true;
  }
  if (id != FXD_STEP_VALUE_B) return false;
  if (code == VFN_COMMITTED) {
    UpdateData(TRUE);
    AngleRampShow(m_hWnd, FXD_STEP_RAMP, stepEffect->stepValueB);
    RefreshChoices();
  }
  return true;
}

BOOL CEffectDlg12173::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (!AngleRampNotified(lParam, FXD_STEP_RAMP, &stepEffect->stepValueB))
    return CStepListDlg::OnNotify(wParam, lParam, result);
  UpdateData(FALSE);
  if (result) *result = 0;
  return TRUE;
}

CEffectDlg12174::CEffectDlg12174(CStepListEffect* e, CWnd* parent)
    : CStepListDlg(e, 12174, parent) {}

CEffectDlg12175::CEffectDlg12175(CStepListEffect* e, CWnd* parent)
    : CStepListDlg(e, 12175, parent) {
  allowReduced = 1;
}

bool StepListDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer) {
  switch (templateId) {
    case 12173: return EffectDialogModalAs<CEffectDlg12173, CStepEffect12173>(command, answer);
    case 12174: return EffectDialogModalAs<CEffectDlg12174, CStepEffect12174>(command, answer);
    case 12175: return EffectDialogModalAs<CEffectDlg12175, CStepEffect12175>(command, answer);
    default: return false;
  }
}
