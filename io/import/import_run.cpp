#include "io/import/import_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "color/tone_curve_files.h"
#include "document/coverage.h"
#include "document/doc_hooks.h"
#include "document/doc_inks.h"
#include "document/doc_mask.h"
#include "document/doc_owner.h"
#include "document/doc_record.h"
#include "document/frame_seq.h"
#include "document/frame_seq_record.h"
#include "document/mask_channel_list.h"
#include "document/object_node.h"
#include "document/temp_image.h"
#include "foundation/memory/memory.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/shell_services.h"
#include "foundation/sys_util.h"
#include "foundation/units.h"
#include "io/filter/filter_api.h"
#include "io/filter/native_blocks.h"
#include "io/import/block_cursor.h"
#include "io/import/import_steps.h"
#include "io/import/load_on_demand.h"
#include "io/import/native_block.h"
#include "io/import/path_record.h"
#include "io/import/row_sinks.h"
#include "io/import/object_pages.h"
#include "io/import/options_step.h"
#include "platform/base/codepage.h"
#include "io/import/linked_import.h"
#include "platform/base/handles.h"
#include "platform/kernel/files.h"
#include "raster/cache/tile_cache.h"
#include "raster/composite/composite.h"
#include "raster/convert/convert.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/transfer.h"

namespace {

// What an area read leaves out of the file: objects, channels, both.
constexpr UINT STR_AREA_WITHOUT_OBJECTS = 1336;
constexpr UINT STR_AREA_WITHOUT_CHANNELS = 1337;
constexpr UINT STR_AREA_WITHOUT_BOTH = 1338;

constexpr int32_t FORMAT_WITH_TONE_CURVES = 804;  // its tone-curve block in the request's toneCurves

// A file whose image does not fit in memory.
constexpr UINT STR_TOO_LARGE_FOR_MEMORY = 1310;

// No room in the swap folders for an area read's store.
constexpr UINT STR_NO_AREA_STORAGE = 2038;

// The settings of new images, and their resolutions' keys.
constexpr UINT STR_NEW_IMAGE_SECTION = 2604, STR_KEY_RES_X = 2607, STR_KEY_RES_Y = 2608;

// The longer side of a preview.
constexpr int32_t PREVIEW_SIDE = 160;

// Progress of an import without owner: the status bar's phase.
double g_progressBase = 0;
double g_progressSpan = 100;

// The colour mode of the memory check for the file's depth.
int MemoryModeOf(int32_t bits) { return bits == 1 ? 3 : bits == 24 ? 1 : bits == 32 ? 5 : 4; }

int RoundHalfAway(double value) { return int(value < 0 ? std::ceil(value - 0.5) : std::floor(value + 0.5)); }

// A resolution of the file as a whole number of dots per inch, kept in the records' unit.
int32_t SnapResolution(int32_t resolution) {
  const int dpi = RoundHalfAway(UnitConvertInverse(UNIT_INCH, UNIT_KILOMETRE, resolution));
  return RoundHalfAway(UnitConvertInverse(UNIT_KILOMETRE, UNIT_INCH, dpi));
}

int StatusProgress(int32_t percent, void*) {
  const int position = RoundHalfAway(g_progressBase) + RoundHalfAway(percent * g_progressSpan / 100.0);
  return DocHooksOf().statusProgressStep(position);
}

bool Owned(const ImportState* s) { return s->owner && s->owner->document; }
double Base(const ImportState* s) { return Owned(s) ? DocGetProgressBase(s->owner) : g_progressBase; }
double Span(const ImportState* s) { return Owned(s) ? DocGetProgressSpan(s->owner) : g_progressSpan; }
void SetPhase(const ImportState* s, double base, double span) { FilterProgressPhase(s->owner, base, span); }

char* TakeText(char*& text) {
  char* taken = text;
  text = nullptr;
  return taken;
}

// The resolution the settings give new images (section 2604, key 2607 across or 2608 down).
int32_t DefaultResolution(UINT key) {
  const std::string section = ResLoadString(STR_NEW_IMAGE_SECTION), name = ResLoadString(key);
  const int32_t resolution = IniGetNumber(section.c_str(), name.c_str(), FLT_RES_72DPI);
  return resolution > 0 ? resolution : FLT_RES_72DPI;
}

// The record's file name, saved state, resolution (a file that gives none takes the default),
// texts (the format's name when the module gave none) and format.
void SetUpRecord(DocRecord* record, FilterRequest* r) {
  if (r->fileName) DocSetFileName(record, r->fileName);
  record->savedToFile = 1;
  DocSetModified(record, 0);
  record->xResolution = r->xResolution ? r->xResolution : DefaultResolution(STR_KEY_RES_X);
  record->yResolution = r->yResolution ? r->yResolution : DefaultResolution(STR_KEY_RES_Y);
  MemFree(record->formatDetailText);
  MemFree(record->formatNameText);
  MemFree(record->formatText3);
  MemFree(record->formatText4);
  record->formatDetailText = TakeText(r->subFormatText);
  record->formatNameText = r->infoText ? TakeText(r->infoText) : FltCopyFormatName(r->formatId);
  record->formatText3 = TakeText(r->optionText);
  record->formatText4 = TakeText(r->infoText2);
  record->formatOptions = uint16_t(r->formatOption);
  record->formatId = int16_t(r->formatId);
}

// Copies an 8-bit page into the record's mask (the part both cover); false (out of memory)
// when it cannot.
bool FillMask(DocRecord* record, ImageHeader* page) {
  if (page->bitsPerPixel != 8) return false;
  ImageHeader* mask = DocGetMask(record, 0, 0);
  if (mask == nullptr) return false;
  const int32_t w = std::min(page->width, record->width), h = std::min(page->height, record->height);
  const int32_t stride = ((w + 3) / 4) * 4;
  std::vector<uint8_t> rows;
  rows.resize(size_t(stride) * size_t(h));
  const ImgReadRequest read = {page, 0, page->height - h, w, h, rows.data()};
  return ImgReadRect(&read) &&
         ImgWriteRect(mask, 0, record->height - h, w, h, stride, rows.data(), 0);
}

// The name and flag of a channel page's block: false when the page has no named block.
bool ChannelName(const FilterRequest* r, bool* toChannel, char* name) {
  BlockCursor c;
  if (!BlockCursorOf(r->extraBlock, &c) || c.Left() == 0) return false;
  uint32_t flag = 0;
  if (!c.U32(&flag)) return false;
  *toChannel = (flag & 0xff) != 0;
  lstrcpynA(name, c.Text().c_str(), MASK_CHANNEL_NAME_BYTES);
  return true;
}

// The image scaled to the size with smoothed resampling (a paletted one point-sampled over a
// copy of its palette); the image is freed. Null (out of memory) when the copy cannot be made.
ImageHeader* Scaled(ImageHeader* image, int32_t width, int32_t height) {
  PaletteRec* palette = image->type == IMG_PALETTED ? PalCopy(image->palette) : nullptr;
  ImageHeader* scaled = palette ? ImgCreatePaletted(palette, width, height, image->bitsPerPixel, 1, image->resolutionX,
                                                    image->resolutionY, 1, nullptr, nullptr)
                                : ImgCreate(image->type, width, height, image->resolutionX,
                                            image->resolutionY, 1, nullptr, nullptr);
  if (scaled && palette) scaled->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  if (scaled == nullptr) PalFree(palette);
  DrawContext* ctx = scaled ? CtxCreate() : nullptr;
  bool ok = ctx != nullptr;
  if (ok) {
    CtxSetResampleMode(ctx, CTX_RESAMPLE_SMOOTH);
    const RectL dstMap = {0, height - 1, width - 1, 0};
    const RectL srcMap = {0, image->height - 1, image->width - 1, 0};
    ok = ImgComposite(ctx, scaled, 0, 0, width, height, &dstMap, image, 0, 0, image->width,
                      image->height, &srcMap, COMP_PLAIN) != 0;
  }
  CtxFree(ctx);
  ImgFree(image);
  if (!ok) {
    ImgFree(scaled);
    return nullptr;
  }
  return scaled;
}

// A read at a size of the caller's (the open dialog's resample): the area (rows counted from
// the top) gives only the size, which goes to the layer as an area from the origin in engine
// rows, so that the module scales its rows to it. An empty area reads the image as it is.
void TakeAreaAsSize(FilterRequest* r) {
  if (!(r->flags & FRQ_AREA_AS_GIVEN)) return;
  const int32_t* a = r->area;
  if (a[0] == 0 && a[1] == 0 && a[2] == 0 && a[3] == 0) {
    r->flags &= ~FRQ_AREA_AS_GIVEN;
    return;
  }
  const int64_t w = std::abs(int64_t{a[2]} - a[0]) + 1, h = std::abs(int64_t{a[3]} - a[1]) + 1;
  const int32_t area[4] = {0, int32_t(std::min<int64_t>(h, INT32_MAX) - 1), int32_t(std::min<int64_t>(w, INT32_MAX) - 1), 0};
  std::memcpy(r->area, area, sizeof area);
}

// The resolutions a read at a size of the caller's was given before the module described the
// file again (0: the file's).
void KeepAskedResolutions(DocRecord* record, int32_t x, int32_t y) {
  if (x > 0) record->xResolution = x;
  if (y > 0) record->yResolution = y;
}

// The image at the size a read at a size of the caller's asks for, from a module that gave
// it at another (one that keeps whole images): scaled here. Null (out of memory, the image
// freed) when the copy cannot be made.
ImageHeader* AtAskedSize(FilterRequest* r, ImageHeader* image) {
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  if (image == nullptr || !(r->flags & FRQ_AREA_AS_GIVEN) || !FltAreaRect(r, &left, &top, &right, &bottom))
    return image;
  const int32_t w = int32_t(right - left + 1), h = int32_t(top - bottom + 1);
  if (image->width == w && image->height == h) return image;
  ImageHeader* scaled = Scaled(image, w, h);
  if (scaled == nullptr) r->errorCode = FLT_ERR_MEMORY;
  return scaled;
}

// The current channel page: the record's mask or a mask channel, by the page's block when it
// has a name, else the first one the mask.
bool ReadChannelPage(ImportState* s, DocRecord* record, bool* maskFilled) {
  FilterRequest* r = s->request;
  ImageHeader* page = AtAskedSize(r, ImportReadImage(s));
  if (page == nullptr) return false;
  bool toChannel = *maskFilled;
  char name[MASK_CHANNEL_NAME_BYTES] = "";
  const bool named = ChannelName(r, &toChannel, name);
  if (named && *maskFilled) toChannel = true;
  bool ok = true;
  if (!toChannel) {
    ok = FillMask(record, page);
    *maskFilled = ok;
  } else if (page->width == record->width && page->height == record->height) {
    MaskChannel* channel = MaskChannelAdd(record, page);
    ok = channel != nullptr;
    if (ok && named) lstrcpynA(channel->name, name, sizeof channel->name);
  }
  ImgFree(page);
  if (!ok) r->errorCode = FLT_ERR_MEMORY;
  return ok;
}

// The channel pages the image page lists; false (the code set) when one could not be read.
bool ReadListedChannels(ImportState* s, DocRecord* record, bool* maskFilled) {
  FilterRequest* r = s->request;
  FilterSubItem* items = r->subItems;
  const int32_t count = items ? r->subItemCount : 0;
  r->subItems = nullptr;
  r->subItemCount = 0;
  bool ok = true;
  for (int32_t i = 0; i < count && ok; ++i)
    if (items[i].kind == int32_t(FPK_CHANNEL))
      ok = ImportBeginPage(r, items[i].page) && ReadChannelPage(s, record, maskFilled);
  MemFree(items);
  return ok;
}

// The wanted image page as the record: its native block, and the channels it lists.
DocRecord* ReadImagePage(ImportState* s, int applySettings, bool* channelsListed, bool* maskFilled) {
  FilterRequest* r = s->request;
  ImageHeader* image = AtAskedSize(r, ImportReadImage(s));
  // A read at half size keeps every side at least a pixel.
  if (image && (r->flags2 & FRQ2_HALF_SIZE)) {
    image = Scaled(image, std::max(1, image->width / 2), std::max(1, image->height / 2));
    if (image == nullptr) {
      r->errorCode = FLT_ERR_MEMORY;
      return nullptr;
    }
  }
  DocRecord* record = image ? DocFromBitmap(image) : nullptr;
  if (record == nullptr) {
    if (image) r->errorCode = FLT_ERR_MEMORY;
    return nullptr;
  }
  if (r->formatId == NB_FORMAT_NATIVE || r->formatId == NB_FORMAT_OWN_TIFF)
    ImportApplyNativeBlock(s->owner, record, r, applySettings);
  // A format that carries tone curves (a refused set gives the default) and a clipping path
  // beside its image.
  if (r->formatId == FORMAT_WITH_TONE_CURVES) {
    DocSetToneCurves(record, ToneCurvesFromBlock(static_cast<const uint8_t*>(r->toneCurves)));
    if (!ImportApplyPathRecord(record, r->extraBlock)) {
      DocFree(&record);
      r->errorCode = FLT_ERR_MEMORY;
      return nullptr;
    }
  }
  SetUpRecord(record, r);
  *channelsListed = r->subItems != nullptr && r->subItemCount > 0;
  if (*channelsListed && !ReadListedChannels(s, record, maskFilled)) DocFree(&record);
  return record;
}

// A preview: the image fitted into PREVIEW_SIDE pixels on its longer side (the module is asked
// for that size; one that delivers another is scaled here). An image without pixels gives none.
DocRecord* ReadPreview(ImportState* s) {
  FilterRequest* r = s->request;
  const int64_t w = r->width, h = r->height;
  if (w <= 0 || h <= 0) {
    r->errorCode = FLT_ERR_NO_FORMAT;
    return nullptr;
  }
  const int32_t pw = int32_t(w > h ? PREVIEW_SIDE : std::max<int64_t>(1, PREVIEW_SIDE * w / h));
  const int32_t ph = int32_t(w > h ? std::max<int64_t>(1, PREVIEW_SIDE * h / w) : PREVIEW_SIDE);
  // The area as given, in engine rows: the module's rows are scaled into it as they come.
  const int32_t area[4] = {0, ph - 1, pw - 1, 0};
  std::memcpy(r->area, area, sizeof area);
  SetPhase(s, 0, 100);
  if (r->pageKind != FPK_IMAGE && r->pageKind != FPK_PREVIEW) return nullptr;
  ImageHeader* image = ImportReadImage(s);
  if (image && (image->width != pw || image->height != ph)) image = Scaled(image, pw, ph);
  DocRecord* record = DocFromBitmap(image);
  if (record == nullptr) {
    if (r->errorCode == 0) r->errorCode = FLT_ERR_MEMORY;
    return nullptr;
  }
  SetUpRecord(record, r);
  return record;
}

// The image pages of the frame range (held to 1 <= first <= last <= pages) and whether their
// palettes differ; false (the code set) when a page cannot be begun.
bool FramePages(FilterRequest* r, std::vector<int32_t>* pages, bool* mixedPalettes) {
  const int32_t count = std::max(1, r->pageCount);
  const int32_t first = std::clamp(r->firstFrame, 1, count);
  const int32_t last = r->lastFrame < 1 ? count : std::clamp(r->lastFrame, first, count);
  r->firstFrame = first;
  r->lastFrame = last;
  std::vector<uint8_t> palette;
  *mixedPalettes = false;
  for (int32_t p = first; p <= last; ++p) {
    if (!(p == 1 && r->page <= 1) && !ImportBeginPage(r, p)) return false;
    r->page = p;
    if (r->pageKind != FPK_IMAGE) continue;
    const std::vector<uint8_t> own(r->palette, r->palette + (r->palette ? 3 * size_t(std::max(0, r->paletteCount)) : 0));
    if (!pages->empty() && own != palette) *mixedPalettes = true;
    palette = own;
    pages->push_back(p);
  }
  return true;
}

// A copy of the area of the image (rows counted from the top); the image is freed.
ImageHeader* Cropped(ImageHeader* image, const RectL& area) {
  const int32_t w = area.x1 - area.x0 + 1, h = area.bottom - area.top + 1;
  PaletteRec* palette = image->type == IMG_PALETTED ? PalCopy(image->palette) : nullptr;
  ImageHeader* part = palette ? ImgCreatePaletted(palette, w, h, image->bitsPerPixel, 1, image->resolutionX,
                                                  image->resolutionY, 1, nullptr, nullptr)
                              : ImgCreate(image->type, w, h, image->resolutionX, image->resolutionY, 1, nullptr, nullptr);
  if (part && palette) part->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  if (part == nullptr) PalFree(palette);
  const bool ok = part && ImgConvert(nullptr, part, 0, 0, image, area.x0, image->height - 1 - area.bottom, w, h);
  ImgFree(image);
  if (!ok) {
    ImgFree(part);
    return nullptr;
  }
  return part;
}

// Copies the frame into the open store image, converting it to the store's type; its top left
// corner on the store's.
bool PutFrame(ImageHeader* store, ImageHeader* frame) {
  DrawContext* ctx = CtxCreate();
  if (ctx == nullptr) return false;
  CtxSetDitherMode(ctx, 1);
  const int ok = ImgConvert(ctx, store, 0, store->height - frame->height, frame, 0, 0, frame->width, frame->height);
  CtxFree(ctx);
  return ok != 0;
}

// The frames' stores: their type (RGB when the palettes differ), size and palette, from the
// first frame's page.
struct FrameStores {
  int32_t type = 0, width = 0, height = 0;
  PaletteRec* palette = nullptr;
};

// The stores' type, size and palette from the first frame's page, and a trial store of all
// the frames side by side; false (message 2044 shown) when the swap folders have no room.
bool MakeFrameStores(FilterRequest* r, bool mixed, size_t frames, FrameStores* out) {
  int32_t type = 0, xr = 0, yr = 0;
  PaletteRec* palette = nullptr;
  if (!ImportImageType(r, &type, &out->width, &out->height, &xr, &yr, &palette) || type == 0 ||
      out->width <= 0 || out->height <= 0) {
    PalFree(palette);
    r->errorCode = FLT_ERR_MEMORY;
    return false;
  }
  out->type = mixed ? IMG_RGB24 : type;
  if (out->type == IMG_PALETTED) out->palette = palette;
  else PalFree(palette);
  const int64_t all = int64_t{out->width} * int64_t(frames);
  TEMPID trial = 0;
  const bool ok = all <= INT32_MAX && TempImageWrite(&trial, out->type, out->palette, int32_t(all), out->height, 0);
  if (trial) TempBlockFree(trial);
  if (!ok) FrameError(ResLoadString(FRAME_STR_NO_STORAGE));
  return ok;
}

// The frame the module read into its store, in the stores' type: converted there (a 4-bit
// frame to 8 bits, a frame of mixed palettes to RGB); a frame of another size comes back as
// an image to be copied. False with the code set when the store cannot be read.
bool SettleStoredFrame(FilterRequest* r, const FrameStores& stores, ImageHeader** copyOut) {
  HANDLE file = 0;
  void* view = nullptr;
  ImageHeader* stored = nullptr;
  if (!TempImageRead(r->tempFileName, 0, &file, &view, &stored)) {
    if (r->errorCode == 0) r->errorCode = FLT_ERR_MAP;
    return false;
  }
  const bool sized = stored->width == stores.width && stored->height == stores.height;
  if (sized && (stored->type != stores.type || stored->bitsPerPixel != TempImageBits(stores.type))) {
    stored = ImportConvertStored(r, stores.type, stored, &file, &view);
    if (stored == nullptr) return false;
  } else if (!sized) {
    *copyOut = Cropped(stored, {0, 0, stored->width - 1, stored->height - 1});
    stored = nullptr;
    if (*copyOut == nullptr && r->errorCode == 0) r->errorCode = FLT_ERR_MEMORY;
  }
  TempImageFree(&stored, &file, &view);
  return sized || *copyOut != nullptr;
}

// A store keeps one bit a pixel as black and white only: a two-colour page of other colours
// comes through an image.
bool ColoursFitStore(const FilterRequest* r) {
  if (r->bitsPerPixel != 1) return true;
  int32_t type = 0, w = 0, h = 0, xr = 0, yr = 0;
  PaletteRec* palette = nullptr;
  ImportImageType(r, &type, &w, &h, &xr, &yr, &palette);
  PalFree(palette);
  return type != IMG_PALETTED;
}

// Reads the current page as the frame of the number: the module writes its rows straight into
// the frame's store, which is settled in the stores' type; a module that keeps whole images, a
// frame of another size or of two colours other than black and white is copied into a fresh
// store. False with the code set.
bool ReadFrame(ImportState* s, FrameSeq* seq, int32_t number, const FrameStores& stores) {
  FilterRequest* r = s->request;
  char name[MAX_PATH];
  if (!FrameSeqStoreFrame(seq, number, stores.type, stores.palette, stores.width, stores.height, name, MAX_PATH)) {
    if (r->errorCode == 0) r->errorCode = FLT_ERR_MEMORY;
    return false;
  }
  const uint32_t flags = r->flags, tileBit = r->flags2 & FRQ2_TILE_CACHE;
  if (ColoursFitStore(r)) {
    r->flags |= FRQ_AREA;
    r->tempFileName = name;
  }
  r->flags2 &= ~FRQ2_TILE_CACHE;
  bool ok = FltImport(r) != 0;
  ImageHeader* copy = r->resultImage;
  r->resultImage = nullptr;
  ok = ok && (copy || (r->tempFileName && SettleStoredFrame(r, stores, &copy)));
  r->tempFileName = nullptr;
  r->flags = flags;
  r->flags2 |= tileBit;
  if (ok && copy) {
    // A fresh store takes the copy (the layer empties the first for the module's rows).
    ImageHeader* store = FrameSeqStoreFrame(seq, number, stores.type, stores.palette, stores.width, stores.height,
                                            name, MAX_PATH)
                             ? FrameSeqGoTo(seq, number)
                             : nullptr;
    ok = store && PutFrame(store, copy);
    FrameSeqCloseCurrent(seq);
    if (!ok) r->errorCode = FLT_ERR_MEMORY;
  }
  ImgFree(copy);
  if (!ok && r->errorCode == 0) r->errorCode = FLT_ERR_MEMORY;
  return ok && ImportProgressStep(s);
}

// The frames of a multi-part file as the record's frame sequence, every frame in a store of
// its own; the record shows the first.
DocRecord* ReadFrames(ImportState* s) {
  FilterRequest* r = s->request;
  TakeAreaAsSize(r);
  const int32_t askedX = r->xResolution, askedY = r->yResolution;
  std::vector<int32_t> pages;
  bool mixed = false;
  if (!FramePages(r, &pages, &mixed)) return nullptr;
  if (pages.empty()) {
    r->errorCode = FLT_ERR_NO_FORMAT;
    return nullptr;
  }
  SetPhase(s, 0, 100.0 / double(pages.size()));
  FrameSeq* seq = FrameSeqNew(int32_t(pages.size()));
  if (seq == nullptr) {
    r->errorCode = FLT_ERR_MEMORY;
    return nullptr;
  }
  // The frames are numbered as in the file; the range they replace there is kept for a save,
  // which takes the others from the file.
  seq->partial = !(r->firstFrame == 1 && r->lastFrame == std::max(1, r->pageCount));
  seq->firstNumber = r->firstFrame;
  seq->rangeMark = r->lastFrame;
  seq->rangeTotal = std::max(1, r->pageCount);
  FrameStores stores;
  bool ok = true;
  for (size_t k = 0; ok && k < pages.size(); ++k) {
    ok = ImportBeginPage(r, pages[k]) && (k > 0 || MakeFrameStores(r, mixed, pages.size(), &stores)) &&
         ReadFrame(s, seq, FrameSeqNumberOf(seq, int32_t(k)), stores);
    if (ok && k == 0) seq->frameDelay = r->frameDelay;
  }
  PalFree(stores.palette);
  if (ok && (r->flags & FRQ_FRAME_INFO) && r->frameInfo) {
    ok = FrameSeqSetInfo(seq, r->frameInfo) != 0;
    MemFree(r->frameInfo);
    r->frameInfo = nullptr;
  }
  // The base node shows the current frame through a header of its own over the frame's pixels,
  // so that whatever replaces the node's image leaves the sequence's alone.
  DocRecord* record = ok ? DocFromFrameSeq(seq, seq->firstNumber) : nullptr;
  if (record == nullptr) {
    FrameSeqFree(&seq);
    if (r->errorCode == 0) r->errorCode = FLT_ERR_MEMORY;
    return nullptr;
  }
  SetUpRecord(record, r);
  if (r->flags & FRQ_AREA_AS_GIVEN) KeepAskedResolutions(record, askedX, askedY);
  return record;
}

// The area of an area read, top row first and inclusive: the request's when it lies inside the
// image, else the top left third of it.
RectL AreaOf(const FilterRequest* r) {
  const int32_t* a = r->area;
  const int32_t left = std::min(a[0], a[2]), right = std::max(a[0], a[2]);
  const int32_t top = std::min(a[1], a[3]), bottom = std::max(a[1], a[3]);
  if (left >= 0 && top >= 0 && right < r->width && bottom < r->height) return {left, top, right, bottom};
  return {0, 0, std::min(r->width / 3, r->width - 1), std::min(r->height / 3, r->height - 1)};
}

// An area of the wanted page as a plain record; channels and objects of the file are left out
// and the user is told so.
DocRecord* ReadArea(ImportState* s) {
  FilterRequest* r = s->request;
  const int32_t wanted = r->page > 0 ? r->page : 1;
  const int32_t pageCount = std::max(1, r->pageCount);
  SetPhase(s, 0, 100);
  DocRecord* record = nullptr;
  bool channels = false, objects = false, ok = true;
  for (int32_t p = 1; p <= pageCount && ok; ++p) {
    if (p != 1 && !ImportBeginPage(r, p)) {
      ok = false;
      break;
    }
    r->page = p;
    channels = channels || r->pageKind == FPK_CHANNEL;
    objects = objects || r->pageKind == FPK_OBJECT;
    if (r->pageKind != FPK_IMAGE || p != wanted || record) continue;
    const RectL area = AreaOf(r);
    // The module hands the area's rows to a store in the swap folders (the layer writes it
    // over); the area goes to the layer in engine rows.
    const int32_t w = area.x1 - area.x0 + 1, h = area.bottom - area.top + 1;
    TEMPID block = 0;
    char store[MAX_PATH] = "";
    if (HMMIO made = TempFileCreate(&block, uint64_t(ImgRowBytesFor(w, std::max(8, r->bitsPerPixel))) * uint64_t(h)))
      mmioClose(made, 0);
    if (block == 0 || !TempBlockGetName(block, store, MAX_PATH)) {
      if (block) TempBlockFree(block);
      FrameError(ResLoadString(STR_NO_AREA_STORAGE));
      return nullptr;
    }
    const int32_t engineArea[4] = {area.x0, r->height - 1 - area.top, area.x1, r->height - 1 - area.bottom};
    std::memcpy(r->area, engineArea, sizeof r->area);
    r->tempFileName = store;
    ImageHeader* image = ImportReadImage(s);
    r->tempFileName = nullptr;
    TempBlockFree(block);
    std::memset(r->area, 0, sizeof r->area);
    // A module that reads whole images gives the whole page.
    if (image && (image->width != w || image->height != h)) image = Cropped(image, area);
    record = DocFromBitmap(image);
    if (record == nullptr) {
      if (r->errorCode == 0) r->errorCode = FLT_ERR_MEMORY;
      return nullptr;
    }
    SetUpRecord(record, r);
  }
  if (!ok && record) DocFree(&record);
  if (record && (channels || objects))
    FrameWarning(ResLoadString(channels && objects ? STR_AREA_WITHOUT_BOTH
                               : channels         ? STR_AREA_WITHOUT_CHANNELS
                                                  : STR_AREA_WITHOUT_OBJECTS));
  return record;
}

// Where the part read lies on the page, bottom-up, for placing objects.
RectL PageRectOf(const FilterRequest* r) {
  const int32_t* a = r->area;
  const int32_t top = r->height - 1 - a[1];
  return {a[0], top, a[2], top - std::abs(a[3] - a[1])};
}

// The plain reader: the wanted page as the record, its channels as the mask and mask channels,
// object pages as objects above it (or, without an image page, on a record of their own).
DocRecord* ReadPages(ImportState* s, int applySettings) {
  FilterRequest* r = s->request;
  const int32_t wanted = r->page > 0 ? r->page : 1;
  const int32_t pageCount = r->pageCount > 0 ? r->pageCount : 1;
  const int32_t first = (r->flags & FRQ_MULTIPART) ? wanted : 1;
  const int32_t last = (r->flags & FRQ_MULTIPART) ? wanted : pageCount;
  SetPhase(s, 0, 100.0 / (last - first + 1));
  const RectL pageRect = PageRectOf(r);
  // A size of the caller's holds for the image page and its channels, and the resolutions
  // the request holds before the read (which the module gives the file's again) for the
  // record; the other pages are read as they are.
  TakeAreaAsSize(r);
  const uint32_t askedSize = r->flags & FRQ_AREA_AS_GIVEN;
  const int32_t askedX = r->xResolution, askedY = r->yResolution;
  int32_t askedArea[4];
  std::memcpy(askedArea, r->area, sizeof askedArea);
  DocRecord* record = nullptr;
  ObjectNode* nodes = nullptr;
  bool maskFilled = false, channelsListed = false, ok = true;
  for (int32_t p = first; p <= last && ok; ++p) {
    if (p != 1 && !ImportBeginPage(r, p)) {
      ok = false;
      break;
    }
    r->page = p;
    const uint32_t kind = r->pageKind;
    if (askedSize) {
      const bool atAskedSize = kind != FPK_OBJECT_MASK && kind != FPK_OBJECT && kind != FPK_PREVIEW &&
                               kind != FPK_SKIP && kind != FPK_COMPOSITE;
      r->flags = atAskedSize ? r->flags | FRQ_AREA_AS_GIVEN : r->flags & ~FRQ_AREA_AS_GIVEN;
      if (atAskedSize) std::memcpy(r->area, askedArea, sizeof askedArea);
      else std::memset(r->area, 0, sizeof r->area);
    }
    if (kind == FPK_CHANNEL) {
      ok = record && !channelsListed ? ReadChannelPage(s, record, &maskFilled) : true;
    } else if (kind == FPK_OBJECT_MASK) {
      // read through the object's sub-items
    } else if (kind == FPK_OBJECT) {
      ok = ImportReadObjectPage(s, &nodes, pageRect) != 0;
    } else if (kind == FPK_PREVIEW || kind == FPK_SKIP || kind == FPK_COMPOSITE || p != wanted || record) {
      ok = ImportProgressStep(s);
    } else {
      record = ReadImagePage(s, applySettings, &channelsListed, &maskFilled);
      ok = record != nullptr;
    }
  }
  if (ok && r->errorCode == 0 && nodes) {
    if (record == nullptr) {
      ColorRec paper{};
      DocHooksOf().getCurrentColor(0, &paper);
      record = MakeDocumentFromNodes(nodes, s->toneCurves, paper);
      s->toneCurves = nullptr;
      if (record) SetUpRecord(record, r);
      else r->errorCode = FLT_ERR_MEMORY;
    } else {
      ObjectNode* top = NodeTop(record->objects);
      top->next = nodes;
      nodes->prev = top;
    }
    if (record) nodes = nullptr;
  }
  NodeFreeList(&nodes);
  ToneCurvesFree(s->toneCurves);
  if (askedSize) {
    std::memset(r->area, 0, sizeof r->area);
    r->flags &= ~FRQ_AREA_AS_GIVEN;
    if (record) KeepAskedResolutions(record, askedX, askedY);
  }
  if (record && r->errorCode) DocFree(&record);
  if (record) {
    ImportFixGroupIds(record);
    ImportShareRecordPalette(record);
  }
  return record;
}

// Ends the request (unless its file went to the document for tiles loaded on demand) and
// shows its error; the code and text stay in the request.
void Finish(FilterRequest* r, bool kept = false) {
  if (r->errorCode) ReportFilterError(r, 1);
  if (kept) return;
  const uint32_t code = r->errorCode;
  char* text = r->errorText;
  r->errorText = nullptr;
  FltEnd(r);
  MemFree(r->errorText);
  r->errorCode = code;
  r->errorText = text;
}

// A copy of the store's one-bit image of a two-colour page of other colours than black and
// white, in those colours: the store gave the bits as black and white, inverted when the
// palette began with white. The image is freed; null when the copy cannot be made.
ImageHeader* Recoloured(const FilterRequest* r, ImageHeader* image) {
  int32_t type = 0, w = 0, h = 0, xr = 0, yr = 0;
  PaletteRec* palette = nullptr;
  ImportImageType(r, &type, &w, &h, &xr, &yr, &palette);
  const uint8_t* first = r->palette;
  if (palette && PalGetCount(palette) >= 2 && first[0] == 255 && first[1] == 255 && first[2] == 255) {
    int red[2], green[2], blue[2];
    for (int i = 0; i < 2; ++i) PalGetEntry(palette, &red[i], &green[i], &blue[i], i);
    for (int i = 0; i < 2; ++i) PalSetEntry(palette, i, red[1 - i], green[1 - i], blue[1 - i]);
  }
  ImageHeader* copy = palette ? ImgCreatePaletted(palette, image->width, image->height, 1, 1, image->resolutionX,
                                                  image->resolutionY, 1, nullptr, nullptr)
                              : nullptr;
  if (copy) copy->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  else PalFree(palette);
  std::vector<uint8_t> rows;
  const int64_t stride = ImgRowBytesFor(image->width, 1);
  bool ok = copy != nullptr;
  if (ok) rows.resize(size_t(stride) * size_t(image->height));
  const ImgReadRequest read = {image, 0, 0, image->width, image->height, rows.data()};
  ok = ok && ImgReadRect(&read) &&
       ImgWriteRect(copy, 0, 0, image->width, image->height, int32_t(stride), rows.data(), 0);
  ImgFree(image);
  if (!ok) ImgFree(copy);
  return ok ? copy : nullptr;
}

// The image the module wrote to the request's store, as a plain image (a 4-bit one converted
// to 8 bits); null with the code set when the store cannot be read.
ImageHeader* ReadStored(FilterRequest* r) {
  HANDLE file = 0;
  void* view = nullptr;
  ImageHeader* image = nullptr;
  if (!TempImageRead(r->tempFileName, 0, &file, &view, &image)) {
    if (r->errorCode == 0) r->errorCode = FLT_ERR_MAP;
    return nullptr;
  }
  if (image->bitsPerPixel == 4) image = ImportConvertStored(r, IMG_PALETTED, image, &file, &view);
  ImageHeader* plain = image && image->type == IMG_BITS1 && !ColoursFitStore(r) ? Recoloured(r, image)
                       : image ? Cropped(image, {0, 0, image->width - 1, image->height - 1})
                               : nullptr;
  TempImageClose(&file, &view);
  if (plain == nullptr && r->errorCode == 0) r->errorCode = FLT_ERR_MEMORY;
  return plain;
}

}  // namespace

ImageHeader* ImportConvertStored(FilterRequest* r, int32_t type, ImageHeader* image, HANDLE* file,
                                 void** view) {
  TEMPID block = 0;
  HANDLE newFile = 0;
  void* newView = nullptr;
  ImageHeader* converted = nullptr;
  const PaletteRec* palette = type == IMG_PALETTED ? image->palette : nullptr;
  bool ok = TempImageWrite(&block, type, palette, image->width, image->height, 1) &&
            TempImageRead(nullptr, block, &newFile, &newView, &converted) &&
            ImgConvert(nullptr, converted, 0, 0, image, 0, 0, image->width, image->height);
  TempImageFree(&image, file, view);
  TempImageFree(&converted, &newFile, &newView);
  // The converted store takes the old one's name.
  char name[MAX_PATH] = "";
  ok = ok && TempBlockGetName(block, name, MAX_PATH) && DeleteFileA(r->tempFileName) &&
       MoveFileA(name, r->tempFileName);
  if (block) TempBlockFree(block);
  ImageHeader* stored = nullptr;
  if (!ok || !TempImageRead(r->tempFileName, 0, file, view, &stored)) {
    if (r->errorCode == 0) r->errorCode = FLT_ERR_MEMORY;
    return nullptr;
  }
  return stored;
}

bool ImportBeginPage(FilterRequest* r, int32_t page) {
  MemFree(r->extraBlock);
  r->extraBlock = nullptr;
  MemFree(r->subItems);
  r->subItems = nullptr;
  r->subItemCount = 0;
  r->page = page;
  return FltBegin(r) != 0;
}

bool ImportProgressStep(const ImportState* s) {
  SetPhase(s, Base(s) + Span(s), Span(s));
  if (Owned(s) && !DocProgressCallback(0, s->owner)) {
    s->request->errorCode = FLT_ERR_CANCEL;
    return false;
  }
  return true;
}

namespace {

// Whether the palette holds black and white alone, in either order.
bool BlackAndWhite(const PaletteRec* palette) {
  if (PalGetCount(palette) != 2) return false;
  int red[2], green[2], blue[2];
  for (int i = 0; i < 2; ++i)
    if (!PalGetEntry(palette, &red[i], &green[i], &blue[i], i)) return false;
  for (int i = 0; i < 2; ++i)
    if (red[i] != green[i] || green[i] != blue[i] || (red[i] != 0 && red[i] != 255)) return false;
  return red[0] != red[1];
}

// A paletted image of 1 or 4 bits a pixel as a record holds it: black and white one bit a
// pixel for a black and white palette, else 8 bits over a copy of its palette. Any other image
// is answered as it is; a widened one is freed, null when its copy cannot be made.
ImageHeader* Widened(ImageHeader* image) {
  if (image->type != IMG_PALETTED || image->bitsPerPixel == 8) return image;
  const bool bits = image->bitsPerPixel == 1 && BlackAndWhite(image->palette);
  PaletteRec* palette = bits ? nullptr : PalCopy(image->palette);
  ImageHeader* wide = bits ? ImgCreate(IMG_BITS1, image->width, image->height, image->resolutionX,
                                       image->resolutionY, IMG_STORE_TILES, nullptr, nullptr)
                    : palette ? ImgCreatePaletted(palette, image->width, image->height, 8, 1,
                                                  image->resolutionX, image->resolutionY,
                                                  IMG_STORE_TILES, nullptr, nullptr)
                              : nullptr;
  if (wide && palette) wide->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  if (!wide) PalFree(palette);
  DrawContext* ctx = wide ? CtxCreate() : nullptr;
  if (ctx) CtxSetDitherMode(ctx, 1);
  const bool ok = ctx && ImgConvert(ctx, wide, 0, 0, image, 0, 0, image->width, image->height);
  CtxFree(ctx);
  ImgFree(image);
  if (!ok) ImgFree(wide);
  return ok ? wide : nullptr;
}

}  // namespace

ImageHeader* ImportReadImage(ImportState* s) {
  if (ImageHeader* onDemand = ImportOnDemandImage(s)) return onDemand;
  FilterRequest* r = s->request;
  const uint32_t tileBit = r->flags2 & FRQ2_TILE_CACHE;
  r->flags2 &= ~FRQ2_TILE_CACHE;
  const int32_t read = FltImport(r);
  r->flags2 |= tileBit;
  ImageHeader* image = read ? r->resultImage : nullptr;
  r->resultImage = nullptr;
  if (read && image == nullptr && (r->flags & FRQ_AREA) && r->tempFileName) image = ReadStored(r);
  if (image) image = Widened(image);
  if (image == nullptr) {
    if (r->errorCode == 0) r->errorCode = FLT_ERR_MEMORY;
    return nullptr;
  }
  if (!ImportProgressStep(s)) {
    ImgFree(image);
    return nullptr;
  }
  return image;
}

void FilterProgressBegin(DocRecord* owner, FilterRequest* request) {
  FilterProgressPhase(owner, 0, 100);
  request->progress = owner ? DocProgressCallback : StatusProgress;
  request->document = owner;
}

void FilterProgressPhase(const DocRecord* owner, double base, double span) {
  if (owner && owner->document) {
    DocSetProgressBase(owner, base);
    DocSetProgressSpan(owner, span);
  } else {
    g_progressBase = base < 100 ? base : 100;
    g_progressSpan = span;
  }
}

int ImportFileWritable(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, 0);
  if (file == INVALID_HANDLE_VALUE) return 0;
  CloseHandle(file);
  return 1;
}

void FreeRequestBlocks(FilterRequest* r) {
  for (char** text : {&r->errorText, &r->subFormatText, &r->infoText, &r->infoText2,
                      &r->optionText, &r->moduleText}) {
    MemFree(*text);
    *text = nullptr;
  }
  MemFree(r->palette);
  MemFree(r->frameInfo);
  r->frameInfo = nullptr;
  MemFree(r->subItems);
  MemFree(r->extraBlock);
  r->palette = nullptr;
  r->subItems = nullptr;
  r->extraBlock = nullptr;
  ImgFree(r->resultImage);
  r->resultImage = nullptr;
}

namespace {

// Opens the request's file through the layer (unless it is open already), runs the format's
// options step on the interface thread and starts the owner's progress; false, with the
// request finished (a cancel shown as nothing), when the file cannot be read or the step
// failed.
bool StartRun(DocRecord* owner, FilterRequest* request) {
  request->flags |= IMPORT_FLAGS;
  request->settingsPath = const_cast<char*>(IniGetPath());
  if ((request->state == nullptr && !FltBegin(request)) || !FltSendOptionsStep(1, request)) {
    Finish(request);
    return false;
  }
  FilterProgressBegin(owner, request);
  return true;
}

}  // namespace

DocRecord* ImportRun(DocRecord* owner, FilterRequest* request, int progressMode,
                     int applySettings) {
  (void)progressMode;
  ImportState s = {owner, request, nullptr, nullptr};
  if (!StartRun(owner, request)) return nullptr;
  DocRecord* record = (request->flags & FRQ_MULTIPART) && request->page == 0 ? ReadFrames(&s)
                      : (request->flags & FRQ_AREA)                        ? ReadArea(&s)
                      : (request->flags & FRQ_PREVIEW)                     ? ReadPreview(&s)
                                                                           : ReadPages(&s, applySettings);
  const bool kept = ImportKeepOnDemand(&s, record != nullptr);
  Finish(request, kept);
  if (record == nullptr) return nullptr;
  record->xResolution = SnapResolution(record->xResolution);
  record->yResolution = SnapResolution(record->yResolution);
  // The file stays open for the tiles still to load.
  if (!kept && request->fileName && !ImportFileWritable(request->fileName)) record->saveFailed = 1;
  DocMaskChanged(record);
  DocUpdateCoverage(record, nullptr);
  // The mask read has its bounds found over all of it, as they were when it was saved: bounds
  // taken as the whole image would make Crop to Mask and the effects' work area the whole
  // image (which they stay without memory for the outline).
  if (record->mask) DocRedrawMaskAnew(nullptr, record, 0);
  return record;
}

ObjectNode* ImportObjectsRun(DocRecord* owner, FilterRequest* request, ToneCurveSet** curvesOut,
                             int progressMode) {
  (void)progressMode;
  ImportState s = {owner, request, nullptr, nullptr};
  if (!StartRun(owner, request)) return nullptr;
  const int32_t pages = std::max(1, request->pageCount);
  SetPhase(&s, 0, 100.0 / pages);
  const RectL pageRect = PageRectOf(request);
  ObjectNode* nodes = nullptr;
  bool ok = true;
  for (int32_t p = 1; p <= pages && ok; ++p) {
    if (p != 1 && !ImportBeginPage(request, p)) {
      ok = false;
      break;
    }
    request->page = p;
    const uint32_t kind = request->pageKind;
    if (kind == FPK_PREVIEW || kind == FPK_SKIP) {
      ok = ImportProgressStep(&s);
    } else if (kind != FPK_CHANNEL && kind != FPK_OBJECT_MASK) {
      ok = ImportReadObjectPage(&s, &nodes, pageRect) != 0;
    }
  }
  if (!ok || request->errorCode) NodeFreeList(&nodes);
  if (curvesOut && nodes) {
    *curvesOut = s.toneCurves;
    s.toneCurves = nullptr;
  }
  ToneCurvesFree(s.toneCurves);
  Finish(request);
  return nodes;
}

DocRecord* ImportFileArea(DocRecord* owner, const char* path, const int32_t* area, int progressMode) {
  FilterRequest request = {};
  request.size = sizeof request;
  std::vector<char> name(path, path + std::strlen(path) + 1);
  request.fileName = name.data();
  request.flags = FRQ_AREA;
  std::memcpy(request.area, area, sizeof request.area);
  DocRecord* record = ImportRun(owner, &request, progressMode, 0);
  FreeRequestBlocks(&request);
  return record;
}

DocRecord* ImportFileSimple(const char* path) {
  FilterRequest request = {};
  request.size = sizeof request;
  std::vector<char> name(path, path + std::strlen(path) + 1);
  request.fileName = name.data();
  request.flags = FRQ_PREVIEW | FRQ_NO_DIALOG;
  DocRecord* record = ImportRun(nullptr, &request, 2, 0);
  FreeRequestBlocks(&request);
  return record;
}

int ImportTooLargeForMemory(const FilterRequest* request) {
  return MemImageTooLarge(request->width, request->height, MemoryModeOf(request->bitsPerPixel), nullptr) ? 1 : 0;
}

namespace {

DocRecord* ImportFrames(DocRecord* owner, const char* path, int32_t firstFrame, int32_t lastFrame,
                        int progressMode, int allowLinked) {
  FilterRequest request = {};
  request.size = sizeof request;
  std::vector<char> name(path, path + std::strlen(path) + 1);
  request.fileName = name.data();
  request.flags = IMPORT_FLAGS;
  if (TileCacheIsStarted()) request.flags2 |= FRQ2_TILE_CACHE;
  request.settingsPath = const_cast<char*>(IniGetPath());
  DocRecord* record = nullptr;
  if (!FltBegin(&request)) {
    Finish(&request);
  } else if (ImportTooLargeForMemory(&request) && allowLinked) {
    const int32_t width = request.width, height = request.height;
    Finish(&request);
    record = ImportLinked(path, width, height);
  } else if (ImportTooLargeForMemory(&request)) {
    char text[RES_STRING_MAX + MAX_PATH];
    std::snprintf(text, sizeof text, ResLoadString(STR_TOO_LARGE_FOR_MEMORY), path);
    FrameError(text);
    Finish(&request);
  } else if (lastFrame != 0 && (request.flags & FRQ_MULTIPART) &&
             (firstFrame < 1 || firstFrame > lastFrame || lastFrame > request.pageCount)) {
    // A range from a script that the file does not hold.
    Finish(&request);
  } else {
    request.firstFrame = lastFrame != 0 ? firstFrame : 1;
    request.lastFrame = lastFrame != 0 ? lastFrame : request.pageCount;
    record = ImportRun(owner, &request, progressMode, 0);
  }
  FreeRequestBlocks(&request);
  return record;
}

}  // namespace

DocRecord* ImportFile(DocRecord* owner, const char* path, int progressMode, int allowLinked) {
  return ImportFrames(owner, path, 1, 0, progressMode, allowLinked);
}

DocRecord* ImportFileFrames(DocRecord* owner, const char* path, int32_t firstFrame,
                            int32_t lastFrame, int progressMode) {
  return ImportFrames(owner, path, firstFrame, lastFrame, progressMode, 0);
}
