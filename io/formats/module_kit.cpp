/*
 * Serves format modules with shared steps: dispatching the caller's selectors, recording failures,
 * and reaching memory, images and progress through the host's service table. Its largest part is a
 * row writer that takes an image's rows from the top down, optionally scales or crops them,
 * gathers them in a block and hands each full block to a row sink or to the image. A writer is
 * started by ModRowsBegin or ModPageBegin, fed by pairs of ModRowsNext and ModRowsPut, finished by
 * ModPageEnd and released by ModRowsFree, also after a failure. Functions that fail leave a code
 * in the request, and the first code set is kept where the sink or output has already given one.
 */
#include "io/formats/module_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "raster/palettes/palette.h"

namespace {

// Rows of a block when the image is one strip.
constexpr int32_t STRIP_BLOCK_ROWS = 64;
// The engine's ImgWriteRect flag that stores rows unchanged.
constexpr uint32_t WRITE_PLAIN = 0x80000;

// Callers test the result before using it, so a service the host does not offer becomes an error
// or a skipped step.
template <typename Fn>
Fn Service(const FilterRequest* r, int slot) {
  return HostService<Fn>(r->hostServices, slot);
}

// The document held by the layer's state takes precedence over the request's own.
void* DocumentOf(const FilterRequest* r) {
  return r->state && r->state->document ? r->state->document : r->document;
}

// Rows of the block that ends at the next tile row boundary of the target (tile rows are
// counted from its bottom row up).
int32_t NextBlockRows(const ModRowWriter* w) {
  // Here done already counts the target rows delivered, so this is what remains up to lastRow,
  // which a cropped read may set short of the target's height.
  const int32_t left = w->lastRow - w->done;
  const int32_t tileHeight = w->image ? w->image->tileHeight : 0;
  const bool tiled = tileHeight > 0 && tileHeight < w->targetHeight;
  if (!tiled) return left < STRIP_BLOCK_ROWS ? left : STRIP_BLOCK_ROWS;
  // With a target of 100 rows and tiles of 32, the first block takes 100 % 32 = 4 rows (99 to 96).
  // After it 96 % 32 is 0, so each later block is a whole tile row of 32, and no block straddles
  // two tile rows.
  const int32_t toBoundary = (w->targetHeight - w->done) % tileHeight;
  const int32_t rows = toBoundary ? toBoundary : tileHeight;
  return rows < left ? rows : left;
}

// An upper bound for NextBlockRows at any point of the image. The block is allocated once at this
// size, so the two functions must change together or a later block could outgrow it.
int32_t MostBlockRows(const ModRowWriter* w) {
  const int32_t tileHeight = w->image ? w->image->tileHeight : 0;
  if (tileHeight > 0 && tileHeight < w->targetHeight) return tileHeight;
  return w->targetHeight < STRIP_BLOCK_ROWS ? w->targetHeight : STRIP_BLOCK_ROWS;
}

// The next row's place in the block, which holds its rows from the bottom up.
uint8_t* Slot(const ModRowWriter* w) {
  return w->block + int64_t{w->blockRows - 1 - w->filled} * w->rowBytes;
}

// The product is formed in 64 bits because sourceRow * 100 can exceed 32 bits for tall images.
int Percent(const ModRowWriter* w) {
  return int(int64_t{w->sourceRow} * 100 / (w->sourceHeight > 0 ? w->sourceHeight : 1));
}

// Hands over the gathered rows, with or without a full block. The address, lowest row and count
// are taken before filled and blockRows change for the next block, since all three depend on the
// old values.
bool Flush(ModRowWriter* w) {
  if (w->filled == 0) return true;
  // The rows in the block are already counted in done, and target rows are numbered from the
  // bottom: at height 100 with 64 rows done, the last one stored is row 36.
  const int32_t lowest = w->targetHeight - w->done;
  // Filling runs from the end of the block towards its start, so a partly filled block has its
  // unused slots first: 10 rows in a block of 64 begin at slot 54.
  const uint8_t* rows = w->block + int64_t{w->blockRows - w->filled} * w->rowBytes;
  const int32_t count = w->filled;
  w->filled = 0;
  if (w->done < w->lastRow) w->blockRows = NextBlockRows(w);
  if (w->sink) {
    if (w->sink(rows, lowest, w->targetX, count, w->width, w->rowBytes, Percent(w), w->request->state))
      return true;
    // A code the sink set itself, such as a cancel, is more exact than a general write error and
    // stays.
    if (w->request->errorCode == 0) w->request->errorCode = FLT_ERR_WRITE;
    return false;
  }
  auto write = Service<HostImgWriteRectProc>(w->request, HOST_IMG_WRITE_RECT);
  if (!write || !write(w->image, w->targetX, lowest, w->width, count, w->rowBytes, rows, WRITE_PLAIN))
    return ModFail(w->request, MOD_ERR_MEMORY, "The image's pixels could not be stored.");
  return ModProgress(w->request, Percent(w));
}

// One more target row in the block.
bool Accept(ModRowWriter* w) {
  // Both counters advance before the test, because Flush derives the row position from done.
  ++w->filled;
  ++w->done;
  return w->filled < w->blockRows || Flush(w);
}

// `count` pixels of `bits` bits from pixel `left` of a row to the start of another.
void CopyColumns(const uint8_t* from, uint8_t* to, int32_t left, int32_t count, int32_t bits) {
  // Whole-byte pixels are moved in one copy; smaller ones may start in the middle of a byte and
  // are repacked one by one.
  if (bits % 8 == 0) {
    std::memcpy(to, from + int64_t{left} * (bits / 8), size_t(int64_t{count} * (bits / 8)));
    return;
  }
  // The loop only ORs bits in, and a slot still holds the rows of an earlier block, so it must be
  // cleared first.
  std::memset(to, 0, size_t((int64_t{count} * bits + 7) / 8));
  for (int32_t i = 0; i < count; ++i) {
    const int64_t d = int64_t{i} * bits;
    const int v = ModPackedAt(from, int64_t{left} + i, bits);
    // Pixels fill a byte from its high bits: at 4 bits, pixel 0 shifts by 4 and pixel 1 by 0; at 1
    // bit, pixel 3 shifts by 4.
    to[d >> 3] = uint8_t(to[d >> 3] | (v << (8 - bits - (d & 7))));
  }
}

// Allocates the working memory, and needs the target size, crop and image to be set already, as
// the image's tile height decides the block size. Whatever was allocated before a failure stays in
// the writer for ModRowsFree.
bool Blocks(ModRowWriter* w, int64_t sourceRowBytes) {
  w->rowBytes = int32_t(ImgRowBytesFor(w->width, w->bits));
  w->lastRow = w->targetHeight;
  w->blockRows = NextBlockRows(w);
  w->block = static_cast<uint8_t*>(ModCalloc(w->request, size_t(int64_t{MostBlockRows(w)} * w->rowBytes)));
  const bool cut = w->scaled || w->width != w->sourceWidth || w->top != 0 || w->bottom != w->sourceHeight - 1;
  // Only a scaled or cropped read needs a full source row beside the block. Otherwise row stays
  // null, which tells ModRowsNext and ModRowsPut that the caller fills the block directly.
  if (cut) w->row = static_cast<uint8_t*>(ModCalloc(w->request, size_t(sourceRowBytes)));
  return (w->block != nullptr && (!cut || w->row != nullptr)) ||
         ModFail(w->request, MOD_ERR_MEMORY, "There is not enough memory.");
}

}  // namespace

// The begin, read and write steps are called without a test, so each module must supply them;
// writeEnd and end may be null and then count as success, as does an unknown selector.
int32_t ModEntry(const ModSteps& steps, int32_t selector, FilterRequest* r) {
  switch (selector) {
    case FLT_SEL_BEGIN:
      return steps.begin(r);
    case FLT_SEL_READ:
      return steps.read(r);
    case FLT_SEL_WRITE_BEGIN:
      r->flags2 = steps.writes;
      // A colour model of zero leaves the module's flags as they are; otherwise the mask flag goes
      // when the module cannot store a mask beside that model.
      if (steps.masksBeside && r->colorModel && !steps.masksBeside(r->colorModel))
        r->flags2 &= ~FWC_MASK;
      return 1;
    case FLT_SEL_WRITE:
      return steps.write(r);
    case FLT_SEL_WRITE_END:
      return steps.writeEnd ? steps.writeEnd(r) : 1;
    case FLT_SEL_END:
      return steps.end ? steps.end(r) : 1;
    default:
      return 1;
  }
}

// Returns 0 so that a caller can return the call itself, as an int or as a bool. The old text is
// freed before the new one is copied, so text must not point into it. If the copy cannot be
// allocated, the code still stands without a text.
int ModFail(FilterRequest* r, uint32_t code, const char* text) {
  r->errorCode = code;
  ModFree(r, r->errorText);
  r->errorText = nullptr;
  if (text) {
    const size_t n = std::strlen(text) + 1;
    r->errorText = static_cast<char*>(ModAlloc(r, n));
    if (r->errorText) std::memcpy(r->errorText, text, n);
  }
  return 0;
}

// The library's own words go only to the error stream; the request keeps the plain text.
int ModFailLogged(FilterRequest* r, uint32_t code, const char* text, const char* libraryText) {
  if (libraryText && *libraryText)
    std::fprintf(stderr, "limner: %s: %s (%s)\n", r->fileName ? r->fileName : "", text, libraryText);
  return ModFail(r, code, text);
}

// The description is optional: without the service or the string, subFormatText is left null and
// no error is set.
void ModLeaveSubFormat(FilterRequest* r, uint32_t id) {
  ModFree(r, r->subFormatText);
  r->subFormatText = nullptr;
  char text[256];
  auto load = Service<HostResStringProc>(r, HOST_RES_STRING);
  const int length = load ? load(id, text, int(sizeof text)) : 0;
  if (length <= 0) return;
  r->subFormatText = static_cast<char*>(ModAlloc(r, size_t(length) + 1));
  if (r->subFormatText) std::memcpy(r->subFormatText, text, size_t(length) + 1);
}

// A null result sets no error here; the caller reports it. Blocks must go back through ModFree,
// since they come from the host's allocator.
void* ModAlloc(FilterRequest* r, size_t bytes) {
  auto alloc = Service<HostMemAllocProc>(r, HOST_MEM_ALLOC);
  return alloc ? alloc(bytes) : nullptr;
}

// The zeroed memory matters to ModHoldPage, whose cleanup relies on a null rows pointer until the
// rows are allocated.
void* ModCalloc(FilterRequest* r, size_t bytes) {
  auto calloc = Service<HostMemCallocProc>(r, HOST_MEM_CALLOC);
  return calloc ? calloc(1, bytes) : nullptr;
}

// Null blocks are accepted, so cleanup paths need no tests of their own.
void ModFree(const FilterRequest* r, void* block) {
  auto free = Service<HostMemFreeProc>(r, HOST_MEM_FREE);
  if (free && block) free(block);
}

int ModColourMode(int32_t type) {
  switch (type) {
    case IMG_RGB24: return MOD_MODE_RGB;
    case IMG_CMYK32: return MOD_MODE_CMYK;
    case IMG_BITS1: return MOD_MODE_BW;
    case IMG_PALETTED: return MOD_MODE_PALETTE;
    case IMG_LAB24: return MOD_MODE_LAB;
    default: return MOD_MODE_GREY;
  }
}

// The range is tested first because the host's check takes int sizes, to which larger values could
// not be narrowed. A host without that check lets every size within range pass.
bool ModSizeFits(FilterRequest* r, int64_t width, int64_t height, int32_t bits, int colourMode) {
  static const char text[] = "The image is too large to open.";
  if (width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX ||
      ImgRowBytesFor(width, bits) < 0)
    return ModFail(r, MOD_ERR_TOO_LARGE, text);
  auto tooLarge = Service<HostMemImageTooLargeProc>(r, HOST_MEM_IMAGE_TOO_LARGE);
  if (tooLarge && tooLarge(int(width), int(height), colourMode, nullptr))
    return ModFail(r, MOD_ERR_TOO_LARGE, text);
  return true;
}

// Returns null with the error already set. A paletted image needs at least one palette entry: with
// a count of zero no palette is made and the call fails.
ImageHeader* ModCreateImage(FilterRequest* r, int32_t type, int32_t width, int32_t height,
                            int32_t bits, const uint8_t* paletteBgr, int paletteCount) {
  if (!ModSizeFits(r, width, height, bits, ModColourMode(type))) return nullptr;
  ImageHeader* image = nullptr;
  if (type == IMG_PALETTED) {
    auto create = Service<HostPalCreateProc>(r, HOST_PAL_CREATE);
    auto classify = Service<HostPalClassifyProc>(r, HOST_PAL_CLASSIFY);
    auto make = Service<HostImgCreatePalettedProc>(r, HOST_IMG_CREATE_PALETTED);
    auto freePalette = Service<HostPalFreeProc>(r, HOST_PAL_FREE);
    PaletteRec* palette = create && paletteCount > 0 ? create(PAL_COLORS, paletteCount) : nullptr;
    if (palette) {
      // Entries are three bytes each, in the order the caller gives them, and are copied before
      // the palette is classified by its contents.
      std::memcpy(PalEntries(palette), paletteBgr, size_t(paletteCount) * 3);
      if (classify) classify(palette);
      image = make ? make(palette, width, height, bits, 1, r->xResolution, r->yResolution, 1,
                          nullptr, nullptr)
                   : nullptr;
      if (image) {
        // With the flag cleared the image owns the palette, so it must not be freed separately.
        // When no image was made, the palette is still ours and is freed below.
        image->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
      } else if (freePalette) {
        freePalette(palette);
      }
    }
  } else {
    auto create = Service<HostImgCreateProc>(r, HOST_IMG_CREATE);
    image = create ? create(type, width, height, r->xResolution, r->yResolution, 1, nullptr, nullptr)
                   : nullptr;
  }
  if (image == nullptr) ModFail(r, MOD_ERR_MEMORY, "There is not enough memory for the image.");
  return image;
}

void ModFreeImage(const FilterRequest* r, ImageHeader* image) {
  auto free = Service<HostImgFreeProc>(r, HOST_IMG_FREE);
  if (free && image) free(image);
}

// The old palette is freed first, so bgr must not point into it. The count stays zero until the
// copy is complete, so a failed allocation leaves an empty palette. A count of zero or less just
// clears it.
bool ModSetPalette(FilterRequest* r, const uint8_t* bgr, int count) {
  ModFree(r, r->palette);
  r->palette = nullptr;
  r->paletteCount = 0;
  if (count <= 0) return true;
  r->palette = static_cast<uint8_t*>(ModAlloc(r, size_t(count) * 3));
  if (r->palette == nullptr) return ModFail(r, MOD_ERR_MEMORY, "There is not enough memory.");
  std::memcpy(r->palette, bgr, size_t(count) * 3);
  r->paletteCount = count;
  return true;
}

bool ModSetGreyRamp(FilterRequest* r) {
  uint8_t ramp[256 * 3];
  // Three bytes share each level: bytes 0 to 2 hold 0, bytes 3 to 5 hold 1, and bytes 765 to 767
  // hold 255.
  for (int i = 0; i < 256 * 3; ++i) ramp[i] = uint8_t(i / 3);
  return ModSetPalette(r, ramp, 256);
}

// False means the callback asked to stop; the caller must then end its work and return failure.
// Without a callback the work goes on.
bool ModProgress(FilterRequest* r, int percent) {
  if (r->progress == nullptr || r->progress(percent, DocumentOf(r))) return true;
  r->errorCode = FLT_ERR_CANCEL;
  return false;
}

bool ModWrite(FilterRequest* r, const void* bytes, size_t count, int percent) {
  if (r->output.write == nullptr) return ModFail(r, MOD_ERR_HOST, "The program gives no output.");
  while (count > 0) {
    // The output takes a 32-bit count, so larger data goes out in parts of at most 1 GiB: 2.5 GiB
    // becomes two full parts and one of half a GiB.
    const uint32_t part = count > 0x40000000u ? 0x40000000u : uint32_t(count);
    if (!r->output.write(bytes, r, part, percent, r->state)) {
      if (r->errorCode == 0) r->errorCode = FLT_ERR_WRITE;
      return false;
    }
    bytes = static_cast<const uint8_t*>(bytes) + part;
    count -= part;
  }
  return true;
}

bool ModSeek(FilterRequest* r, int64_t offset, int origin) {
  if (r->seek && r->seek(offset, origin, r)) return true;
  if (r->errorCode == 0) r->errorCode = FLT_ERR_WRITE;
  return false;
}

bool ModReadRows(FilterRequest* r, int32_t row, int32_t count, uint8_t* buffer, int32_t stride) {
  if (r->rowSource && r->rowSource(r, row, count, buffer, stride)) return true;
  return ModFail(r, MOD_ERR_HOST, "The image's rows could not be read.");
}

// Without a worker service the jobs run in order on the calling thread, and the first nonzero
// answer stops the rest and is returned.
int ModRunJobs(FilterRequest* r, int32_t count, HostWorkerJob job, void* data) {
  if (auto run = Service<HostWorkersRunProc>(r, HOST_WORKERS_RUN))
    return run(count, job, data, nullptr, nullptr);
  for (int32_t i = 0; i < count; ++i)
    if (const int answer = job(i, 0, data)) return answer;
  return 0;
}

// Copies the source page's rows and palette into memory of its own, so the page can be used after
// the source moves on. The caller releases it with ModFreeHeldPage; null means the error is set.
ModHeldPage* ModHoldPage(FilterRequest* r) {
  const ImageHeader* image = r->sourceImage;
  auto* page = static_cast<ModHeldPage*>(ModCalloc(r, sizeof(ModHeldPage)));
  if (page == nullptr) {
    ModFail(r, MOD_ERR_MEMORY, "There is not enough memory.");
    return nullptr;
  }
  page->image = ImageHeader{};
  page->image.type = image->type;
  page->image.width = image->width;
  page->image.height = image->height;
  page->image.bitsPerPixel = image->bitsPerPixel;
  page->image.resolutionX = image->resolutionX;
  page->image.resolutionY = image->resolutionY;
  if (image->type == IMG_PALETTED && image->palette) {
    // The clamp keeps the copy within 256 entries and turns a negative count into none.
    page->paletteCount = std::clamp<int>(image->palette->count, 0, 256);
    std::memcpy(page->paletteBgr, PalEntries(image->palette), size_t(3 * page->paletteCount));
  }
  // The packed length has no padding: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes.
  page->rowBytes = (int64_t{image->width} * image->bitsPerPixel + 7) / 8;
  // Read in bands of the image's padded rows, kept packed.
  const int64_t stride = ImgRowBytesFor(image->width, image->bitsPerPixel);
  constexpr int32_t BAND = 64;
  page->rows = static_cast<uint8_t*>(ModAlloc(r, size_t(page->rowBytes * image->height)));
  auto* band = static_cast<uint8_t*>(ModAlloc(r, size_t(stride * BAND)));
  bool ok = page->rows != nullptr && band != nullptr;
  if (!ok) ModFail(r, MOD_ERR_MEMORY, "There is not enough memory.");
  for (int32_t top = 0; ok && top < image->height; top += BAND) {
    const int32_t n = image->height - top < BAND ? image->height - top : BAND;
    ok = ModReadRows(r, top, n, band, int32_t(stride));
    for (int32_t k = 0; ok && k < n; ++k)
      std::memcpy(page->rows + (top + k) * page->rowBytes, band + k * stride, size_t(page->rowBytes));
  }
  ModFree(r, band);
  if (!ok) {
    // Frees whatever was obtained, including a page whose rows were never allocated.
    ModFreeHeldPage(r, page);
    return nullptr;
  }
  return page;
}

void ModFreeHeldPage(const FilterRequest* r, ModHeldPage* page) {
  if (page == nullptr) return;
  ModFree(r, page->rows);
  ModFree(r, page);
}

// On page 2 of 3 this is true, on page 3 of 3 false.
bool ModPageFollows(const FilterRequest* r) {
  return r->pageKind == FPK_IMAGE && r->pageCount >= 2 && ModPage(r) < r->pageCount;
}

// Writes whole rows into an image the caller already has, unscaled and without a sink. The image
// remains the caller's, and ModRowsFree does not free it.
bool ModRowsBegin(ModRowWriter* w, FilterRequest* r, ImageHeader* image) {
  *w = ModRowWriter{};
  w->request = r;
  w->image = image;
  w->bits = image->bitsPerPixel;
  w->sourceWidth = w->width = w->targetWidth = image->width;
  w->sourceHeight = w->targetHeight = image->height;
  w->bottom = image->height - 1;
  return Blocks(w, image->rowBytes);
}

// Prepares a page whose rows arrive at the file's full size, while the target may be smaller,
// larger or a part of it. The order matters: target size and crop first, then the image, then the
// buffers sized from both, and the sink's opening call last.
bool ModPageBegin(ModRowWriter* w, FilterRequest* r, int32_t type, int32_t width, int32_t height,
                  int32_t bits, const uint8_t* paletteBgr, int paletteCount) {
  *w = ModRowWriter{};
  w->request = r;
  w->bits = bits;
  w->sourceWidth = w->width = w->targetWidth = width;
  w->sourceHeight = w->targetHeight = height;
  w->bottom = height - 1;
  const int64_t sourceRowBytes = ImgRowBytesFor(width, bits);
  if (width < 1 || height < 1 || sourceRowBytes < 0 || sourceRowBytes > INT32_MAX)
    return ModFail(r, MOD_ERR_TOO_LARGE, "The image is too large to open.");
  const bool layer = r->state && r->state->reading && r->output.rowSink;
  // A preview, and a read at a size of the caller's (its area taken as given), scale the
  // rows; an area read keeps the area's part of them.
  const bool scale = (r->flags & (FRQ_PREVIEW | FRQ_AREA_AS_GIVEN)) != 0;
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  if (layer && (scale || (r->flags & FRQ_AREA)) && FltAreaRect(r, &left, &top, &right, &bottom)) {
    // The rectangle includes both edges, hence the + 1, and its top is the larger number because
    // rows count from the bottom.
    const int64_t areaWidth = right - left + 1, areaHeight = top - bottom + 1;
    if (areaWidth > INT32_MAX || areaHeight > INT32_MAX)
      return ModFail(r, MOD_ERR_TOO_LARGE, "The image is too large to open.");
    w->targetWidth = int32_t(areaWidth);
    w->targetHeight = int32_t(areaHeight);
    if (scale) {
      w->scaled = true;
      w->width = w->targetWidth;
      if (r->rowScaler == nullptr) return ModFail(r, MOD_ERR_HOST, "The program gives no row scaler.");
    } else {
      // The part of the image inside the area; the target's rows outside it stay as made.
      const int64_t areaTop = int64_t{height} - 1 - top;  // rows from the top
      // For an image of 100 rows and an area from row 109 down to 50, areaTop is -10, so source
      // rows 0 to 49 are kept. Then done starts at 10 and lastRow becomes 60, which leaves the ten
      // target rows above the image untouched.
      const int64_t first = std::max<int64_t>(areaTop, 0), last = std::min<int64_t>(areaTop + areaHeight - 1, height - 1);
      const int64_t from = std::max<int64_t>(left, 0), to = std::min<int64_t>(right, width - 1);
      if (first > last || from > to)
        return ModFail(r, MOD_ERR_PAGE, "The area lies outside the image.");
      w->top = int32_t(first);
      w->bottom = int32_t(last);
      w->left = int32_t(from);
      w->width = int32_t(to - from + 1);
      // An area starting at column -5 puts the image's column 0 at target column 5.
      w->targetX = int32_t(from - left);
      w->done = int32_t(first - areaTop);
    }
  }
  if (layer) w->sink = r->output.rowSink;
  // Rows into an image: one of the target's size (the image sink takes the request's result).
  if (!layer || !(r->flags & (FRQ_AREA | FRQ_ROWS_TO_HOST))) {
    w->image = ModCreateImage(r, type, w->targetWidth, w->targetHeight, bits, paletteBgr, paletteCount);
    if (w->image == nullptr) return false;
    // Outside the layer the writer holds the image until ModPageEnd, so an abandoned read frees
    // it. Inside the layer the request has it at once, because the sink looks for it there.
    w->owned = !layer;
    if (layer) r->resultImage = w->image;
  }
  if (!Blocks(w, sourceRowBytes)) return false;
  // Blocks assumed the whole target height; now the end is set to the rows that will really come,
  // and the first block is measured again so that it fills exactly.
  w->lastRow = w->done + (w->scaled ? w->targetHeight : w->bottom - w->top + 1);
  w->blockRows = NextBlockRows(w);
  // An opening call with the request in place of pixels and every count zero, made before any rows
  // are sent.
  if (w->sink && !w->sink(reinterpret_cast<const uint8_t*>(r), 0, 0, 0, 0, 0, 0, r->state)) {
    if (r->errorCode == 0) r->errorCode = FLT_ERR_MEMORY;
    return false;
  }
  return true;
}

// Ask again before each row: without a separate source row the address moves with every
// ModRowsPut. The caller must fill the row completely, as the memory may hold older pixels.
uint8_t* ModRowsNext(ModRowWriter* w) { return w->row ? w->row : Slot(w); }

// Takes the row just filled. False means that storing failed or the work was cancelled, and the
// error is set.
bool ModRowsPut(ModRowWriter* w) {
  const int32_t s = w->sourceRow++;
  if (w->row == nullptr) return Accept(w);
  if (w->scaled) {
    // Nearest rows, as the row scaler takes nearest pixels.
    w->rowError += w->targetHeight;
    // One source row may give none, one or several target rows. From 2 rows to 3, the remainder
    // goes 3, 1 after the first row (one copy), then 4, 2, 0 after the second (two copies). From 4
    // rows to 2, only the second and fourth are kept.
    while (w->rowError >= w->sourceHeight && w->done < w->lastRow) {
      w->rowError -= w->sourceHeight;
      w->request->rowScaler(w->row, Slot(w), w->sourceWidth, w->targetWidth, w->bits);
      if (!Accept(w)) return false;
    }
    return true;
  }
  // Rows outside the crop are still counted in sourceRow, so the position stays in step with the
  // file.
  if (s < w->top || s > w->bottom) return true;
  CopyColumns(w->row, Slot(w), w->left, w->width, w->bits);
  return Accept(w);
}

// Moves only the source position, which the crop and the percentage are measured by; the block and
// the scaling remainder stay as they are.
void ModRowsSkip(ModRowWriter* w, int32_t count) { w->sourceRow += count; }

// Sends the last, perhaps partial block, and only then passes an owned image to the request, so a
// failed final write leaves it to ModRowsFree.
bool ModPageEnd(ModRowWriter* w) {
  if (!Flush(w)) return false;
  if (w->owned) {
    w->request->resultImage = w->image;
    w->owned = false;
  }
  return true;
}

// Shortens the palette in place when the pixels allow it: of 256 entries, 16 are kept if the
// highest index used is 15, but nothing changes if it is 16. Classifying again matters because the
// entries that remain may form another kind of palette.
void ModPageKeepPalette(ModRowWriter* w, int count, int maxIndex) {
  ImageHeader* image = w->image;
  if (image == nullptr || image->type != IMG_PALETTED || image->palette == nullptr || count < 1 ||
      maxIndex >= count || count >= image->palette->count)
    return;
  image->palette->count = int16_t(count);
  if (auto classify = Service<HostPalClassifyProc>(w->request, HOST_PAL_CLASSIFY)) classify(image->palette);
}

// A writer that was never begun has no request and is skipped. Pointers and ownership are cleared,
// so a second call finds nothing left to free.
void ModRowsFree(ModRowWriter* w) {
  if (w->request == nullptr) return;
  ModFree(w->request, w->block);
  ModFree(w->request, w->row);
  w->block = w->row = nullptr;
  if (w->owned) ModFreeImage(w->request, w->image);
  w->owned = false;
}

// The highest pixel value in a row, 0 for an empty one; its result can serve as maxIndex for
// ModPageKeepPalette.
int ModPackedMax(const uint8_t* row, int64_t width, int bits) {
  int highest = 0;
  if (bits == 8) {
    for (int64_t x = 0; x < width; ++x) highest = std::max<int>(highest, row[x]);
  } else {
    for (int64_t x = 0; x < width; ++x) highest = std::max(highest, ModPackedAt(row, x, bits));
  }
  return highest;
}

int32_t ModResFromDpi(double dpi) {
  // Converts to pixels per million millimetres, rounded to the nearest: 96 dpi gives 3779528.
  // Zero, negative, NaN and values beyond 32 bits (above roughly 54546 dpi) give 0.
  const double res = std::floor(dpi * 1000000.0 / 25.4 + 0.5);
  return res > 0 && res < double(INT32_MAX) ? int32_t(res) : 0;
}
