#include "document/transfer/copy_records.h"

#include <cstring>

#include "color/tone_curves.h"
#include "document/commands/object_ids.h"
#include "document/doc_hooks.h"
#include "document/doc_inks.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/doc_strings.h"
#include "document/image_like.h"
#include "document/mask_area.h"
#include "document/node_fit.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "foundation/res_string.h"
#include "raster/cache/image_fill.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/palettes/palette.h"

namespace {

// A record for copies out of `source`: colour mode and depth of `image`, the source's
// resolutions and a copy of its palette, a base of the bounds' size (`fullSize`) or 2 x 2, and
// the bounds' size as its size.
DocRecord* NewCopyRecord(const DocRecord* source, const ImageHeader* image, const RectL& bounds,
                         int fullSize) {
  const int mode = ImageTypeToColorMode(image->type);
  PaletteRec* palette = nullptr;
  if (source->palette && (mode == DOC_MODE_PALETTED || mode == DOC_MODE_INKS)) {
    palette = PalCopy(source->palette);
    if (!palette) {
      DocNoMemory();
      return nullptr;
    }
  }
  const int32_t w = RectWidth(bounds), h = RectHeight(bounds);
  DocRecord* copy = DocCreate(nullptr, DOC_FORMAT_DEFAULT, 0, mode, mode, fullSize ? w : 2,
                              fullSize ? h : 2, image->bitsPerPixel, image->planes, image->rowBytes,
                              source->xResolution, source->yResolution, palette, nullptr);
  if (!copy) {
    if (palette) PalFree(palette);
    return nullptr;
  }
  copy->width = w;
  copy->height = h;
  return copy;
}

// The source's tone curves go with a copy; a copy of a record without them takes its palette
// into its nodes.
int FinishCopy(DocRecord* copy, const DocRecord* source) {
  if (source->toneCurves) {
    ToneCurveSet* curves = ToneCurvesCopy(source->toneCurves);
    if (!curves || !DocSetToneCurves(copy, curves)) return 0;
  } else if (copy->palette) {
    DocSetPalette(copy, copy->palette);
  }
  return 1;
}

// Moves the node by (dx, dy), its box and a text's anchor following its rect, and appends it.
void AppendMoved(DocRecord* copy, ObjectNode* node, int32_t dx, int32_t dy) {
  NodeMoveBy(node, dx, dy);
  node->box = node->rect;
  DocAppendObject(copy, node);
}

DocRecord* Failed(DocRecord* copy) {
  DocFree(&copy);
  return nullptr;
}

}  // namespace

DocRecord* DocFromSelectedObjects(DocRecord* record, int fullSize) {
  RectL bounds;
  if (!record || !DocCountSelected(record) || !DocSelectionBounds(&bounds, record)) return nullptr;
  DocRecord* copy = NewCopyRecord(record, record->objects->bitmap, bounds, fullSize);
  if (!copy) return nullptr;
  const ObjectNode* active = DocActiveObjectNode(record);
  for (ObjectNode* n = record->objects->next; n; n = n->next) {
    if (!n->selected) continue;
    ObjectNode* node = nullptr;
    if (n == active) {
      if (!NodeCopyToBox(&node, record, n)) return Failed(copy);
      if (!node) continue;  // nothing of it shows
    } else if (!(node = NodeDuplicate(n))) {
      return Failed(copy);
    }
    AppendMoved(copy, node, -bounds.x0, -bounds.bottom);
  }
  return FinishCopy(copy, record) ? copy : Failed(copy);
}

DocRecord* DocFromFloating(DocRecord* record, int fullSize) {
  if (!record || !record->floating) return nullptr;
  const ObjectNode* floating = record->floating;
  DocRecord* copy = NewCopyRecord(record, record->objects->bitmap, floating->rect, fullSize);
  if (!copy) return nullptr;
  ObjectNode* node = NodeDuplicate(floating);
  if (!node) return Failed(copy);
  NodeSetName(node, ResLoadString(OBJ_STR_FLOATING_NAME));
  AppendMoved(copy, node, -floating->rect.x0, -floating->rect.bottom);
  return FinishCopy(copy, record) ? copy : Failed(copy);
}

DocRecord* DocFromMaskArea(DocRecord* record, int fullSize) {
  if (!record || !record->mask) return nullptr;
  ObjectNode* node = nullptr;
  const int lifted = DocNodeFromMaskArea(&node, record, 1);
  if (lifted != DOC_LIFT_DONE) {
    if (lifted != DOC_LIFT_FAILED && DocIsIdle(record))
      DocHooksOf().frameWarning(ResLoadString(DOC_STR_CANNOT_LIFT));
    return nullptr;
  }
  node->selected = 1;
  const RectL bounds = node->rect;
  DocRecord* copy = NewCopyRecord(record, node->bitmap, bounds, fullSize);
  if (!copy) {
    NodeFree(&node);
    return nullptr;
  }
  AppendMoved(copy, node, -bounds.x0, -bounds.bottom);
  return FinishCopy(copy, record) ? copy : Failed(copy);
}

ImageHeader* MakeFullMask(const ImageHeader* image) {
  ImageHeader* mask = ImgCreate(IMG_MASK8, image->width, image->height, image->resolutionX,
                                image->resolutionY, 1, nullptr, nullptr);
  if (!mask || !ImgFillLevel(mask, 255)) {
    if (mask) ImgFree(mask);
    DocNoMemory();
    return nullptr;
  }
  return mask;
}

namespace {

// Copies of `first` and every node above it, with new ids, appended to `copy`.
int AppendCopies(DocRecord* copy, const ObjectNode* first) {
  const char* floatingName = ResLoadString(OBJ_STR_FLOATING_NAME);
  for (const ObjectNode* n = first; n; n = n->next) {
    ObjectNode* node = NodeCopyNewId(n);
    if (!node) return 0;
    if (std::strcmp(n->name, floatingName) == 0) NodeSetName(node, n->name);
    node->box = node->rect;
    DocAppendObject(copy, node);
  }
  return 1;
}

// The base node of the source gets a full mask when it has none, so that it can stand as an
// object.
int GiveBaseMask(DocRecord* record) {
  ObjectNode* base = record->objects;
  if (base->nodeMask) return 1;
  base->nodeMask = MakeFullMask(base->bitmap);
  return base->nodeMask != nullptr;
}

}  // namespace

DocRecord* DocCopyWholeImage(DocRecord* record) {
  if (!record || !record->objects) return nullptr;
  const RectL whole = {0, record->height - 1, record->width - 1, 0};
  DocRecord* copy = NewCopyRecord(record, record->objects->bitmap, whole, 0);
  if (!copy) return nullptr;
  if (!GiveBaseMask(record) || !AppendCopies(copy, record->objects)) return Failed(copy);
  return FinishCopy(copy, record) ? copy : Failed(copy);
}

DocRecord* DocDuplicateRecord(DocRecord* record, int overNewBase) {
  if (!record || !record->objects) return nullptr;
  DocRecord* copy;
  const ObjectNode* first;
  if (overNewBase) {
    const RectL whole = {0, record->height - 1, record->width - 1, 0};
    copy = NewCopyRecord(record, record->objects->bitmap, whole, 1);
    if (!copy) return nullptr;
    if (!GiveBaseMask(record)) return Failed(copy);
    first = record->objects;
  } else {
    ObjectNode* base = NodeCopyNewId(record->objects);
    // The copy's record takes its base's palette: a copy of its own, never the source's.
    if (base && !ImageOwnPalette(base->bitmap)) {
      NodeFree(&base);
      DocNoMemory();
      return nullptr;
    }
    copy = base ? DocCreateFromNode(base) : nullptr;
    if (!copy) return nullptr;
    copy->width = record->width;
    copy->height = record->height;
    copy->xResolution = record->xResolution;
    copy->yResolution = record->yResolution;
    first = record->objects->next;
  }
  if (!AppendCopies(copy, first)) return Failed(copy);
  return FinishCopy(copy, record) ? copy : Failed(copy);
}
