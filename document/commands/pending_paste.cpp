/*
 * Shows a pasted node inside the selection while it can still be moved. DocPlacePendingPaste
 * copies the node's pixels into the floating object's bitmap where the node, the selection bounds
 * and the floating object meet, after keeping that bitmap in savedImage and the shown shape in
 * visibleMask. DocTakeBackPendingPaste reverses this and carries edits back into the node, so a
 * move goes through it first. Rects include their edge pixels and y runs up, so bottom is the
 * smaller value and row offsets count from it.
 */
#include "document/commands/pending_paste.h"

#include <algorithm>

#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/kernels/merge_codes.h"
#include "raster/masks/mask_region_utils.h"

namespace {

// The marquee's kind of the paste outline.
constexpr int MARQUEE_PASTE_KIND = 2;

// A source composited into the destination through the source's mask (attached for the copy,
// its own attachment kept aside).
int CompositeThrough(ImageHeader* dst, int32_t dx, int32_t dy, int32_t w, int32_t h,
                     ImageHeader* src, int32_t sx, int32_t sy, ImageHeader* srcMask) {
  ImageHeader* attached;
  RectL attachedRect;
  ImgSetMask(&attached, &attachedRect, src, srcMask, nullptr);
  const int ok = ImgComposite(nullptr, dst, dx, dy, w, h, nullptr, src, sx, sy, w, h, nullptr,
                              COMP_SOURCE_MASK | COMP_IGNORE_MASK);
  // The source's own mask goes back on whether or not the composite worked.
  ImgSetMask(nullptr, nullptr, src, attached, &attachedRect);
  return ok;
}

int Copy(ImageHeader* dst, int32_t dx, int32_t dy, int32_t w, int32_t h, ImageHeader* src,
         int32_t sx, int32_t sy, uint32_t flags = COMP_PLAIN) {
  return ImgComposite(nullptr, dst, dx, dy, w, h, nullptr, src, sx, sy, w, h, nullptr, flags);
}

// The shown part goes back: into the node (with the edits made to it), and the floating
// object's pixels from before into the floating bitmap.
int TakeBack(PendingPaste* p, ObjectNode* floating) {
  // With no mask or an empty shown part there is nothing to take back, and that counts as success.
  if (!p->visibleMask || !p->savedImage || p->width <= 0 || p->height <= 0) return 1;
  // The order matters: the node must collect its pixels from the floating bitmap before the saved
  // ones overwrite them there.
  const int ok =
      CompositeThrough(p->node->bitmap, p->srcX, p->srcY, p->width, p->height, floating->bitmap,
                       p->dstX, p->dstY, p->visibleMask) &&
      Copy(floating->bitmap, p->dstX, p->dstY, p->width, p->height, p->savedImage, p->dstX,
           p->dstY);
  ImgFree(p->visibleMask);
  // The null mask marks the part as taken back, so a second call does nothing.
  p->visibleMask = nullptr;
  return ok;
}

}  // namespace

// Frees the node and both images and clears the caller's pointer; 0 when there was no pending
// paste. The floating bitmap is not touched, so pixels shown in it stay unless they were taken
// back before.
int PendingPasteFree(PendingPaste** pending) {
  PendingPaste* p = *pending;
  if (!p) return 0;
  NodeFree(&p->node);
  ImgFree(p->savedImage);
  ImgFree(p->visibleMask);
  delete p;
  *pending = nullptr;
  return 1;
}

void DocRedrawPendingPaste(CImageDocument* document) {
  DocRecord* record = document ? document->record : nullptr;
  if (!record) return;
  if (CImageView* view = DocGetActiveView(record)) {
    DocHooksOf().rebuildMarquee(view, MARQUEE_PASTE_KIND, nullptr);
  }
  if (document->pendingPaste && document->pendingPaste->node) {
    // Covers only the node's present rect, not the place it was moved from.
    document->InvalidateViews(&document->pendingPaste->node->rect, 0);
  }
}

int DocTakeBackPendingPaste(CImageDocument* document) {
  DocRecord* record = document ? document->record : nullptr;
  PendingPaste* p = document ? document->pendingPaste : nullptr;
  // Having nothing pending is a success, so callers can call this without checking first.
  if (!p || !p->node || !record || !record->floating) return 1;
  if (TakeBack(p, record->floating)) return 1;
  DocNoMemory();
  return 0;
}

int DocPlacePendingPaste(CImageDocument* document, int32_t dx, int32_t dy) {
  DocRecord* record = document ? document->record : nullptr;
  PendingPaste* p = document ? document->pendingPaste : nullptr;
  ObjectNode* floating = record ? record->floating : nullptr;
  if (!p || !p->node || !floating) return 0;
  ObjectNode* node = p->node;
  // A zero offset takes nothing back. The floating bitmap must then hold its own pixels, because
  // it is copied below as the saved image.
  if ((dx || dy) && !DocTakeBackPendingPaste(document)) return 0;
  RectOffset(&node->rect, dx, dy);
  RectOffset(&node->box, dx, dy);
  // The shown part: where the node meets the selection.
  RectL part;
  const bool shows = RectIntersect(&part, &record->maskBounds, &node->rect) &&
                     RectIntersect(&part, &part, &floating->rect);
  // Offsets of the shown part within each bitmap: with the node's left edge at 10, the floating
  // object's at 30 and the part starting at 30, srcX is 20 and dstX is 0. When nothing shows, the
  // zero size makes a later take-back skip the copying.
  p->srcX = shows ? part.x0 - node->rect.x0 : 0;
  p->srcY = shows ? part.bottom - node->rect.bottom : 0;
  p->dstX = shows ? part.x0 - floating->rect.x0 : 0;
  p->dstY = shows ? part.bottom - floating->rect.bottom : 0;
  p->width = shows ? RectWidth(part) : 0;
  p->height = shows ? RectHeight(part) : 0;
  ImageHeader* fb = floating->bitmap;
  // The mask has the floating bitmap's size, so dstX and dstY serve for both. It starts at 0,
  // which means nothing is shown.
  ImageHeader* visible = ImageNewFilled(IMG_MASK8, fb->width, fb->height, 0);
  // Copied before the node's pixels go in, since this is what a take-back restores.
  ImageHeader* saved = visible ? ImgDuplicate(fb) : nullptr;
  bool ok = saved != nullptr;
  // A node without a mask counts as a full rectangle and is filled with 255.
  if (ok && shows) {
    // The node's shape there, cut by the selection's.
    ok = (node->nodeMask ? Copy(visible, p->dstX, p->dstY, p->width, p->height, node->nodeMask,
                                p->srcX, p->srcY)
                         : ImgMaskFillRect(visible, p->dstX, p->dstY, p->width, p->height, 255)) &&
         (!floating->nodeMask ||
          Copy(visible, 0, 0, fb->width, fb->height, floating->nodeMask, 0, 0,
               MERGE_AND | COMP_PLAIN));
  }
  if (!ok) {
    ImgFree(visible);
    ImgFree(saved);
    DocNoMemory();
    return 0;
  }
  // The old images are released only now that both new ones are complete.
  ImgFree(p->visibleMask);
  ImgFree(p->savedImage);
  p->visibleMask = visible;
  p->savedImage = saved;
  if (shows) {
    // The node's pixels into the floating bitmap where they show.
    ImageHeader* attached;
    RectL attachedRect;
    // For the copy, the floating bitmap carries the visible mask and the node's bitmap carries
    // none. Both attachments are put back before the result is tested, so a failed copy leaves
    // them as they were.
    ImgSetMask(&attached, &attachedRect, fb, visible, nullptr);
    ImageHeader* nodeMask;
    RectL nodeMaskRect;
    ImgSetMask(&nodeMask, &nodeMaskRect, node->bitmap, nullptr, nullptr);
    ok = Copy(fb, p->dstX, p->dstY, p->width, p->height, node->bitmap, p->srcX, p->srcY, 0);
    ImgSetMask(nullptr, nullptr, node->bitmap, nodeMask, &nodeMaskRect);
    ImgSetMask(nullptr, nullptr, fb, attached, &attachedRect);
    if (!ok) {
      DocNoMemory();
      return 0;
    }
  }
  return 1;
}

RectL PendingPasteCentreRect(const RectL& bounds, const RectL& nodeRect, int32_t width,
                             int32_t height) {
  const int32_t w = RectWidth(nodeRect), h = RectHeight(nodeRect);
  // With bounds of 0 to 99 both ways and a node 20 wide and 10 high, x0 is 0 + 50 - 10 = 40 and
  // top is 99 - 50 + 5 = 54, so the rows run from 45 to 54.
  int32_t x0 = bounds.x0 + RectWidth(bounds) / 2 - w / 2;
  int32_t top = bounds.top - RectHeight(bounds) / 2 + h / 2;
  // Held inside the document, the left and bottom edges winning for a node larger than it.
  if (x0 + w > width) x0 = width - w;
  x0 = std::max(x0, 0);
  if (top >= height) top = height - 1;
  // Comes after the upper limit so that the bottom edge wins: a height of 150 in a document of 100
  // gives top 99 first, then 149, with the bottom at 0.
  if (top - h + 1 < 0) top = h - 1;
  return RectOfBox(x0, top - h + 1, w, h);
}

void PendingPasteClampMove(const DocRecord* record, const RectL& nodeRect, int32_t* dx,
                           int32_t* dy) {
  // Without a mask the move is not limited.
  if (!record || !record->mask) return;
  const RectL& b = record->maskBounds;
  RectL moved = nodeRect;
  RectOffset(&moved, *dx, *dy);
  // Any overlap with the selection bounds leaves the offsets as they are.
  if (RectIntersect(nullptr, &moved, &b)) return;
  const int32_t w = RectWidth(moved), h = RectHeight(moved);
  // One column and one row stay inside on each side the move left.
  if (moved.bottom > b.top) {
    moved.bottom = b.top;
  } else if (moved.top < b.bottom) {
    moved.bottom = b.bottom - h + 1;
  }
  // Each axis is corrected only if the node left on that side. With bounds from 10 to 19 and a
  // width of 5, a node ending at 4 gets x0 = 10 - 5 + 1 = 6 and shares column 10; one starting at
  // 30 gets x0 = 19.
  if (moved.x1 < b.x0) {
    moved.x0 = b.x0 - w + 1;
  } else if (moved.x0 > b.x1) {
    moved.x0 = b.x1;
  }
  *dx = moved.x0 - nodeRect.x0;
  *dy = moved.bottom - nodeRect.bottom;
}
