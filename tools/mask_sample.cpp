#include "tools/mask_sample.h"

#include "document/composite.h"
#include "document/doc_report.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "document/render.h"
#include "document/selection.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/cache/image_fill.h"
#include "raster/cache/tile.h"
#include "raster/masks/mask_bounds.h"
#include "raster/pixel.h"
#include "tools/tool_tolerance.h"

namespace {

bool MaskSetAt(const ImageHeader* mask, int32_t x, int32_t y) {
  ColorRec c = {};
  return !mask || (ImgGetPixel(&c, mask, x, y) && c.comp[0] != 0);
}

}  // namespace

bool MaskSampleBegin(MaskSample* s, DocRecord* record, const ToolState* state, POINT seed) {
  *s = {};
  ColorRec low = ClrPlain(CLR_GRAY, 0, 0, 0, 0), high = low;
  bool tolerance = true;
  if (ObjectNode* node = DocActiveObjectNode(record)) {
    s->origin = {node->rect.x0, node->rect.bottom};
    if (MaskSetAt(node->nodeMask, seed.x - s->origin.x, seed.y - s->origin.y)) {
      s->image = node->bitmap;
      s->node = node;
      ImgSetMask(&s->previousMask, &s->previousRect, node->bitmap, node->nodeMask, nullptr);
    } else {
      s->image = node->nodeMask;
      tolerance = false;
    }
  } else if (DocObjectAtPoint(record, &seed, 1)) {
    DocBuildComposite(record, record->compositeScope);
    s->image = record->composite ? record->composite : record->objects->bitmap;
  } else {
    s->rendered = ImageNewFilled(IMG_MASK8, record->width, record->height, 0);
    const RectL all = {0, record->height - 1, record->width - 1, 0};
    if (!s->rendered || !DocRenderMask(s->rendered, 0, 0, record, &all, 0x10)) {
      MaskSampleEnd(s);
      DocNoMemory();
      return false;
    }
    s->image = s->rendered;
    tolerance = false;
  }
  if (tolerance) {
    ToolStateToleranceColor(state, s->image, s->image->type, &low);
    high = low;
  }
  s->range = ImgFillCreate(FILL_UNIFORM, 0, 1, &low, nullptr, &low, &high, 0, 0, 0, 0, nullptr,
                           nullptr, 0);
  if (!s->range) {
    MaskSampleEnd(s);
    DocNoMemory();
    return false;
  }
  return true;
}

void MaskSampleEnd(MaskSample* s) {
  if (s->node) {
    ImageHeader* ignored = nullptr;
    RectL rect;
    ImgSetMask(&ignored, &rect, s->node->bitmap, s->previousMask, &s->previousRect);
  }
  ImgFree(s->rendered);
  ImgFillFree(s->range);
  *s = {};
}

RectL MaskRegionBounds(ImageHeader* region, POINT origin, bool tileAligned) {
  RectL bounds = {0, 0, -1, 0};
  if (region->type == IMG_MASK8) {
    if (ImgMaskBounds(&bounds, region) && tileAligned) TileAlignRect(&bounds, &bounds, region);
  } else {
    const ColorRec none = ClrPlain(CLR_BW, 0, 0, 0, 0);
    RectL found;
    if (ImgFindBounds(region, &found, 0, 0, region->width, region->height, &none, &none))
      RectNormalize(&bounds, &found);
  }
  if (!RectIsEmpty(&bounds)) RectOffset(&bounds, origin.x, origin.y);
  return bounds;
}
