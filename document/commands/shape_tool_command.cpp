/*
 * Captures a drawn rectangle or ellipse as a replayable command. The constructor takes the rect
 * and a copy of the fill; Commit then refreshes the settings and the fill from the tool while it
 * is still bound, and writes them to the document's recorder in the order a script must set them
 * before the drawing call. On replay the rect goes back to the tool, which does the painting.
 */
#include "document/commands/shape_tool_command.h"

#include "automation/recording_driver.h"
#include "document/commands/command_tool.h"
#include "document/commands/record_selection.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/tool_ids.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_access.h"
#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CToolCommand34521, CRectToolCommand)

CToolCommand34521::CToolCommand34521(CImageDocument* doc, CCommandTool* from, int32_t left,
                                     int32_t top, int32_t right, int32_t bottom)
    : CRectToolCommand(doc, from, left, top, right, bottom) {
  if (from && from->m_ctx) fill = ImgFillCopy(CtxGetFill(from->m_ctx));
}

CToolCommand34521::~CToolCommand34521() { ImgFillFree(fill); }

void CToolCommand34521::Commit() {
  if (tool && tool->m_toolState) {
    const ToolState* s = tool->m_toolState;
    variant = s->toolId == TOOL_ELLIPSE ? 2 : 1;
    size = ToolStateGetSize(s);
    antiAlias = ToolStateGetAntiAlias(s);
    const int nameId = ToolStateGetMergeModeId(s);
    // The merge mode is kept as a distance from MERGE_NAME_NORMAL: an id 3 above it is stored as
    // 3, and one at or below it as 0.
    mergeIndex = nameId - MERGE_NAME_NORMAL > 0 ? nameId - MERGE_NAME_NORMAL : 0;
    attr7102 = ToolStateGetAttr7102(s);
    roundness = s->cornerRoundness;
    asObject = s->asObject;
    fillOn = s->fillOn;
    if (tool->m_ctx) {
      // The old fill is freed only once a new copy exists, so a failed copy leaves the one taken
      // at construction.
      if (FillRec* copy = ImgFillCopy(CtxGetFill(tool->m_ctx))) {
        ImgFillFree(fill);
        fill = copy;
      }
    }
  }
  CRecordingDriver* rec = &document->recorder;
  if (variant == 2)
    AutoInvoke(rec, AUTO_ID_ELLIPSE_SETTINGS, DISPATCH_METHOD, VT_EMPTY, nullptr,
               VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, size, attr7102, mergeIndex, antiAlias,
               asObject, fillOn);
  else
    AutoInvoke(rec, AUTO_ID_RECT_SETTINGS, DISPATCH_METHOD, VT_EMPTY, nullptr,
               VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, size, attr7102, roundness,
               mergeIndex, antiAlias, asObject, fillOn);
  if (size != 0) RecordColorSelection(1, document, nullptr, 0);
  if (fillOn && fill) RecordFillSelection(fill, document, 0);
  // Scripts count y down from the top row: in an image 100 high, row 99 is recorded as 0 and row 0
  // as 99.
  const int32_t top = document->record->height - 1 - rect.top;
  const int32_t bottom = document->record->height - 1 - rect.bottom;
  AutoInvoke(rec, variant == 2 ? AUTO_ID_DRAW_ELLIPSE : AUTO_ID_DRAW_RECT, DISPATCH_METHOD,
             VT_EMPTY, nullptr, VTS_I4 VTS_I4 VTS_I4 VTS_I4, rect.x0, top, rect.x1, bottom);
  CCommand::Commit();
}

int CToolCommand34521::ReplayRect(const RectL& r) { return tool->RenderShape(r); }
