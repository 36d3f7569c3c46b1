/*
 * Edits the five flow streak values through four sliders and a check box, and stores them as
 * comma-separated preset texts. A control change goes straight into the effect's value array and
 * asks for a preview. A preset goes the other way: its text is parsed into the array,
 * UpdateData(FALSE) moves the controls, and then the preview is requested. OK hands the current
 * values to the preset list before the base class handles the button.
 */
#include "effects/dialogs/flow_streaks_dlg.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "effects/descriptor_effects.h"
#include "foundation/ui/slider.h"
#include "framework/wnd/data_exchange.h"
#include "platform/user/dialog.h"

namespace {

// The fifth value is the one-sided switch, so slider loops stop at four while preset texts carry
// all five.
constexpr int SLIDERS = 4, VALUES = 5;
constexpr int32_t LOWEST[VALUES] = {5, 3, 0, 0, 0};
constexpr int32_t HIGHEST[VALUES] = {200, 30, 90, 100, 1};
constexpr UINT STR_SECTION = 2574, STR_DEFAULT = 7621, STR_FACTORY_FIRST = 7622,
               STR_FACTORY_LAST = 7627;

}  // namespace

std::string FormatPresetText(const int32_t values[5]) {
  std::string text;
  for (int i = 0; i < VALUES; ++i) text += (i ? "," : "") + std::to_string(values[i]);
  return text;
}

void ParsePresetText(const std::string& text, int32_t values[5]) {
  // The start may equal the text's length, so a trailing comma still yields an empty field. "80,"
  // gives 80 and then 0 raised to 3, and the last three values stay as they were.
  size_t at = 0;
  for (int i = 0; i < VALUES && at <= text.size(); ++i) {
    size_t end = text.find(',', at);
    if (end == std::string::npos) end = text.size();
    // The field's leading integer, 0 when it has none; long fields are held before they count.
    const std::string field = text.substr(at, std::min<size_t>(end - at, 12));
    const long value = std::strtol(field.c_str(), nullptr, 10);
    values[i] = int32_t(std::clamp<long>(value, LOWEST[i], HIGHEST[i]));
    at = end + 1;
  }
}

CEffectDlg12144::CEffectDlg12144(CEffect12144* e, CWnd* parent)
    : CMaskedEffectDlg(e, 12144, parent), streaks(e) {
  autoPreview = 1;
}

void CEffectDlg12144::DoDataExchange(CDataExchange* dx) {
  CMaskedEffectDlg::DoDataExchange(dx);
  for (int i = 0; i < SLIDERS; ++i) EffectDdxSlider(dx, FXD_STREAK_SCALE + i, &streaks->value[i]);
  int oneSided = streaks->value[4];
  DDX_Check(dx, FXD_STREAK_ONE_SIDED, oneSided);
  // Held to 0 or 1, the range a preset text allows for it.
  streaks->value[4] = oneSided ? 1 : 0;
}

BOOL CEffectDlg12144::OnInitDialog() {
  for (int i = 0; i < SLIDERS; ++i)
    SliderSetRange(m_hWnd, FXD_STREAK_SCALE + i, LOWEST[i], HIGHEST[i], 1, streaks->value[i]);
  PresetListInit(&presets, ::GetDlgItem(m_hWnd, FXD_STREAK_PRESETS), this, STR_SECTION, STR_DEFAULT,
                 STR_FACTORY_FIRST, STR_FACTORY_LAST);
  std::string text;
  // Taken before the base dialog starts. The sliders were set above from the older values, so
  // UpdateData(FALSE) below has to move them.
  if (PresetListSelected(&presets, &text)) ParsePresetText(text, streaks->value);
  CMaskedEffectDlg::OnInitDialog();
  UpdateData(FALSE);
  return TRUE;
}

void CEffectDlg12144::TakePreset(const std::string& text) {
  ParsePresetText(text, streaks->value);
  UpdateData(FALSE);
  RequestPreview();
}

void CEffectDlg12144::OnReset() {
  UpdatePreview();
  std::string text;
  if (PresetListDefault(&presets, &text)) TakePreset(text);
}

BOOL CEffectDlg12144::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  std::string text;
  // Sliders are handled before the BN_CLICKED test, as their notices need not carry that code.
  if (id >= FXD_STREAK_SCALE && id < FXD_STREAK_SCALE + SLIDERS) {
    streaks->value[id - FXD_STREAK_SCALE] = SliderGetValue(m_hWnd, id);
    RequestPreview();
    return TRUE;
  }
  if (id == FXD_STREAK_PRESETS) {
    if (code == CBN_SELCHANGE && PresetListSelected(&presets, &text)) TakePreset(text);
    return TRUE;
  }
  if (code != BN_CLICKED) return CMaskedEffectDlg::OnCommand(wParam, lParam);
  switch (id) {
    case FXD_STREAK_ONE_SIDED:
      streaks->value[4] = ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED ? 1 : 0;
      RequestPreview();
      return TRUE;
    case FXD_STREAK_ADD:
      UpdateData(TRUE);
      PresetListAdd(&presets, FormatPresetText(streaks->value));
      return TRUE;
    case FXD_STREAK_DELETE:
      // Deleting can leave another entry's text to show; without one the values stay.
      if (PresetListDelete(&presets, &text)) TakePreset(text);
      return TRUE;
    case IDOK:
      UpdateData(TRUE);
      PresetListSaveCurrent(&presets, FormatPresetText(streaks->value));
      return CMaskedEffectDlg::OnCommand(wParam, lParam);
    default: return CMaskedEffectDlg::OnCommand(wParam, lParam);
  }
}

bool FlowStreaksDialogModal(CEffectCommand* command, UINT templateId, INT_PTR* answer) {
  // For another template the test stops before a dialog is made, and the answer is left untouched.
  return templateId == 12144 &&
         EffectDialogModalAs<CEffectDlg12144, CEffect12144>(command, answer);
}
