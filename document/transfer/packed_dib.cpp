/*
 * Packs a picture into one movable global block: header, colour table, then pixel rows.
 * DocMakeObjectsClipboardImage builds a temporary record around the caller's objects,
 * DocMakeClipboardImage flattens it to one image, and PackImage sizes, allocates and fills the
 * block. The temporary record only borrows the object chain, so the links have to be put back
 * before it is freed. A failure at any stage comes back as 0 once the stages above have undone
 * their own work.
 */
#include "document/transfer/packed_dib.h"

#include <cstring>

#include "document/composite.h"
#include "document/doc_record.h"
#include "document/doc_report.h"
#include "platform/base/bytes.h"
#include "platform/kernel/memory.h"
#include "raster/display/dib_image.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/palettes/palette.h"

namespace {

constexpr size_t DIB_HEADER_BYTES = 40;

// Dots per 1000 m to pixels per metre, rounded.
uint32_t PixelsPerMetre(int32_t resolution) {
  // 2834646 gives (2834646 + 500) / 1000 = 2835. The 64-bit sum keeps the added 500 from
  // overflowing near INT32_MAX, and zero or negative resolutions are written as 0.
  return resolution > 0 ? uint32_t((int64_t{resolution} + 500) / 1000) : 0;
}

// The bits of the bitmap an image of the type is handed over in, and its colour count.
int DibBits(const ImageHeader* image, int* colors) {
  switch (image->type) {
    case IMG_BITS1:
      *colors = 2;
      return 1;
    case IMG_GRAY8:
      *colors = 256;
      return 8;
    case IMG_PALETTED: {
      const int count = PalGetCount(image->palette);
      // A count that 8-bit indexes cannot address leaves the switch, and the image goes out as 24
      // bits without a table.
      if (count < 1 || count > 256) break;
      *colors = count;
      return 8;
    }
    default:
      break;
  }
  *colors = 0;
  return 24;
}

// The colour table of B, G, R, 0 entries.
void WriteTable(uint8_t* table, const ImageHeader* image, int colors) {
  for (int i = 0; i < colors; ++i) {
    int r = 0, g = 0, b = 0;
    if (image->type == IMG_PALETTED) {
      PalGetEntry(image->palette, &r, &g, &b, i);
    } else {
      // Index 0 is black and index 1 white for 1-bit images; for grey ones the index is the level
      // itself.
      r = g = b = image->type == IMG_BITS1 ? (i ? 255 : 0) : i;
    }
    uint8_t* q = table + 4 * i;
    q[0] = uint8_t(b);
    q[1] = uint8_t(g);
    q[2] = uint8_t(r);
    q[3] = 0;
  }
}

// The image as a packed DIB at the record's resolution.
HGLOBAL PackImage(const DocRecord* record, ImageHeader* image) {
  int colors = 0;
  const int bits = DibBits(image, &colors);
  // Rows are rounded up to whole 32-bit units: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32
  // = 8 units, so 32 bytes. The 64-bit arithmetic keeps large images from wrapping before the test
  // below.
  const uint64_t rowBytes = (uint64_t(image->width) * bits + 31) / 32 * 4;
  const uint64_t imageBytes = rowBytes * uint64_t(image->height);
  const uint64_t total = DIB_HEADER_BYTES + 4 * uint64_t(colors) + imageBytes;
  // The header's image size field has 32 bits, and the allocation takes a SIZE_T, so both limits
  // are tested before either value is narrowed.
  if (imageBytes > UINT32_MAX || total > SIZE_MAX) {
    DocNoMemory();
    return 0;
  }
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, SIZE_T(total));
  auto* p = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr;
  DrawContext* ctx = p ? CtxCreate() : nullptr;
  // A null context also stands for a failed allocation or lock, so one branch undoes just as much
  // as was reached.
  if (!ctx) {
    if (p) GlobalUnlock(block);
    if (block) GlobalFree(block);
    DocNoMemory();
    return 0;
  }
  LePutU32(p + 0, DIB_HEADER_BYTES);
  LePutU32(p + 4, uint32_t(image->width));
  LePutU32(p + 8, uint32_t(image->height));
  LePutU16(p + 12, 1);
  LePutU16(p + 14, uint32_t(bits));
  LePutU32(p + 16, 0);  // BI_RGB
  LePutU32(p + 20, uint32_t(imageBytes));
  LePutU32(p + 24, PixelsPerMetre(record->xResolution));
  LePutU32(p + 28, PixelsPerMetre(record->yResolution));
  LePutU32(p + 32, uint32_t(colors));
  LePutU32(p + 36, uint32_t(colors));
  WriteTable(p + DIB_HEADER_BYTES, image, colors);
  const int converted = ImgConvertToDib(ctx, p, SIZE_T(total), image);
  CtxFree(ctx);
  GlobalUnlock(block);
  if (!converted) {
    GlobalFree(block);
    DocNoMemory();
    return 0;
  }
  return block;
}

// The record's flattened image as a packed DIB.
HGLOBAL DocMakeClipboardImage(DocRecord* record) {
  if (!record || !record->objects) return 0;
  int compositeUsed = 0, callerFrees = 0;
  ImageHeader* image = DocGetOutputImage(record, &compositeUsed, &callerFrees);
  if (!image) {
    DocNoMemory();
    return 0;
  }
  const HGLOBAL dib = PackImage(record, image);
  if (callerFrees) ImgFree(image);
  // Runs after packing, since the flattened image is read until then.
  if (compositeUsed) DocBuildComposite(record, record->compositeScope);
  return dib;
}

}  // namespace

HGLOBAL DocMakeObjectsClipboardImage(DocRecord* record) {
  if (!record || !record->objects) return 0;
  const ImageHeader* base = record->objects->bitmap;
  // The temporary record gets a copy, so that freeing it cannot touch the caller's palette.
  PaletteRec* palette = record->palette ? PalCopy(record->palette) : nullptr;
  DocRecord* flat =
      DocCreate(nullptr, DOC_FORMAT_DEFAULT, 0, record->colorMode, record->originalColorMode,
                record->width, record->height, base->bitsPerPixel, base->planes, base->rowBytes,
                record->xResolution, record->yResolution, palette, nullptr);
  if (!flat) {
    if (palette) PalFree(palette);
    return 0;
  }
  // When the new record did not keep this very copy, it is still owned here.
  if (palette && flat->palette != palette) PalFree(palette);
  // The objects are lent to the flat record for the drawing and given back.
  ObjectNode* chain = record->objects->next;
  flat->objects->next = chain;
  if (chain) chain->prev = flat->objects;
  const HGLOBAL dib = DocMakeClipboardImage(flat);
  // Cut before DocFree, so that the free cannot reach the borrowed objects.
  flat->objects->next = nullptr;
  if (chain) chain->prev = record->objects;
  DocFree(&flat);
  return dib;
}
