#include "io/formats/module_kit.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "raster/palettes/palette.h"

namespace {

// Rows of a block when the image is one strip.
constexpr int32_t STRIP_BLOCK_ROWS = 64;
// The engine's ImgWriteRect flag that stores rows unchanged.
constexpr uint32_t WRITE_PLAIN = 0x80000;

template <typename Fn>
Fn Service(const FilterRequest* r, int slot) {
  return HostService<Fn>(r->hostServices, slot);
}

void* DocumentOf(const FilterRequest* r) {
  return r->state && r->state->document ? r->state->document : r->document;
}

// Rows of the block that ends at the next tile row boundary (tile rows are counted from the
// image's bottom row up).
int32_t NextBlockRows(const ModRowWriter* w) {
  const ImageHeader* image = w->image;
  const int32_t left = image->height - w->done;
  const bool tiled = image->tileHeight > 0 && image->tileHeight < image->height;
  if (!tiled) return left < STRIP_BLOCK_ROWS ? left : STRIP_BLOCK_ROWS;
  const int32_t toBoundary = left % image->tileHeight;
  return toBoundary ? toBoundary : image->tileHeight;
}

bool Flush(ModRowWriter* w) {
  if (w->filled == 0) return true;
  auto write = Service<HostImgWriteRectProc>(w->request, HOST_IMG_WRITE_RECT);
  const int32_t lowest = w->image->height - w->done;
  const uint8_t* last = w->block + int64_t{w->filled - 1} * w->rowBytes;
  if (!write || !write(w->image, 0, lowest, w->image->width, w->filled, -w->rowBytes, last, WRITE_PLAIN))
    return ModFail(w->request, MOD_ERR_MEMORY, "The image's pixels could not be stored.");
  w->filled = 0;
  if (w->done < w->image->height) w->blockRows = NextBlockRows(w);
  return ModProgress(w->request, int(int64_t{w->done} * 100 / w->image->height));
}

}  // namespace

int32_t ModEntry(const ModSteps& steps, int32_t selector, FilterRequest* r) {
  switch (selector) {
    case FLT_SEL_BEGIN:
      return steps.begin(r);
    case FLT_SEL_READ:
      return steps.read(r);
    case FLT_SEL_WRITE_BEGIN:
      r->flags2 = steps.writes;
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

int ModFailLogged(FilterRequest* r, uint32_t code, const char* text, const char* libraryText) {
  if (libraryText && *libraryText)
    std::fprintf(stderr, "limner: %s: %s (%s)\n", r->fileName ? r->fileName : "", text, libraryText);
  return ModFail(r, code, text);
}

void* ModAlloc(FilterRequest* r, size_t bytes) {
  auto alloc = Service<HostMemAllocProc>(r, HOST_MEM_ALLOC);
  return alloc ? alloc(bytes) : nullptr;
}

void* ModCalloc(FilterRequest* r, size_t bytes) {
  auto calloc = Service<HostMemCallocProc>(r, HOST_MEM_CALLOC);
  return calloc ? calloc(1, bytes) : nullptr;
}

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
      std::memcpy(PalEntries(palette), paletteBgr, size_t(paletteCount) * 3);
      if (classify) classify(palette);
      image = make ? make(palette, width, height, bits, 1, r->xResolution, r->yResolution, 1,
                          nullptr, nullptr)
                   : nullptr;
      if (image) {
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

bool ModProgress(FilterRequest* r, int percent) {
  if (r->progress == nullptr || r->progress(percent, DocumentOf(r))) return true;
  r->errorCode = FLT_ERR_CANCEL;
  return false;
}

bool ModWrite(FilterRequest* r, const void* bytes, size_t count, int percent) {
  if (r->output.write == nullptr) return ModFail(r, MOD_ERR_HOST, "The program gives no output.");
  while (count > 0) {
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

int ModRunJobs(FilterRequest* r, int32_t count, HostWorkerJob job, void* data) {
  if (auto run = Service<HostWorkersRunProc>(r, HOST_WORKERS_RUN))
    return run(count, job, data, nullptr, nullptr);
  for (int32_t i = 0; i < count; ++i)
    if (const int answer = job(i, 0, data)) return answer;
  return 0;
}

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

bool ModPageFollows(const FilterRequest* r) {
  return r->pageKind == FPK_IMAGE && r->pageCount >= 2 && ModPage(r) < r->pageCount;
}

bool ModRowsBegin(ModRowWriter* w, FilterRequest* r, ImageHeader* image) {
  *w = ModRowWriter{r, image, image->rowBytes, 0, 0, 0, nullptr};
  w->blockRows = NextBlockRows(w);
  const int32_t most = image->tileHeight > 0 && image->tileHeight < image->height
                           ? image->tileHeight
                           : (image->height < STRIP_BLOCK_ROWS ? image->height : STRIP_BLOCK_ROWS);
  w->block = static_cast<uint8_t*>(ModCalloc(r, size_t(int64_t{most} * w->rowBytes)));
  return w->block != nullptr || ModFail(r, MOD_ERR_MEMORY, "There is not enough memory.");
}

bool ModRowsPut(ModRowWriter* w) {
  ++w->filled;
  ++w->done;
  return w->filled < w->blockRows || Flush(w);
}

void ModRowsFree(ModRowWriter* w) {
  if (w->request == nullptr) return;
  ModFree(w->request, w->block);
  w->block = nullptr;
}

int32_t ModResFromDpi(double dpi) {
  const double res = std::floor(dpi * 1000000.0 / 25.4 + 0.5);
  return res > 0 && res < double(INT32_MAX) ? int32_t(res) : 0;
}
