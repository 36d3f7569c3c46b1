#include "document/commands/path_stroke_commands.h"

#include <memory>
#include <new>
#include <vector>

#include "automation/dispatch_ids.h"
#include "automation/recording_driver.h"
#include "document/commands/command_tool.h"
#include "document/commands/stroke_settings.h"
#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_modes.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/docclass/shell_hooks.h"
#include "document/mask_outline.h"
#include "document/paths/path_collection.h"
#include "document/tool_ids.h"
#include "foundation/memory/mem_helpers.h"
#include "foundation/report.h"
#include "geometry/paths/offset.h"
#include "geometry/paths/path_points.h"
#include "raster/image_rec.h"
#include "tools/tool_settings.h"
#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CCurrentPathStrokeCommand, CStrokeCommand)
IMPLEMENT_DYNAMIC(CMaskOutlineStrokeCommand, CStrokeCommand)

namespace {

// How the traced outline is fitted into curves before it is moved.
constexpr int FIT_TOLERANCE = 1, FIT_SMOOTHNESS = 5;
// The brush the mask-outline stroke offers when the current tool is none of the brush
// dialog's: the paint family's first variant.
constexpr int DEFAULT_BRUSH_VARIANT = 6495;

bool BrushDialogOffers(int toolId) {
  switch (toolId) {
    case TOOL_ERASER:
    case TOOL_COLOR_REPLACE:
    case TOOL_PAINT_FAMILY:
    case TOOL_EFFECT_FAMILY:
    case TOOL_IMAGE_STAMP:
      return true;
    default:
      return false;
  }
}

// The brush of a stroke along a shape (12052, titled with the stroke's name), starting from the
// current tool when it is one the dialog offers; the private tool of the choice is made. False
// for Cancel.
bool AskBrush(CStrokeCommand* command) {
  StrokeBrushChoice choice = {TOOL_PAINT_FAMILY, DEFAULT_BRUSH_VARIANT, 0};
  CCommandTool* current = ShellHooksOf().currentTool();
  if (ToolState* state = current ? current->m_toolState : nullptr;
      state && BrushDialogOffers(state->toolId)) {
    choice = {state->toolId, state->variantId, state->presetIndex};
    // The private tool reads the settings as the live tool has them.
    ToolStateSave(state);
  }
  // The dialog previews a sample stroke of its own: this one has no points before it runs.
  if (!DocHooksOf().runStrokeBrushDialog(&choice, nullptr, command->nameId, 0)) return false;
  command->toolId = choice.toolId;
  command->variantId = choice.variantId;
  command->brushType = choice.brushIndex;
  return command->MakeTool() != 0;
}

// The path moved by d (outward above 0) as closed line subpaths; null when the path vanished
// or on failure (`failed` set, memory reported).
std::unique_ptr<CPathPoints> OffsetPath(const CPathPoints* path, int32_t d, bool* failed) {
  if (path->count <= 0) return nullptr;
  // Each subpath comes out as its corners and one closing node.
  const size_t room = 2 * size_t(path->count) + 2;
  std::unique_ptr<GeoPoint[]> points(new (std::nothrow) GeoPoint[room]);
  std::unique_ptr<uint8_t[]> types(new (std::nothrow) uint8_t[room]);
  if (!points || !types) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    *failed = true;
    return nullptr;
  }
  int n = 0;
  if (!PathOffset(path->points, path->types, path->count, points.get(), types.get(), &n,
                  int(room), d, 0)) {
    *failed = true;
    return nullptr;
  }
  if (n == 0) return nullptr;
  std::unique_ptr<CPathPoints> moved(new (std::nothrow) CPathPoints(n, points.get(), types.get()));
  if (!moved || moved->count != n) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    *failed = true;
    return nullptr;
  }
  return moved;
}

// The record's mask outline fitted into curves, each path moved by d, into the stroke's
// points; 0 when the outline cannot be traced or moved.
int OutlineMovedBy(CStrokeCommand* command, DocRecord* record, int32_t d) {
  PolyList* outline = DocTraceMaskOutline(record, nullptr, 0);
  if (!outline) return 0;
  CPathCollection traced;
  traced.SetFromOutline(outline, FIT_TOLERANCE, FIT_SMOOTHNESS);
  PolyListFree(&outline);
  std::vector<std::unique_ptr<CPathPoints>> moved;
  for (const CPathPoints* path = traced.paths; path; path = path->next) {
    bool failed = false;
    std::unique_ptr<CPathPoints> offset = OffsetPath(path, d, &failed);
    if (failed) return 0;
    if (offset) moved.push_back(std::move(offset));
  }
  // Added at the head: the last first keeps the traced order.
  CPathCollection shifted;
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) shifted.AddPath(it->release());
  return command->AddPathPoints(&shifted);
}

}  // namespace

// ---- The current path ----

CCurrentPathStrokeCommand::CCurrentPathStrokeCommand(CImageDocument* doc, CCommandTool* from,
                                                     CView* strokeView)
    : CStrokeCommand(doc, from, strokeView) {
  nameId = STROKE_CURRENT_PATH_NAME_ID;
}

bool CCurrentPathStrokeCommand::AskParameters() { return AskBrush(this); }

bool CCurrentPathStrokeCommand::Prepare() {
  if (!document || !document->record || !document->record->currentPaths) return false;
  return CStrokeCommand::Prepare();
}

int CCurrentPathStrokeCommand::Do() {
  if (!AddPathPoints(document->record->currentPaths)) return 0;
  return CStrokeCommand::Do();
}

void CCurrentPathStrokeCommand::Commit() {
  if (tool) CaptureSettings();
  StrokeRecordToolSettings(this);
  AutoInvoke(&document->recorder, AUTO_ID_STROKE_CURRENT_PATH, DISPATCH_METHOD, VT_EMPTY,
             nullptr, nullptr);
  CCommand::Commit();
}

// ---- The mask outline ----

CMaskOutlineStrokeCommand::CMaskOutlineStrokeCommand(CImageDocument* doc, CCommandTool* from,
                                                     CView* strokeView, int32_t where)
    : CStrokeCommand(doc, from, strokeView), mode(where) {
  nameId = STROKE_MASK_OUTLINE_NAME_ID;
}

bool CMaskOutlineStrokeCommand::AskParameters() {
  if (!DocHooksOf().runStrokeModeDialog(&mode)) return false;
  return AskBrush(this);
}

bool CMaskOutlineStrokeCommand::Prepare() {
  if (!document || !document->record || !document->record->mask) return false;
  return CStrokeCommand::Prepare();
}

int CMaskOutlineStrokeCommand::Do() {
  DocRecord* record = document->record;
  if (mode < OUTLINE_STROKE_ON || mode > OUTLINE_STROKE_OUTSIDE || !record->mask) return 0;
  maskInverted = 0;
  if (mode == OUTLINE_STROKE_ON) {
    PolyList* outline = DocTraceMaskOutline(record, nullptr, 0);
    if (!outline) return 0;
    AddPolylines(outline);
    PolyListFree(&outline);
    mask = record->mask;
    record->mask = nullptr;
  } else {
    const int32_t half = NibSize() / 2;  // as the bounds take it
    if (!OutlineMovedBy(this, record, mode == OUTLINE_STROKE_INSIDE ? -half : half)) return 0;
    mask = record->mask;
    if (mode == OUTLINE_STROKE_OUTSIDE) {
      if (!DocInvertImage(nullptr, mask)) {
        ReportNoMemoryAt(__FILE__, __LINE__);
        mask = nullptr;
        return 0;
      }
      maskInverted = 1;
    }
  }
  maskShown = record->editMode == DOC_EDIT_IMAGE && (record->displayMode & DOC_SHOW_MASK) ? 1 : 0;
  DocMaskChanged(record);
  return CStrokeCommand::Do();
}

void CMaskOutlineStrokeCommand::Done(int value) {
  DocRecord* record = document ? document->record : nullptr;
  if (record && mask) {
    if (!record->mask) record->mask = mask;
    mask = nullptr;
    if (maskInverted) {
      if (DocInvertImage(nullptr, record->mask))
        maskInverted = 0;
      else
        ReportNoMemoryAt(__FILE__, __LINE__);
    }
    DocMaskChanged(record);
    if (maskShown) DocSetDisplayMode(record, DOC_SHOW_MASK_OVER_IMAGE);
    maskShown = 0;
    if (DocIsIdle(record)) {
      const DocHooks& hooks = DocHooksOf();
      hooks.notifyPanels1233();
      document->InvalidateViews(nullptr, 0);
      if (hooks.currentToolId() == TOOL_MASK_PICK) hooks.toolApplyState();
    }
  }
  CStrokeCommand::Done(value);
}

void CMaskOutlineStrokeCommand::Commit() {
  if (tool) CaptureSettings();
  StrokeRecordToolSettings(this);
  AutoInvoke(&document->recorder, AUTO_ID_STROKE_MASK_OUTLINE, DISPATCH_METHOD, VT_EMPTY, nullptr,
             VTS_I4, mode);
  CCommand::Commit();
}
