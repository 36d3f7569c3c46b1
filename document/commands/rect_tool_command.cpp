/*
 * Keeps the rectangle of a mask tool so that the same work can be replayed, and records it as a
 * script call. Do hands the rectangle to ReplayRect, where each derived command calls its own
 * painting method of the tool, and Done redraws the area that Do stored in updateRect. The Commit
 * methods refresh their settings from a bound tool and turn the y-up rectangle back into the
 * y-down rows of a script.
 */
#include "document/commands/rect_tool_command.h"

#include "automation/recording_driver.h"
#include "document/commands/command_tool.h"
#include "document/commands/undo_record.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/mask_edit.h"
#include "document/tool_ids.h"
#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CRectToolCommand, CToolCommand)
IMPLEMENT_DYNAMIC(CToolCommand34502, CRectToolCommand)
IMPLEMENT_DYNAMIC(CToolCommand34506, CRectToolCommand)

namespace {

// Scripts carry the mask mode counted from 0, with MASK_MODE_NEW as the base.
int32_t MaskModeIndex() { return DocHooksOf().maskMode() - MASK_MODE_NEW; }

}  // namespace

CRectToolCommand::CRectToolCommand(CImageDocument* doc, CCommandTool* from, int32_t left,
                                   int32_t top, int32_t right, int32_t bottom)
    : CToolCommand(doc, from), rect{left, top, right, bottom} {}

void CRectToolCommand::ApplyArguments() {
  if (!document || !document->record) return;
  // Both corners are converted before rect is replaced, because the second conversion still needs
  // the script's values.
  const POINT a = ToolScriptToImage(document, rect.x0, rect.top, 1);
  const POINT b = ToolScriptToImage(document, rect.x1, rect.bottom, 1);
  rect = {a.x, a.y, b.x, b.y};
}

// The size stays the same: with x0 10 and bottom 20, a move to (15, 18) shifts all the edges by 5
// and -2.
void CRectToolCommand::MoveTo(POINT to) { RectOffset(&rect, to.x - rect.x0, to.y - rect.bottom); }

int CRectToolCommand::Do() {
  BeginReplay();
  updateRect = rect;
  RectInflate(&updateRect, 1, 1);
  // ReplayRect takes a reference, so it gets a copy that stays the same even if the member changes
  // during the work.
  const RectL copy = rect;
  return ReplayRect(copy);
}

void CRectToolCommand::Done(int value) {
  CToolCommand::Done(value);
  if (value && document && document->record && DocIsIdle(document->record))
    document->InvalidateViews(&updateRect, 0);
}

void CToolCommand34502::Commit() {
  // Without a tool the fields keep the values they already have, and those are recorded.
  if (tool && tool->m_toolState) {
    const ToolState* s = tool->m_toolState;
    variant = s->toolId == TOOL_ELLIPSE_MASK ? 2 : 1;
    feather = ToolStateGetMaskAttr7137(s);
    antiAlias = ToolStateGetAntiAlias(s);
  }
  // Rows run from 0 to height - 1, so in an image 100 high a y-up top of 79 is recorded as 20.
  const int32_t top = document->record->height - 1 - rect.top;
  const int32_t bottom = document->record->height - 1 - rect.bottom;
  CRecordingDriver* rec = &document->recorder;
  if (variant == 2)
    AutoInvoke(rec, AUTO_ID_MASK_ELLIPSE, DISPATCH_METHOD, VT_EMPTY, nullptr,
               VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, rect.x0, top, rect.x1, bottom,
               MaskModeIndex(), feather, antiAlias);
  else
    AutoInvoke(rec, AUTO_ID_MASK_RECT, DISPATCH_METHOD, VT_EMPTY, nullptr,
               VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, rect.x0, top, rect.x1, bottom,
               MaskModeIndex(), feather);
  CCommand::Commit();
}

int CToolCommand34502::ReplayRect(const RectL& r) { return tool->PaintMaskShape(r); }

void CToolCommand34506::Commit() {
  if (tool && tool->m_toolState) {
    const ToolState* s = tool->m_toolState;
    antiAlias = ToolStateGetAntiAlias(s);
    toleranceMode = ToolStateGetToleranceMode(s);
    tolerance[0] = ToolStateGetTolerance(s);
    tolerance[1] = ToolStateGetTolerance2(s);
    tolerance[2] = ToolStateGetTolerance3(s);
    tolerance[3] = ToolStateGetTolerance4(s);
  }
  // The call names the seed, the left, bottom corner: a click that slipped on the way up has
  // a rectangle, and its other corners would seed elsewhere when the call is played.
  AutoInvoke(&document->recorder, AUTO_ID_MASK_WAND, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, rect.x0,
             document->record->height - 1 - rect.bottom, MaskModeIndex(), antiAlias, toleranceMode,
             tolerance[0], tolerance[1], tolerance[2], tolerance[3]);
  CCommand::Commit();
}

// Replaying needs a bound tool, although Commit can do without one.
int CToolCommand34506::ReplayRect(const RectL& r) { return tool->PaintWandMask(r); }
