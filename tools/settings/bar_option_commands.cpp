/*
 * Dispatches the option buttons of the property bar by command id: one function changes the
 * setting, the other shows its state. A change is written to the shared tool state, or to the
 * current fill settings for the fill kinds, and then announced to the panels, in most cases with a
 * refresh of the current tool. Commands tied to certain tools check the current tool first and do
 * nothing under another.
 */
#include "tools/settings/bar_option_commands.h"

#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/selection.h"
#include "framework/wnd/cmd_ui.h"
#include "tools/settings/fill_settings.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/settings/panel_notify.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/tool_state.h"

namespace {

void RefreshTool() { ShellHooksOf().refreshCurrentTool(); }

// Any non-zero value counts as on, so 2 becomes 0 and 0 becomes 1.
int Inverted(int value) { return value ? 0 : 1; }

// The rectangle, the ellipse and the polygon: the shapes that may go unfilled.
bool FillableShapeCurrent() { return IsShapeToolCurrent() && g_currentToolId != TOOL_LINE; }

// The id's offset in its range is the stored shape. A brush-family tool also gives up its preset
// index, which becomes -1.
void NibShape(UINT id) {
  if (!IsBrushNibToolCurrent()) return;
  ToolState* state = GetToolState();
  ToolStateSetAttr7101(state, int(id - CMD_NIB_SHAPE_FIRST));
  ToolStateSetSize(state, CurrentToolSize());
  state->presetChanged = 1;
  if (ToolIsBrushFamily(state)) state->presetIndex = -1;
  RefreshTool();
  NotifyPanelsObjectsChanged(1);
  BarFocusToFrame();
}

void AntiAlias() {
  if (!IsAntiAliasToolCurrent()) return;
  ToolState* state = GetToolState();
  ToolStateSetAntiAlias(state, Inverted(ToolStateGetAntiAlias(state)));
  // Unlike a change of nib shape, this keeps the preset index while presetFlag is set.
  if (ToolIsBrushFamily(state) && !state->presetFlag) state->presetIndex = -1;
  // These two tools skip the refresh, but the panels still hear of the change.
  if (!IsTool34501Current() && !IsTool34509Current()) RefreshTool();
  NotifyPanelsToolSettingsChanged(0);
}

// Off (unfilled) with no outline would draw nothing: the outline becomes 1 wide.
void ShapeFill() {
  if (!FillableShapeCurrent()) return;
  ToolState* state = GetToolState();
  const int was = state->fillOn;
  state->fillOn = Inverted(was);
  // Tested on the old value: fill 1 with size 0 becomes fill 0 with size 1, while a size of 5
  // stays 5.
  if (was == 1 && ToolStateGetSize(state) == 0) {
    ToolStateSetSize(state, 1);
    RefreshTool();
  }
  NotifyPanelsToolSettingsChanged(0);
}

void StrokeCombine() {
  if (!IsGradientStrokeToolCurrent()) return;
  ToolState* state = GetToolState();
  // For the object brush the tool page has to accept first; on a refusal the flag keeps its value.
  if (g_currentToolId == TOOL_OBJECT_BRUSH && !ToolPageApply(1, 1)) return;
  state->combineFlag = Inverted(state->combineFlag);
  RefreshTool();
  NotifyPanelsToolSettingsChanged(0);
}

// The object brush can always combine; the other stroke tools need a selected object in the active
// document and a tool index from 2 to 7.
bool StrokeCombineUsable() {
  if (g_currentToolId == TOOL_OBJECT_BRUSH) return true;
  CImageDocument* document = ShellHooksOf().activeDocument();
  const int index = ToolStateGetIndex(GetToolState());
  return document && document->record && DocCountSelected(document->record) > 0 && index >= 2 &&
         index <= 7;
}

// Enabled and checked by `on` while `usable`, else unchecked and greyed.
void Show(CCmdUI* ui, bool usable, bool on) {
  ui->Enable(usable);
  ui->SetCheck(usable && on);
}

// Each half's index plus twice its check.
void ShowHalves(CCmdUI* ui, int first, int second) {
  ui->SetCheck(first);
  ui->SetCheck(second);
}

void UpdateNibShape(CCmdUI* ui) {
  if (!IsBrushNibToolCurrent()) {
    ui->SetCheck(0);
    ui->Enable(FALSE);
    return;
  }
  ui->Enable(TRUE);
  // Each number packs a half and its check: 2 is half 0 checked (0 + 2), 1 is half 1 unchecked, 3
  // is half 1 checked (1 + 2). A value other than 0 or 1 leaves both halves unchecked.
  switch (ToolStateGetAttr7101(GetToolState())) {
    case 0: ShowHalves(ui, 2, 1); break;
    case 1: ShowHalves(ui, 0, 3); break;
    default: ShowHalves(ui, 0, 1);
  }
}

void UpdateToleranceField(CCmdUI* ui) {
  if (!IsToleranceToolCurrent()) {
    ui->Enable(FALSE);
    return;
  }
  const int mode = ToolStateGetToleranceMode(GetToolState());
  // The first field serves both modes; the others are enabled only in mode 1, which
  // CMD_TOLERANCE_EACH sets.
  ui->Enable(ui->m_nID == CMD_TOLERANCE_FIELD_FIRST || mode == 1);
}

}  // namespace

void BarOptionCommand(UINT id) {
  ToolState* state = GetToolState();
  if (id >= CMD_NIB_SHAPE_FIRST && id <= CMD_NIB_SHAPE_LAST) {
    NibShape(id);
  } else if (id >= CMD_SAMPLE_FIRST && id <= CMD_SAMPLE_LAST) {
    if (g_currentToolId != TOOL_EYEDROPPER) return;
    state->sampleSize = int16_t(id - CMD_SAMPLE_FIRST);
    NotifyPanelsToolSettingsChanged(0);
    RefreshTool();
  } else if (id == CMD_TOLERANCE_ONE || id == CMD_TOLERANCE_EACH) {
    if (!IsToleranceToolCurrent()) return;
    ToolStateSetToleranceMode(state, id == CMD_TOLERANCE_EACH);
    NotifyPanelsToolSettingsChanged(0);
  } else if (id >= CMD_FILL_KIND_FIRST && id <= CMD_FILL_KIND_LAST) {
    // Kinds count from 1, so the first id of the range gives kind 1; BarOptionUpdate uses the same
    // offset and the two must stay in step.
    CurrentFillSettings().SetKind(int32_t(id - (CMD_FILL_KIND_FIRST - 1)));
    NotifyFillChanged();
  } else if (id == CMD_ANTI_ALIAS) {
    AntiAlias();
  } else if (id == CMD_SHAPE_FILL) {
    ShapeFill();
  } else if (id == CMD_SHAPE_AS_OBJECT) {
    if (!IsShapeToolCurrent()) return;
    state->asObject = Inverted(state->asObject);
    RefreshTool();
    NotifyPanelsToolSettingsChanged(0);
  } else if (id == CMD_STROKE_COMBINE) {
    StrokeCombine();
  }
}

void BarOptionUpdate(CCmdUI* ui) {
  const UINT id = ui->m_nID;
  const ToolState* state = GetToolState();
  if (id >= CMD_NIB_SHAPE_FIRST && id <= CMD_NIB_SHAPE_LAST) {
    UpdateNibShape(ui);
  } else if (id >= CMD_SAMPLE_FIRST && id <= CMD_SAMPLE_LAST) {
    const bool usable = g_currentToolId == TOOL_EYEDROPPER;
    ui->Enable(usable);
    // Under another tool the check is left as it was and the button is only disabled.
    if (usable) ui->SetCheck(state->sampleSize == int(id - CMD_SAMPLE_FIRST));
  } else if (id == CMD_TOLERANCE_ONE || id == CMD_TOLERANCE_EACH) {
    ui->Enable(IsToleranceToolCurrent());
    ui->SetCheck(ToolStateGetToleranceMode(state) == (id == CMD_TOLERANCE_EACH ? 1 : 0));
  } else if (id >= CMD_TOLERANCE_FIELD_FIRST && id <= CMD_TOLERANCE_FIELD_LAST) {
    UpdateToleranceField(ui);
  } else if (id >= CMD_FILL_KIND_FIRST && id <= CMD_FILL_KIND_LAST) {
    ui->Enable(TRUE);
    ui->SetCheck(CurrentFillSettings().GetKind() == int32_t(id - (CMD_FILL_KIND_FIRST - 1)));
  } else if (id == CMD_ANTI_ALIAS) {
    Show(ui, IsAntiAliasToolCurrent(), ToolStateGetAntiAlias(state) != 0);
  } else if (id == CMD_SHAPE_FILL) {
    // The button stands for "unfilled", so it is checked while fillOn is 0.
    Show(ui, FillableShapeCurrent(), state->fillOn == 0);
  } else if (id == CMD_SHAPE_AS_OBJECT) {
    Show(ui, IsShapeToolCurrent(), state->asObject != 0);
  } else if (id == CMD_STROKE_COMBINE) {
    Show(ui, IsGradientStrokeToolCurrent() && StrokeCombineUsable(), state->combineFlag != 0);
  }
}
