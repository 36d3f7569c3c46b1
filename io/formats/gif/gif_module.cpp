// GIF (formats 0x305, one image, and 0x616, several) over giflib: each image is a page of its
// own size with its colour map, followed by a mask page when it has a transparent index; the
// frame delay comes with it. Paletted, grey, 1-bit and RGB images (each with a colour table of
// its own) are written, each a frame. The file's records are walked one by one, so nothing is
// made for an image before its size is checked.
#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "io/formats/module_kit.h"
#include "raster/palettes/palette.h"

namespace {

constexpr int GCE_CODE = 0xF9;

// An image of the file as its descriptor and the control block before it give it.
struct GifImage {
  int width, height;
  bool interlaced;
  int transparent;  // index, or -1
  int delay;        // milliseconds
  int colours;
  GifColorType map[256];
};

int BitsOf(const GifImage& image) { return image.colours <= 2 ? 1 : (image.colours <= 16 ? 4 : 8); }

struct Input {
  const uint8_t* bytes;
  size_t size;
  size_t position;
};

int ReadBytes(GifFileType* gif, GifByteType* out, int count) {
  auto* in = static_cast<Input*>(gif->UserData);
  const size_t n = std::min(size_t(count < 0 ? 0 : count), in->size - in->position);
  std::memcpy(out, in->bytes + in->position, n);
  in->position += n;
  return int(n);
}

// The library's words for the error go to the log only.
int FailGif(FilterRequest* r, int error, const char* what) {
  if (r->errorCode) return 0;
  char text[200];
  std::snprintf(text, sizeof text, "%s.", what);
  const char* detail = error ? GifErrorString(error) : nullptr;
  return detail ? ModFailLogged(r, MOD_ERR_DAMAGED, text, detail)
                : ModFail(r, MOD_ERR_DAMAGED, text);
}

// What a walk does with an image: read its pixels (the visitor reads them), skip them, or stop.
enum Action { READ, SKIP, STOP };

// Walks the images of the request's file, handing each to `visit` (index, image, file). True
// when the walk reached the file's end or a visitor stopped it; false on an error of the file
// (in *error) or of a visitor (the request's code set).
template <typename Visit>
bool WalkImages(FilterRequest* r, int* error, Visit visit) {
  Input in{static_cast<const uint8_t*>(r->view), r->view ? size_t(r->fileSize) : 0, 0};
  GifFileType* gif = DGifOpen(&in, ReadBytes, error);
  if (gif == nullptr) return false;
  bool ok = true;
  int index = 0, transparent = -1, delay = 0;
  for (bool done = false; ok && !done;) {
    GifRecordType type;
    ok = DGifGetRecordType(gif, &type) != GIF_ERROR;
    if (!ok || type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      ok = DGifGetExtension(gif, &code, &ext) != GIF_ERROR;
      // A control block longer than its four bytes is read by its first four.
      GraphicsControlBlock gcb{};
      if (ok && code == GCE_CODE && ext && ext[0] >= 4 &&
          DGifExtensionToGCB(4, ext + 1, &gcb) == GIF_OK) {
        transparent = gcb.TransparentColor;
        delay = gcb.DelayTime * 10;
      }
      while (ok && ext != nullptr) ok = DGifGetExtensionNext(gif, &ext) != GIF_ERROR;
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) == GIF_ERROR) {
      ok = false;
      break;
    }
    GifImage image{gif->Image.Width, gif->Image.Height, gif->Image.Interlace != 0, transparent, delay, 0, {}};
    const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
    if (map == nullptr || map->ColorCount < 1 || map->ColorCount > 256) {
      gif->Error = D_GIF_ERR_NO_COLOR_MAP;
      ok = false;
      break;
    }
    image.colours = map->ColorCount;
    std::memcpy(image.map, map->Colors, sizeof(GifColorType) * size_t(map->ColorCount));
    if (transparent >= image.colours) image.transparent = -1;
    const Action action = visit(index++, image, gif);
    transparent = -1;
    delay = 0;
    if (action == STOP) {
      done = true;
    } else if (action == SKIP) {
      int size = 0;
      GifByteType* block = nullptr;
      ok = DGifGetCode(gif, &size, &block) != GIF_ERROR;
      while (ok && block != nullptr) ok = DGifGetCodeNext(gif, &block) != GIF_ERROR;
    } else {
      // The visitor read the pixels; a failure of its own has set the request's code.
      ok = r->errorCode == 0;
      if (!ok) break;
    }
  }
  if (!ok && r->errorCode == 0) *error = gif->Error;
  int closed = 0;
  DGifCloseFile(gif, &closed);
  return ok;
}

// The images of the file and which of them have masks, read without their pixels.
bool CountImages(FilterRequest* r, std::vector<bool>* masked) {
  int error = 0;
  const bool ok = WalkImages(r, &error, [&](int, const GifImage& image, GifFileType*) {
    masked->push_back(image.transparent >= 0);
    return SKIP;
  });
  return ok || FailGif(r, error, "The GIF file is damaged");
}

// The page's image and whether it is its mask; the page count goes to *pages.
bool PageOf(FilterRequest* r, int* image, bool* mask, int32_t* pages) {
  std::vector<bool> masked;
  if (!CountImages(r, &masked)) return false;
  const int32_t page = ModPage(r);
  int32_t count = 0;
  *image = -1;
  for (size_t i = 0; i < masked.size(); ++i) {
    if (++count == page) *image = int(i), *mask = false;
    if (masked[i] && ++count == page) *image = int(i), *mask = true;
  }
  *pages = count;
  // A file of several images is an animation: its frames can be read as a sequence.
  if (masked.size() > 1)
    r->flags |= FRQ_MULTIPART;
  else
    r->flags &= ~FRQ_MULTIPART;
  if (count == 0) return ModFail(r, MOD_ERR_DAMAGED, "The GIF file holds no image.");
  return *image >= 0 || ModFail(r, MOD_ERR_PAGE, "The file has no such page.");
}

void Describe(FilterRequest* r, const GifImage& image, bool mask, int32_t pages) {
  r->pageCount = pages;
  r->pageKind = mask ? FPK_CHANNEL : FPK_IMAGE;
  r->width = image.width;
  r->height = image.height;
  r->bitsPerPixel = mask ? 8 : BitsOf(image);
  r->outBitsPerPixel = r->bitsPerPixel;
  r->xResolution = r->yResolution = 0;
  r->frameDelay = image.delay;
  r->colorModel = 5;
  ModLeaveSubFormat(r, image.interlaced ? MOD_STR_INTERLACED : MOD_STR_NOT_INTERLACED);
}

// The colour map as blue, green, red entries of the page's depth.
int PaletteOf(const GifImage& image, uint8_t* bgr) {
  const int entries = 1 << BitsOf(image);
  std::memset(bgr, 0, size_t(entries) * 3);
  for (int i = 0; i < image.colours; ++i) {
    bgr[3 * i] = image.map[i].Blue;
    bgr[3 * i + 1] = image.map[i].Green;
    bgr[3 * i + 2] = image.map[i].Red;
  }
  return entries;
}

int Begin(FilterRequest* r) {
  int image = 0;
  bool mask = false;
  int32_t pages = 0;
  if (!PageOf(r, &image, &mask, &pages)) return 0;
  int error = 0;
  GifImage found{};
  const bool walked = WalkImages(r, &error, [&](int index, const GifImage& g, GifFileType*) {
    if (index != image) return SKIP;
    found = g;
    return STOP;
  });
  if (!walked) return FailGif(r, error, "The GIF file is damaged");
  // The library takes an image of no width or height, which no page can hold.
  if (found.width < 1 || found.height < 1) return FailGif(r, 0, "The GIF file is damaged");
  Describe(r, found, mask, pages);
  uint8_t bgr[256 * 3];
  return ModSetPalette(r, bgr, mask ? 0 : PaletteOf(found, bgr)) ? 1 : 0;
}

// The rows of an interlaced image come in four passes; this is the file row of each.
std::vector<int> InterlacedOrder(int height) {
  std::vector<int> order;
  for (int pass = 0; pass < 4; ++pass) {
    static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int y = start[pass]; y < height; y += step[pass]) order.push_back(y);
  }
  return order;
}

// Reads the image's pixels (or its mask) as the page.
bool ReadPixels(FilterRequest* r, GifFileType* gif, const GifImage& image, bool mask) {
  const int bits = mask ? 8 : BitsOf(image);
  uint8_t bgr[256 * 3];
  const int entries = mask ? 0 : PaletteOf(image, bgr);
  std::vector<GifPixelType> indices(size_t(image.width) * (image.interlaced ? size_t(image.height) : 1));
  ModRowWriter rows{};
  bool ok = ModPageBegin(&rows, r, mask ? IMG_MASK8 : IMG_PALETTED, image.width, image.height, bits, bgr, entries);
  const size_t rowBytes = size_t(ImgRowBytesFor(image.width, bits));
  int maxIndex = 0;
  // An interlaced image is read whole, then handed on from the top.
  if (ok && image.interlaced) {
    for (int y : InterlacedOrder(image.height))
      if (ok && DGifGetLine(gif, indices.data() + size_t(y) * size_t(image.width), image.width) == GIF_ERROR)
        ok = FailGif(r, gif->Error, "The GIF file is damaged or incomplete");
  }
  for (int y = 0; ok && y < image.height; ++y) {
    GifPixelType* line = indices.data() + (image.interlaced ? size_t(y) * size_t(image.width) : 0);
    if (!image.interlaced && DGifGetLine(gif, line, image.width) == GIF_ERROR) {
      ok = FailGif(r, gif->Error, "The GIF file is damaged or incomplete");
      break;
    }
    uint8_t* to = ModRowsNext(&rows);
    std::memset(to, 0, rowBytes);
    for (int x = 0; x < image.width; ++x) {
      const int v = line[x];
      maxIndex = std::max(maxIndex, v);
      if (mask) {
        to[x] = v == image.transparent ? 0 : 255;
      } else if (bits == 8) {
        to[x] = uint8_t(v);
      } else if (bits == 4) {
        to[x >> 1] |= uint8_t((v & 15) << ((x & 1) ? 0 : 4));
      } else if (v & 1) {
        to[x >> 3] |= uint8_t(0x80 >> (x & 7));
      }
    }
    ok = ModRowsPut(&rows);
  }
  if (ok && !mask) ModPageKeepPalette(&rows, image.colours, maxIndex);
  ok = ok && ModPageEnd(&rows);
  ModRowsFree(&rows);
  return ok;
}

int Read(FilterRequest* r) {
  int image = 0;
  bool mask = false;
  int32_t pages = 0;
  if (!PageOf(r, &image, &mask, &pages)) return 0;
  int error = 0;
  bool made = false;
  const bool walked = WalkImages(r, &error, [&](int index, const GifImage& g, GifFileType* gif) {
    if (index != image) return SKIP;
    Describe(r, g, mask, pages);
    if (!ModSizeFits(r, g.width, g.height, mask ? 8 : BitsOf(g), MOD_MODE_PALETTE)) return READ;
    made = ReadPixels(r, gif, g, mask);
    return made ? STOP : READ;
  });
  if (!walked || !made) return FailGif(r, error, "The GIF file is damaged");
  return 1;
}

// Writing: the file is begun with the first page and each page becomes a frame.
struct GifWriteState {
  GifFileType* gif = nullptr;
  int width = 0, height = 0;
  int percent = 0;
};

int WriteBytes(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* r = static_cast<FilterRequest*>(gif->UserData);
  const auto* state = static_cast<const GifWriteState*>(r->state->moduleData);
  return ModWrite(r, bytes, size_t(count), state ? state->percent : 0) ? count : 0;
}

// An RGB frame as a colour table of its own and its pixels as indices into it, rows from the
// top: the frame's own colours when they are at most 256, else 256 chosen by median cut.
bool IndexRgb(FilterRequest* r, const ImageHeader* image, GifColorType* colours, int* count,
              std::vector<GifPixelType>* indices) {
  const size_t w = size_t(image->width), h = size_t(image->height);
  const int64_t stride = ImgRowBytesFor(image->width, 24);
  std::vector<uint8_t> row, red, green, blue;
  try {
    row.resize(size_t(stride));
    red.resize(w * h);
    green.resize(w * h);
    blue.resize(w * h);
    indices->resize(w * h);
  } catch (const std::bad_alloc&) {
    return ModFail(r, MOD_ERR_MEMORY, "There is not enough memory.");
  }
  for (size_t y = 0; y < h; ++y) {
    if (!ModReadRows(r, int32_t(y), 1, row.data(), int32_t(stride))) return false;
    for (size_t x = 0; x < w; ++x) {
      blue[y * w + x] = row[3 * x];
      green[y * w + x] = row[3 * x + 1];
      red[y * w + x] = row[3 * x + 2];
    }
  }
  // The frame's own colours, in the order they first come, while they fit a table.
  std::unordered_map<uint32_t, int> own;
  bool fits = true;
  for (size_t i = 0; i < w * h; ++i) {
    const uint32_t rgb = uint32_t(red[i]) << 16 | uint32_t(green[i]) << 8 | blue[i];
    const auto found = own.try_emplace(rgb, int(own.size()));
    fits = own.size() <= 256;
    if (!fits) break;
    if (found.second) colours[found.first->second] = {red[i], green[i], blue[i]};
    (*indices)[i] = GifPixelType(found.first->second);
  }
  if (fits) {
    // Tables hold a power of two of colours.
    for (*count = 2; *count < int(own.size()); *count <<= 1) {
    }
    return true;
  }
  int size = 256;
  if (GifQuantizeBuffer(unsigned(w), unsigned(h), &size, red.data(), green.data(), blue.data(),
                        indices->data(), colours) == GIF_ERROR)
    return ModFail(r, MOD_ERR_MEMORY, "There is not enough memory.");
  *count = 256;
  return true;
}

int WritePage(FilterRequest* r) {
  const ImageHeader* image = r->sourceImage;
  if (image == nullptr || r->state == nullptr) return ModFail(r, MOD_ERR_HOST, "There is no image to write.");
  const char unsupported[] = "GIF files hold only paletted, grey, black-and-white and RGB images.";
  GifColorType colours[256] = {};
  int count = 0;
  if (image->width > 65535 || image->height > 65535)
    return ModFail(r, MOD_ERR_TOO_LARGE, "GIF images have at most 65535 pixels a side.");
  std::vector<GifPixelType> indexed;
  switch (image->type) {
    case IMG_PALETTED: {
      const PaletteRec* p = image->palette;
      if (p == nullptr) return ModFail(r, MOD_ERR_UNSUPPORTED, unsupported);
      // The table of the palette's entries, at the power of two a GIF table has.
      count = 2;
      while (count < p->count && count < (1 << image->bitsPerPixel)) count *= 2;
      for (int i = 0; i < count && i < p->count; ++i)
        colours[i] = {PalEntries(p)[3 * i + 2], PalEntries(p)[3 * i + 1], PalEntries(p)[3 * i]};
      break;
    }
    case IMG_GRAY8:
      count = 256;
      for (int i = 0; i < 256; ++i) colours[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
      break;
    case IMG_BITS1:
      count = 2;
      colours[1] = {255, 255, 255};
      break;
    case IMG_RGB24:
      if (!IndexRgb(r, image, colours, &count, &indexed)) return 0;
      break;
    default:
      return ModFail(r, MOD_ERR_UNSUPPORTED, unsupported);
  }
  auto* state = static_cast<GifWriteState*>(r->state->moduleData);
  int error = 0;
  if (state == nullptr) {
    state = new (std::nothrow) GifWriteState;
    if (state == nullptr) return ModFail(r, MOD_ERR_MEMORY, "There is not enough memory.");
    r->state->moduleData = state;
    state->gif = EGifOpen(r, WriteBytes, &error);
    if (state->gif == nullptr) return FailGif(r, error, "The GIF file cannot be made");
    state->width = image->width;
    state->height = image->height;
    EGifSetGifVersion(state->gif, true);
    if (EGifPutScreenDesc(state->gif, image->width, image->height, 8, 0, nullptr) == GIF_ERROR)
      return FailGif(r, state->gif->Error, "The GIF file cannot be written");
  }
  GifFileType* gif = state->gif;
  if (image->width > state->width || image->height > state->height)
    return ModFail(r, MOD_ERR_UNSUPPORTED, "A frame may not be larger than the first.");
  if (r->pageCount > 1 || r->frameDelay > 0) {
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, std::min(r->frameDelay / 10, 65535), NO_TRANSPARENT_COLOR};
    GifByteType ext[4];
    const size_t n = EGifGCBToExtension(&gcb, ext);
    if (EGifPutExtension(gif, GCE_CODE, int(n), ext) == GIF_ERROR)
      return FailGif(r, gif->Error, "The GIF file cannot be written");
  }
  ColorMapObject* map = GifMakeMapObject(count, colours);
  const bool described = map && EGifPutImageDesc(gif, 0, 0, image->width, image->height, false, map) != GIF_ERROR;
  GifFreeMapObject(map);
  if (!described) return FailGif(r, gif->Error, "The GIF file cannot be written");
  // An RGB frame's indices are made already; the other kinds are read a row at a time.
  const int64_t stride = indexed.empty() ? ImgRowBytesFor(image->width, image->bitsPerPixel) : 0;
  std::vector<uint8_t> row(static_cast<size_t>(stride));
  std::vector<GifPixelType> line(indexed.empty() ? size_t(image->width) : 0);
  for (int y = 0; y < image->height; ++y) {
    state->percent = y * 100 / image->height;
    GifPixelType* pixels = line.data();
    if (!indexed.empty()) {
      pixels = indexed.data() + ptrdiff_t(y) * image->width;
    } else {
      if (!ModReadRows(r, y, 1, row.data(), int32_t(stride))) return 0;
      for (int x = 0; x < image->width; ++x)
        line[size_t(x)] = GifPixelType(ModPackedAt(row.data(), x, image->bitsPerPixel));
    }
    if (EGifPutLine(gif, pixels, image->width) == GIF_ERROR)
      return FailGif(r, gif->Error, "The GIF file cannot be written");
  }
  return 1;
}

int WriteEnd(FilterRequest* r) {
  auto* state = r->state ? static_cast<GifWriteState*>(r->state->moduleData) : nullptr;
  if (state == nullptr) return 1;
  r->state->moduleData = nullptr;
  int error = 0;
  const bool ok = state->gif == nullptr || EGifCloseFile(state->gif, &error) != GIF_ERROR;
  delete state;
  return ok ? 1 : FailGif(r, error, "The GIF file cannot be finished");
}

constexpr ModSteps STEPS = {Begin, Read, FWC_BW | FWC_PAL16 | FWC_PAL256 | FWC_GREY | FWC_IMAGE_MAPS,
                            WritePage, WriteEnd, nullptr};

}  // namespace

// Index 0: a GIF of one image; index 1: a GIF of several.
MOD_EXPORT int32_t FltModEntry(int32_t selector, FilterRequest* r) {
  return ModEntry(STEPS, selector, r);
}
MOD_EXPORT int32_t FltModEntry_1(int32_t selector, FilterRequest* r) {
  return ModEntry(STEPS, selector, r);
}
