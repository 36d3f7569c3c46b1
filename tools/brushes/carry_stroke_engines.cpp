/*
 * Drags paint along a stroke by laying pixels picked up earlier at the next dab. Setup makes one
 * slot per bristle, BeginStroke fills the slots with images of the dab mask's size, and PaintDab
 * lays a bristle's image and then refreshes it from the source. A null m_carried is the shared
 * sign that nothing can be carried, and painting stops on it. Two fields differ only in case:
 * m_pickUp is the flag that asks for a first fill, m_pickup the percent mixed in after each dab.
 */
#include "tools/brushes/carry_stroke_engines.h"

#include <new>

#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/merge_names.h"
#include "document/render.h"
#include "document/selection.h"
#include "foundation/report.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/masks/mask_utils.h"
#include "raster/painting/paint_region.h"
#include "tools/brushes/brush_nib.h"
#include "tools/brushes/dab_paint.h"
#include "tools/brushes/edge_fill.h"
#include "tools/brushes/nib_shapes.h"
#include "tools/tool_state.h"

IMPLEMENT_DYNAMIC(CCarryStrokeEngine, CDabStrokeEngine)
IMPLEMENT_DYNAMIC(CSmearStrokeEngine, CCarryStrokeEngine)

namespace {

// A null image counts as a different size, so a slot that was never filled can be tested too. The
// pixel type is not compared.
bool SameSize(const ImageHeader* image, int width, int height) {
  return image && image->width == width && image->height == height;
}

}  // namespace

CCarryStrokeEngine::~CCarryStrokeEngine() { FreeCarried(); }

// The two arrays are tested separately because Setup may have got only one of them. The loop needs
// m_bristleCount as it was when the arrays were made, so Setup and Release call this before the
// base class.
void CCarryStrokeEngine::FreeCarried() {
  ImgFree(m_scratch);
  m_scratch = nullptr;
  for (int i = 0; i < m_bristleCount; ++i) {
    if (m_carried) ImgFree(m_carried[i]);
    if (m_carriedMasks) ImgFree(m_carriedMasks[i]);
  }
  delete[] m_carried;
  delete[] m_carriedMasks;
  m_carried = m_carriedMasks = nullptr;
}

void CCarryStrokeEngine::Setup(ToolState* s) {
  FreeCarried();
  CDabStrokeEngine::Setup(s);
  if (s == nullptr) return;
  m_mergeModeId = s->nib.mergeModeId;
  // The trailing () zeroes the slots; FitCarried and FreeCarried read them before any image
  // exists.
  m_carried = new (std::nothrow) ImageHeader*[m_bristleCount]();
  m_carriedMasks = new (std::nothrow) ImageHeader*[m_bristleCount]();
  if (m_carried == nullptr || m_carriedMasks == nullptr) {
    // Dropping both arrays when one is missing lets later code test m_carried alone.
    FreeCarried();
    ReportNoMemoryAt(__FILE__, __LINE__);
  }
}

void CCarryStrokeEngine::Release() {
  FreeCarried();
  CDabStrokeEngine::Release();
}

// The scratch image is shared by the bristles, and a misfit in any of the three images remakes
// this bristle's pair. After a failure the slots hold null or a usable image, so a later call
// tries again.
int CCarryStrokeEngine::FitCarried(int i, int w, int h) {
  if (SameSize(m_carried[i], w, h) && SameSize(m_carriedMasks[i], w, h) &&
      SameSize(m_scratch, w, h))
    return 1;
  const ImageHeader* like = m_target->objects->bitmap;
  ImgFree(m_carried[i]);
  ImgFree(m_carriedMasks[i]);
  m_carried[i] = CreateImageLike(like, w, h);
  m_carriedMasks[i] = NibMaskCreate(w, h);
  if (!SameSize(m_scratch, w, h)) {
    ImgFree(m_scratch);
    m_scratch = CreateImageLike(like, w, h);
  }
  if (m_carried[i] && m_carriedMasks[i] && m_scratch) return 2;
  ReportNoMemoryAt(__FILE__, __LINE__);
  return 0;
}

// m_target is set ahead of the base call because FitCarried takes the image type from it. Without
// a dab mask the images start at 1 by 1, and PaintDab refits them.
void CCarryStrokeEngine::BeginStroke(CToolBase* tool, DocRecord* source, DocRecord* target) {
  m_target = target;
  int w = 1, h = 1;
  if (m_nib && !m_nib->GetMaskSize(&w, &h)) w = h = 1;
  if (m_carried && target && target->objects && target->objects->bitmap) {
    // New images, of the type of this target.
    ImgFree(m_scratch);
    m_scratch = nullptr;
    for (int i = 0; i < m_bristleCount; ++i) {
      ImgFree(m_carried[i]);
      // The null slot also makes FitCarried free and remake the mask. Keeping an old image of
      // equal size would keep the type of the previous target, since only sizes are compared.
      m_carried[i] = nullptr;
      if (!FitCarried(i, w, h)) {
        // A stroke without its carried images paints nothing.
        FreeCarried();
        // The arrays are gone now, so another round would index null.
        break;
      }
    }
  }
  m_pickUp = 1;
  m_inside = 1;
  CDabStrokeEngine::BeginStroke(tool, source, target);
}

// PaintDab clears m_inside when a dab that had to pick up misses the image. The flag covers the
// whole position: one such bristle makes them all pick up again at the next one.
void CCarryStrokeEngine::PaintDabs() {
  if (m_carried == nullptr) return;
  m_inside = 1;
  CDabStrokeEngine::PaintDabs();
  m_pickUp = !m_inside;
}

void CCarryStrokeEngine::TakeSource(ImageHeader* image, ImageHeader* mask,
                                    const RectL& sourceRect) {
  const int w = image->width, h = image->height;
  if (ObjectNode* node = DocActiveObjectNode(m_source)) {
    // The corner of the source rect in the object's own pixels, negative where the rect starts
    // left of or below it: a rect at 10 and an object at 30 give x = -20.
    const int x = sourceRect.x0 - node->rect.x0, y = sourceRect.bottom - node->rect.bottom;
    ImgFill(image, 0);
    ImageHeader* previous = nullptr;
    RectL previousRect;
    // The object's mask is attached to its bitmap for this one composite, and the bitmap's earlier
    // mask is put back right after, as the bitmap belongs to the document.
    ImgSetMask(&previous, &previousRect, node->bitmap, node->nodeMask, nullptr);
    ImgComposite(nullptr, image, 0, 0, w, h, nullptr, node->bitmap, x, y, w, h, nullptr,
                 COMP_SOURCE_MASK);
    ImgSetMask(nullptr, nullptr, node->bitmap, previous, &previousRect);
    if (mask) {
      ImgFill(mask, 0);
      RectL inside;
      if (node->nodeMask) {
        ImgComposite(nullptr, mask, 0, 0, w, h, nullptr, node->nodeMask, x, y, w, h, nullptr,
                     COMP_PLAIN);
      } else if (RectIntersect(&inside, &sourceRect, &node->rect)) {
        // An object without a mask holds every pixel of its rect.
        const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
        ImgPaintRegion(nullptr, mask, inside.x0 - sourceRect.x0, inside.bottom - sourceRect.bottom,
                       RectWidth(inside), RectHeight(inside), nullptr, nullptr, nullptr, nullptr,
                       &open, 0);
      }
    }
    return;
  }
  DocRender(image, 0, 0, m_source, &sourceRect, DOC_RENDER_EDITABLE, DAB_SOURCE_BACK);
  StrokeEdgeFill(image, sourceRect, m_source->width, m_source->height);
}

void CSmearStrokeEngine::PaintDab(POINT, const RectL& sourceRect, POINT, const RectL& targetRect,
                                  ImageHeader* mask, const RectL& maskRect, int i) {
  if (m_carried == nullptr || m_source == nullptr || m_target == nullptr) return;
  // A nib that changed its size by the dynamics starts a new carry.
  const int fit = FitCarried(i, mask->width, mask->height);
  if (fit == 0) return;
  ImageHeader* carried = m_carried[i];
  ImageHeader* carriedMask = m_carriedMasks[i];
  ObjectNode* node = DocActiveObjectNode(m_target);
  // Images made anew (fit 2) hold nothing yet, so they are filled even when no pick-up was asked
  // for.
  if (m_pickUp || fit == 2) {
    const RectL image = {0, m_target->height - 1, m_target->width - 1, 0};
    if (!RectIntersect(nullptr, &targetRect, &image)) {
      // Needed for refitted images as well: the next call finds them fitting and gets 1, so only
      // the pick-up that follows from this flag keeps unfilled pixels from being laid.
      m_inside = 0;
      return;
    }
    TakeSource(carried, node ? carriedMask : nullptr, sourceRect);
  }
  // In an object the paint lies only where the carried pixels were the object's.
  ImageHeader* dabMask = mask;
  ImageHeader* merged = nullptr;
  if (node) {
    // The merge goes into a copy, since the mask passed in is the caller's and may serve further
    // dabs.
    merged = ImgDuplicate(mask);
    if (merged == nullptr) {
      ReportNoMemoryAt(__FILE__, __LINE__);
      return;
    }
    ImgMergeRect(nullptr, merged, 0, 0, carriedMask, 0, 0, mask->width, mask->height, 0);
    dabMask = merged;
  }
  MarkChanged(targetRect);
  const uint32_t flags = DAB_COMPOSITE_FLAGS | uint32_t(MergeModeFromStringId(m_mergeModeId));
  // Where the mask's pixel (0, 0) falls in the target; with the target rect at 0 and the mask rect
  // at 5 it is -5.
  const POINT origin = {targetRect.x0 - maskRect.x0, targetRect.bottom - maskRect.bottom};
  if (node) {
    ImageHeader* previous = nullptr;
    RectL previousRect;
    ImgSetMask(&previous, &previousRect, carried, dabMask, nullptr);
    ImgCompositeMasked(m_ctx, node->bitmap, targetRect.x0 - node->rect.x0,
                       targetRect.bottom - node->rect.bottom, RectWidth(maskRect),
                       RectHeight(maskRect), node->nodeMask, 0, carried, maskRect.x0,
                       maskRect.bottom, flags);
    // The carried image outlives the merged mask, which is freed below, so it must not stay
    // attached.
    ImgSetMask(nullptr, nullptr, carried, previous, &previousRect);
  } else {
    DabCompositeImage(m_ctx, m_target, carried, origin, targetRect, dabMask, maskRect, flags);
  }
  ImgFree(merged);
  if (m_pickup >= 100) {
    // What now lies under the dab goes on unchanged.
    TakeSource(carried, node ? carriedMask : nullptr, sourceRect);
  } else if (m_pickup > 0) {
    TakeSource(m_scratch, nullptr, sourceRect);
    // 50 percent becomes opacity 127 of 255. The context also paints the dabs, so its old opacity
    // is put back after the mix. At 0 percent neither branch runs and the same paint travels on.
    const int opacity = CtxSetOpacity(m_ctx, uint8_t(m_pickup * 255 / 100));
    ImgComposite(m_ctx, carried, 0, 0, carried->width, carried->height, nullptr, m_scratch, 0, 0,
                 carried->width, carried->height, nullptr, 0);
    CtxSetOpacity(m_ctx, uint8_t(opacity));
  }
}
