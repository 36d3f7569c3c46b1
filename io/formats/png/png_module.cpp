// PNG (format 0x322) over the program's PNG codec: every colour type, depth and interlace is
// read, 16 bits rounded to 8; a picture with transparency has its alpha as a second page, an
// 8-bit extra channel; pHYs gives the resolution. 1-bit, grey, paletted and RGB images are
// written, with their resolution; a grey or RGB image followed by a mask page takes the mask
// as its alpha channel, a black-and-white one goes out as grey with alpha, a paletted one
// takes it as the alpha of its entries where the pixels of each index share their mask value
// (else it goes out as RGBA).
#include <algorithm>
#include <cstring>

#include "io/formats/module_kit.h"
#include "platform/gdi/png_codec.h"
#include "raster/palettes/palette.h"

namespace {

constexpr uint32_t MAX_SIDE = 0x7FFFFFFF;
constexpr int32_t BAND_ROWS = 64;

const uint8_t* InputOf(const FilterRequest* r, size_t* bytes) {
  *bytes = r->view ? r->fileSize : 0;
  return static_cast<const uint8_t*>(r->view);
}

// The image a page becomes: its type, depth and the codec's row form.
struct PageForm {
  int32_t type;
  int32_t bits;
  int form;
};

PageForm FormOf(const PngHeader& h, int32_t page) {
  if (page == 2) return {IMG_MASK8, 8, PNG_ROWS_ALPHA8};
  if (h.colorType == PNG_TYPE_PALETTE)
    return {IMG_PALETTED, h.bitDepth == 8 ? 8 : (h.bitDepth == 1 ? 1 : 4), PNG_ROWS_PACKED};
  if (h.colorType == PNG_TYPE_GREY && h.bitDepth == 1) return {IMG_BITS1, 1, PNG_ROWS_PACKED};
  if (!(h.colorType & 2)) return {IMG_GRAY8, 8, PNG_ROWS_GREY8};
  return {IMG_RGB24, 24, PNG_ROWS_BGR8};
}

void BgrOf(const PngHeader& h, uint8_t* bgr) {
  for (int i = 0; i < h.paletteCount; ++i) {
    bgr[3 * i] = h.palette[i][2];
    bgr[3 * i + 1] = h.palette[i][1];
    bgr[3 * i + 2] = h.palette[i][0];
  }
}

// Fills the request's header fields for the page.
bool Describe(FilterRequest* r, const PngHeader& h, int32_t page) {
  const int32_t pages = h.transparent ? 2 : 1;
  if (page > pages) return ModFail(r, MOD_ERR_PAGE, "The file has no such page.");
  const PageForm f = FormOf(h, page);
  r->pageCount = pages;
  r->pageKind = page == 2 ? FPK_CHANNEL : FPK_IMAGE;
  r->width = int32_t(h.width > MAX_SIDE ? MAX_SIDE : h.width);
  r->height = int32_t(h.height > MAX_SIDE ? MAX_SIDE : h.height);
  r->bitsPerPixel = f.bits;
  r->outBitsPerPixel = f.bits;
  r->xResolution = ModResFromPerMetre(h.pixelsPerMetreX);
  r->yResolution = ModResFromPerMetre(h.pixelsPerMetreY);
  r->colorModel = 5;
  ModLeaveSubFormat(r, h.interlaced ? MOD_STR_INTERLACED : MOD_STR_NOT_INTERLACED);
  uint8_t bgr[256 * 3];
  BgrOf(h, bgr);
  if (f.type == IMG_GRAY8) return ModSetGreyRamp(r);
  return ModSetPalette(r, bgr, f.type == IMG_PALETTED ? h.paletteCount : 0);
}

int Begin(FilterRequest* r) {
  size_t bytes = 0;
  const uint8_t* data = InputOf(r, &bytes);
  PngHeader h;
  if (!PngReadHeader(data, bytes, MAX_SIDE, &h)) return ModFail(r, MOD_ERR_DAMAGED, "The PNG file is damaged.");
  return Describe(r, h, ModPage(r)) ? 1 : 0;
}

// The alpha of an image page read with it, kept for the mask page that follows (the export
// side keeps its held pages in the same slot: a request either reads or writes).
ImageHeader* HeldAlphaOf(const FilterRequest* r) {
  return r->state ? static_cast<ImageHeader*>(r->state->moduleData) : nullptr;
}

void DropHeldAlpha(FilterRequest* r) {
  if (ImageHeader* held = HeldAlphaOf(r)) {
    r->state->moduleData = nullptr;
    ModFreeImage(r, held);
  }
}

struct ReadTarget {
  FilterRequest* request;
  int32_t page;
  ModRowWriter rows;
  int32_t width;
  size_t rowBytes;
  // A grey or colour image page with transparency is decoded once for both pages: its rows
  // come with their alpha, which fills the mask page's image beside it.
  int bytesPerPixel;
  ModRowWriter alphaRows;
  ImageHeader* alpha;
  // A paletted page's depth (0 for others), the file's palette entries and the highest index
  // the rows hold.
  int indexBits;
  int fileEntries;
  int maxIndex;
};

// Blue, green, red and alpha pixels apart: the first N bytes of each (the colour, or its grey)
// and the alpha.
template <int N>
void SplitAlpha(uint8_t* pixel, uint8_t* alpha, const uint8_t* row, int32_t width) {
  for (int32_t x = 0; x < width; ++x, row += 4, pixel += N) {
    for (int k = 0; k < N; ++k) pixel[k] = row[k];
    alpha[x] = row[3];
  }
}

// A page read whole with at most this many bytes of rows has its data inflated at once.
constexpr size_t INFLATE_WHOLE_BYTES = size_t{256} << 20;

int Read(FilterRequest* r) {
  size_t bytes = 0;
  const uint8_t* data = InputOf(r, &bytes);
  const int32_t page = ModPage(r);
  PngHeader h;
  const ImageHeader* held = HeldAlphaOf(r);
  if (page == 2 && held && PngReadHeader(data, bytes, MAX_SIDE, &h) && Describe(r, h, page) &&
      held->width == r->width && held->height == r->height) {
    r->resultImage = HeldAlphaOf(r);
    r->state->moduleData = nullptr;
    return 1;
  }
  DropHeldAlpha(r);
  ReadTarget target{r, page, {}, 0, 0, 0, {}, nullptr, 0, 0, 0};
  PngReader reader{};
  reader.context = &target;
  // The rows of a whole read are all kept anyway: their data may as well be inflated at once.
  reader.inflateAtOnce = ModReadsWhole(r) ? INFLATE_WHOLE_BYTES : 0;
  reader.begin = [](void* c, const PngHeader& h) {
    auto* t = static_cast<ReadTarget*>(c);
    FilterRequest* r = t->request;
    if (!Describe(r, h, t->page)) return -1;
    const PageForm f = FormOf(h, t->page);
    if (f.type == IMG_PALETTED && h.paletteCount == 0) {
      ModFail(r, MOD_ERR_DAMAGED, "The PNG file has no palette.");
      return -1;
    }
    uint8_t bgr[256 * 3];
    BgrOf(h, bgr);
    // The full palette of the depth: indices past the file's entries are black.
    const int entries = f.type == IMG_PALETTED ? 1 << f.bits : 0;
    std::memset(bgr + 3 * h.paletteCount, 0, size_t(3 * (entries > h.paletteCount ? entries - h.paletteCount : 0)));
    if (!ModPageBegin(&t->rows, r, f.type, int32_t(h.width), int32_t(h.height), f.bits, bgr, entries))
      return -1;
    t->width = int32_t(h.width);
    t->rowBytes = size_t((int64_t{h.width} * f.bits + 7) / 8);
    t->indexBits = f.type == IMG_PALETTED ? f.bits : 0;
    t->fileEntries = h.paletteCount;
    // The image page's rows come with their alpha for the mask page after it.
    if (r->state == nullptr || t->page != 1 || PngPictureForm(h) != PNG_ROWS_BGRA8) return f.form;
    t->bytesPerPixel = f.bits / 8;
    t->alpha = ModCreateImage(r, IMG_MASK8, int32_t(h.width), int32_t(h.height), 8, nullptr, 0);
    if (t->alpha == nullptr || !ModRowsBegin(&t->alphaRows, r, t->alpha)) return -1;
    return int(PNG_ROWS_BGRA8);
  };
  reader.row = [](void* c, uint32_t, const uint8_t* row) {
    auto* t = static_cast<ReadTarget*>(c);
    if (t->alpha == nullptr) {
      if (t->indexBits) t->maxIndex = std::max(t->maxIndex, ModPackedMax(row, t->width, t->indexBits));
      std::memcpy(ModRowsNext(&t->rows), row, t->rowBytes);
      return ModRowsPut(&t->rows);
    }
    // Blue, green, red and alpha: the colour (or its grey, the same in all three) and the
    // alpha apart.
    uint8_t* pixel = ModRowsNext(&t->rows);
    uint8_t* alpha = ModRowsNext(&t->alphaRows);
    if (t->bytesPerPixel == 3)
      SplitAlpha<3>(pixel, alpha, row, t->width);
    else
      SplitAlpha<1>(pixel, alpha, row, t->width);
    return ModRowsPut(&t->rows) && ModRowsPut(&t->alphaRows);
  };
  // The image page of a file the program began to decode while it started.
  const auto ahead = HostService<HostPngReadAheadProc>(r->hostServices, HOST_PNG_READ_AHEAD);
  int result = ahead && page == 1 ? ahead(r, MAX_SIDE, &reader) : HOST_PNG_NOT_AHEAD;
  if (result == HOST_PNG_NOT_AHEAD) result = PngReadRows(data, bytes, MAX_SIDE, reader);
  if (result == 1 && target.indexBits && target.alpha == nullptr)
    ModPageKeepPalette(&target.rows, target.fileEntries, target.maxIndex);
  if (result == 1 && !(ModPageEnd(&target.rows) && (target.alpha == nullptr || ModPageEnd(&target.alphaRows))))
    result = -1;
  ModRowsFree(&target.rows);
  ModRowsFree(&target.alphaRows);
  if (result != 1) {
    ModFreeImage(r, target.alpha);
    if (result == 0) return ModFail(r, MOD_ERR_DAMAGED, "The PNG file is damaged or incomplete.");
    return 0;
  }
  if (target.alpha) r->state->moduleData = target.alpha;
  return 1;
}

// The end of a request: an alpha no mask page took is given back.
int End(FilterRequest* r) {
  if (r->state && r->state->reading) DropHeldAlpha(r);
  return 1;
}

// Writing: the rows come from the image in bands.
struct WriteSource {
  FilterRequest* request;
  uint8_t* band;
  int32_t bandStart;
  int32_t bandRows;
  int64_t stride;
  size_t rowBytes;
  int32_t height;
};

// The picture's size, resolution and coding, its data compressed on the program's worker
// threads; the writer's context begins with the request.
void SetPicture(PngWriter* w, const ImageHeader* image) {
  w->width = uint32_t(image->width);
  w->height = uint32_t(image->height);
  w->pixelsPerMetreX = ModPerMetreFromRes(image->resolutionX);
  w->pixelsPerMetreY = ModPerMetreFromRes(image->resolutionY);
  w->compression = 6;
  w->filterRows = true;
  w->run = [](void* c, int32_t count, PngJob job, void* data) {
    return ModRunJobs(*static_cast<FilterRequest**>(c), count, job, data);
  };
}

// A palette of `count` blue, green, red entries as the picture's (`rgb` holds the entries the
// depth can index); false for an empty palette.
bool SetPalette(PngWriter* w, int bits, const uint8_t* bgr, int count, uint8_t* rgb) {
  if (count < 1) return false;
  w->colorType = PNG_TYPE_PALETTE;
  w->bitDepth = bits;
  w->paletteCount = count > (1 << bits) ? 1 << bits : count;
  for (int i = 0; i < w->paletteCount; ++i) {
    rgb[3 * i] = bgr[3 * i + 2];
    rgb[3 * i + 1] = bgr[3 * i + 1];
    rgb[3 * i + 2] = bgr[3 * i];
  }
  w->paletteRgb = rgb;
  return true;
}

int WritePlain(FilterRequest* r) {
  const ImageHeader* image = r->sourceImage;
  PngWriter w{};
  uint8_t rgb[256 * 3];
  switch (image->type) {
    case IMG_BITS1:
      w.colorType = PNG_TYPE_GREY;
      w.bitDepth = 1;
      break;
    case IMG_GRAY8:
    case IMG_MASK8:
      w.colorType = PNG_TYPE_GREY;
      w.bitDepth = 8;
      break;
    case IMG_RGB24:
      w.colorType = PNG_TYPE_RGB;
      w.bitDepth = 8;
      w.bgr = true;
      break;
    case IMG_PALETTED: {
      const PaletteRec* p = image->palette;
      if (p == nullptr || p->count > 256 ||
          !SetPalette(&w, image->bitsPerPixel, PalEntries(p), p->count, rgb))
        return ModFail(r, MOD_ERR_UNSUPPORTED, "The image's palette cannot be written.");
      break;
    }
    default:
      return ModFail(r, MOD_ERR_UNSUPPORTED, "PNG files hold no images of this type.");
  }
  SetPicture(&w, image);
  WriteSource source{r, nullptr, 0, 0, ImgRowBytesFor(image->width, image->bitsPerPixel),
                     size_t((int64_t{image->width} * image->bitsPerPixel + 7) / 8), image->height};
  source.band = static_cast<uint8_t*>(ModAlloc(r, size_t(source.stride * BAND_ROWS)));
  if (source.band == nullptr) return ModFail(r, MOD_ERR_MEMORY, "There is not enough memory.");
  w.context = &source;
  w.row = [](void* c, uint32_t y, uint8_t* row) {
    auto* s = static_cast<WriteSource*>(c);
    if (int32_t(y) >= s->bandStart + s->bandRows) {
      s->bandStart = int32_t(y);
      s->bandRows = s->height - s->bandStart < BAND_ROWS ? s->height - s->bandStart : BAND_ROWS;
      if (!ModReadRows(s->request, s->bandStart, s->bandRows, s->band, int32_t(s->stride))) return false;
    }
    std::memcpy(row, s->band + (int64_t(y) - s->bandStart) * s->stride, s->rowBytes);
    return true;
  };
  w.write = [](void* c, const uint8_t* bytes, size_t count) {
    auto* s = static_cast<WriteSource*>(c);
    const int percent = s->height ? int(int64_t{s->bandStart} * 100 / s->height) : 100;
    return ModWrite(s->request, bytes, count, percent);
  };
  const bool written = PngWrite(w);
  ModFree(r, source.band);
  if (!written && r->errorCode == 0) return ModFail(r, FLT_ERR_WRITE, nullptr);
  return written ? 1 : 0;
}

// The alpha of each palette entry, when the mask gives every pixel of an index the same value:
// the count of entries up to the last one not opaque (0 when all are), or -1 when pixels of
// one index differ or a transparent index lies past the palette.
int EntryAlphas(const ModHeldPage* image, const ModHeldPage* mask, uint8_t* alpha) {
  int seen[256];
  std::fill(seen, seen + 256, -1);
  const int bits = image->image.bitsPerPixel;
  for (int32_t y = 0; y < image->image.height; ++y) {
    const uint8_t* indices = image->rows + int64_t(y) * image->rowBytes;
    const uint8_t* values = mask->rows + int64_t(y) * mask->rowBytes;
    for (int32_t x = 0; x < image->image.width; ++x) {
      const int i = ModPackedAt(indices, x, bits);
      if (seen[i] >= 0 && seen[i] != values[x]) return -1;
      seen[i] = values[x];
    }
  }
  int count = 0;
  for (int i = 0; i < 256; ++i) {
    alpha[i] = seen[i] < 0 ? 255 : uint8_t(seen[i]);
    if (alpha[i] != 255) count = i + 1;
  }
  return count > image->paletteCount ? -1 : count;
}

// How the rows of a held picture are made: as held, each pixel followed by its mask value as
// alpha (a black-and-white pixel as the grey 0 or 255), or palette indices turned into their
// colours with the mask value as alpha.
enum class HeldRows { AS_HELD, ALPHA_BESIDE, COLOURS_AND_ALPHA };

// A held image, with the mask page beside it when there is one: as the alpha of grey, black
// and white (as grey) or RGB, as the alpha of each palette entry (a tRNS chunk) when pixels
// of one index share their mask value, else as RGBA of the palette's colours.
int WriteHeld(FilterRequest* r, const ModHeldPage* image, const ModHeldPage* mask) {
  PngWriter w{};
  uint8_t rgb[256 * 3], alpha[256];
  HeldRows rows = mask ? HeldRows::ALPHA_BESIDE : HeldRows::AS_HELD;
  if (image->image.type == IMG_PALETTED) {
    const int transparent = mask ? EntryAlphas(image, mask, alpha) : 0;
    if (transparent >= 0) {
      if (!SetPalette(&w, image->image.bitsPerPixel, image->paletteBgr, image->paletteCount, rgb))
        return ModFail(r, MOD_ERR_UNSUPPORTED, "The image's palette cannot be written.");
      w.transparency = alpha;
      w.transparencyCount = transparent;
      rows = HeldRows::AS_HELD;
    } else {
      w.colorType = PNG_TYPE_RGBA;
      w.bitDepth = 8;
      w.bgr = true;
      rows = HeldRows::COLOURS_AND_ALPHA;
    }
  } else {
    const bool colour = image->image.type == IMG_RGB24;
    w.colorType = mask ? (colour ? PNG_TYPE_RGBA : PNG_TYPE_GREY_ALPHA) : (colour ? PNG_TYPE_RGB : PNG_TYPE_GREY);
    w.bitDepth = !mask && image->image.type == IMG_BITS1 ? 1 : 8;
    w.bgr = colour;
  }
  SetPicture(&w, &image->image);
  struct Pair {
    FilterRequest* request;
    const ModHeldPage* image;
    const ModHeldPage* mask;
    HeldRows rows;
  } pair{r, image, mask, rows};
  w.context = &pair;
  w.row = [](void* c, uint32_t y, uint8_t* row) {
    auto* p = static_cast<Pair*>(c);
    const ModHeldPage* held = p->image;
    const uint8_t* pixel = held->rows + int64_t(y) * held->rowBytes;
    if (p->rows == HeldRows::AS_HELD) {
      std::memcpy(row, pixel, size_t(held->rowBytes));
      return true;
    }
    const uint8_t* alpha = p->mask->rows + int64_t(y) * p->mask->rowBytes;
    const int bits = held->image.bitsPerPixel;
    const int n = p->rows == HeldRows::COLOURS_AND_ALPHA ? 3 : (bits == 1 ? 1 : bits / 8);
    for (int32_t x = 0; x < held->image.width; ++x, row += n + 1) {
      if (p->rows == HeldRows::ALPHA_BESIDE && bits == 1) {
        row[0] = ModPackedAt(pixel, x, 1) ? 255 : 0;  // 1 is white
      } else if (p->rows == HeldRows::ALPHA_BESIDE) {
        std::memcpy(row, pixel + x * n, size_t(n));
      } else {
        // An index past the palette is black.
        const int i = ModPackedAt(pixel, x, bits);
        static const uint8_t BLACK[3] = {};
        std::memcpy(row, i < held->paletteCount ? held->paletteBgr + 3 * i : BLACK, 3);
      }
      row[n] = alpha[x];
    }
    return true;
  };
  w.write = [](void* c, const uint8_t* bytes, size_t count) {
    auto* p = static_cast<Pair*>(c);
    return ModWrite(p->request, bytes, count, 100);
  };
  if (PngWrite(w)) return 1;
  return r->errorCode ? 0 : ModFail(r, FLT_ERR_WRITE, nullptr);
}

ModHeldPage* HeldOf(const FilterRequest* r) {
  return r->state ? static_cast<ModHeldPage*>(r->state->moduleData) : nullptr;
}

// A PNG holds a mask as the alpha of a grey or RGB picture (a black-and-white one written as
// grey), or of a paletted one's entries.
bool TakesAlpha(int32_t type) {
  return type == IMG_RGB24 || type == IMG_GRAY8 || type == IMG_BITS1 || type == IMG_PALETTED;
}

int Write(FilterRequest* r) {
  const ImageHeader* image = r->sourceImage;
  if (image == nullptr || r->state == nullptr)
    return ModFail(r, MOD_ERR_HOST, "There is no image to write.");
  ModHeldPage* held = HeldOf(r);
  if (r->pageKind == FPK_CHANNEL && ModPage(r) > 1) {
    // A PNG holds one picture: a mask goes in as the alpha of the grey, black-and-white, RGB
    // or paletted image before it, and is left out beside other images.
    if (held == nullptr) return 1;
    r->state->moduleData = nullptr;
    int written = 0;
    if (image->type != IMG_MASK8 || image->width != held->image.width ||
        image->height != held->image.height) {
      written = ModFail(r, MOD_ERR_UNSUPPORTED, "The mask does not fit the image.");
    } else if (ModHeldPage* mask = ModHoldPage(r)) {
      written = WriteHeld(r, held, mask);
      ModFreeHeldPage(r, mask);
    }
    ModFreeHeldPage(r, held);
    return written;
  }
  if (held) {
    // An image held for a mask that did not come goes out first.
    r->state->moduleData = nullptr;
    const int written = WriteHeld(r, held, nullptr);
    ModFreeHeldPage(r, held);
    if (!written) return 0;
  }
  if (ModPageFollows(r) && TakesAlpha(image->type)) {
    r->state->moduleData = ModHoldPage(r);
    return r->state->moduleData ? 1 : 0;
  }
  return WritePlain(r);
}

// A held image that no mask followed is written as it is.
int WriteEnd(FilterRequest* r) {
  ModHeldPage* held = HeldOf(r);
  if (held == nullptr) return 1;
  r->state->moduleData = nullptr;
  const int written = WriteHeld(r, held, nullptr);
  ModFreeHeldPage(r, held);
  return written;
}

constexpr ModSteps STEPS = {Begin, Read,
                            FWC_BW | FWC_PAL16 | FWC_PAL256 | FWC_RGB | FWC_GREY | FWC_MASK |
                                FWC_IMAGE_MAPS,
                            Write,
                            WriteEnd, End, TakesAlpha};

}  // namespace

MOD_EXPORT int32_t FltModEntry(int32_t selector, FilterRequest* r) {
  return ModEntry(STEPS, selector, r);
}
