#include "document/commands/apply_masked.h"

#include "document/commands/band_cursor.h"
#include "document/commands/rect_undo.h"
#include "document/coverage.h"
#include "document/display_state.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "document/editable.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "document/outlines.h"
#include "document/render.h"
#include "document/selection.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"

namespace {

// Every write of the write-back: the source's own items honoured, the destination's too.
constexpr uint32_t kWriteFlags = COMP_SOURCE_TRANSPARENCY | COMP_SOURCE_MASK;

// Bands of whole tile rows of the image, where a band holds one.
int32_t TileRows(const ImageHeader* image) { return ImgIsTiled(image) ? image->tileHeight : 1; }

// What one call holds: its drawing context and the band images, freed on every way out.
struct Bands {
  DrawContext* ctx = DocNewContext();
  ImageHeader* temp = nullptr;
  ImageHeader* tempMask = nullptr;

  ~Bands() {
    ImgFree(temp);
    ImgFree(tempMask);
    if (ctx) CtxFree(ctx);
  }

  // `*slot` becomes an image like `like` of the size, remade only when the size changes.
  static bool Like(ImageHeader** slot, const ImageHeader* like, int32_t w, int32_t h) {
    if (*slot && (*slot)->width == w && (*slot)->height == h) return true;
    ImgFree(*slot);
    *slot = CreateImageLike(like, w, h);
    return *slot != nullptr;
  }

  // w x h pixels of `src` at (sx, sy) into `dst` at (dx, dy).
  bool Write(ImageHeader* dst, int32_t dx, int32_t dy, ImageHeader* src, int32_t sx, int32_t sy,
             int32_t w, int32_t h, uint32_t flags = kWriteFlags) {
    if (ImgComposite(ctx, dst, dx, dy, w, h, nullptr, src, sx, sy, w, h, nullptr, flags)) {
      return true;
    }
    DocNoMemory();
    return false;
  }
};

// The bitmap's clip mask taken off for a while (with `off`), and put back.
struct MaskOff {
  ImageHeader* bitmap;
  ImageHeader* mask = nullptr;
  RectL rect = {};
  MaskOff(ImageHeader* image, bool off) : bitmap(off ? image : nullptr) {
    if (bitmap) ImgSetMask(&mask, &rect, bitmap, nullptr, nullptr);
  }
  ~MaskOff() {
    if (bitmap) ImgSetMask(nullptr, nullptr, bitmap, mask, &rect);
  }
};

// One band of DocApplyMasked.
struct Apply {
  DocRecord* record;
  ImageHeader* image;
  const RectL& rect;
  bool swap;
  bool ignoreMask;
  Bands& bands;
  uint32_t code = 0;          // the merge code of the writes
  bool pastCoverage = false;  // the edit targets written past their coverage records

  // The floating object alone: the part of the band inside its rect.
  bool Floating(const RectL& band) {
    ObjectNode* floating = record->floating;
    RectL part;
    if (!RectIntersect(&part, &band, &floating->rect)) return true;
    const int32_t w = RectWidth(part), h = RectHeight(part);
    const int32_t fx = part.x0 - floating->rect.x0, fy = part.bottom - floating->rect.bottom;
    const int32_t ix = part.x0 - rect.x0, iy = part.bottom - rect.bottom;
    ImageHeader* bitmap = floating->bitmap;
    if (swap && (!Bands::Like(&bands.temp, bitmap, w, h) ||
                 !bands.Write(bands.temp, 0, 0, bitmap, fx, fy, w, h))) {
      return false;
    }
    {
      const MaskOff off(bitmap, ignoreMask);
      if (!bands.Write(bitmap, fx, fy, image, ix, iy, w, h, kWriteFlags | code)) return false;
    }
    return !swap || bands.Write(image, ix, iy, bands.temp, 0, 0, w, h);
  }

  // Every edit target that meets the band; with swap the document's rendering of the band
  // goes into the image afterwards.
  bool Targets(const RectL& band) {
    DocDisplayState* state = record->displayState;
    ImageHeader* bitmap;
    RectL clip;
    if (!state || !DocFirstEditTarget(&bitmap, &clip, state, bands.ctx, &band)) return true;
    const int32_t w = RectWidth(band), h = RectHeight(band);
    bool ok = !swap || (Bands::Like(&bands.temp, image, w, h) &&
                        DocRender(bands.temp, 0, 0, record, &band, DOC_RENDER_EDITABLE,
                                  DOC_BACK_OPAQUE_EDITABLE | DOC_BACK_BLACK));
    for (bool more = ok; more;) {
      const RectL& at = state->iterNode->rect;
      const MaskOff off(bitmap, ignoreMask);
      ok = bands.Write(bitmap, clip.x0, clip.bottom, image, clip.x0 + at.x0 - rect.x0,
                       clip.bottom + at.bottom - rect.bottom, RectWidth(clip), RectHeight(clip),
                       kWriteFlags | code |
                           (pastCoverage ? COMP_IGNORE_TRANSPARENCY : CoverageFlag(bitmap, clip)));
      more = ok && DocNextEditTarget(&bitmap, &clip, state, bands.ctx);
    }
    DocEndEditTargets(state, bands.ctx);
    return ok && (!swap || bands.Write(image, band.x0 - rect.x0, band.bottom - rect.bottom,
                                       bands.temp, 0, 0, w, h));
  }

  bool Band(const RectL& band) {
    return record->floating && record->floating->bitmap ? Floating(band) : Targets(band);
  }
};

}  // namespace

int DocApplyMasked(DocRecord* record, ImageHeader* image, const RectL* rect, int swap,
                   int ignoreMask) {
  if (RectIsEmpty(rect)) return 1;
  Bands bands;
  if (!bands.ctx) return 0;
  Apply apply = {record, image, *rect, swap != 0, ignoreMask != 0, bands};
  if (!swap) return apply.Band(*rect) ? 1 : 0;
  BandCursor cursor;
  for (bool more = BandFirst(&cursor, rect, image->bitsPerPixel, TileRows(image)); more;
       more = BandNext(&cursor)) {
    if (!apply.Band(cursor.band)) return 0;
  }
  return 1;
}

int DocCompositeIntoTargets(DocRecord* record, ImageHeader* image, const RectL* rect,
                            uint32_t code) {
  if (RectIsEmpty(rect)) return 1;
  Bands bands;
  if (!bands.ctx) return 0;
  Apply apply = {record, image, *rect, false, false, bands, code & 0xFFFF, true};
  return apply.Band(*rect) ? 1 : 0;
}

int DocPutImage(DocRecord* record, const ImageMaskPair& pair, const RectL* rect, int swap,
                int ignoreMask) {
  if ((DocObjectModes(record) & DOC_OBJECTS_WHOLE) && pair.mask) {
    return DocSwapObjectPixels(record, pair.image, pair.mask, rect, swap);
  }
  return DocApplyMasked(record, pair.image, rect, swap, ignoreMask);
}

int DocSwapObjectPixels(DocRecord* record, ImageHeader* image, ImageHeader* mask,
                        const RectL* rect, int swap) {
  ObjectNode* node = DocObjectAtPoint(record, nullptr, 0);
  if (!node || RectIsEmpty(rect)) return node ? 1 : 0;
  Bands bands;
  if (!bands.ctx) return 0;
  bool ok = true;
  {
    // The object's pixels and mask are exchanged as they are, past the document mask and the
    // coverage, which follow the new mask afterwards.
    const MaskOff bitmapOff(node->bitmap, true);
    const MaskOff maskOff(node->nodeMask, node->nodeMask != nullptr);
    BandCursor cursor;
    RectL band = *rect;
    bool more = true;
    if (swap) {
      more = BandFirst(&cursor, rect, image->bitsPerPixel + 8, TileRows(image));
      band = cursor.band;
    }
    while (ok && more) {
      RectL part;
      if (RectIntersect(&part, &band, &node->rect)) {
        const int32_t w = RectWidth(part), h = RectHeight(part);
        const int32_t ox = part.x0 - node->rect.x0, oy = part.bottom - node->rect.bottom;
        const int32_t ix = part.x0 - rect->x0, iy = part.bottom - rect->bottom;
        const auto exchange = [&](ImageHeader* own, ImageHeader* given, ImageHeader** temp) {
          if (!own || !given) return true;
          if (!swap) return bands.Write(own, ox, oy, given, ix, iy, w, h, COMP_PLAIN);
          return Bands::Like(temp, own, w, h) &&
                 bands.Write(*temp, 0, 0, own, ox, oy, w, h, COMP_PLAIN) &&
                 bands.Write(own, ox, oy, given, ix, iy, w, h, COMP_PLAIN) &&
                 bands.Write(given, ix, iy, *temp, 0, 0, w, h, COMP_PLAIN);
        };
        ok = exchange(node->bitmap, image, &bands.temp) &&
             exchange(node->nodeMask, mask, &bands.tempMask);
      }
      if (!swap || !BandNext(&cursor)) break;
      band = cursor.band;
    }
  }
  DocAttachMask(record, node);
  DocUpdateCoverage(record, rect);
  DocRefreshOutlines(DocGetActiveView(record), record, rect);
  return ok ? 1 : 0;
}

void DocSwapPalettes(DocRecord* a, DocRecord* b) {
  PaletteRec* fromA = DocSetPalette(a, b->palette);
  DocSetPalette(b, fromA);
}
