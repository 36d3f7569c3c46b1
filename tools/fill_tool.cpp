#include "tools/fill_tool.h"

#include <algorithm>
#include <new>

#include "document/commands/fill_tool_command.h"
#include "document/commands/rect_undo.h"
#include "document/commands/undo_record.h"
#include "document/composite.h"
#include "document/coverage.h"
#include "document/doc_info.h"
#include "document/doc_modes.h"
#include "document/doc_owner.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/merge_names.h"
#include "document/outlines.h"
#include "document/selection.h"
#include "foundation/report.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/box_fill.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/kernels/merge_codes.h"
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

// What the region may grow over on the active object, an 8-bit image of its size: its own
// mask for a fill of its bitmap, all of it for a growth of its mask, cut by the document's
// mask. Null when nothing limits (no active object, or a growth of its mask without document
// mask); false when out of memory.
bool ObjectGrowthLimit(ImageHeader** limit, const DocRecord* record, const ObjectNode* node,
                       bool growsMask) {
  *limit = nullptr;
  if (node == nullptr || (growsMask && record->mask == nullptr)) return true;
  const int32_t w = node->bitmap->width, h = node->bitmap->height;
  ImageHeader* out = growsMask ? ImageNewFilled(IMG_MASK8, w, h, 255) : ImgDuplicate(node->nodeMask);
  if (out && record->mask &&
      !ImgMergeRect(nullptr, out, 0, 0, record->mask, node->rect.x0, node->rect.bottom, w, h, 0)) {
    ImgFree(out);
    out = nullptr;
  }
  *limit = out;
  return out != nullptr;
}

// Paints the colour, or without one the context's fill by its kind, into the image through
// the region over its bounds, with the merge code and the transparency percentage.
void PaintThrough(DrawContext* ctx, ImageHeader* image, ImageHeader* region, const RectL& bounds,
                  const ColorRec* color, int merge, int transparency) {
  const int keptMerge = CtxSetMergeMode(ctx, merge);
  const int kept = CtxSetTransparency(ctx, uint8_t(transparency * 255 / 100));
  if (color) {
    ImgPaintColorMasked(ctx, image, bounds.x0, bounds.bottom, RectWidth(bounds),
                        RectHeight(bounds), region, bounds.x0, bounds.bottom, color);
  } else {
    ImageHeader* previous = nullptr;
    RectL previousRect;
    ImgSetMask(&previous, &previousRect, image, region, nullptr);
    ImgFillRectGraded(ctx, image, &bounds);
    ImgSetMask(nullptr, nullptr, image, previous, &previousRect);
  }
  CtxSetMergeMode(ctx, keptMerge);
  CtxSetTransparency(ctx, uint8_t(kept));
}

}  // namespace

CFillTool::CFillTool(int undoTextId) : CToolBase(undoTextId) {
  m_nibCursor = 0;
  m_contextMenu = FILL_CONTEXT_MENU;
}

// An undo record no fill command took.
CFillTool::~CFillTool() { delete m_maskUndo; }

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

void CFillTool::KeepForUndo(const RectL& rect, bool withShape) {
  delete m_maskUndo;
  m_maskUndo = nullptr;
  if (DocRecord* record = ToolView()->GetRecord()) DocAddDirtyRect(record, &rect);
  CImageDocument* doc = ToolView()->GetImageDocument();
  if (doc == nullptr || !IsUndoEnabled()) return;
  // The fill reaches under the objects' soft edges, so each target's own pixels are kept.
  const int flags = UNDO_CAPTURE_AREA | UNDO_CAPTURE_BY_TARGET |
                    (withShape ? UNDO_CAPTURE_ACTIVE_MASK : 0);
  auto* undo = new (std::nothrow)
      CRectUndo(doc, nullptr, UINT(m_undoTextId), rect, flags, nullptr, nullptr);
  if (undo == nullptr) {
    ReportNoMemoryAt(__FILE__, __LINE__);
    return;
  }
  // A record that cannot keep the area is dropped; the fill goes on.
  if (undo->Save())
    m_maskUndo = undo;
  else
    delete undo;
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
  // In object mode the active object takes the fill: its bitmap where the point shows it, else
  // its mask grows over the transparent pixels around the point.
  ObjectNode* active = DocActiveObjectNode(record);
  ObjectNode* node = active ? active : DocPickObject(record, &p, 1);
  if (node == nullptr || node->bitmap == nullptr) return 1;
  ImageHeader* bitmap = node->bitmap;
  const POINT local = {p.x - node->rect.x0, p.y - node->rect.bottom};
  if (local.x < 0 || local.y < 0 || local.x >= bitmap->width || local.y >= bitmap->height) return 1;
  const bool growsMask = active && !ImgMaskTest(active->nodeMask, local.x, local.y, 1);
  ImageHeader* source = growsMask ? active->nodeMask : bitmap;
  ColorRec tolerance = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  if (growsMask)
    antiAlias = 0;
  else
    ToolStateToleranceColor(m_toolState, bitmap, bitmap->type, &tolerance);
  FillRec* grow = ImgFillCreate(FILL_UNIFORM, 0, 0, nullptr, nullptr, &tolerance, &tolerance, 0, 0,
                                0, 0, nullptr, nullptr, 0);
  ImageHeader* limit = nullptr;
  if (grow == nullptr || !ObjectGrowthLimit(&limit, record, active, growsMask)) {
    ImgFillFree(grow);
    ReportNoMemoryAt(__FILE__, __LINE__);
    return 0;
  }
  ImageHeader* previous = nullptr;
  RectL previousRect;
  if (limit) ImgSetMask(&previous, &previousRect, source, limit, nullptr);
  // The region grows past the coverage, under the pixels of the objects above: what shows
  // through their soft edges, or where they are hidden, is filled too.
  MaskRec* coverage = ImgSetTransparency(source, nullptr);
  ImageHeader* region = GrowRegion(m_ctx, source, grow, local, antiAlias);
  ImgSetTransparency(source, coverage);
  if (limit) ImgSetMask(nullptr, nullptr, source, previous, &previousRect);
  ImgFillFree(grow);
  // Only what the limit, or else the document's mask, lets through.
  if (region && limit)
    ImgMergeRect(nullptr, region, 0, 0, limit, 0, 0, region->width, region->height, 0);
  else if (region && record->mask)
    ImgMergeRect(nullptr, region, 0, 0, record->mask, node->rect.x0, node->rect.bottom,
                 region->width, region->height, 0);
  ImgFree(limit);
  if (region == nullptr) return 1;
  // Nothing beyond the document's mask, where the merge above did not reach.
  RectL bounds, selected = {0, -1, -1, 0};
  if (record->mask) {
    RectOfImage(&selected, record->mask);
    RectOffset(&selected, -node->rect.x0, -node->rect.bottom);
  }
  if (ImgMaskBounds(&bounds, region) && !RectIsEmpty(&bounds) &&
      (record->mask == nullptr || RectIntersect(&bounds, &bounds, &selected))) {
    RectL dirty = bounds;
    RectOffset(&dirty, node->rect.x0, node->rect.bottom);
    KeepForUndo(dirty, growsMask);
    const int merge = MergeModeFromStringId(m_toolState ? ToolStateGetMergeModeId(m_toolState) : 0);
    const ColorRec* color = fill->kind == FILL_UNIFORM ? &fill->stops[0] : nullptr;
    // An object growing over the region takes it in whole, where it held no shape before.
    if (growsMask) {
      const ColorRec full = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
      PaintThrough(m_ctx, active->nodeMask, region, bounds, &full, MERGE_NORMAL, 0);
    }
    // The bitmap takes the fill over all of the region, past its coverage as well.
    coverage = ImgSetTransparency(bitmap, nullptr);
    PaintThrough(m_ctx, bitmap, region, bounds, color, merge, transparency);
    ImgSetTransparency(bitmap, coverage);
    if (growsMask) {
      DocUpdateCoverage(record, &dirty);
      DocRefreshOutlines(DocGetActiveView(record), record, &dirty);
    }
    if (CImageDocument* doc = ToolView()->GetImageDocument()) doc->InvalidateViews(&dirty, 0);
  }
  ImgFree(region);
  DocSetModified(record, 1);
  return 1;
}
