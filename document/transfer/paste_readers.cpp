/*
 * Chooses what a paste takes and turns bitmaps into nodes. PasteFromDataObject tries the sources
 * in a fixed order, moving on only while nothing has been read. Bitmaps pass through ImageFromDib,
 * which checks the layout, picks an image type and loads the pixels, and then NodeFromPastedImage,
 * which adds the mask. Ownership moves along with each step: a function that fails frees what it
 * had taken over.
 */
#include "document/transfer/paste_readers.h"

#include "document/doc_hooks.h"
#include "document/doc_report.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "document/transfer/clip_native.h"
#include "document/transfer/clip_owner.h"
#include "document/transfer/clip_record.h"
#include "document/transfer/copy_records.h"
#include "document/transfer/paste_metafile.h"
#include "document/transfer/paste_text.h"
#include "foundation/res_string.h"
#include "foundation/sys_util.h"
#include "platform/base/bytes.h"
#include "platform/base/dib.h"
#include "platform/kernel/memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/data_object.h"
#include "raster/display/dib_image.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/palettes/palette.h"

namespace {

enum : UINT {
  STR_PICTURE_UNREADABLE = 2015,
  STR_PICTURE_TOO_LARGE = 2039,
};

void PasteError(UINT id) { DocHooksOf().frameWarning(ResLoadString(id)); }

// Pixels per metre x 1000, held to 32 bits.
int32_t Resolution(uint32_t field) {
  // 2835 becomes 2835000. A field that is negative as a signed number, or whose product passes
  // INT32_MAX (above 2147483), counts as no resolution and gives 0.
  const int64_t value = int64_t{int32_t(field)} * 1000;
  return value < 0 || value > INT32_MAX ? 0 : int32_t(value);
}

// A node of the bitmap in a global block, or null.
ObjectNode* NodeFromDibBlock(HGLOBAL block) {
  if (block == 0) return nullptr;
  const void* dib = GlobalLock(block);
  if (!dib) return nullptr;
  // The block's own size is the limit that every field of the header is checked against.
  ImageHeader* image = ImageFromDib(dib, GlobalSize(block));
  GlobalUnlock(block);
  return image ? NodeFromPastedImage(image) : nullptr;
}

}  // namespace

ImageHeader* ImageFromDib(const void* dib, size_t bytes) {
  // Only plain rows of a full header are read; the layout check holds every field to the block.
  DibLayout layout;
  // Shorter headers are refused because the resolution fields at offsets 24 and 28 are read below.
  if (!dib || !DibCheckPacked(dib, bytes, DIB_RGB_COLORS, &layout) || layout.headerBytes < 40 ||
      layout.compression != BI_RGB)
    return nullptr;
  int32_t type = 0, inverted = 0;
  PaletteRec* palette = nullptr;
  if (layout.bits == 16 || layout.bits == 32) {
    type = IMG_RGB24;  // read through a 24-bit image
  } else if (!ImgDibFormat(dib, bytes, &type, &palette, &inverted)) {
    return nullptr;
  }
  if (MemImageTooLarge(layout.width, layout.height, ImageTypeToColorMode(type), nullptr)) {
    // Until an image has taken the palette over, it belongs to this function, and each early exit
    // must free it.
    if (palette) PalFree(palette);
    PasteError(STR_PICTURE_TOO_LARGE);
    return nullptr;
  }
  const auto* p = static_cast<const uint8_t*>(dib);
  const int32_t resX = Resolution(LeGetU32(p + 24)), resY = Resolution(LeGetU32(p + 28));
  ImageHeader* image =
      type == IMG_PALETTED
          ? ImgCreatePaletted(palette, layout.width, layout.height, 8, 1, resX, resY, 1, nullptr,
                              nullptr)
          : ImgCreate(type, layout.width, layout.height, resX, resY, 1, nullptr, nullptr);
  if (!image) {
    if (palette) PalFree(palette);
    DocNoMemory();
    return nullptr;
  }
  // From here on freeing the image deals with the palette too, so the exits below do not free it
  // separately.
  if (palette) image->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;  // the image keeps the palette
  DrawContext* ctx = CtxCreate();
  if (!ctx) {
    ImgFree(image);
    DocNoMemory();
    return nullptr;
  }
  CtxSetDitherMode(ctx, 1);
  const int loaded = ImgLoadDib(ctx, image, dib, bytes);
  CtxFree(ctx);
  if (!loaded) {
    ImgFree(image);
    PasteError(STR_PICTURE_UNREADABLE);
    return nullptr;
  }
  return image;
}

ObjectNode* NodeFromPastedImage(ImageHeader* image) {
  if (!image) return nullptr;
  // The mask is made first, so a node is never created without one at hand.
  ImageHeader* mask = MakeFullMask(image);
  ObjectNode* node = mask ? NodeCreate(image) : nullptr;
  if (!node) {
    if (mask) ImgFree(mask);
    ImgFree(image);
    // Reports only when the node was what failed; a missing mask gets no report from here.
    if (mask) DocNoMemory();
    return nullptr;
  }
  node->nodeMask = mask;
  node->mergeMode = 0;
  return node;
}

ObjectNode* PasteReadDib(const IDataObject& clip) { return NodeFromDibBlock(clip.Get(CF_DIB)); }

bool ClipHasImage() {
  // The record alone is not enough: it may still exist after another program has taken the
  // clipboard.
  if (g_clipRecord && ClipOwnsClipboard()) return true;
  // The format number is asked about only when it is not 0.
  return (g_clipFormat125 && IsClipboardFormatAvailable(g_clipFormat125)) ||
         IsClipboardFormatAvailable(CF_DIB) || IsClipboardFormatAvailable(CF_TEXT) ||
         IsClipboardFormatAvailable(CF_ENHMETAFILE);
}

int PasteFromDataObject(const IDataObject& clip, int dropped, DocRecord* target,
                        DocRecord** record, ObjectNode** node, int whole,
                        const ToolState* textState, std::vector<uint16_t>* textRead) {
  *record = nullptr;
  *node = nullptr;
  // Dropped data is read from the data object itself, even while the program's own record is on
  // the clipboard.
  if (!dropped && g_clipRecord && ClipOwnsClipboard())
    *record = DocDuplicateRecord(g_clipRecord, whole);
  else
    *record = PasteReadNative(clip, whole);
  // Being offered is not enough to stop the search: a bitmap that cannot be read leaves the node
  // null, and text is tried next.
  if (!*record && clip.Offers(CF_DIB)) *node = PasteReadDib(clip);
  if (!*record && !*node && clip.Offers(CF_TEXT)) {
    // Without a target there is no record to hold a text object, so the text brings its own.
    if (target)
      *node = PasteReadTextAsObject(clip, target, textState, textRead);
    else
      *record = PasteReadTextAsDocument(clip, textState, textRead);
  }
  if (!*record && !*node && clip.Offers(CF_ENHMETAFILE)) *node = PasteReadEnhMetafile(clip);
  // The result is 1 even when nothing was read; callers have to look at the two outputs.
  return 1;
}
