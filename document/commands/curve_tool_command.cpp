/*
 * Strokes an owned copy of a curve through the bound tool and writes the same stroke out as script
 * calls. A script's curve passes through ApplyArguments, which converts the points in place, so it
 * has to run once, before Do. Do prepares the undo record first and paints last, because the
 * record must hold the state from before the stroke.
 */
#include "document/commands/curve_tool_command.h"

#include <new>

#include "automation/recording_driver.h"
#include "document/commands/command_tool.h"
#include "document/commands/record_selection.h"
#include "document/commands/object_list_undo.h"
#include "document/commands/rect_undo.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "foundation/report.h"
#include "geometry/paths/path_points.h"
#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CToolCommand34519, CToolCommand)

RectL CurveStrokeBounds(const CPathPoints& curve, int size) {
  // The top grows by adding and the bottom by subtracting, because y runs up. A size of 5 gives 5
  // / 2 + 1 = 3 pixels on each side, and a size of 0 still gives 1.
  GeoRect r;
  curve.GetBounds(&r);
  const int grow = size / 2 + 1;
  return {r.left - grow, r.top + grow, r.right + grow, r.bottom - grow};
}

CToolCommand34519::CToolCommand34519(CImageDocument* doc, CCommandTool* from,
                                     const CPathPoints& kept)
    : CToolCommand(doc, from), curve(new (std::nothrow) CPathPoints(kept.count, kept.points,
                                                                    kept.types)) {
  // A copy with a different node count is treated as no copy at all, so the other methods need
  // only test the pointer for null.
  if (curve && curve->count != kept.count) {
    delete curve;
    curve = nullptr;
  }
  if (!curve) ReportNoMemoryAt(__FILE__, __LINE__);
}

CToolCommand34519::~CToolCommand34519() { delete curve; }

void CToolCommand34519::ApplyArguments() {
  if (!curve || !document || !document->record) return;
  for (int i = 0; i < curve->count; ++i) {
    const POINT p = ToolScriptToImage(document, curve->points[i].x, curve->points[i].y, 1);
    curve->points[i] = {p.x, p.y};
  }
}

void CToolCommand34519::MoveTo(POINT to) {
  // The whole curve shifts by the distance from its first node to the point: a first node at (10,
  // 20) and a target of (15, 18) give an offset of (5, -2).
  if (curve && curve->count > 0) curve->Offset(to.x - curve->points[0].x, to.y - curve->points[0].y);
}

void CToolCommand34519::Commit() {
  // Without a bound tool the fields go out with the values they already hold.
  if (tool && tool->m_toolState) {
    const ToolState* s = tool->m_toolState;
    size = ToolStateGetSize(s);
    roundness = ToolStateGetAttr7108(s);
    angle = ToolStateGetAttr7109(s);
    nibShape = ToolStateGetAttr7101(s);
    transparency = ToolStateGetAttr7102(s);
    softness = ToolStateGetAttr7122(s);
    const int nameId = ToolStateGetMergeModeId(s);
    // The index counts from MERGE_NAME_NORMAL: that id and lower ones give 0, the id three above
    // it gives 3.
    mergeIndex = nameId - MERGE_NAME_NORMAL > 0 ? nameId - MERGE_NAME_NORMAL : 0;
    asObject = s->asObject;
    spacing = s->nib.spacing;
  }
  CRecordingDriver* rec = &document->recorder;
  AutoInvoke(rec, AUTO_ID_CURVE_SETTINGS, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, size, roundness,
             angle, nibShape, transparency, softness, mergeIndex, asObject, spacing);
  RecordColorSelection(1, document, nullptr, 0);
  const int n = curve ? curve->count : 0;
  AutoInvoke(rec, AUTO_ID_CURVE_BEGIN, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4, n,
             asObject);
  // Scripts count rows from the top, so y is mirrored: in an image 100 high, y = 99 is recorded as
  // 0.
  const int32_t top = document->record->height - 1;
  for (int i = 0; i < n; ++i) {
    // Bit 3, bits 4 to 5 and bits 6 to 7 of the type byte go out as three numbers: 0x98 gives 1, 1
    // and 2.
    const uint8_t type = curve->types[i];
    AutoInvoke(rec, AUTO_ID_CURVE_NODE, DISPATCH_METHOD, VT_EMPTY, nullptr,
               VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, curve->points[i].x, top - curve->points[i].y,
               (type >> 3) & 1, (type >> 4) & 3, (type >> 6) & 3);
  }
  AutoInvoke(rec, AUTO_ID_CURVE_END, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  CCommand::Commit();
}

int CToolCommand34519::Do() {
  BeginReplay();
  DocRecord* record = document ? document->record : nullptr;
  if (!record || !curve || curve->count < 2) return 0;
  // What the stroke can change, kept before the paint: the object list for a new object, else
  // the area inside the image.
  const RectL whole = {0, record->height - 1, record->width - 1, 0};
  // This uses the command's own size, so the field must hold the nib's size before Do runs.
  const RectL bounds = CurveStrokeBounds(*curve, size);
  RectL area;
  // The area is worked out only for a stroke into pixels. One wholly outside the image gets no
  // undo record, yet still goes to the tool.
  if (IsUndoable() && (asObject || RectIntersect(&area, &whole, &bounds)) && ReleaseUndo()) {
    const UINT textId = UINT(tool->m_undoTextId);
    if (asObject)
      undoRecord = new (std::nothrow) CObjectListUndo(document, nullptr, textId);
    else
      undoRecord =
          new (std::nothrow) CRectUndo(document, nullptr, textId, area, 3, nullptr, nullptr);
    if (undoRecord)
      PrepareUndo();  // a record that cannot keep its state is dropped
    else
      ReportNoMemoryAt(__FILE__, __LINE__);
  }
  return tool->StrokeCurve(*curve);
}
