#include "io/export/export_serialize.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "color/tone_curve_files.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/doc_modes.h"
#include "document/doc_types.h"
#include "document/markers.h"
#include "document/mask_channel_list.h"
#include "document/node_fit.h"
#include "document/object_node.h"
#include "document/preview.h"
#include "document/composite.h"
#include "document/selection.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "io/export/export_blocks.h"
#include "io/export/export_layers.h"
#include "io/export/tile_batch.h"
#include "io/filter/filter_api.h"
#include "io/filter/native_blocks.h"
#include "io/import/import_run.h"
#include "raster/cache/tile.h"
#include "raster/cache/tile_cache.h"
#include "raster/cache/tile_iter.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/transfer.h"

namespace {

struct MemDeleter {
  void operator()(void* p) const { MemFree(p); }
};

constexpr int PALETTE_16 = 16;
constexpr UINT STR_GUIDES_LEFT_OUT = 34964;  // res/ids.lrc

void NoMemory() { ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, nullptr, 0); }

// Rows of an image as ImgReadRect lays them out: 4-byte aligned.
int32_t ReadStride(int32_t width, int32_t bits) { return ((width * bits + 7) / 8 + 3) / 4 * 4; }

// The 16-colour image as a 4-bit one over the same palette; null when it cannot be made.
ImageHeader* FourBitCopy(ImageHeader* image) {
  const int32_t w = image->width, h = image->height;
  ImageHeader* packed = ImgCreatePaletted(image->palette, w, h, 4, 1, image->resolutionX,
                                          image->resolutionY, IMG_STORE_STRIP, nullptr, nullptr);
  if (packed == nullptr) {
    NoMemory();
    return nullptr;
  }
  const int32_t from = ReadStride(w, 8), to = ReadStride(w, 4);
  std::vector<uint8_t> rows(size_t(from) * h), nibbles(size_t(to) * h, 0);
  const ImgReadRequest read = {image, 0, 0, w, h, rows.data()};
  bool ok = ImgReadRect(&read) != 0;
  for (int32_t y = 0; ok && y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t index = rows[size_t(y) * from + x] & 0x0f;
      nibbles[size_t(y) * to + x / 2] |= uint8_t(x % 2 ? index : index << 4);
    }
  if (!ok || !ImgWriteRect(packed, 0, 0, w, h, to, nibbles.data(), 0)) {
    ImgFree(packed);
    return nullptr;
  }
  return packed;
}

// An object's mask: its own, or one that keeps the whole bitmap.
ImageHeader* OpenMask(const ImageHeader* bitmap) {
  ImageHeader* mask = ImgCreate(IMG_MASK8, bitmap->width, bitmap->height, bitmap->resolutionX,
                                bitmap->resolutionY, IMG_STORE_TILES, nullptr, nullptr);
  if (mask == nullptr) {
    NoMemory();
    return nullptr;
  }
  const int32_t stride = ReadStride(bitmap->width, 8);
  const std::vector<uint8_t> rows(size_t(stride) * bitmap->height, 0xff);
  if (!ImgWriteRect(mask, 0, 0, bitmap->width, bitmap->height, stride, rows.data(), 0)) {
    ImgFree(mask);
    return nullptr;
  }
  return mask;
}

// The document's guides packed (none: null); false when memory runs out. The block holds at
// most MARKER_PACK_MAX of them, and the user is told when more are left out.
bool PackGuides(const CMarkerList* markers, uint8_t** out, uint32_t* bytes) {
  *out = nullptr;
  *bytes = 0;
  if (markers == nullptr || markers->GetCount() == 0) return true;
  if ((*bytes = markers->Pack(out)) == 0) return false;
  if (markers->GetCount() > MARKER_PACK_MAX) FrameWarning(ResLoadString(STR_GUIDES_LEFT_OUT));
  return true;
}

// The document block of the record for the native formats, else a bare block.
void* BaseBlock(const FilterRequest* r, const DocRecord* owner, const DocRecord* record) {
  if (r->formatId != NB_FORMAT_NATIVE && r->formatId != NB_FORMAT_OWN_TIFF)
    return ExportBareBlock(FPK_IMAGE);
  ExportDocumentLayout layout = {};
  ExportDocumentSections sections = {};
  uint8_t* guides = nullptr;
  if (owner && owner->document) {
    DocHooksOf().getLayout(owner->document, layout.origin, layout.units);
    layout.objectModes = DocObjectModes(owner);
    sections.document = &layout;
    if (!PackGuides(DocHooksOf().markers(owner->document), &guides, &sections.guideBytes))
      return nullptr;
    sections.guides = guides;
  }
  // Path collections have no packed form yet: none are written.
  uint8_t* curves = nullptr;
  if (record->toneCurves && (curves = ToneCurvesToBlock(record->toneCurves)) == nullptr) {
    MemFree(guides);
    return nullptr;
  }
  sections.toneCurves = curves;
  void* block = ExportDocumentBlock(r->formatId, record, sections);
  MemFree(curves);
  MemFree(guides);
  return block;
}

// The extra channels after the base image: the document mask, then the mask channels.
bool WriteChannels(FilterRequest* r, ExportProgress* progress, DocRecord* record,
                   ImageHeader* mask, int channels, int32_t* page) {
  if (mask) {
    r->extraBlock = ExportChannelBlock(nullptr);
    if (r->extraBlock == nullptr || !ExportWriteImage(r, progress, mask, FPK_CHANNEL, ++*page))
      return false;
  }
  for (int i = 0; i < channels; ++i) {
    MaskChannel* channel = MaskChannelAt(record, i);
    char name[MASK_CHANNEL_NAME_BYTES + 1] = {};
    std::memcpy(name, channel->name, MASK_CHANNEL_NAME_BYTES);
    r->extraBlock = ExportChannelBlock(name);
    if (r->extraBlock == nullptr ||
        !ExportWriteImage(r, progress, MaskChannelImage(channel), FPK_CHANNEL, ++*page))
      return false;
  }
  return true;
}

// One object: its block and image, then its mask.
bool WriteObject(FilterRequest* r, ExportProgress* progress, DocRecord* record, ObjectNode* node,
                 const uint8_t* toneCurves, int32_t* page) {
  // The active object of a document in object mode goes out as the part inside its box.
  DocRecord* owner = record ? record : progress->owner;
  ObjectNode* boxed = nullptr;
  if (owner && (DocObjectModes(owner) & DOC_OBJECTS_WHOLE) && node == DocActiveObjectNode(owner)) {
    if (!NodeCopyToBox(&boxed, owner, node)) return false;
    if (boxed == nullptr) return true;
  }
  ObjectNode* shown = boxed ? boxed : node;
  ImageHeader* image = record && !boxed ? DocNodeShownImage(record, node) : shown->bitmap;
  ImageHeader* made = shown->nodeMask ? nullptr : OpenMask(shown->bitmap);
  ImageHeader* mask = shown->nodeMask ? shown->nodeMask : made;
  r->extraBlock = ExportObjectBlock(r->formatId, shown, toneCurves);
  bool ok = mask && r->extraBlock && image && ExportWriteImage(r, progress, image, FPK_OBJECT, ++*page);
  ok = ok && ExportWriteImage(r, progress, mask, FPK_OBJECT_MASK, ++*page);
  MemFree(r->extraBlock);
  r->extraBlock = nullptr;
  ImgFree(made);
  NodeFree(&boxed);
  return ok;
}

// The encode buffer of a tiled write: half as much again as a tile's raw bytes, and never less
// than the codec may write.
int32_t TileBufferBytes(const ImageHeader* image) {
  const int64_t tenths = image->type == IMG_RGB24 || image->type == IMG_LAB24 ? 45
                         : image->type == IMG_CMYK32                          ? 60
                                                                              : 15;
  const int64_t sized = int64_t{image->tileWidth} * image->tileHeight * tenths / 10;
  return int32_t(std::max<int64_t>(sized, TileEncodeBound(&image->tileRows[0][0])));
}

// A large image of the native format goes out tile by tile, each tile in its encoded form.
bool IsTiledWrite(const FilterRequest* r, const ImageHeader* image) {
  return (r->flags2 & FWC_TILED) && TileCacheIsStarted() && ImgIsTiled(image) && image->tileRows &&
         image->tilesAcross > 1 && image->tilesDown > 1;
}

bool WriteTiles(FilterRequest* r, ExportProgress* progress, ImageHeader* image) {
  TileBatch batch;
  if (!TileBatchStart(&batch, image, TileBufferBytes(image))) {
    NoMemory();
    return false;
  }
  if (r->tiled == 0) r->tiled = 1;
  const int64_t tiles = int64_t{image->tilesAcross} * image->tilesDown;
  const double span = progress->span / double(tiles);
  bool ok = true;
  for (int64_t first = 0; ok && first < tiles; first += batch.count) {
    // Each batch is handed over tile by tile in order while the workers code the next.
    if (!TileBatchNext(&batch)) {
      r->errorCode = FLT_ERR_MEMORY;
      ok = false;
      break;
    }
    for (int32_t i = 0; ok && i < batch.count; ++i) {
      const int64_t done = batch.first + i;
      TileRec* tile = &image->tileRows[done / image->tilesAcross][done % image->tilesAcross];
      r->tileX = tile->rect.x0;
      r->tileY = tile->rect.bottom;
      r->tileWidth = image->tileWidth;
      r->tileHeight = image->tileHeight;
      r->tileData = const_cast<uint8_t*>(TileBatchForm(&batch, i));
      r->tileBytes = TileBatchLength(&batch, i);
      r->tilePageBytes = TileEncodeBound(tile);
      FilterProgressPhase(progress->owner, progress->base + span * double(done), span);
      ok = FltExport(r) != 0;
    }
  }
  r->tiled = 0;
  r->tileData = nullptr;
  r->tileBytes = 0;
  TileBatchEnd(&batch);
  return ok;
}

}  // namespace

int ExportSetPalette(int32_t imageType, const PaletteRec* palette, FilterRequest* r) {
  PaletteRec* made = nullptr;
  if (imageType == IMG_GRAY8 || imageType == IMG_MASK8)
    palette = made = PalCreate(PAL_GRAY_RAMP, 256);
  else if (imageType == IMG_BITS1)
    palette = made = PalCreate(PAL_BW, 2);
  const bool madeFailed = (imageType == IMG_GRAY8 || imageType == IMG_MASK8 || imageType == IMG_BITS1) && !made;
  MemFree(r->palette);
  r->palette = nullptr;
  r->paletteCount = 0;
  if (madeFailed) {
    NoMemory();
    return 0;
  }
  const int32_t count = palette ? palette->count : 0;
  if (count > 0) {
    r->palette = static_cast<uint8_t*>(MemAlloc(size_t(count) * 3));
    if (r->palette == nullptr) {
      PalFree(made);
      NoMemory();
      return 0;
    }
    std::memcpy(r->palette, PalEntries(palette), size_t(count) * 3);
    r->paletteCount = count;
  }
  PalFree(made);
  return 1;
}

int ExportWriteImage(FilterRequest* r, ExportProgress* progress, ImageHeader* image, uint32_t kind,
                     int32_t page) {
  bool ok = image != nullptr;
  if (ok && r->extraBlock == nullptr) {
    r->extraBlock = ExportBareBlock(kind);
    ok = r->extraBlock != nullptr;
  }
  ok = ok && ExportSetPalette(image->type, image->palette, r);

  // A 16-colour image goes out as 4 bits where the format writes them so.
  ImageHeader* packed = nullptr;
  FormatEntry info = {};
  if (ok && image->type == IMG_PALETTED && image->bitsPerPixel == 8 && image->palette &&
      image->palette->count == PALETTE_16 && r->formatId != NB_FORMAT_NATIVE &&
      FltGetFormatInfo(r->formatId, &info) && (info.flags & FMT_WRITES_PAL16)) {
    packed = FourBitCopy(image);
    ok = packed != nullptr;
  }
  ImageHeader* written = packed ? packed : image;

  if (ok) {
    r->page = page;
    r->pageKind = kind;
    r->colorModel = written->type;
    r->width = written->width;
    r->height = written->height;
    r->bitsPerPixel = written->bitsPerPixel;
    r->sourceImage = written;
    if (page == 1) r->flags |= FRQ_OPTIONS | 0x200000;
    // The module writes the image's resolution: for the call it is the record's.
    const int32_t ownX = written->resolutionX, ownY = written->resolutionY;
    if (r->xResolution > 0 && r->yResolution > 0) {
      written->resolutionX = r->xResolution;
      written->resolutionY = r->yResolution;
    }
    const double span = kind == FPK_PREVIEW ? progress->previewSpan : progress->span;
    if (IsTiledWrite(r, written)) {
      ok = WriteTiles(r, progress, written);
    } else {
      // One call for the whole image: the module reads its rows.
      const uint32_t tiledBit = r->flags2 & FWC_TILED;
      r->flags2 &= ~FWC_TILED;
      FilterProgressPhase(progress->owner, progress->base, span);
      ok = FltExport(r) != 0;
      r->flags2 |= tiledBit;
    }
    progress->base += span;
    written->resolutionX = ownX;
    written->resolutionY = ownY;
    r->sourceImage = nullptr;
  }
  MemFree(r->extraBlock);
  MemFree(r->subItems);
  MemFree(r->palette);
  r->extraBlock = nullptr;
  r->subItems = nullptr;
  r->subItemCount = 0;
  r->palette = nullptr;
  r->paletteCount = 0;
  ImgFree(packed);
  return ok ? 1 : 0;
}

int ExportTouchImage(ImageHeader* image) {
  if (image == nullptr || !ImgIsTiled(image)) return 1;
  TileIter iter;
  for (TileRec* tile = TileIterFirst(&iter, image, nullptr, 0); tile; tile = TileIterNext(&iter)) {
  }
  return TileIterEnd(&iter) ? 1 : 0;
}

int ExportSerialize(FilterRequest* r, ExportProgress* progress, DocRecord* record, ObjectNode* nodes,
                    const ToneCurveSet* toneCurves, int preview, ImageHeader* mask,
                    ImageHeader* flattened) {
  MemFree(r->extraBlock);
  r->extraBlock = nullptr;
  // A node list's tone curves go packed with its first object.
  std::unique_ptr<uint8_t, MemDeleter> curves(record == nullptr && toneCurves ? ToneCurvesToBlock(toneCurves) : nullptr);
  if (record == nullptr && toneCurves && curves == nullptr) return 0;
  int32_t page = 0;
  int channels = 0;
  if (record) {
    int keepMask = 0, keepChannels = 0;
    ExportCheckLayers(record, r, &keepMask, &keepChannels);
    if (keepChannels) channels = MaskChannelCount(record);
    nodes = record->objects;
  }

  // The base image with the document block and the channel table, then its channels; then
  // each object with its mask.
  for (ObjectNode* node = nodes; node; node = node->next) {
    if (record == nullptr || node != record->objects) {
      if (!WriteObject(r, progress, record, node, node == nodes ? curves.get() : nullptr, &page))
        return 0;
      continue;
    }
    r->xResolution = record->xResolution;
    r->yResolution = record->yResolution;
    r->extraBlock = BaseBlock(r, progress->owner, record);
    const int32_t extra = (mask ? 1 : 0) + channels;
    if (extra) {
      r->subItems = ExportChannelTable(extra, page + 2);
      r->subItemCount = r->subItems ? extra : 0;
    }
    if (r->extraBlock == nullptr || (extra && r->subItems == nullptr) ||
        !ExportWriteImage(r, progress, flattened ? flattened : DocNodeShownImage(record, node),
                          FPK_IMAGE, ++page) ||
        !WriteChannels(r, progress, record, mask, channels, &page))
      return 0;
    if (flattened) break;
  }

  // The flattened preview; without one, the record's cached flat image must be made whole.
  if (preview) {
    // A node list has no flattened form in the document model yet: its preview is left out.
    ImageHeader* flat = record ? DocGetFlatImage(record) : nullptr;
    if (record && flat == nullptr) return 0;
    const int ok = flat ? ExportWriteImage(r, progress, flat, FPK_PREVIEW, ++page) : 1;
    ImgFree(flat);
    if (!ok) return 0;
  } else if (record && record->preview && !ExportTouchImage(record->preview)) {
    return 0;
  }

  // The composite image as the last one, for formats that ask for it.
  if (record && (r->flags2 & FWC_COMPOSITE)) {
    int compositeUsed = 0, callerFrees = 0;
    ImageHeader* output = DocGetOutputImage(record, &compositeUsed, &callerFrees);
    const int ok = output && ExportWriteImage(r, progress, output, FPK_COMPOSITE, ++page);
    if (callerFrees) ImgFree(output);
    if (compositeUsed) DocBuildComposite(record, record->compositeScope);
    if (!ok) return 0;
  }
  return 1;
}
