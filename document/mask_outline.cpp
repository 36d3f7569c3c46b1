/*
 * Traces the outline of the record's mask from a thresholded duplicate, which is freed before the
 * polylines are handed over.
 */
#include "document/mask_outline.h"

#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/outline_trace.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/masks/mask_region_utils.h"

PolyList* DocTraceMaskOutline(DocRecord* record, RectL* bounds, int resetProgress) {
  if (!record || !record->mask) return nullptr;
  // Thresholding overwrites the pixels, so it works on a copy and the mask keeps its soft edges.
  ImageHeader* copy = ImgDuplicate(record->mask);
  if (!copy) return DocNoMemory(), nullptr;
  DrawContext* ctx = DocNewContext();
  const bool thresholded =
      ctx && ImgMaskThresholdRect(ctx, copy, 0, 0, copy->width, copy->height, 128);
  CtxFree(ctx);
  if (!thresholded) {
    // Only a failed threshold is reported here; a missing context returns null without a report
    // from this function.
    if (ctx) DocNoMemory();
    ImgFree(copy);
    return nullptr;
  }
  if (bounds) *bounds = record->maskBounds;
  if (resetProgress) {
    DocSetProgressBase(record, 0);
    DocSetProgressSpan(record, 100);
  }
  PolyList* outline = OutlineTrace(record, copy, nullptr, nullptr, 0);
  ImgFree(copy);
  return outline;
}
