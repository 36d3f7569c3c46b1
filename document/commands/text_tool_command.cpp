/*
 * The command has its tool render a text as a new object, then removes the object it replaces, if
 * there is one. Do keeps the object list before anything changes and gathers the touched area in
 * `changed`, which Done redraws after a success. Commit writes the recorded calls, turning the
 * anchor back into the script's y-down form that ApplyArguments converts from.
 */
#include "document/commands/text_tool_command.h"

#include <new>
#include <utility>

#include "automation/recording_driver.h"
#include "document/commands/command_tool.h"
#include "document/commands/object_command.h"
#include "document/commands/object_ids.h"
#include "document/commands/object_list_undo.h"
#include "document/commands/object_redraw.h"
#include "document/commands/record_selection.h"
#include "document/doc_info.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "foundation/report.h"
#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CToolCommand34524, CToolCommand)

CToolCommand34524::CToolCommand34524(CImageDocument* doc, CCommandTool* from, std::string words,
                                     POINT at)
    : CToolCommand(doc, from), text(std::move(words)), anchor(at) {}

void CToolCommand34524::ApplyArguments() {
  // The anchor is converted in place, so this must run once for each script point. At height 100
  // and scale 1, a script y of 10 becomes 89, and Commit records 99 - 89 = 10 again.
  if (document && document->record) anchor = ToolScriptToImage(document, anchor.x, anchor.y, 1);
}

void RecordTextSettings(CRecordingDriver* rec, const ToolState* s) {
  // Any alignment other than centre or right is recorded as 0.
  const int align = s->textAlign == TEXT_ALIGN_CENTRE  ? 1
                    : s->textAlign == TEXT_ALIGN_RIGHT ? 2
                                                       : 0;
  AutoInvoke(rec, AUTO_ID_TEXT_SETTINGS, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_PSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4, s->textSize,
             int32_t(s->textFont.lfWeight), int32_t(s->textFont.lfItalic), align,
             s->textFont.lfFaceName, int32_t(s->textFont.lfUnderline), s->textAntiAlias,
             s->textCharSpacing, s->textLineSpacing);
}

void CToolCommand34524::Commit() {
  CRecordingDriver* rec = &document->recorder;
  // Without a tool state there are no settings to record, and the text's entry stands alone.
  if (tool && tool->m_toolState) {
    RecordColorSelection(1, document, nullptr, 1);
    BeginRecording();
    RecordTextSettings(rec, tool->m_toolState);
    CCommand::Commit();
  }
  BeginRecording();
  // The object the text takes the place of goes first; a redo commits after it went, and
  // records the selection the first commit recorded.
  if (committingAgain ? !recordedSelection.empty()
                      : replaces && DocFindNodeById(document->record, replaces)) {
    // The delete call has no arguments, so the selection has to be recorded before it.
    RecordObjectSelection(this);
    AutoInvoke(rec, AUTO_ID_DELETE_OBJECTS, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  }
  AutoInvoke(rec, AUTO_ID_PLACE_TEXT, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_PSTR, anchor.x, document->record->height - 1 - anchor.y,
             text.c_str());
  CCommand::Commit();
}

int CToolCommand34524::Do() {
  if (!document || !document->record || !tool) return 0;
  if (IsUndoable() && ReleaseUndo()) {
    // The object list is kept before the tool renders, because rendering already adds an object.
    undoRecord = new (std::nothrow) CObjectListUndo(document, nullptr, TEXT_TOOL_UNDO_TEXT);
    if (!undoRecord) {
      ReportNoMemoryAt(__FILE__, __LINE__);
      return 0;
    }
    if (!PrepareUndo()) return 0;
  }
  // A failed render returns before the old object is touched, so the text being edited survives.
  if (!tool->RenderText(text.c_str(), anchor, &changed)) return 0;
  DocRecord* record = document->record;
  if (ObjectNode* old = replaces ? DocFindNodeById(record, replaces) : nullptr) {
    // The rect is copied because the node is freed before its area is used.
    const RectL area = old->rect;
    DocUnlinkObject(record, old);
    NodeFree(&old);
    ObjectsChanged(document, area);
    // The old text may reach beyond the new one, so the redraw has to cover both.
    RectUnion(&changed, &changed, &area);
  }
  return 1;
}

void CToolCommand34524::Done(int value) {
  CToolCommand::Done(value);
  if (value && document && document->record) ObjectsRedraw(document, changed);
}
