/*
 * Draws the nodes of a record from the base up into a destination image and, in the masked
 * variants, gathers their coverage in a second image. DocRenderNodes and DocRenderObjectsEx first
 * paint a background if the base node is not drawn, then hand the chosen nodes to a drawing step
 * through ForChosenNodes; the floating object comes last. Each step cuts the node to the requested
 * document rect and translates that part into destination and node coordinates. One drawing
 * context serves a whole walk, so opacity and merge mode are put back after each node that sets
 * them.
 */
#include "document/render.h"

#include "document/doc_hooks.h"
#include "document/doc_modes.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/selection.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/fills/pattern.h"
#include "raster/image.h"
#include "raster/kernels/merge_codes.h"
#include "raster/masks/mask_utils.h"
#include "raster/painting/paint_rect.h"
#include "raster/runs/mask_rec.h"

namespace {

// A rect of the destination: where the document rect `part` lands when `rect`'s corner is at
// (x, y).
struct Place {
  int32_t x, y;
};
// With `rect` starting at column 10, `part` at column 30 and x = 5, the part lands at column 25;
// rows work the same way from the bottom edges.
Place At(const RectL& part, const RectL& rect, int32_t x, int32_t y) {
  return {x + part.x0 - rect.x0, y + part.bottom - rect.bottom};
}

// Document coordinates become the node's own: for a node whose rect starts at column 40, a part
// starting at column 50 is read from column 10 of its bitmap.
RectL InNode(const RectL& part, const ObjectNode* node) {
  RectL local = part;
  RectOffset(&local, -node->rect.x0, -node->rect.bottom);
  return local;
}

// Reads the base node without a check, so callers return early when the record has no objects.
bool BaseDrawn(const DocRecord* record, uint32_t renderFlags) {
  return !(renderFlags & DOC_RENDER_SKIP_BASE) && DocRenderChooses(renderFlags, record->objects);
}

// The background of a rect of the destination where the base node is not drawn.
int PaintBackground(DrawContext* ctx, ImageHeader* dst, int32_t x, int32_t y, int32_t w, int32_t h,
                    const DocRecord* record, uint32_t backFlags) {
  // Black wins when both flags are set, because the current colour is fetched only without
  // DOC_BACK_BLACK.
  if (backFlags & (DOC_BACK_BLACK | DOC_BACK_PAPER)) {
    ColorRec color = ClrPlain(CLR_BW, 0, 0, 0, 0);
    if (!(backFlags & DOC_BACK_BLACK)) DocHooksOf().getCurrentColor(0, &color);
    return ImgPaintBox(ctx, dst, x, y, w, h, &color);
  }
  ColorRec first, second;
  DocHooksOf().getCheckerColors(&first, &second);
  // A grey image shown through ink curves takes the checker in its palette's colours, typed
  // as paletted for the while.
  const bool inks = record->colorMode == DOC_MODE_INKS && record->palette;
  // Type, flags and palette pointer are saved here and written back directly, also after a failed
  // fill, so the destination ends with its own palette and not the record's.
  const int32_t type = dst->type, flags = dst->flags;
  PaletteRec* palette = dst->palette;
  if (inks) ImageAttachPalette(dst, record->palette);
  const int ok = ImgFillPattern(dst, x, y, w, h, 0, 0, &first, &second);
  if (inks) {
    dst->type = type;
    dst->palette = palette;
    dst->flags = flags;
  }
  return ok;
}

// The image a node is drawn from; null to leave the node out.
ImageHeader* SourceOf(DocRecord* record, ObjectNode* node, uint32_t renderFlags) {
  // The bitmap serves unless full colour is asked for while one channel is shown (shownChannel is
  // not -1). In that case a node without a full-colour image yields null, which DrawNode treats as
  // nothing to draw and not as an error.
  if (!(renderFlags & DOC_RENDER_FULL_COLOR) || record->shownChannel == -1) return node->bitmap;
  return node->fullColor ? DocNodeShownImage(record, node) : nullptr;
}

// The nodes DocRenderNodes and DocRenderObjectsEx walk: from the base (or the node above it)
// up, the chosen ones only, without the topmost editable node when asked.
template <typename Each>
int ForChosenNodes(DocRecord* record, uint32_t renderFlags, Each each) {
  ObjectNode* start = record->objects;
  if (renderFlags & DOC_RENDER_SKIP_BASE) start = start ? start->next : nullptr;
  // A null point and no visible-only nodes make the lookup return the topmost editable node, which
  // can be the base itself. Without the flag `skip` is null and matches no node.
  const ObjectNode* skip =
      renderFlags & DOC_RENDER_SKIP_TOP ? DocObjectAtPoint(record, nullptr, 0) : nullptr;
  for (ObjectNode* n = start; n; n = n->next) {
    if (n == skip || !DocRenderChooses(renderFlags, n)) continue;
    // A 0 from the callback ends the walk at once, so the nodes above the failing one are not
    // drawn.
    if (!each(n)) return 0;
  }
  return 1;
}

// The node's editable state picks which flag applies: with backFlags 1 a locked masked node is
// drawn opaque while an editable one is still blended.
bool Opaque(const ObjectNode* node, uint32_t backFlags) {
  return backFlags & (node->editable ? DOC_BACK_OPAQUE_EDITABLE : DOC_BACK_OPAQUE_OTHERS);
}

// A failed composite: reported unless the user asked to stop.
int Failed(const DocRecord* record) {
  if (!DocCheckCancel(record)) DocNoMemory();
  return 0;
}

// One node into the destination over the part of the document rect its box covers.
int DrawNode(DrawContext* ctx, ImageHeader* dst, int32_t x, int32_t y, DocRecord* record,
             const RectL& rect, ObjectNode* node, uint32_t renderFlags, uint32_t backFlags) {
  RectL part;
  // A node outside the request counts as success, so that the walk goes on to the next one.
  if (!RectIntersect(&part, &node->box, &rect)) return 1;
  ImageHeader* src = SourceOf(record, node, renderFlags);
  if (!src) return 1;
  const Place to = At(part, rect, x, y);
  const RectL from = InNode(part, node);
  const int32_t w = RectWidth(part), h = RectHeight(part);
  if (!node->nodeMask) {
    // Opacity and merge mode do not apply to a node without mask.
    return ImgCompositeOp(ctx, dst, to.x, to.y, w, h, src, from.x0, from.bottom, w, h, 0)
               ? 1
               : Failed(record);
  }
  // The node's shape or mask goes onto a header of the node's pixels: the node's image keeps
  // what is attached to it for a view that paints it meanwhile.
  const bool opaque = Opaque(node, backFlags);
  ImageHeader* alias = ImageAlias(src);
  // Only the opaque path needs a shape; it is made from the mask over the `from` rect alone, not
  // over the whole node.
  MaskRec* shape = alias && opaque ? MaskRecFromGray(node->nodeMask, &from, 1) : nullptr;
  if (!alias || (opaque && !shape)) {
    ImageFreeAlias(&alias);
    DocNoMemory();
    return 1;
  }
  int ok;
  if (opaque) {
    ImgSetTransparency(alias, shape);
    // The shape covers just `from`, so the alias is told which of its pixels the shape belongs to.
    ImgSetTransparencyRect(nullptr, alias, &from);
    ok = ImgCompositeOp(ctx, dst, to.x, to.y, w, h, alias, from.x0, from.bottom, w, h,
                        COMP_SOURCE_TRANSPARENCY | COMP_IGNORE_MASK);
  } else {
    ImgSetMask(nullptr, nullptr, alias, node->nodeMask, nullptr);
    // The previous merge mode is kept so it can be restored for the next node, which draws with
    // the same context.
    const int mode = CtxSetMergeMode(ctx, node->mergeMode);
    // The percentage is rounded to a byte: 50 gives (12750 + 50) / 100 = 128, and 100 gives 255.
    CtxSetOpacity(ctx, uint8_t(DocOpacityByte(node->opacity)));
    ok = ImgCompositeOp(ctx, dst, to.x, to.y, w, h, alias, from.x0, from.bottom, w, h,
                        uint32_t(node->mergeMode) | COMP_SOURCE_MASK | COMP_IGNORE_MASK);
    CtxSetOpacity(ctx, 255);
    CtxSetMergeMode(ctx, mode);
  }
  ImageFreeAlias(&alias);
  // Freed after the alias that refers to it; on the blended path `shape` is null.
  MaskRecFree(shape);
  return ok ? 1 : Failed(record);
}

// The whole image is taken to be the base node's rect, so record->objects must not be null here.
RectL RectOrWhole(const DocRecord* record, const RectL* rect) {
  return rect ? *rect : record->objects->rect;
}

}  // namespace

bool DocRenderChooses(uint32_t renderFlags, const ObjectNode* node) {
  // The flags widen the choice and do not narrow it: VISIBLE with EDITABLE (3) also chooses a
  // hidden node that is editable. DOC_RENDER_ALL chooses a node whatever its state.
  return (renderFlags & DOC_RENDER_ALL) || ((renderFlags & DOC_RENDER_VISIBLE) && node->visible) ||
         ((renderFlags & DOC_RENDER_EDITABLE) && node->editable) ||
         ((renderFlags & DOC_RENDER_SELECTED) && node->selected);
}

int DocRenderNodes(ImageHeader* dst, int32_t x, int32_t y, DocRecord* record, const RectL* rect,
                   uint32_t renderFlags, uint32_t backFlags) {
  // A record without nodes is a success and leaves the destination untouched, background included.
  if (!record->objects) return 1;
  DrawContext* ctx = DocNewContext();
  if (!ctx) return 0;
  const RectL area = RectOrWhole(record, rect);
  int ok = 1;
  if (!BaseDrawn(record, renderFlags) && !(backFlags & DOC_BACK_NONE)) {
    ok = PaintBackground(ctx, dst, x, y, RectWidth(area), RectHeight(area), record, backFlags);
  }
  // A failed background skips the nodes, but control still reaches the release of the context.
  ok = ok && ForChosenNodes(record, renderFlags, [&](ObjectNode* n) {
         return DrawNode(ctx, dst, x, y, record, area, n, renderFlags, backFlags);
       });
  CtxFree(ctx);
  return ok;
}

int DocRender(ImageHeader* dst, int32_t x, int32_t y, DocRecord* record, const RectL* rect,
              uint32_t renderFlags, uint32_t backFlags) {
  // The floating object is drawn only if the nodes succeeded, as it has to lie on top of them.
  return DocRenderNodes(dst, x, y, record, rect, renderFlags, backFlags) &&
         DocRenderFloating(dst, x, y, record, rect);
}

int DocRenderFloating(ImageHeader* dst, int32_t x, int32_t y, DocRecord* record, const RectL* rect) {
  return DocRenderFloatingMasked(dst, nullptr, x, y, record, rect);
}

int DocRenderFloatingMasked(ImageHeader* dst, ImageHeader* mask, int32_t x, int32_t y,
                            DocRecord* record, const RectL* rect) {
  ObjectNode* floating = record->floating;
  if (!floating || !floating->bitmap || !record->objects) return 1;
  const RectL area = RectOrWhole(record, rect);
  RectL part;
  if (!RectIntersect(&part, &floating->rect, &area)) return 1;
  const Place to = At(part, area, x, y);
  const RectL from = InNode(part, floating);
  const int32_t w = RectWidth(part), h = RectHeight(part);
  ImageHeader* alias = ImageAlias(floating->bitmap);
  if (!alias) {
    DocNoMemory();
    return 0;
  }
  // The mask goes onto a temporary header, so the floating object's own bitmap header is not
  // changed by the drawing.
  ImgSetMask(nullptr, nullptr, alias, floating->nodeMask, nullptr);
  constexpr uint32_t kFlags = COMP_SOURCE_MASK | COMP_IGNORE_MASK;
  // No context is passed in either form, and the object's opacity and merge mode are not read:
  // only its mask shapes the result.
  const int ok = mask ? ImgCompositeMasked(nullptr, dst, to.x, to.y, w, h, mask, 0, alias, from.x0,
                                           from.bottom, kFlags)
                      : ImgComposite(nullptr, dst, to.x, to.y, w, h, nullptr, alias, from.x0,
                                     from.bottom, w, h, nullptr, kFlags);
  ImageFreeAlias(&alias);
  if (!ok) DocNoMemory();
  return ok ? 1 : 0;
}

int DocRenderObjectsEx(ImageHeader* dst, ImageHeader* mask, int32_t x, int32_t y, DocRecord* record,
                       const RectL* rect, uint32_t renderFlags, uint32_t backFlags) {
  if (!record->objects) return 1;
  const RectL area = RectOrWhole(record, rect);
  const int32_t w = RectWidth(area), h = RectHeight(area);
  DrawContext* ctx = DocNewContext();
  if (!ctx) return 0;
  int ok = 1;
  const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0), clear = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  if ((renderFlags & DOC_RENDER_ALL) || BaseDrawn(record, renderFlags)) {
    ok = ImgPaintBox(ctx, mask, x, y, w, h, &open);
    // Released before the call because DocRenderNodes makes a context of its own.
    CtxFree(ctx);
    return ok && DocRenderNodes(dst, x, y, record, rect, renderFlags, backFlags);
  }
  // With DOC_BACK_NONE the mask is not cleared either: image and mask both keep what they hold,
  // and the nodes are laid over that earlier result.
  if (!(backFlags & DOC_BACK_NONE)) {
    ok = PaintBackground(ctx, dst, x, y, w, h, record, backFlags) &&
         ImgPaintBox(ctx, mask, x, y, w, h, &clear);
  }
  ok = ok && ForChosenNodes(record, renderFlags, [&](ObjectNode* n) {
         RectL part;
         if (!RectIntersect(&part, &n->rect, &area)) return 1;
         const Place to = At(part, area, x, y);
         const RectL from = InNode(part, n);
         const bool opaque = Opaque(n, backFlags);
         ImageHeader* alias = ImageAlias(n->bitmap);
         if (!alias) return Failed(record);
         ImgSetMask(nullptr, nullptr, alias, n->nodeMask, nullptr);
         // An opaque node gets full opacity here and normal merging below, but its mask still
         // limits where it is drawn. This replaces the shape that DrawNode builds for the same
         // flags.
         CtxSetOpacity(ctx, opaque ? 255 : uint8_t(DocOpacityByte(n->opacity)));
         const uint32_t code = opaque ? uint32_t(MERGE_NORMAL) : uint32_t(n->mergeMode);
         // Image and mask are updated together, so the coverage left by lower nodes is there when
         // the next node is laid over them.
         const int done = ImgCompositeMasked(
             ctx, dst, to.x, to.y, RectWidth(part), RectHeight(part), mask, 0, alias, from.x0,
             from.bottom, code | COMP_SOURCE_MASK | COMP_IGNORE_MASK);
         CtxSetOpacity(ctx, 255);
         ImageFreeAlias(&alias);
         return done ? 1 : Failed(record);
       });
  CtxFree(ctx);
  return ok;
}

int DocRenderWithMask(ImageHeader* dst, ImageHeader* mask, int32_t x, int32_t y, DocRecord* record,
                      const RectL* rect, uint32_t renderFlags, uint32_t backFlags) {
  // The floating object needs the mask as the nodes left it, hence the order; a failure in the
  // first step leaves it out.
  return DocRenderObjectsEx(dst, mask, x, y, record, rect, renderFlags, backFlags) &&
         DocRenderFloatingMasked(dst, mask, x, y, record, rect);
}

int DocRenderMaskUnion(ImageHeader* mask, int32_t x, int32_t y, DocRecord* record,
                       const RectL* rect, uint32_t kind) {
  if (!record->objects) return 1;
  DrawContext* ctx = DocNewContext();
  if (!ctx) return 0;
  const RectL area = RectOrWhole(record, rect);
  const int32_t w = RectWidth(area), h = RectHeight(area);
  // The product of every object's inverse mask, inverted at the end: their union.
  const ColorRec white = ClrPlain(CLR_BW, 1, 0, 0, 0), black = ClrPlain(CLR_BW, 0, 0, 0, 0);
  // White is the neutral start of the product. Two overlapping objects of about half coverage take
  // a pixel from 1 to 0.5 and then 0.25, and the final inversion gives 0.75, more than either
  // alone but never above full.
  ImgPaintBox(ctx, mask, x, y, w, h, &white);
  for (ObjectNode* n = record->objects ? record->objects->next : nullptr; n; n = n->next) {
    RectL part;
    if (!DocRenderChooses(kind, n) || !RectIntersect(&part, &n->rect, &area)) continue;
    const Place to = At(part, area, x, y);
    const RectL from = InNode(part, n);
    // Opacity weakens the darkening: at 50 percent an object without mask takes a white pixel only
    // about halfway to black, so it adds about half coverage.
    CtxSetOpacity(ctx, uint8_t(DocOpacityByte(n->opacity)));
    if (n->nodeMask) {
      ImgMergeRect(ctx, mask, to.x, to.y, n->nodeMask, from.x0, from.bottom, RectWidth(part),
                   RectHeight(part), 1);
    } else {
      // At full opacity this leaves 0, which the inversion turns into full coverage over the part.
      ImgPaintBox(ctx, mask, to.x, to.y, RectWidth(part), RectHeight(part), &black);
    }
    CtxSetOpacity(ctx, 255);
  }
  // There is no source image: the merge code works on the mask's own pixels. Where no object was
  // drawn, white turns into 0.
  const int ok =
      ImgComposite(ctx, mask, x, y, w, h, nullptr, nullptr, 0, 0, 0, 0, nullptr, MERGE_INVERT);
  CtxFree(ctx);
  return ok;
}

int DocRenderMask(ImageHeader* mask, int32_t x, int32_t y, DocRecord* record, const RectL* rect,
                  uint32_t kind) {
  return DocRenderMaskUnion(mask, x, y, record, rect, kind);
}
