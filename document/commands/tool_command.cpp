/*
 * This is the shared life cycle of commands that work through a mouse tool. Prepare finds a tool
 * when the command has none and readies it, BeginReplay silences its recording, and Done takes
 * over its undo record, restores its recording state and normally lets it go. The tool is
 * borrowed, but the undo records it leaves in its fields change owner in Done.
 */
#include "document/commands/tool_command.h"

#include <cmath>

#include "document/commands/command_tool.h"
#include "document/commands/image_undo.h"
#include "document/commands/undo_record.h"
#include "document/doc_info.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CToolCommand, CCommand)

CToolCommand::CToolCommand(CImageDocument* doc, CCommandTool* from) : CCommand(doc), tool(from) {
  TakeIdentity(from);
}

void CToolCommand::TakeIdentity(const CCommandTool* from) {
  const ToolState* state = from ? from->m_toolState : nullptr;
  // Without a state the identity stays as it was.
  if (!state) return;
  toolId = state->toolId;
  variantId = state->variantId;
  brushType = state->presetIndex;
}

int CToolCommand::Run(int flags) { return CCommand::Run(flags & ~RUN_BACKGROUND); }

bool CToolCommand::Prepare() {
  if (!tool) {
    DocRecord* record = document ? document->record : nullptr;
    if (!record || !DocIsIdle(record) || document->IsBusy()) return false;
    const ShellHooks& shell = ShellHooksOf();
    CCommandTool* current = shell.currentTool();
    // The shell is asked to switch only when the current tool is missing, has no state or has
    // another id.
    if (!current || !current->m_toolState || current->m_toolState->toolId != toolId) {
      shell.selectTool(toolId);
      current = shell.currentTool();
    }
    if (!current) return false;
    tool = current;
    TakeIdentity(tool);
  }
  if (!IsUndoable()) tool->m_makesUndo = 0;
  tool->m_devicePointsLive = 0;
  return MergeFloating();
}

int CToolCommand::BeginReplay() {
  // Done reverses both settings.
  tool->SetReplaying(1);
  tool->SetRecording(0);
  return 1;
}

void CToolCommand::Done(int value) {
  if (tool) {
    // A mask edit's record: the mask before the change.
    if (CUndoRecord* maskUndo = tool->m_maskUndo) {
      // The tool's pointer is cleared before the record is kept or deleted, so it has one owner.
      tool->m_maskUndo = nullptr;
      if (value && IsUndoable()) {
        delete undoRecord;
        undoRecord = maskUndo;
      } else {
        delete maskUndo;
      }
      // The mask's record takes precedence; clearing this one also makes the next block pass by.
      delete tool->m_undo;
      tool->m_undo = nullptr;
    }
    if (tool->m_undo) {
      delete undoRecord;
      undoRecord = nullptr;
      if (IsUndoable())
        undoRecord = tool->m_undo;
      else
        delete tool->m_undo;
      tool->m_undo = nullptr;
    }
    tool->SetRecording(1);
    tool->SetReplaying(0);
    if (!(runFlags & RUN_NO_PUSH)) tool = nullptr;
  }
  if (value && document && document->record) DocSetModified(document->record, 1);
  CCommand::Done(value);
}

void CToolCommand::MoveTo(POINT) {}

// Rounding works on the magnitude, so 2.5 gives 3 and -2.5 gives -3, where a plain floor(value +
// 0.5) would give -2.
int32_t ToolRoundHalfAway(double value) {
  return int32_t(value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5));
}

POINT ToolScriptToImage(const CImageDocument* doc, int32_t x, int32_t y, int32_t unit) {
  // Only the top edge is multiplied by `unit`; x and y must reach that unit through the scale
  // factors. With height 100, unit 1 and scaleY 2, a y of 10 gives 99 - 20 = 79.
  const double top = double(doc->record->height - 1) * unit;
  return {ToolRoundHalfAway(x * doc->scaleX), ToolRoundHalfAway(top - y * doc->scaleY)};
}
