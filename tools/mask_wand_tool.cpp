/*
 * Selects the area joined to a clicked pixel by growing a region from it and merging that into the
 * document's mask. Releasing the button builds a command and runs it; PaintWandMask does the pixel
 * work. It takes a colour sample, grows a hard or soft region, drops one that is empty or tiny on
 * the screen, and merges the rest. The m_nothingSelected flag carries the outcome back to
 * FinishMask, which uses it to tell an empty pick from a failure.
 */
#include "tools/mask_wand_tool.h"

#include <algorithm>
#include <new>

#include "document/commands/rect_tool_command.h"
#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/shell_hooks.h"
#include "document/mask_edit.h"
#include "foundation/report.h"
#include "raster/cache/image_fill.h"
#include "raster/cache/tile.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/masks/mask_bounds.h"
#include "raster/masks/mask_region_utils.h"
#include "tools/mask_sample.h"
#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CMaskWandTool, CMaskToolBase)

int g_wandComposites = 0;

namespace {

// Growing the region fills the first 75 percent of the progress display, merging it the remaining
// 25.
constexpr double GROWTH_SHARE = 75.0;
constexpr int PROGRESS_BUSY = 1, PROGRESS_DONE = 3;

// The region over the document rect into the mask by the merge code.
bool Combine(DrawContext* ctx, ImageHeader* mask, ImageHeader* region, POINT origin,
             const RectL& rect, int merge) {
  // An empty rect counts as done, so a document without an old mask area needs no special case and
  // the counter stays put.
  if (RectIsEmpty(&rect)) return true;
  ++g_wandComposites;
  const int32_t w = RectWidth(rect), h = RectHeight(rect);
  return ImgComposite(ctx, mask, rect.x0, rect.bottom, w, h, nullptr, region,
                      rect.x0 - origin.x, rect.bottom - origin.y, w, h, nullptr,
                      uint32_t(merge) | COMP_IGNORE_MASK) != 0;
}

}  // namespace

int CMaskWandTool::OnAction(int code) {
  if (CMaskToolBase::OnAction(code)) return 1;
  if (code != TOOL_KEY_ESCAPE) return 0;
  // FinishMask uses this flag up: it clears it and returns, so only the one click is dropped.
  m_cancelled = 1;
  return 1;
}

void CMaskWandTool::FinishMask() {
  if (m_modifiers & TOOL_MOD_RIGHT) return;
  if (m_cancelled) {
    m_cancelled = 0;
    return;
  }
  // The corners are sorted so that the top has the larger y. A drag from (30,12) to (25,20) gives
  // left 25, top 20, right 30, bottom 12; a plain click gives the same point twice.
  const POINT a = m_startImage, b = m_curImage;
  auto* command = new (std::nothrow)
      CToolCommand34506(Document(), this, std::min(a.x, b.x), std::max(a.y, b.y),
                        std::max(a.x, b.x), std::min(a.y, b.y));
  if (!command) {
    ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0);
    return;
  }
  // A command whose run fails is still owned here and deleted; after a success it must not be
  // touched.
  if (!command->Run(RUN_INTERACTIVE | RUN_COMMIT | RUN_BACKGROUND)) delete command;
  // A click outside the image or on a speck drops the selection.
  if (m_nothingSelected && DocHooksOf().maskMode() == MASK_MODE_NEW) RemoveMask();
  m_nothingSelected = 0;
}

int CMaskWandTool::PaintWandMask(const RectL& rect) {
  DocRecord* record = Record();
  if (!record) return 0;
  const POINT seed = {rect.x0, rect.bottom};
  // Outside the image counts as nothing selected, which may drop the old mask in FinishMask. The
  // failures below leave the flag alone, so the old mask is kept.
  if (seed.x < 0 || seed.y < 0 || seed.x >= record->width || seed.y >= record->height) {
    m_nothingSelected = 1;
    return 0;
  }
  MaskSample sample;
  if (!MaskSampleBegin(&sample, record, m_toolState, seed)) return 0;
  DrawContext* ctx = CtxCreate();
  if (!ctx) {
    MaskSampleEnd(&sample);
    DocNoMemory();
    return 0;
  }
  DocSetProgressMode(record, PROGRESS_BUSY);
  ctx->progress = DocProgressCallbackPart;
  ctx->progressData = record;
  DocSetProgressBase(record, 0.0);
  DocSetProgressSpan(record, GROWTH_SHARE);
  const bool soft = m_toolState && ToolStateGetAntiAlias(m_toolState);
  int cancelled = 0;
  // The sample may cover only part of the document: with its origin at x 40, a seed at 100 is
  // column 60.
  const int32_t sx = seed.x - sample.origin.x, sy = seed.y - sample.origin.y;
  ImageHeader* region =
      soft ? ImgMaskFromColorPoint(ctx, sample.image, sample.range, sx, sy, &cancelled)
           : ImgMaskFromColorPoint1(ctx, sample.image, sample.range, sx, sy, &cancelled);
  // The origin is copied before the sample ends, because the region's place in the document
  // depends on it.
  const POINT origin = sample.origin;
  MaskSampleEnd(&sample);
  int ok = 0;
  if (!region) {
    // A cancelled growth also gives no region, and must not be reported as a lack of memory.
    if (!cancelled) DocNoMemory();
  } else {
    const RectL bounds = MaskRegionBounds(region, origin, true);
    ColorRec color;
    int merge = 0;
    RectL oldRect;
    if (RectIsEmpty(&bounds) || IsTinyOnScreen(bounds)) {
      m_nothingSelected = 1;
    } else if (BeginMaskEdit(&color, &merge, &oldRect)) {
      if (soft && !RectIsEmpty(&oldRect)) TileAlignRect(&oldRect, &oldRect, record->mask);
      DocSetProgressBase(record, GROWTH_SHARE);
      DocSetProgressSpan(record, 100.0 - GROWTH_SHARE);
      RectL both;
      // The old mask's rect is merged as well as the new bounds, since a merge can change old
      // pixels that the region misses. Rects that overlap go as one union, so shared pixels are
      // merged once; separate ones go one after the other, leaving out the gap between them.
      if (RectIntersect(&both, &oldRect, &bounds)) {
        RectUnion(&both, &oldRect, &bounds);
        ok = Combine(ctx, record->mask, region, origin, both, merge);
      } else {
        ok = Combine(ctx, record->mask, region, origin, oldRect, merge) &&
             Combine(ctx, record->mask, region, origin, bounds, merge);
      }
      if (ok) {
        EndMaskEdit(bounds, oldRect);
        if (DocIsIdle(record)) DocProgressCallback(100, record);
      }
    }
  }
  ImgFree(region);
  if (DocIsIdle(record)) ShellHooksOf().statusProgressEnd();
  DocSetProgressMode(record, PROGRESS_DONE);
  CtxFree(ctx);
  return ok;
}
