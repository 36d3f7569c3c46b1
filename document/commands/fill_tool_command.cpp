/*
 * Carries out a fill at one image point and keeps what a replay needs. The constructor copies the
 * fill from the tool's context, and MoveTo or ApplyArguments may change the point before Commit.
 * Commit takes the settings afresh from a bound tool, then records settings, tolerances, fill and
 * point before the base class commits. Do prepares the replay and lets the tool fill.
 */
#include "document/commands/fill_tool_command.h"

#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/commands/command_tool.h"
#include "document/commands/record_selection.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_access.h"
#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CToolCommand34525, CToolCommand)

CToolCommand34525::CToolCommand34525(CImageDocument* doc, CCommandTool* from, int32_t x,
                                     int32_t y)
    : CToolCommand(doc, from), point{x, y} {
  if (from && from->m_ctx) fill = ImgFillCopy(CtxGetFill(from->m_ctx));
}

CToolCommand34525::~CToolCommand34525() { ImgFillFree(fill); }

void CToolCommand34525::ApplyArguments() {
  if (document && document->record) point = ToolScriptToImage(document, point.x, point.y, 1);
}

void CToolCommand34525::MoveTo(POINT to) { point = to; }

void CToolCommand34525::Commit() {
  if (tool && tool->m_toolState) {
    const ToolState* s = tool->m_toolState;
    const int nameId = ToolStateGetMergeModeId(s);
    // Merge mode name ids count up from 6350, and an id at or below it gives index 0: 6353 becomes
    // 3, 6340 becomes 0.
    mergeIndex = nameId - 6350 > 0 ? nameId - 6350 : 0;
    attr7102 = ToolStateGetAttr7102(s);
    toleranceMode = ToolStateGetToleranceMode(s);
    tolerance[0] = ToolStateGetTolerance(s);
    tolerance[1] = ToolStateGetTolerance2(s);
    tolerance[2] = ToolStateGetTolerance3(s);
    tolerance[3] = ToolStateGetTolerance4(s);
    if (tool->m_ctx) {
      if (FillRec* copy = ImgFillCopy(CtxGetFill(tool->m_ctx))) {
        // The old fill is freed once the new copy exists, so a failed copy leaves the earlier fill
        // in use.
        ImgFillFree(fill);
        fill = copy;
      }
    }
  }
  CRecordingDriver* rec = &document->recorder;
  AutoInvoke(rec, AUTO_ID_FILL_TOOL_SETTINGS, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4,
             attr7102, mergeIndex);
  AutoInvoke(rec, AUTO_ID_TOLERANCES, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, toleranceMode, tolerance[0], tolerance[1],
             tolerance[2], tolerance[3]);
  if (fill) RecordFillSelection(fill, document, 0);
  // The row is recorded counted from the opposite edge: in an image 100 high, y 0 is written as
  // 99.
  AutoInvoke(rec, AUTO_ID_FILL_AT_POINT, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4, point.x, document->record->height - 1 - point.y, antiAlias);
  CCommand::Commit();
}

int CToolCommand34525::Do() {
  BeginReplay();
  return tool->FillAtPoint(point, antiAlias);
}
