/*
 * Works out which editable object owns each pixel of a record and stores the answer as
 * transparency records on the objects' bitmaps. DocUpdateCoverage settles the easy cases first
 * (coverage off, or just the lowest object editable), then clips the rect and lets a CoveragePass
 * walk the node list from the top down. The pass carries two one-bit images the size of the area,
 * and a node's result depends on the nodes handled before it, so the order of the walk matters.
 */
#include "document/coverage.h"

#include "document/composite.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/selection.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/convert/threshold.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/kernels/merge_codes.h"
#include "raster/masks/mask_utils.h"
#include "raster/painting/paint_rect.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/mask_runs.h"

namespace {

// The bitmap hands back its former record, which has to be freed here.
void DropRecord(ImageHeader* bitmap) { MaskRecFree(ImgSetTransparency(bitmap, nullptr)); }

// One pass of the coverage over an area, from the topmost editable node down. `acc` holds each
// node's shape, `open` the pixels no node above covers.
struct CoveragePass {
  DocRecord* record;
  RectL area;
  DrawContext* ctx = nullptr;
  ImageHeader* acc = nullptr;
  ImageHeader* open = nullptr;

  // Runs on every way out, so a step that fails in Run needs no cleanup of its own.
  ~CoveragePass() {
    ImgFree(acc);
    ImgFree(open);
    CtxFree(ctx);
  }

  int32_t w() const { return RectWidth(area); }
  int32_t h() const { return RectHeight(area); }

  // The accumulator becomes the node's shape over `part` (the rest cleared).
  bool Shape(const ObjectNode* node, const RectL& part, bool first) {
    if (!first && !ImgFill(acc, 0)) return false;
    const int32_t x = part.x0 - area.x0, y = part.bottom - area.bottom;
    const int32_t pw = RectWidth(part), ph = RectHeight(part);
    if (!node->nodeMask) {
      const ColorRec set = ClrPlain(CLR_BW, 1, 0, 0, 0);
      return ImgPaintBox(ctx, acc, x, y, pw, ph, &set);
    }
    return ImgThresholdToBits(acc, x, y, node->nodeMask, part.x0 - node->rect.x0,
                              part.bottom - node->rect.bottom, pw, ph, 1);
  }

  // Writes the accumulator over `part` into the node's record (made when it has none).
  bool Store(ImageHeader* bitmap, const ObjectNode* node, const RectL& part) {
    if (!bitmap->transparency) {
      MaskRec* record = MaskRecCreate(bitmap->width, bitmap->height);
      if (!record) return false;
      ImgSetTransparency(bitmap, record);
    }
    RectL local = part;
    RectOffset(&local, -node->rect.x0, -node->rect.bottom);
    return MaskRecToImageRect(bitmap->transparency, &local, acc, part.x0 - area.x0,
                              part.bottom - area.bottom);
  }

  bool Op(ImageHeader* dst, ImageHeader* src, uint32_t code) {
    return ImgComposite(ctx, dst, 0, 0, w(), h(), nullptr, src, 0, 0, w(), h(), nullptr, code);
  }

  int Run(ObjectNode* start) {
    ctx = CtxCreate();
    acc = ImageNewFilled(IMG_BITS1, w(), h(), 0);
    open = ImageNewFilled(IMG_BITS1, w(), h(), 0);
    if (!ctx || !acc || !open) return 0;
    bool first = true;
    for (ObjectNode* n = start; n; n = n->prev) {
      RectL part;
      // A node that cannot be edited gets no record and hides nothing below it. `first` stays set
      // until a node meets the area.
      if (!n->editable || !RectIntersect(&part, &n->rect, &area)) continue;
      if (!Shape(n, part, first)) return 0;
      if (first) {
        if (!Store(n->bitmap, n, part) || !Op(open, acc, MERGE_INVERTED_SOURCE)) return 0;
        first = false;
        continue;
      }
      if (!Op(acc, open, MERGE_AND) || !Store(n->bitmap, n, part)) return 0;
      // `acc` now holds shape AND open, so `open` loses just those pixels: shape 1 over open 1
      // stores 1 and leaves 0, shape 0 over open 1 stores 0 and leaves 1. The head of the list has
      // nothing below it, so the step is skipped there.
      if (n != record->objects && (!Op(acc, nullptr, MERGE_INVERT) || !Op(open, acc, MERGE_AND))) {
        return 0;
      }
    }
    return 1;
  }
};

}  // namespace

int DocUpdateCoverage(DocRecord* record, const RectL* rect) {
  DocAddDirtyRect(record, rect);
  if (record->displayState && record->displayState->coverageOff) {
    for (ObjectNode* n = record->objects; n; n = n->next) {
      if (n->editable) DropRecord(n->bitmap);
    }
    return 1;
  }
  ObjectNode* start = DocObjectAtPoint(record, nullptr, 0);
  if (!start) return 1;
  if (start == record->objects) {
    DropRecord(start->bitmap);
    return 1;
  }
  const RectL whole = {0, record->height - 1, record->width - 1, 0};
  CoveragePass pass = {record, whole};
  // A rect wholly outside the image leaves nothing to recompute and counts as success.
  if (rect && !RectIntersect(&pass.area, rect, &whole)) return 1;
  if (!pass.Run(start)) {
    DocNoMemory();
    return 0;
  }
  return 1;
}

int DocUpdateMovedRect(DocRecord* record, const RectL* oldRect, const RectL* newRect) {
  RectL both;
  // Rects that lie apart are done singly, since their union could be far larger: 10 by 10 pixels
  // moved 1000 across would give 10100 pixels instead of 200.
  if (RectIntersect(nullptr, oldRect, newRect)) {
    RectUnion(&both, oldRect, newRect);
    return DocUpdateCoverage(record, &both);
  }
  const int a = DocUpdateCoverage(record, oldRect);
  const int b = DocUpdateCoverage(record, newRect);
  return a && b;
}

int DocSetDisplayFlag(DocRecord* record, int value) {
  DocDisplayState* state = record->displayState;
  if (!state) return 0;
  const int previous = state->coverageOff;
  // Set before the update, which reads it to choose between dropping and rebuilding the records.
  state->coverageOff = value;
  if (previous != value) DocUpdateCoverage(record, nullptr);
  return previous;
}
