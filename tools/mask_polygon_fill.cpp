// The mask base's polygon work shared by the polygon and trace tools: the outline filled into
// the mask by the mask mode, its XOR lines, and the floating object merged before an edit that
// runs no command of its own.
#include <algorithm>
#include <new>
#include <vector>

#include "document/commands/command.h"
#include "document/commands/undo_record.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "platform/user/input.h"
#include "foundation/ui/wait_cursor.h"
#include "document/mask_edit.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "raster/masks/mask_feather.h"
#include "tools/mask_tool_base.h"
#include "tools/tool_state.h"
#include "tools/tool_view.h"

namespace {

constexpr int32_t QUALITY_ANTIALIASED = 2;

// A step that only merges the floating object, as a command that needs it merged does first.
class CMergeStep : public CCommand {
 public:
  using CCommand::CCommand;
  bool NeedsFloatingMerged() override { return true; }
};

}  // namespace

void CMaskToolBase::KeepOutlineCapture(int code) {
  if (m_overSelection || !m_view) {
    CToolBase::OnAfterAction(code);
    return;
  }
  if (m_modifiers & TOOL_MOD_RIGHT) return;
  if (code == TOOL_PRESSED && !m_cancelled) ::SetCapture(m_view->m_hWnd);
  if (code == TOOL_DOUBLE_CLICK && ::GetCapture() == m_view->m_hWnd) ::ReleaseCapture();
}

void CMaskToolBase::HoldInClient(POINT* previous, POINT* current) {
  if (m_dragSelection || !m_view) return;
  RECT client;
  m_view->GetClientRect(&client);
  for (POINT* p : {previous, current}) {
    p->x = std::clamp<int32_t>(p->x, client.left, std::max(client.left, client.right - 1));
    p->y = std::clamp<int32_t>(p->y, client.top, std::max(client.top, client.bottom - 1));
  }
}

void CMaskToolBase::XorImageLine(POINT from, POINT to) {
  const POINT a = ToDevice(from), b = ToDevice(to);
  DrawXorLine(0, a.x, a.y, b.x, b.y);
}

void CMaskToolBase::XorImagePolyline(const POINT* points, int count) {
  if (count < 2) return;
  std::vector<POINT> device(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) device[size_t(i)] = ToDevice(points[i]);
  DrawXorPolyline(0, device.data(), count);
}

int CMaskToolBase::FillPolygonMask(const POINT* points, int count, int* tooSmall) {
  DocRecord* record = Record();
  if (!record || count <= 0) {
    *tooSmall = 1;
    return 0;
  }
  RectL bounds;
  RectBoundPoints(&bounds, points, count);
  if (count < 3 || IsTinyOnScreen(bounds)) {
    *tooSmall = 1;
    return 0;
  }
  const bool existed = record->mask != nullptr;
  ColorRec color;
  int merge = 0;
  RectL oldRect;
  if (!BeginMaskEdit(&color, &merge, &oldRect)) return 0;
  const int feather = m_toolState ? ToolStateGetMaskAttr7137(m_toolState) : 0;
  const bool exclusive = DocHooksOf().maskMode() == MASK_MODE_EXCLUSIVE;
  const bool scratch = (feather != 0 && (existed || merge != MERGE_NORMAL)) || exclusive;
  DrawContext* ctx = CtxCreate();
  ImageHeader* target =
      scratch ? ImageNewFilled(IMG_MASK8, record->width, record->height, 0) : record->mask;
  if (!ctx || !target) {
    CtxFree(ctx);
    DocNoMemory();
    return 0;
  }
  const ColorRec paint = scratch ? ClrPlain(CLR_GRAY, 255, 0, 0, 0) : color;
  const bool smooth = m_toolState && ToolStateGetAntiAlias(m_toolState);
  if (smooth) ctx->qualityMode = QUALITY_ANTIALIASED;
  int ok = MaskFillPolygon(ctx, target, points, count, &paint);
  ctx->qualityMode = 0;
  // A smooth edge reaches into the pixels beside the points' box; the mask's bounds and its
  // undo are found over the changed rect, so it takes them in.
  RectL changed = bounds;
  if (smooth) RectInflate(&changed, 1, 1);
  if (ok && feather) {
    ok = ImgFeatherMask(ctx, target, feather, MASK_FEATHER_SOFT, 0, 0, &bounds);
    RectInflate(&changed, feather + 2, feather + 2);
  }
  if (ok && scratch)
    ok = ImgCompositeOp(ctx, record->mask, 0, 0, record->width, record->height, target, 0, 0,
                        record->width, record->height, uint32_t(merge) | COMP_IGNORE_MASK);
  if (scratch) ImgFree(target);
  CtxFree(ctx);
  EndMaskEdit(changed, oldRect);
  if (!ok) DocNoMemory();
  return ok;
}

void CMaskToolBase::FinishOutline(const POINT* points, int count,
                                  const std::function<int(int*)>& fill) {
  CImageDocument* doc = Document();
  if (!doc || count <= 0) return;
  // The merge runs first, as a command that needs it merged does; its record goes to the
  // entry of the outline. Without one, the step settles it as any command's end does: a fill
  // that failed takes the merge back, one that entered no entry leaves it an entry of its own.
  CMergeStep* step = nullptr;
  int tooSmall = 0, filled = 0;
  bool merged = true;
  if (count >= 3 && doc->record->floating) {
    step = new (std::nothrow) CMergeStep(doc);
    if (!step) {
      DocNoMemory();
      return;
    }
    step->runFlags = RUN_COMMIT;
    merged = step->MergeFloating();
  }
  if (merged) {
    WaitCursorBegin();
    filled = fill(&tooSmall);
    WaitCursorEnd();
  }
  CCommand* before = doc->GetUndoTop();
  if (filled) RecordPoints(points, count);
  if (step) {
    if (CCommand* top = doc->GetUndoTop(); step->mergeUndo && top && top != before) {
      delete top->mergeUndo;
      top->mergeUndo = step->mergeUndo;
      step->mergeUndo = nullptr;
    }
    step->result = filled;
    step->Finish();  // deletes a step that succeeded
    if (!filled) delete step;
  }
  if (tooSmall && DocHooksOf().maskMode() == MASK_MODE_NEW) RemoveMask();
  RectL area;
  RectBoundPoints(&area, points, count);
  if (doc->record && DocIsIdle(doc->record)) {
    RectInflate(&area, 1, 1);
    doc->InvalidateViews(&area, 0);
  }
}
