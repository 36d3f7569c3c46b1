#include "document/preview.h"

#include <algorithm>

#include "document/doc_info.h"
#include "document/doc_modes.h"
#include "document/doc_types.h"
#include "document/image_like.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/palettes/palette.h"
#include "raster/view_map.h"

void DocFitSize(int32_t width, int32_t height, int32_t side, int32_t* outWidth,
                int32_t* outHeight) {
  if (width >= height) {
    *outWidth = side;
    *outHeight = std::max<int32_t>(1, int32_t(int64_t{height} * side / std::max(width, 1)));
  } else {
    *outHeight = side;
    *outWidth = std::max<int32_t>(1, int32_t(int64_t{width} * side / height));
  }
}

ImageHeader* DocGetFlatImage(DocRecord* record) {
  ImageHeader*& preview = record->preview;
  if (preview && preview->type != record->objects->bitmap->type) {
    ImgFree(preview);
    preview = nullptr;
  }
  if (!DocIsModified(record)) record->previewDirty = {0, 0, -1, 0};
  if (preview) {
    if (!RectIsEmpty(&record->previewDirty)) {
      DocRenderPreview(preview, record, &record->previewDirty);
    }
  } else {
    preview = DocMakePreview(record);
    if (preview && !ImageOwnPalette(preview)) {
      ImgFree(preview);
      preview = nullptr;
    }
  }
  record->previewDirty = {0, 0, -1, 0};
  return preview ? ImgDuplicate(preview) : nullptr;
}

ImageHeader* DocMakePreview(DocRecord* record) {
  ImageHeader* shown = DocNodeShownImage(record, record->objects);
  if (!shown) return nullptr;
  int32_t w, h;
  DocFitSize(record->width, record->height, DOC_PREVIEW_SIDE, &w, &h);
  ImageHeader* preview = CreateImageLike(shown, w, h);
  if (preview && !DocRenderPreview(preview, record, nullptr)) {
    ImgFree(preview);
    preview = nullptr;
  }
  return preview;
}

namespace {

// The node's shown image stretched whole onto the preview pixels its rect covers: a masked node
// with its merge mode and opacity through its mask, else plainly. 0 on failure.
int DrawScaled(DrawContext* ctx, ImageHeader* image, DocRecord* record, ObjectNode* node) {
  ImageHeader* src = DocNodeShownImage(record, node);
  if (!src) return 0;
  RectL map;
  CtxImageRectToDeviceCover(&map, ctx, &node->rect);
  // A masked node is drawn through a header of its pixels carrying its mask: its image keeps
  // the document mask it carries for a job that works through it meanwhile.
  ImageHeader* alias = node->nodeMask ? ImageAliasMasked(src, node->nodeMask) : nullptr;
  if (node->nodeMask && !alias) return 0;
  uint32_t code = COMP_IGNORE_MASK;
  if (alias) {
    CtxSetOpacity(ctx, uint8_t(node->opacity * 255 / 100));
    code |= uint32_t(node->mergeMode) | COMP_SOURCE_MASK;
  }
  const int ok = ImgComposite(ctx, image, map.x0, map.bottom, RectWidth(map), RectHeight(map),
                              nullptr, alias ? alias : src, 0, 0, src->width, src->height,
                              nullptr, code);
  CtxSetOpacity(ctx, 255);
  ImageFreeAlias(&alias);
  return ok;
}

}  // namespace

int DocRenderPreview(ImageHeader* image, DocRecord* record, const RectL* rect) {
  const RectL whole = {0, record->height - 1, record->width - 1, 0};
  RectL area;
  if (!RectIntersect(&area, rect ? rect : &whole, &whole)) return 1;
  DrawContext* ctx = CtxCreate();
  if (!ctx) return 0;
  CtxSetScale(ctx, image->width, image->height, record->width, record->height);
  RectL target;
  CtxImageRectToDeviceCover(&target, ctx, &area);
  RectL all;
  RectOfImage(&all, image);
  int ok = RectIntersect(&target, &target, &all) ? 1 : 0;
  // Grey shown through ink curves is drawn as grey, the palette given back afterwards.
  const bool inks = record->colorMode == DOC_MODE_INKS && image->type == IMG_PALETTED;
  if (inks) {
    const bool owned = !(image->flags & IMG_FLAG_PALETTE_NOT_OWNED);
    PaletteRec* own = ImageDetachPalette(image);
    if (owned) PalFree(own);
  }
  // Each node is stretched whole onto the pixels its rect covers, the preview's clip keeping
  // the drawing inside the target; the floating object goes over them all.
  RectL clip;
  ImgSetClipRect(&clip, image, &target);
  for (ObjectNode* n = record->objects; ok && n; n = n->next) {
    if (n->visible) ok = DrawScaled(ctx, image, record, n);
  }
  if (ok && record->floating) ok = DrawScaled(ctx, image, record, record->floating);
  ImgSetClipRect(nullptr, image, &clip);
  if (inks) ImageAttachPalette(image, record->palette);
  CtxFree(ctx);
  return ok;
}
