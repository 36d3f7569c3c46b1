/*
 * Carries out the tool, tool group, brush variant and property bar commands of CImageApp and sets
 * the state of their buttons. A tool command passes ToolUsable, then SelectTool replaces the
 * current tool, and the group that holds the tool remembers it in m_groupTools. A group button
 * posts the command of its remembered tool, so that choice passes through ToolCommand too. The
 * update handlers do more than paint: they switch to the eraser when the current tool has become
 * unusable, and may rewrite a group's remembered tool. The handlers share g_currentToolId, which
 * SelectTool sets.
 */
#include "ui/shell/tool_commands.h"

#include "document/commands/undo_settings.h"
#include "document/doc_modes.h"
#include "document/doc_record.h"
#include "document/image_like.h"
#include "framework/doc/frame.h"
#include "framework/wnd/cmd_ui.h"
#include "tools/settings/bar_nib_list_commands.h"
#include "tools/settings/bar_option_commands.h"
#include "tools/settings/brush_variants.h"
#include "tools/settings/font_combos.h"
#include "tools/settings/panel_notify.h"
#include "tools/settings/path_stroke_commands.h"
#include "tools/settings/prop_bar_state.h"
#include "tools/settings/text_commands.h"
#include "tools/settings/toolbox.h"
#include "tools/settings/zoom_combo.h"
#include "tools/tool_state.h"
#include "ui/controls/rollup_access.h"
#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/toolbar_registry.h"
#include "ui/shell/accessors.h"
#include "ui/shell/image_app.h"
#include "ui/shell/image_view.h"
#include "ui/shell/tools.h"

namespace {

int ActiveColorMode() {
  const DocRecord* record = GetActiveDocRecord();
  return record ? record->colorMode : 0;
}

bool BitsDocument() { return ActiveColorMode() == DOC_MODE_BITS; }

// Goes through the frame's command route instead of calling SelectTool. The eraser falls in the
// default case of ToolUsable, so this fallback is not refused in its turn.
void SwitchToEraser() { SendFrameCommand(TOOL_ERASER); }

// Disabled and unchecked when unusable, switching away when it is current; else enabled and
// checked when current.
void UpdateConditional(CCmdUI* ui, int toolId, bool usable) {
  if (!usable) {
    ui->Enable(FALSE);
    ui->SetCheck(0);
    // Only the current tool is replaced; greying another tool's button must not disturb the one in
    // use.
    if (g_currentToolId == toolId) SwitchToEraser();
    return;
  }
  ui->Enable(TRUE);
  ui->SetCheck(g_currentToolId == toolId);
}

}  // namespace

// With no active document the crop tool counts as usable, and the colour conditions see mode 0.
// The restore brush depends on the undo mode alone, whatever the document is.
bool ToolUsable(int toolId) {
  const DocRecord* record = GetActiveDocRecord();
  switch (toolId) {
    case TOOL_CROP: return record == nullptr || record->editMode == DOC_EDIT_IMAGE;
    case TOOL_RESTORE_BRUSH: return GetUndoMode() != 0;
    case TOOL_COLOR_REPLACE:
    case TOOL_EFFECT_FAMILY:
    case TOOL_INTERACTIVE_FILL: return !BitsDocument();
    default: return true;
  }
}

void CImageApp::ToolCommand(UINT id) {
  const int toolId = int(id);
  // The graded fill's condition is only the update's: the command itself always selects it.
  if (toolId != TOOL_INTERACTIVE_FILL && !ToolUsable(toolId)) {
    SwitchToEraser();
    return;
  }
  SelectTool(toolId);
  // Groups count from 1 and 0 means the tool is in none, so a tool of group 4 is remembered in
  // m_groupTools[3]. A refused tool returned above and leaves the memory as it was.
  if (const int group = ToolGroupOf(toolId)) m_groupTools[group - 1] = toolId;
}

void CImageApp::UpdateToolCommand(CCmdUI* ui) {
  if (m_customising) {
    ui->Enable(FALSE);
    return;
  }
  const int toolId = int(ui->m_nID);
  switch (toolId) {
    case TOOL_COLOR_REPLACE:
    case TOOL_EFFECT_FAMILY:
    case TOOL_INTERACTIVE_FILL:
    case TOOL_CROP:
    case TOOL_RESTORE_BRUSH: UpdateConditional(ui, toolId, ToolUsable(toolId)); return;
    default: ui->SetCheck(g_currentToolId == toolId);
  }
}

void CImageApp::ToolGroupCommand(UINT id) {
  // The id picks the slot: ID_TOOL_GROUP_FIRST + 2 posts the tool remembered in m_groupTools[2].
  PostFrameCommand(UINT(m_groupTools[id - ID_TOOL_GROUP_FIRST]));
}

void CImageApp::UpdateToolGroupCommand(CCmdUI* ui) {
  if (m_customising) {
    ui->Enable(FALSE);
    return;
  }
  const int group = int(ui->m_nID - ID_TOOL_GROUP_FIRST) + 1;
  // A reference, so the assignments below change what the group button will post next, not just
  // what it shows now.
  int& tool = m_groupTools[group - 1];
  // The current tool and the remembered one are tested apart: the button may remember colour
  // replace while a tool of another group is in use.
  if (group == 4) {
    if ((GetUndoMode() == 0 && g_currentToolId == TOOL_RESTORE_BRUSH) ||
        (g_currentToolId == TOOL_COLOR_REPLACE && BitsDocument()))
      SwitchToEraser();
    if (tool == TOOL_COLOR_REPLACE && BitsDocument()) tool = TOOL_ERASER;
  } else if (group == 7) {
    if (g_currentToolId == TOOL_INTERACTIVE_FILL && BitsDocument()) SwitchToEraser();
    if (tool == TOOL_INTERACTIVE_FILL && BitsDocument()) tool = TOOL_FILL;
  }
  ui->Enable(TRUE);
  // Only a CToolCmdUI takes the remembered tool as a value; for other kinds of item the cast gives
  // null and just the enabling and the check apply.
  if (auto* bar = dynamic_cast<CToolCmdUI*>(ui)) bar->SetValue(tool);
  ui->SetCheck(tool == g_currentToolId);
}

void CImageApp::SubToolCommand(UINT id) {
  const SubTool sub = SubToolOf(id);
  if (sub.familyTool == 0) return;
  // Must come first: SelectTool saves the old tool's settings and loads the new tool's state,
  // which would otherwise overwrite the variant chosen below.
  SelectTool(sub.familyTool);
  ToolState* state = GetToolState();
  BrushVariantsLoadRecent(state);
  BrushVariantSelect(state, sub.index, [] {
    CurrentToolAbort();
    CurrentToolFinish();
  });
  g_propBarState.libraryListsStale = 1;
  NotifyPanelsToolSettingsChanged(0);
  NotifyPanelsObjectsChanged(1);
  // SelectTool already applied the state, but before the variant was chosen, so the tool is given
  // the state and the view again.
  CurrentToolApplyState();
  CurrentToolAttachView();
}

void CImageApp::UpdateSubToolCommand(CCmdUI* ui) {
  const SubTool sub = SubToolOf(ui->m_nID);
  // Both tests must hold: with variantId 3 the item SUBTOOL_VARIANT_OFFSET + 3 is checked, but
  // only while its family's tool is current.
  ui->SetCheck(sub.familyTool == g_currentToolId &&
               int(ui->m_nID) - g_toolState.variantId == SUBTOOL_VARIANT_OFFSET);
}

void CImageApp::UpdatePropBarItem(CCmdUI* ui) {
  switch (ui->m_nID) {
    case ID_BAR_TOOL_MERGE_MODE: ui->Enable(IsMergeModeToolCurrent()); break;
    case ID_BAR_NIB_SIZE: ui->Enable(IsBrushNibOrCustomNibToolCurrent()); break;
    case ID_BAR_TRANSPARENCY_START:
    case ID_BAR_TRANSPARENCY_END: ui->Enable(IsTransparencyToolCurrent()); break;
    case ID_BAR_OBJECT_BRUSH_LEVEL: ui->Enable(g_currentToolId == TOOL_OBJECT_BRUSH); break;
    default: ui->Enable(GetActiveDocument() != nullptr);
  }
}

void CImageApp::UpdatePropBarFields(CCmdUI* ui) { ui->Enable(TRUE); }

void CImageApp::BarApplyCommand(UINT id) {
  switch (id) {
    case CMD_APPLY_FONT_SIZE: FontSizeApplyCommand(); break;
    case CMD_APPLY_FONT_FACE: FontFaceApplyCommand(); break;
    case CMD_APPLY_ZOOM: {
      std::string text;
      CView* view = GetActiveView();
      // The kind test has to precede the static_cast, which checks nothing at run time.
      if (ZoomComboTakeText(&text) && view && view->IsKindOf(RUNTIME_CLASS(CImageView)))
        ZoomFromText(static_cast<CImageView*>(view), text.c_str());
      break;
    }
    default: break;
  }
}

// The leading :: reaches the free function of the same name; without it the member would call
// itself without end.
void CImageApp::TextToolCommand(UINT id) { ::TextToolCommand(id); }

void CImageApp::BarOptionCommand(UINT id) { ::BarOptionCommand(id); }

void CImageApp::UpdateBarOption(CCmdUI* ui) { BarOptionUpdate(ui); }

void CImageApp::PathStrokeCommand(UINT id) { ::PathStrokeCommand(id); }

void CImageApp::UpdatePathStrokeCommand(CCmdUI* ui) { PathStrokeUpdate(ui); }
void CImageApp::NibListCommand(UINT id) { ::NibListCommand(id); }

void CImageApp::UpdateNibList(CCmdUI* ui) { NibListUpdate(ui); }

void CImageApp::UpdateTextToolCommand(CCmdUI* ui) {
  if (m_customising || GetActiveDocument() == nullptr) {
    ui->Enable(FALSE);
    return;
  }
  ui->Enable(TRUE);
  ui->SetCheck(TextToolCommandChecked(ui->m_nID));
}

void CImageApp::UpdatePropBarPicker(CCmdUI* ui) {
  if (ui->m_nID == ID_BAR_LIBRARY_PICKER) ui->Enable(IsBrushNibToolCurrent());
  else ui->Enable(IsBrushFamilyToolCurrent());
}

void CImageApp::PropertyBarCommand(UINT) {
  CFrameWnd* frame = PropBarUpdateTarget();
  // Visibility is read and set for the same frame, so the command toggles the bar that
  // UpdatePropertyBarCommand shows as checked.
  ShowBarById(BAR_PROPERTY, !IsBarVisibleById(BAR_PROPERTY, frame), frame);
}

void CImageApp::UpdatePropertyBarCommand(CCmdUI* ui) {
  ui->SetCheck(IsBarVisibleById(BAR_PROPERTY, PropBarUpdateTarget()));
}
