/*
 * Builds a document record around one base node and takes it apart again. DocFromBitmap wraps its
 * image in a node for DocCreateFromNode, which like DocCreate gets a record with defaults from
 * NewRecord, fills in mode, size and palette, and ends with FinishRecord. DocFree follows an order
 * set by what the parts share: an edited channel's image, the mask on the bitmaps, a frame shown
 * by the base node and the palette would otherwise be freed twice or used after they are gone.
 */
#include "document/doc_record.h"

#include <new>

#include "color/tone_curves.h"
#include "document/composite.h"
#include "document/display_state.h"
#include "document/doc_checkpoint.h"
#include "document/doc_hooks.h"
#include "document/doc_report.h"
#include "document/doc_strings.h"
#include "document/frame_seq.h"
#include "document/image_like.h"
#include "document/linked_image.h"
#include "document/doc_modes.h"
#include "document/mask_channel_list.h"
#include "document/object_node.h"
#include "foundation/memory/mem_helpers.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "framework/core/list.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"

namespace {

// On failure the node stays the caller's, and nothing is reported here.
DocRecord* NewRecord(ObjectNode* base) {
  // The zero fill leaves every pointer not set below null, so DocFree can tell what was never
  // made.
  auto* record = static_cast<DocRecord*>(MemAllocZero(sizeof(DocRecord)));
  if (!record) return nullptr;
  // Both heads start on the same node. DocFree compares them to learn whether a second, temporary
  // list is in place.
  record->ownList = base;
  record->objects = base;
  // Inclusive rects: empty ones have their right edge left of their left one.
  record->maskBounds = {0, 0, -1, 0};
  record->savedMaskBounds = {0, 0, -1, 0};
  record->previewDirty = {0, 0, -1, 0};
  record->compositeScope = 1;
  record->formatId = DOC_FORMAT_NATIVE;
  record->shownChannel = -1;
  record->currentPathIndex = -1;
  record->pathDisplayMode = DOC_PATHS_SHOWN;
  return record;
}

// What every new record with a base node gets last: the whole image dirty, the display state
// with its coverage, the checkpoint slot, the path collection list and the base node's name.
void FinishRecord(DocRecord* record) {
  // Needs the final width and height, with edges inclusive: 640 by 480 gives {0, 479, 639, 0}.
  record->dirty = {0, record->height - 1, record->width - 1, 0};
  DocDisplayStateCreate(record);
  DocResetCheckpoint(record, 0);
  record->pathCollections = new (std::nothrow) CObList;
  // Lack of memory is reported but does not undo the record, so pathCollections can be null later;
  // DocFree tests for that.
  if (!record->pathCollections) DocNoMemory();
  NodeSetName(record->objects, ResLoadString(DOC_STR_BASE_NAME));
}

int16_t ColorModeOfType(int32_t type) {
  switch (type) {
    case IMG_RGB24: return DOC_MODE_RGB;
    case IMG_CMYK32: return DOC_MODE_CMYK;
    case IMG_GRAY8: return DOC_MODE_GRAY;
    case IMG_BITS1: return DOC_MODE_BITS;
    case IMG_PALETTED:
    case IMG_MASK8: return DOC_MODE_PALETTED;
    case IMG_LAB24: return DOC_MODE_LAB;
    // Zero marks a type that no record can be made of; DocCreateFromNode refuses on it.
    default: return 0;
  }
}

void FreeText(char** text) {
  MemFree(*text);
  *text = nullptr;
}

}  // namespace

DocRecord* DocCreate(LPCSTR name, int formatFlag, uint16_t formatOptions, int colorMode,
                     int originalColorMode, int32_t width, int32_t height, int bitsPerPixel,
                     int planes, int32_t rowBytes, int32_t xResolution, int32_t yResolution,
                     PaletteRec* palette, LinkedImage* linkedImage) {
  ObjectNode* base = NodeCreateBlank(colorMode, width, height, xResolution, yResolution, palette);
  if (!base) return nullptr;
  DocRecord* record = NewRecord(base);
  if (!record) {
    // No record owns the node yet, so it must be freed here.
    NodeFree(&base);
    DocNoMemory();
    return nullptr;
  }
  // The default flag, -2, is never stored; the record then keeps the native id from NewRecord.
  if (formatFlag != DOC_FORMAT_DEFAULT) record->formatId = int16_t(formatFlag);
  record->formatOptions = formatOptions;
  record->colorMode = int16_t(colorMode);
  record->originalColorMode = int16_t(originalColorMode);
  record->width = width;
  record->height = height;
  record->xResolution = xResolution;
  record->yResolution = yResolution;
  record->rowBytes = rowBytes;
  record->bitsPerPixel = int16_t(bitsPerPixel);
  record->planes = int16_t(planes);
  // The record takes the linked image over: DocFree passes it to LinkedImageFree.
  record->linkedImage = linkedImage;
  if (name) DocSetFileName(record, name);
  // In the other colour modes record->palette stays null, and DocFree does not free the caller's
  // palette through it.
  if (palette && (colorMode == DOC_MODE_PALETTED || colorMode == DOC_MODE_INKS)) {
    record->palette = palette;
    PalSetLookupMode(palette, PAL_LOOKUP_INVERSE_MAP);
  }
  FinishRecord(record);
  return record;
}

DocRecord* DocCreateFromNode(ObjectNode* node) {
  if (!node) return nullptr;
  ImageHeader* bitmap = node->bitmap;
  const int16_t mode = bitmap ? ColorModeOfType(bitmap->type) : 0;
  // A missing bitmap and an unsupported type both give mode 0, so they share the branch below with
  // a failed allocation, and the node is freed in each case.
  DocRecord* record = mode ? NewRecord(node) : nullptr;
  if (!record) {
    NodeFree(&node);
    return nullptr;
  }
  record->colorMode = mode;
  record->originalColorMode = mode;
  record->width = bitmap->width;
  record->height = bitmap->height;
  record->bitsPerPixel = int16_t(bitmap->bitsPerPixel);
  record->planes = int16_t(bitmap->planes);
  record->rowBytes = bitmap->rowBytes;
  record->xResolution = bitmap->resolutionX;
  record->yResolution = bitmap->resolutionY;
  if (bitmap->palette) {
    // The record owns the palette from now on; the bitmap only shows it.
    record->palette = bitmap->palette;
    // Without this flag the palette would belong to the bitmap as well, and DocFree would reach it
    // twice, through the node and through PalFree.
    bitmap->flags |= IMG_FLAG_PALETTE_NOT_OWNED;
    PalSetLookupMode(record->palette, PAL_LOOKUP_INVERSE_MAP);
  }
  // Replaces whatever place the node had before; the box then takes in the whole bitmap, without a
  // look at nodeMask.
  RectOfImage(&node->rect, bitmap);
  node->box = node->rect;
  FinishRecord(record);
  return record;
}

DocRecord* DocFromBitmap(ImageHeader* image) {
  ObjectNode* node = image ? NodeCreate(image) : nullptr;
  if (!node) {
    // Only while there is no node is the image freed directly; afterwards the node owns it and
    // DocCreateFromNode frees both on failure.
    ImgFree(image);
    return nullptr;
  }
  return DocCreateFromNode(node);
}

int DocFree(DocRecord** pointer) {
  DocRecord* record = pointer ? *pointer : nullptr;
  if (!record || record->freeing) return 1;
  // Set before the tool abort, which can lead back here with the same record.
  record->freeing = 1;
  // DeleteContents clears record->document first, so closing a document does not abort the tool
  // from here.
  if (record->document) DocHooksOf().toolAbort();
  // An edited channel's image is the channel's, not the temporary node's.
  if (record->editMode == DOC_EDIT_CHANNEL && record->objects && record->objects != record->ownList)
    record->objects->bitmap = nullptr;
  MaskChannelRemoveAll(record);
  ImgFree(record->maskOutline);
  // The mask is attached to the node bitmaps, which take it off before they are freed.
  ImgFree(record->mask);
  // When both heads name one list, only the later NodeFreeList on objects frees it; freeing it
  // here too would free each node twice.
  if (record->objects != record->ownList) NodeFreeList(&record->ownList);
  NodeFree(&record->floating);
  if (CObList* list = record->pathCollections) {
    // GetNext moves the position on before the element is deleted, and the list does not delete
    // its elements itself.
    for (POSITION pos = list->GetHeadPosition(); pos;) delete list->GetNext(pos);
    delete list;
  }
  FreeText(&record->formatDetailText);
  FreeText(&record->formatNameText);
  FreeText(&record->formatText3);
  FreeText(&record->formatText4);
  // The base node may show the current frame over its mapped store: the nodes go before the
  // sequence closes the store.
  NodeFreeList(&record->objects);
  FrameSeqFree(&record->frames);
  LinkedImageFree(&record->linkedImage);
  NodeFreeList(&record->spareList);
  DocFreeComposite(record);
  DocDisplayStateFree(record);
  DocFreeCheckpoint(record);
  // The node bitmaps that only show this palette are gone by now.
  PalFree(record->palette);
  ToneCurvesFree(record->toneCurves);
  ImgFree(record->parkedMask);
  ImgFree(record->parkedOutline);
  ImgFree(record->preview);
  PalFree(record->screenPalette);
  MemRelease(record);
  *pointer = nullptr;
  return 1;
}

