#include "io/import/object_pages.h"

#include <vector>

#include "color/tone_curve_files.h"
#include "document/change_type.h"
#include "document/doc_inks.h"
#include "document/doc_record.h"
#include "document/node_groups.h"
#include "document/object_node.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "io/filter/filter_request.h"
#include "io/import/import_steps.h"
#include "io/import/native_block.h"
#include "io/import/object_block.h"
#include "raster/image.h"
#include "raster/masks/mask_feather.h"
#include "raster/palettes/palette.h"
#include "raster/transfer.h"

namespace {

bool Meets(const RectL& a, const RectL& b) {
  return a.x0 <= b.x1 && a.x1 >= b.x0 && a.bottom <= b.top && a.top >= b.bottom;
}

// A new mask image (type 99) of the page's size holding its grey values; null when memory
// runs out.
ImageHeader* MaskFromPage(ImageHeader* page) {
  ImageHeader* grey = page->bitsPerPixel == 8 && page->type != IMG_PALETTED
                          ? nullptr
                          : ImgChangeType(page, IMG_GRAY8, 0, nullptr);
  ImageHeader* source = grey ? grey : page;
  if (source->bitsPerPixel != 8) return nullptr;
  const int32_t w = source->width, h = source->height, stride = ((w + 3) / 4) * 4;
  ImageHeader* mask = ImgCreate(IMG_MASK8, w, h, source->resolutionX, source->resolutionY, 1, nullptr, nullptr);
  std::vector<uint8_t> rows;
  bool ok = mask != nullptr;
  if (ok) {
    rows.resize(size_t(stride) * size_t(h));
    const ImgReadRequest read = {source, 0, 0, w, h, rows.data()};
    ok = ImgReadRect(&read) && ImgWriteRect(mask, 0, 0, w, h, stride, rows.data(), 0);
  }
  ImgFree(grey);
  if (!ok) {
    ImgFree(mask);
    return nullptr;
  }
  return mask;
}

// The object's images share the first object's type and palette.
ImageHeader* LikeFirst(ImageHeader* image, const ObjectNode* first) {
  if (first == nullptr || first->bitmap == nullptr || first->bitmap->type == image->type) return image;
  ImageHeader* converted = ImgChangeType(image, first->bitmap->type, 2, first->bitmap->palette);
  ImgFree(image);
  return converted;
}

void SharePalette(ImageHeader* image, const ObjectNode* first) {
  if (first == nullptr || first->bitmap == nullptr || first->bitmap->palette == nullptr) return;
  if (image->type != IMG_PALETTED || image->palette == first->bitmap->palette) return;
  if (!(image->flags & IMG_FLAG_PALETTE_NOT_OWNED)) PalFree(image->palette);
  image->palette = first->bitmap->palette;
  image->flags |= IMG_FLAG_PALETTE_NOT_OWNED;
}

void Append(ObjectNode** nodes, ObjectNode* node) {
  if (*nodes == nullptr) {
    *nodes = node;
    return;
  }
  ObjectNode* top = NodeTop(*nodes);
  top->next = node;
  node->prev = top;
}

enum class Masked { yes, dropped, failed };

// The mask pages the object's sub-items name; an entry of another kind, or a mask of another
// size than the object's image, drops the object.
Masked ReadMasks(ImportState* s, ObjectNode* node, int32_t feather) {
  FilterRequest* r = s->request;
  FilterSubItem* items = r->subItems;
  const int32_t count = items ? r->subItemCount : 0;
  r->subItems = nullptr;
  r->subItemCount = 0;
  Masked result = count > 0 ? Masked::yes : Masked::dropped;
  for (int32_t i = 0; i < count && result == Masked::yes; ++i) {
    if (items[i].kind != int32_t(FPK_OBJECT_MASK)) {
      result = Masked::dropped;
      break;
    }
    ImageHeader* page = ImportBeginPage(r, items[i].page) ? ImportReadImage(s) : nullptr;
    if (page == nullptr) {
      result = Masked::failed;
      break;
    }
    if (page->width != node->bitmap->width || page->height != node->bitmap->height) {
      ImgFree(page);
      result = Masked::dropped;
      break;
    }
    ImageHeader* mask = MaskFromPage(page);
    ImgFree(page);
    if (mask == nullptr) {
      ReportNoMemoryAt(__FILE__, __LINE__);
      r->errorCode = FLT_ERR_MEMORY;
      result = Masked::dropped;
      break;
    }
    if (feather > 0) ImgFeatherMask(nullptr, mask, feather, 0, 0, 1, nullptr);
    ImgFree(node->nodeMask);
    node->nodeMask = mask;
  }
  MemFree(items);
  return result;
}

}  // namespace

int ImportReadObjectPage(ImportState* s, ObjectNode** nodes, const RectL& pageRect) {
  FilterRequest* r = s->request;
  const bool imagePage = r->pageKind == FPK_IMAGE;
  ImageHeader* image = ImportReadImage(s);
  if (image == nullptr) return 0;
  ObjectBlock block;
  if (imagePage) {
    ObjectBlockDefault(image->width, image->height, &block);
    // A page of a document hands its curves over in its document block.
    NativeDocBlock document;
    if (NativeDocBlockRead(r->extraBlock, &document) && (document.sections & NB_DOC_TONE_CURVES)) {
      block.sections |= NB_OBJ_TONE_CURVES;
      block.toneCurves = document.toneCurves;
    }
  } else if (!ObjectBlockRead(r->extraBlock, r->formatId, &block)) {
    ImgFree(image);
    return 1;
  }
  // Placed on the part read: what lies outside it is left out.
  if (pageRect.x1 != pageRect.x0 && pageRect.top != pageRect.bottom) {
    if (!Meets(block.rect, pageRect)) {
      ImgFree(image);
      return 1;
    }
    block.rect = {block.rect.x0 - pageRect.x0, block.rect.top - pageRect.bottom,
                  block.rect.x1 - pageRect.x0, block.rect.bottom - pageRect.bottom};
  }
  image = LikeFirst(image, *nodes);
  if (image == nullptr) {
    r->errorCode = FLT_ERR_MEMORY;
    return 0;
  }
  SharePalette(image, *nodes);
  ObjectNode* node = NodeCreate(image);
  if (node == nullptr) {
    ImgFree(image);
    ReportNoMemoryAt(__FILE__, __LINE__);
    return 1;
  }
  if (!ObjectBlockApply(block, node)) {
    NodeFree(&node);
    ReportNoMemoryAt(__FILE__, __LINE__);
    return 1;
  }
  // The curves of the list; a set the block does not hold well gives the default set.
  if (block.sections & NB_OBJ_TONE_CURVES) {
    ToneCurvesFree(s->toneCurves);
    s->toneCurves = ToneCurvesFromBlock(block.toneCurves);
    if (s->toneCurves == nullptr) s->toneCurves = ToneCurvesCreate();
  }
  if (!imagePage) {
    const Masked masked = ReadMasks(s, node, block.feather);
    if (masked != Masked::yes) {
      NodeFree(&node);
      return masked == Masked::failed ? 0 : 1;
    }
  }
  // The rectangle always has the image's size.
  node->rect.x1 = node->rect.x0 + node->bitmap->width - 1;
  node->rect.top = node->rect.bottom + node->bitmap->height - 1;
  node->box = node->rect;
  Append(nodes, node);
  NodeMakeDefaultName(s->owner, node, 0);
  return 1;
}

DocRecord* MakeDocumentFromNodes(ObjectNode* nodes, ToneCurveSet* curves, const ColorRec& paper) {
  RectL bounds{};
  NodeListBounds(nodes, &bounds);
  for (ObjectNode* n = nodes; n; n = n->next) {
    n->rect = {n->rect.x0 - bounds.x0, n->rect.top - bounds.bottom, n->rect.x1 - bounds.x0,
               n->rect.bottom - bounds.bottom};
    n->box = n->rect;
  }
  const ImageHeader* like = nodes->bitmap;
  const int32_t w = (bounds.x1 > bounds.x0 ? bounds.x1 - bounds.x0 : bounds.x0 - bounds.x1) + 1;
  const int32_t h = (bounds.top > bounds.bottom ? bounds.top - bounds.bottom : bounds.bottom - bounds.top) + 1;
  // The base owns its copy of the palette; a base that cannot be made leaves it to us.
  PaletteRec* own = like->type == IMG_PALETTED ? PalCopy(like->palette) : nullptr;
  ImageHeader* base =
      like->type == IMG_PALETTED
          ? (own ? ImgCreatePaletted(own, w, h, like->bitsPerPixel, 1, like->resolutionX,
                                     like->resolutionY, 1, &paper, nullptr)
                 : nullptr)
          : ImgCreate(like->type, w, h, like->resolutionX, like->resolutionY, 1, &paper, nullptr);
  if (base && base->type == IMG_PALETTED)
    base->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  else
    PalFree(own);
  // The record takes the base over, also when it cannot be made.
  DocRecord* record = DocFromBitmap(base);
  if (record == nullptr) {
    ToneCurvesFree(curves);
    ReportNoMemoryAt(__FILE__, __LINE__);
    return nullptr;
  }
  if (!DocTakeToneCurves(record, curves)) {
    DocFree(&record);
    return nullptr;
  }
  record->objects->next = nodes;
  nodes->prev = record->objects;
  return record;
}

// The file's group ids are ids of the run that wrote it: a node made later in this run could
// take one of them and join a group it never belonged to. The groups keep their members but
// take ids of this run.
void ImportFixGroupIds(DocRecord* record) {
  ObjectNode* base = record->objects;
  if (base == nullptr) return;
  base->groupId = 0;
  NodeRenumberGroups(base->next);
}

void ImportShareRecordPalette(DocRecord* record) {
  PaletteRec* palette = record->palette;
  if (palette == nullptr || record->objects == nullptr) return;
  const auto apart = [palette](const ObjectNode* n) {
    return n->bitmap && n->bitmap->type == IMG_PALETTED && n->bitmap->palette != palette;
  };
  for (const ObjectNode* n = record->objects->next; n; n = n->next) {
    if (apart(n) && !PalSameEntries(n->bitmap->palette, palette)) return;
  }
  // The objects' palettes are shared among them: each owned one is freed once all point away.
  std::vector<PaletteRec*> owned;
  for (ObjectNode* n = record->objects->next; n; n = n->next) {
    if (!apart(n)) continue;
    if (!(n->bitmap->flags & IMG_FLAG_PALETTE_NOT_OWNED)) owned.push_back(n->bitmap->palette);
    n->bitmap->palette = palette;
    n->bitmap->flags |= IMG_FLAG_PALETTE_NOT_OWNED;
  }
  for (PaletteRec* p : owned) PalFree(p);
}
