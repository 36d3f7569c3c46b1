/*
 * Drives many effect dialogs from one table: a row names the template, the sliders with their
 * ranges, and the mode control, and the class template turns control ids into effect fields
 * through Param. A slider or mode notification enters at OnCommand, is written into the effect and
 * is followed by RequestPreview where the result may differ. Mode controls are exchanged by
 * UpdateData, sliders by ReadSliders and MoveSliders, so code that needs both calls both. Linked
 * rows follow their own branch in OnSlider and OnModeClicked.
 */
#include "effects/dialogs/param_dlgs.h"

#include "effects/distort_effects.h"
#include "effects/engine_source_effects.h"
#include "effects/filter_classes.h"
#include "effects/linked_block_effects.h"
#include "foundation/ui/slider.h"
#include "framework/wnd/data_exchange.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"

namespace {

// Control ids of the two sliders. Some rows use 121 as the first id of their mode control instead;
// those rows have no second slider.
constexpr int S1 = 120, S2 = 121;

// Window filters: strength and radius, or one of them.
constexpr ParamSlider STRENGTH = {S1, 0, 0, 100}, RADIUS = {S2, 1, 1, 20},
                      ONLY_RADIUS = {S2, 0, 1, 20}, NO_SLIDER = {0, 0, 0, 0};

// Reading a row: 12136 has slider 120 running from 1 to 10 into parameter 0, and radio buttons 121
// to 123 whose index 0 to 2 goes into parameter 1. ONLY_RADIUS sits on control 121 but fills
// parameter 0. The linked rows give both sliders the same range, so a value copied from one always
// fits the other.
const ParamDialogRow ROWS[] = {
    {12146, true, true, {STRENGTH, RADIUS}, FXP_NONE, 0, 0, 0, false, false},
    {12147, true, false, {STRENGTH, RADIUS}, FXP_NONE, 0, 0, 0, false, false},
    {12148, true, false, {STRENGTH, RADIUS}, FXP_NONE, 0, 0, 0, false, false},
    {12149, true, true, {ONLY_RADIUS, NO_SLIDER}, FXP_NONE, 0, 0, 0, false, false},
    {12150, true, false, {STRENGTH, NO_SLIDER}, FXP_NONE, 0, 0, 0, false, false},
    {12151, true, true, {STRENGTH, RADIUS}, FXP_NONE, 0, 0, 0, false, false},
    {12152, false, true, {STRENGTH, RADIUS}, FXP_NONE, 0, 0, 0, false, false},
    {12153, true, true, {{S1, 0, 0, 255}, RADIUS}, FXP_NONE, 0, 0, 0, false, false},
    {12161, true, true, {STRENGTH, NO_SLIDER}, FXP_NONE, 0, 0, 0, false, false},
    {12162, true, true, {STRENGTH, NO_SLIDER}, FXP_NONE, 0, 0, 0, false, false},
    {12154, true, true, {{S1, 0, 1, 5}, {S2, 1, 1, 5}}, FXP_LINK, 122, 2, 1, false, true},
    // Neighbourhood table effects.
    {12110, false, true, {{S1, 0, 0, 255}, NO_SLIDER}, FXP_NONE, 0, 0, 0, false, false},
    {12136, false, false, {{S1, 0, 1, 10}, NO_SLIDER}, FXP_RADIO, 121, 1, 3, false, false},
    {12137, false, false, {{S1, 0, 1, 255}, NO_SLIDER}, FXP_RADIO, 121, 1, 2, false, false},
    {12158, false, false, {STRENGTH, NO_SLIDER}, FXP_NONE, 0, 0, 0, false, false},
    {12159, false, false, {STRENGTH, {S2, 1, 0, 200}}, FXP_NONE, 0, 0, 0, false, false},
    {12160, false, false, {{S1, 0, 1, 100}, NO_SLIDER}, FXP_RADIO, 130, 1, 2, false, false},
    {12163, false, false, {STRENGTH, NO_SLIDER}, FXP_NONE, 0, 0, 0, false, false},
    {12164, false, false, {{S1, 0, 0, 255}, NO_SLIDER}, FXP_CHECK, 121, 1, 1, true, false},
    {12166, false, true, {STRENGTH, NO_SLIDER}, FXP_NONE, 0, 0, 0, false, false},
    // Linked block effects: horizontal, vertical and the link.
    {12135, false, false, {{S1, 0, 1, 100}, {S2, 1, 1, 100}}, FXP_LINK, 122, 2, 1, false, false},
    {12126, false, false, {{S1, 0, 1, 100}, {S2, 1, 1, 100}}, FXP_LINK, 122, 2, 1, false, false},
    {12128, false, false, {{S1, 0, 1, 100}, {S2, 1, 1, 100}}, FXP_LINK, 122, 2, 1, false, false},
    // Distortions of the masked area: the drip's strength and threshold, the spherize's strength.
    {12119, true, false, {{S1, 0, 0, 100}, {S2, 1, -50, 50}}, FXP_NONE, 0, 0, 0, false, false},
    {12143, true, false, {{S1, 0, -100, 100}, NO_SLIDER}, FXP_NONE, 0, 0, 0, false, false},
    // The spherical distortion's amount and mode, the oil paint's size and resolution switch.
    {12141, false, false, {{S1, 0, -100, 100}, NO_SLIDER}, FXP_RADIO, 121, 1, 3, false, false},
    {12167, false, false, {{S1, 0, 1, 9}, NO_SLIDER}, FXP_CHECK, 121, 1, 1, false, false},
};

}  // namespace

const ParamDialogRow* ParamDialogRows(int* count) {
  *count = int(sizeof ROWS / sizeof ROWS[0]);
  return ROWS;
}

// The pointer leads into the static table, which matters because a dialog keeps a reference to its
// row and does not copy it.
const ParamDialogRow* ParamDialogRowOf(UINT templateId) {
  for (const ParamDialogRow& row : ROWS)
    if (row.templateId == templateId) return &row;
  return nullptr;
}

template <class Base>
CParamEffectDlg<Base>::CParamEffectDlg(CEffectCommand* e, const ParamDialogRow& r)
    : Base(e, r.templateId, nullptr), row(r) {
  this->autoPreview = 1;
  this->allowReduced = r.reduced;
}

// The one place that ties a parameter index to a field, so a table row and its effect class must
// agree here. For a linked block effect 0 is horizontal, 1 vertical and 2 the link, matching
// modeParam 2 in those rows.
template <class Base>
int32_t* CParamEffectDlg<Base>::Param(int index) const {
  if (auto* filter = dynamic_cast<CRowFilterEffect*>(this->effect)) return &filter->param[index];
  if (auto* distort = dynamic_cast<CDistortEffect*>(this->effect)) return &distort->param[index];
  if (auto* block = dynamic_cast<CLinkedBlockEffect*>(this->effect))
    return index == 0 ? &block->horizontal : index == 1 ? &block->vertical : &block->link;
  if (auto* sphere = dynamic_cast<CEffect12141*>(this->effect))
    return index == 0 ? &sphere->amount : &sphere->mode;
  if (auto* oil = dynamic_cast<CEffect12167*>(this->effect))
    return index == 0 ? &oil->size : &oil->flag;
  // An effect of none of these classes gets scratch storage, so callers need no null test; its
  // values reach no effect. Indexes must stay within 0 to 2.
  static int32_t unused[3];
  return &unused[index];
}

template <class Base>
bool CParamEffectDlg<Base>::ResetDefaults() {
  if (auto* filter = dynamic_cast<CRowFilterEffect*>(this->effect)) return filter->ResetDefaults();
  if (auto* distort = dynamic_cast<CDistortEffect*>(this->effect)) return distort->ResetDefaults();
  if (auto* block = dynamic_cast<CLinkedBlockEffect*>(this->effect)) return block->ResetDefaults();
  if (auto* sphere = dynamic_cast<CEffect12141*>(this->effect)) return sphere->ResetDefaults();
  if (auto* oil = dynamic_cast<CEffect12167*>(this->effect)) return oil->ResetDefaults();
  return false;
}

template <class Base>
void CParamEffectDlg<Base>::ReadSliders() {
  for (const ParamSlider& s : row.sliders)
    if (s.id) *Param(s.param) = SliderGetValue(this->m_hWnd, s.id);
}

template <class Base>
void CParamEffectDlg<Base>::MoveSliders() {
  for (const ParamSlider& s : row.sliders)
    if (s.id) SliderSetValue(this->m_hWnd, s.id, *Param(s.param));
}

// Reads the stored parameter, not the control, so call it after the exchange. In row 12164 ticking
// box 121 stores 1 and disables slider 120.
template <class Base>
void CParamEffectDlg<Base>::ApplyModeRule() {
  if (!row.sliderFollowsMode) return;
  if (const HWND slider = ::GetDlgItem(this->m_hWnd, row.sliders[0].id))
    ::EnableWindow(slider, *Param(row.modeParam) == 0);
}

template <class Base>
void CParamEffectDlg<Base>::DoDataExchange(CDataExchange* dx) {
  Base::DoDataExchange(dx);
  // Without a mode control modeParam is 0, a slider's parameter; the early return below leaves it
  // unwritten.
  int value = *Param(row.modeParam);
  if (row.mode == FXP_RADIO) DDX_Radio(dx, row.modeId, value);
  else if (row.mode != FXP_NONE) DDX_Check(dx, row.modeId, value);
  else return;
  *Param(row.modeParam) = value;
}

template <class Base>
BOOL CParamEffectDlg<Base>::OnInitDialog() {
  Base::OnInitDialog();
  if (row.mode != FXP_NONE) this->UpdateData(FALSE);
  for (const ParamSlider& s : row.sliders)
    if (s.id) SliderSetRange(this->m_hWnd, s.id, s.min, s.max, 1, *Param(s.param));
  ApplyModeRule();
  return TRUE;
}

template <class Base>
bool CParamEffectDlg<Base>::IsModeControl(int id) const {
  // A radio group covers modeCount consecutive ids, for 12160 the ids 130 and 131; a check box or
  // link covers one.
  return row.mode != FXP_NONE && id >= row.modeId &&
         id < row.modeId + (row.mode == FXP_RADIO ? row.modeCount : 1);
}

template <class Base>
void CParamEffectDlg<Base>::OnSlider(int id) {
  if (row.mode == FXP_LINK) {
    // Brings the link box's state into the effect before it is tested below.
    this->UpdateData(TRUE);
    const bool first = id == row.sliders[0].id;
    const ParamSlider& moved = row.sliders[first ? 0 : 1];
    const ParamSlider& other = row.sliders[first ? 1 : 0];
    *Param(moved.param) = SliderGetValue(this->m_hWnd, moved.id);
    // The link works both ways here: moving the second slider to 40 also sets the first to 40.
    if (*Param(row.modeParam) && *Param(other.param) != *Param(moved.param)) {
      *Param(other.param) = *Param(moved.param);
      SliderSetValue(this->m_hWnd, other.id, *Param(other.param));
    }
  } else {
    if (row.mode != FXP_NONE) this->UpdateData(TRUE);
    ReadSliders();
  }
  this->RequestPreview();
}

template <class Base>
void CParamEffectDlg<Base>::OnModeClicked() {
  if (row.mode == FXP_LINK) {
    if (row.resetFirst) this->UpdatePreview();
    this->UpdateData(TRUE);
    int32_t* first = Param(row.sliders[0].param);
    int32_t* second = Param(row.sliders[1].param);
    // Switching the link on makes the first slider win: 10 and 30 become 10 and 10. Switching it
    // off, or linking equal values, leaves both values alone and asks for no preview.
    if (*Param(row.modeParam) && *first != *second) {
      *second = *first;
      SliderSetValue(this->m_hWnd, row.sliders[1].id, *second);
      this->RequestPreview();
    }
    return;
  }
  // Compared after the exchange, so clicking the selected radio button again asks for no preview.
  const int32_t before = *Param(row.modeParam);
  this->UpdateData(TRUE);
  if (*Param(row.modeParam) == before) return;
  ApplyModeRule();
  this->RequestPreview();
}

template <class Base>
void CParamEffectDlg<Base>::OnReset() {
  this->UpdatePreview();
  // Controls are read into the effect first, so that ResetDefaults starts from what the dialog
  // shows.
  if (row.mode != FXP_NONE) this->UpdateData(TRUE);
  ReadSliders();
  if (ResetDefaults()) {
    // The link is left out here because the exchange at the end covers it, even when the reset
    // reports no change.
    if (row.mode != FXP_NONE && row.mode != FXP_LINK) this->UpdateData(FALSE);
    MoveSliders();
    ApplyModeRule();
    this->RequestPreview();
  }
  // A linked dialog shows the link as the reset left it.
  if (row.mode == FXP_LINK) this->UpdateData(FALSE);
}

template <class Base>
BOOL CParamEffectDlg<Base>::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // Slider notifications are taken whatever their code. An unused slider has id 0 and is skipped,
  // and an id shared with the mode control is left to the mode branch.
  for (const ParamSlider& s : row.sliders)
    if (s.id && id == s.id && !IsModeControl(id)) {
      OnSlider(id);
      return TRUE;
    }
  if (IsModeControl(id) && code == BN_CLICKED) {
    OnModeClicked();
    return TRUE;
  }
  return Base::OnCommand(wParam, lParam);
}

// The member bodies live in this source file, so a further base class needs its own instantiation
// line here to link.
template class CParamEffectDlg<CMaskedEffectDlg>;
template class CParamEffectDlg<CSourceEffectDlg>;
