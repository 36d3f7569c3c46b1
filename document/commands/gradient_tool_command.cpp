/*
 * Carries a gradient between the tool, the recorder and a replay. Commit takes the settings from a
 * bound tool and writes them out as calls, the settings before the gradient itself; on a replay
 * ApplyArguments turns the script's handles into image pixels and Do lets the tool draw with them.
 * The handles are kept with y up and recorded with y down, so the two directions of conversion
 * have to stay matched.
 */
#include "document/commands/gradient_tool_command.h"

#include "automation/recording_driver.h"
#include "document/commands/command_tool.h"
#include "document/commands/record_selection.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CToolCommand34530, CToolCommand)

void CToolCommand34530::ApplyArguments() {
  if (!document || !document->record) return;
  // Converts in place, so it may run only once for a set of handles.
  for (POINT& p : points) p = ToolScriptToImage(document, p.x, p.y, 1);
}

void CToolCommand34530::MoveTo(POINT to) {
  // The shift is taken before the loop, which changes the first handle as well. From (10, 20) to
  // (15, 18) the shift is (5, -2), and a handle at (30, 40) goes to (35, 38).
  const int dx = to.x - points[0].x, dy = to.y - points[0].y;
  for (POINT& p : points) p = {p.x + dx, p.y + dy};
}

void CToolCommand34530::Commit() {
  // Without a bound tool the values already in the fields are recorded.
  if (tool && tool->m_toolState) {
    const ToolState* s = tool->m_toolState;
    const int nameId = ToolStateGetMergeModeId(s);
    // Ids up to 6350 give index 0; 6353 gives 3.
    mergeIndex = nameId - 6350 > 0 ? nameId - 6350 : 0;
    attr7102 = ToolStateGetAttr7102(s);
    colorMode = s->fillColorMode;
    transparencyStart = s->transparencyStart;
    transparencyEnd = s->transparencyEnd;
    combine = s->combineFlag;
  }
  CRecordingDriver* rec = &document->recorder;
  if (toolId == TOOL_INTERACTIVE_FILL) {
    AutoInvoke(rec, AUTO_ID_GRADIENT_FILL_SETTINGS, DISPATCH_METHOD, VT_EMPTY, nullptr,
               VTS_I4 VTS_I4 VTS_I4, colorMode, mergeIndex, attr7102);
    RecordColorSelection(1, document, nullptr, 0);
    RecordColorSelection(0, document, nullptr, 0);
  } else {
    AutoInvoke(rec, AUTO_ID_GRADIENT_TRANSPARENCY_SETTINGS, DISPATCH_METHOD, VT_EMPTY, nullptr,
               VTS_I4 VTS_I4 VTS_I4, transparencyStart, transparencyEnd, combine);
  }
  // Flips y for the script: at height 480, y 479 becomes 0 and y 0 becomes 479.
  const int top = document->record->height - 1;
  AutoInvoke(rec, AUTO_ID_GRADIENT, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, kind, 0, points[0].x,
             top - points[0].y, points[1].x, top - points[1].y, points[2].x, top - points[2].y);
  CCommand::Commit();
}

int CToolCommand34530::Do() {
  BeginReplay();
  // Kind 0 leaves the tool's index as it is.
  if (tool->m_toolState && kind) ToolStateSetIndex(tool->m_toolState, kind);
  return tool->DrawGradient(kind, points);
}

void CToolCommand34530::Done(int value) {
  CToolCommand::Done(value);
  if (value && document && document->record && DocIsIdle(document->record))
    document->InvalidateViews(nullptr, 0);
}
