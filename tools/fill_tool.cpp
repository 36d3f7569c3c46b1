#include "tools/fill_tool.h"

#include <algorithm>
#include <new>

#include "document/commands/fill_tool_command.h"
#include "document/commands/image_undo.h"
#include "document/doc_info.h"
#include "document/doc_modes.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/merge_names.h"
#include "document/selection.h"
#include "foundation/report.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/box_fill.h"
#include "raster/image.h"
#include "raster/masks/mask_bounds.h"
#include "raster/masks/mask_region_utils.h"
#include "raster/masks/mask_utils.h"
#include "raster/painting/paint_region.h"
#include "tools/brushes/nib_shapes.h"
#include "tools/tool_state.h"
#include "tools/tool_tolerance.h"
#include "tools/tool_view.h"

IMPLEMENT_DYNAMIC(CFillTool, CToolBase)

namespace {

inline constexpr int FILL_CONTEXT_MENU = 12;
// The fill command runs at once, recorded, in the foreground: it calls the tool back.
inline constexpr int FILL_RUN_FLAGS = RUN_INTERACTIVE | RUN_COMMIT;

// The region grown from the point as an 8-bit mask of the bitmap's size: soft edged with
// anti-aliasing, else every pixel in or out.
ImageHeader* GrowRegion(DrawContext* ctx, ImageHeader* bitmap, const FillRec* tolerance, POINT p,
                        int antiAlias) {
  int cancelled = 0;
  if (antiAlias) return ImgMaskFromColorPoint(ctx, bitmap, tolerance, p.x, p.y, &cancelled);
  ImageHeader* bits = ImgMaskFromColorPoint1(ctx, bitmap, tolerance, p.x, p.y, &cancelled);
  if (bits == nullptr) return nullptr;
  ImageHeader* region = NibMaskCreate(bitmap->width, bitmap->height);
  const ColorRec full = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  if (region)
    ImgPaintBitMask(nullptr, region, 0, 0, bitmap->width, bitmap->height, bits, 0, 0, &full, 0);
  ImgFree(bits);
  return region;
}

}  // namespace

CFillTool::CFillTool(int undoTextId) : CToolBase(undoTextId) {
  m_nibCursor = 0;
  m_contextMenu = FILL_CONTEXT_MENU;
}

void CFillTool::ForcePlainMerge() {
  const DocRecord* record = m_view ? ToolView()->GetRecord() : nullptr;
  if (record == nullptr || m_toolState == nullptr || record->objects == nullptr) return;
  const bool bits = record->objects->bitmap && record->objects->bitmap->type == IMG_BITS1;
  const bool paletted = record->editMode == DOC_EDIT_IMAGE && record->colorMode == DOC_MODE_PALETTED;
  if (bits || paletted) ToolStateSetMergeModeId(m_toolState, MERGE_NAME_NORMAL);
}

void CFillTool::OnRefresh(ToolState* state) {
  CToolBase::OnRefresh(state);
  ForcePlainMerge();
}

void CFillTool::OnAttachView(CView* view) {
  CToolBase::OnAttachView(view);
  ForcePlainMerge();
}

void CFillTool::EndImagePoints() {
  CToolBase::EndImagePoints();
  CImageDocument* doc = m_view ? ToolView()->GetImageDocument() : nullptr;
  if (doc == nullptr) return;
  const POINT p = GetCurrentImagePoint();
  auto* command = new (std::nothrow) CToolCommand34525(doc, this, p.x, p.y);
  if (command == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return;
  }
  command->antiAlias = m_toolState ? ToolStateGetAntiAlias(m_toolState) : 1;
  // A run that fills nothing (a point outside the mask) is no error, and the fill reports its
  // own failures; a failed run leaves its command to us.
  if (!command->Run(FILL_RUN_FLAGS)) delete command;
}

int CFillTool::FillAt(POINT p, int antiAlias) {
  FillRec* fill = m_ctx ? CtxGetFill(m_ctx) : nullptr;
  DocRecord* record = m_view ? ToolView()->GetRecord() : nullptr;
  if (fill == nullptr || record == nullptr || record->objects == nullptr) return 0;
  int transparency = m_toolState ? ToolStateGetAttr7102(m_toolState) : 0;
  const int baseType = record->objects->bitmap ? record->objects->bitmap->type : IMG_RGB24;
  if (baseType == IMG_BITS1 || baseType == IMG_PALETTED ||
      (record->editMode == DOC_EDIT_IMAGE && record->colorMode == DOC_MODE_INKS))
    transparency = antiAlias = 0;
  if (transparency >= 100) return 1;
  if (record->mask && !ImgMaskTest(record->mask, p.x, p.y, 0)) return 0;
  if (fill->kind == FILL_NONE) return 1;
  ObjectNode* node = DocPickObject(record, &p, 1);
  if (node == nullptr || node->bitmap == nullptr) return 1;
  ImageHeader* bitmap = node->bitmap;
  ColorRec tolerance;
  ToolStateToleranceColor(m_toolState, bitmap, bitmap->type, &tolerance);
  FillRec* grow = ImgFillCreate(FILL_UNIFORM, 0, 0, nullptr, nullptr, &tolerance, &tolerance, 0, 0,
                                0, 0, nullptr, nullptr, 0);
  if (grow == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return 0;
  }
  const POINT local = {p.x - node->rect.x0, p.y - node->rect.bottom};
  ImageHeader* region = GrowRegion(m_ctx, bitmap, grow, local, antiAlias);
  ImgFillFree(grow);
  if (region == nullptr) return 1;
  // Only what the document's mask lets through.
  if (record->mask)
    ImgMergeRect(nullptr, region, 0, 0, record->mask, node->rect.x0, node->rect.bottom,
                 region->width, region->height, 0);
  RectL bounds;
  if (ImgMaskBounds(&bounds, region) && !RectIsEmpty(&bounds)) {
    RectL dirty = bounds;
    RectOffset(&dirty, node->rect.x0, node->rect.bottom);
    AddChangedArea(dirty);
    const int merge =
        CtxSetMergeMode(m_ctx, MergeModeFromStringId(m_toolState ? ToolStateGetMergeModeId(m_toolState) : 0));
    const int kept = CtxSetTransparency(m_ctx, uint8_t(transparency * 255 / 100));
    const int w = RectWidth(bounds), h = RectHeight(bounds);
    if (fill->kind == FILL_UNIFORM) {
      ImgPaintColorMasked(m_ctx, bitmap, bounds.x0, bounds.bottom, w, h, region, bounds.x0,
                          bounds.bottom, &fill->stops[0]);
    } else {
      ImageHeader* previous = nullptr;
      RectL previousRect;
      ImgSetMask(&previous, &previousRect, bitmap, region, nullptr);
      ImgFillRectGraded(m_ctx, bitmap, &bounds);
      ImgSetMask(nullptr, nullptr, bitmap, previous, &previousRect);
    }
    CtxSetMergeMode(m_ctx, merge);
    CtxSetTransparency(m_ctx, uint8_t(kept));
    if (m_undo) m_undo->Finish();
    if (CImageDocument* doc = ToolView()->GetImageDocument()) doc->InvalidateViews(&dirty, 0);
  }
  ImgFree(region);
  DocSetModified(record, 1);
  return 1;
}
