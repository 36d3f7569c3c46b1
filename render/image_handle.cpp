/*
 * Keeps an image's pixels behind a handle, in one block, in tiles or in a temporary file mapped
 * into memory, and moves rectangles of them in and out with conversion. An optional colour filter
 * leaves the stored pixels alone: it is prepared when set, as a filtered palette or as three
 * lookup tables, and takes effect when pixels are copied out. Copies out and in share one path
 * that cuts the rects, then composites equal formats or converts different ones. The handle owns
 * its image, filtered palette, tables and file, but only borrows the filter.
 */
#include "render/image_handle.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "color/filter_chain.h"
#include "foundation/memory/memory.h"
#include "platform/base/handles.h"
#include "platform/kernel/filemap.h"
#include "platform/kernel/files.h"
#include "platform/kernel/memory.h"
#include "raster/cache/tile_cache.h"
#include "raster/composite/composite.h"
#include "raster/convert/convert.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"
#include "raster/transfer.h"

namespace {

constexpr char kTempPrefix[] = "lmr";

int32_t PaletteEntries(const PaletteRec* palette) { return palette ? PalGetCount(palette) : 0; }

// The zeroed memory matters: ImgHandleFree tells from null fields what a partly built handle never
// got, so the failure paths can call it at any stage.
ImgHandle* NewHandle() { return static_cast<ImgHandle*>(MemCalloc(1, sizeof(ImgHandle))); }

// Knows only tiles and block. A mapped image gets its storage kind from MapPixels, since its
// header alone does not tell.
int32_t StorageOf(const ImageHeader* image) {
  return ImgIsTiled(image) ? IMG_HANDLE_TILES : IMG_HANDLE_BLOCK;
}

// A header over the pixels (none for null) that does not own them.
ImageHeader* HeaderOver(int32_t type, PaletteRec* palette, int32_t width, int32_t height,
                        int32_t rx, int32_t ry, void* pixels) {
  return type == IMG_PALETTED ? ImgWrapBufferPaletted(palette, width, height, 8, 1, rx, ry, pixels)
                              : ImgWrapBuffer(type, width, height, rx, ry, pixels);
}

// A temporary file of exactly `bytes`, deleted when it is closed; 0 on failure.
HANDLE ImgHandleMakeTempFile(int64_t bytes) {
  char folder[MAX_PATH];
  char name[MAX_PATH];
  const DWORD length = GetTempPathA(MAX_PATH, folder);
  if (length == 0 || length >= MAX_PATH) return 0;
  // With 0 as the unique number the call also creates the file, to reserve the name. That is why
  // the open below uses CREATE_ALWAYS, and why a failed open has to delete the file itself.
  if (GetTempFileNameA(folder, kTempPrefix, 0, name) == 0) return 0;
  HANDLE file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, 0);
  if (file == INVALID_HANDLE_VALUE) {
    DeleteFileA(name);
    return 0;
  }
  LARGE_INTEGER end;
  end.QuadPart = bytes;
  // Moving the pointer and setting the end there gives the file its full size before it is mapped.
  // From here on closing the handle is enough to remove the file.
  if (!SetFilePointerEx(file, end, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) {
    CloseHandle(file);
    return 0;
  }
  return file;
}

// The probe's pixels in a mapped temporary file, under a header that does not own the view.
bool MapPixels(ImgHandle* handle, const ImageHeader* probe) {
  // On failure the file, mapping or view made so far stays in the handle, and ImgHandleCreate
  // releases it through ImgHandleFree. An empty size is refused first, because a file of no bytes
  // cannot be mapped.
  const int64_t bytes = probe->totalBytes;
  if (bytes <= 0) return false;
  handle->file = ImgHandleMakeTempFile(bytes);
  if (!handle->file) return false;
  // The size goes in as two 32-bit halves: 5 GiB, 5368709120 bytes, becomes 1 and 1073741824.
  handle->mapping = CreateFileMappingA(handle->file, nullptr, PAGE_READWRITE, DWORD(bytes >> 32),
                                       DWORD(bytes), nullptr);
  if (!handle->mapping) return false;
  handle->view = MapViewOfFile(handle->mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
  if (!handle->view) return false;
  handle->image = HeaderOver(probe->type, probe->palette, probe->width, probe->height,
                             probe->resolutionX, probe->resolutionY, handle->view);
  handle->storage = IMG_HANDLE_MAPPED;
  return handle->image != nullptr;
}

// Cuts both rects to their images, moving the other by the same amount; false when nothing is
// left.
bool ImgHandleMatchRects(const ImageHeader* dest, int32_t* x, int32_t* y, int32_t* width,
                         int32_t* height, const ImageHeader* source, int32_t* sx, int32_t* sy) {
  auto cut = [](int32_t* a, int32_t* b, int32_t* extent) {
    // The shift is the larger overhang of the two starts, or 0. With *a = -3, *b = 2 and an extent
    // of 10 it is 3, giving 0, 5 and 7, so the same pixels still face each other.
    const int32_t shift = std::max({0, -*a, -*b});
    *a += shift;
    *b += shift;
    *extent -= shift;
  };
  cut(x, sx, width);
  cut(y, sy, height);
  *width = std::min({*width, dest->width - *x, source->width - *sx});
  *height = std::min({*height, dest->height - *y, source->height - *sy});
  // The extents can be negative by now, when the rects lie wholly outside an image, so the test is
  // for more than zero.
  return *width > 0 && *height > 0;
}

// Converts through the raster engine, once more with dither mode 1 when another mode fails.
int ConvertRect(ImageHeader* dest, int32_t x, int32_t y, int32_t width, int32_t height,
                ImageHeader* source, int32_t sx, int32_t sy, int32_t ditherMode) {
  DrawContext* ctx = CtxCreate();
  if (!ctx) return 0;
  CtxSetDitherMode(ctx, ditherMode);
  int done = 0;
  // A paletted destination needs its palette's lookup mode set before colours can be matched to
  // entries; if that fails, nothing is converted and the result is 0.
  if (dest->type != IMG_PALETTED || PalSetLookupMode(dest->palette, 1)) {
    done = ImgConvert(ctx, dest, x, y, source, sx, sy, width, height);
    if (!done && ditherMode != 1) {
      CtxSetDitherMode(ctx, 1);
      done = ImgConvert(ctx, dest, x, y, source, sx, sy, width, height);
    }
  }
  CtxFree(ctx);
  return done;
}

// Same type and depth: a plain composite; otherwise a conversion.
int CopyRect(ImageHeader* dest, int32_t x, int32_t y, int32_t width, int32_t height,
             ImageHeader* source, int32_t sx, int32_t sy, int32_t ditherMode) {
  // The cut works on this function's own copies of the coordinates. A caller that needs the final
  // rect has to call ImgHandleMatchRects itself, as ImgHandleCopyOut does.
  if (!ImgHandleMatchRects(dest, &x, &y, &width, &height, source, &sx, &sy)) return 0;
  if (dest->type == source->type && dest->bitsPerPixel == source->bitsPerPixel)
    return ImgComposite(nullptr, dest, x, y, width, height, nullptr, source, sx, sy, width,
                        height, nullptr, 0);
  return ConvertRect(dest, x, y, width, height, source, sx, sy, ditherMode);
}

void FilterPixels(ImgHandle* handle, uint8_t* pixels, int32_t count) {
  // Without usable tables the whole row goes through the chain. The tables replace that with one
  // lookup per channel, on pixels stored blue, green, red.
  if (!handle->tablesUsable) {
    ClrFilterChainApplyRow(handle->filter, pixels, count);
    return;
  }
  for (int32_t i = 0; i < count; ++i, pixels += 3) {
    pixels[0] = handle->blue[pixels[0]];
    pixels[1] = handle->green[pixels[1]];
    pixels[2] = handle->red[pixels[2]];
  }
}

void FilterPalette(ClrFilterChain* filter, PaletteRec* palette) {
  uint8_t* entries = PalEntries(palette);
  // Each entry is three bytes and is filtered as a row of one pixel, in place: entry 2 starts at
  // byte 6. The caller must therefore pass a palette that may be changed.
  for (int32_t i = PalGetCount(palette) - 1; i >= 0; --i) ClrFilterChainApplyRow(filter, entries + 3 * i, 1);
}

// The filter over the destination rect of a copy out.
void ImgHandleFilterRect(ImgHandle* handle, ImageHeader* dest, int32_t x, int32_t y,
                         int32_t width, int32_t height) {
  if (!handle->filter) return;
  const ImageHeader* own = handle->image;
  // A paletted source is left out because ImgHandleCopyOut has already copied it through its
  // filtered palette; filtering the RGB result too would apply the filter twice. One-bit sources
  // are not filtered here either.
  if (dest->type == IMG_RGB24 && own->type != IMG_PALETTED && own->bitsPerPixel != 1) {
    // Rows of a strip image can be addressed and filtered in place. Other storage has no such row
    // pointer, so each row is read into a buffer, filtered and written back.
    if (ImgIsStrip(dest)) {
      for (int32_t row = y; row < y + height; ++row)
        FilterPixels(handle, ImgPixelAddress(dest, x, row), width);
      return;
    }
    std::vector<uint8_t> buffer(size_t(ImgRowBytesFor(width, 24)));
    for (int32_t row = y; row < y + height; ++row) {
      const ImgReadRequest read = {dest, x, row, width, 1, buffer.data()};
      if (!ImgReadRect(&read)) return;
      FilterPixels(handle, buffer.data(), width);
      ImgWriteRect(dest, x, row, width, 1, int32_t(buffer.size()), buffer.data(), 0);
    }
  } else if (dest->type == IMG_PALETTED && own->type != IMG_PALETTED && dest->palette) {
    FilterPalette(handle->filter, dest->palette);
  }
}

}  // namespace

// Returns a handle without a filter, or null with everything released. Only IMG_HANDLE_AUTO leaves
// the choice of storage to the size and the tile cache; the other modes are taken as asked.
ImgHandle* ImgHandleCreate(int32_t type, PaletteRec* palette, int32_t width, int32_t height,
                           int32_t rx, int32_t ry, int32_t mode) {
  ImgHandle* handle = NewHandle();
  if (!handle) return nullptr;
  if (mode == IMG_HANDLE_AUTO || mode == IMG_HANDLE_MAPPED) {
    // Small images go into one block; large ones into tiles while the cache runs, else into a
    // file mapped into memory, so that they never count against the allocator.
    ImageHeader* probe = HeaderOver(type, palette, width, height, rx, ry, nullptr);
    if (!probe) {
      ImgHandleFree(handle);
      return nullptr;
    }
    if (mode == IMG_HANDLE_AUTO) {
      // The estimate adds an allowance for the header and palette to the pixel bytes: a palette of
      // 256 entries adds 140 + 4096 = 4236. A total equal to the limit still gets a block.
      const int64_t estimate = probe->totalBytes + 140 + 16 * int64_t{PaletteEntries(palette)};
      if (estimate <= IMG_HANDLE_BLOCK_LIMIT) mode = IMG_HANDLE_BLOCK;
      else mode = TileCacheIsStarted() ? IMG_HANDLE_TILES : IMG_HANDLE_MAPPED;
    }
    const bool mapped = mode == IMG_HANDLE_MAPPED && MapPixels(handle, probe);
    // The probe only served to work out the sizes and is freed whether or not the mapping worked;
    // the handle has a header of its own over the view.
    ImgFree(probe);
    if (mode == IMG_HANDLE_MAPPED) {
      if (mapped) return handle;
      ImgHandleFree(handle);
      return nullptr;
    }
  }
  const int32_t storage = mode == IMG_HANDLE_BLOCK ? IMG_STORE_STRIP : IMG_STORE_TILES;
  handle->image = type == IMG_PALETTED
                      ? ImgCreatePaletted(palette, width, height, 8, 1, rx, ry, storage, nullptr,
                                          nullptr)
                      : ImgCreate(type, width, height, rx, ry, storage, nullptr, nullptr);
  if (!handle->image) {
    ImgHandleFree(handle);
    return nullptr;
  }
  // Taken from the image that was really made, not from the mode asked for, because ImgHandleCopy
  // later asks for the same storage through this field.
  handle->storage = StorageOf(handle->image);
  return handle;
}

// The copy has its own pixels, filtered palette and tables, while the filter is the same object in
// both handles and must outlive both. A palette passed in replaces the image's own; null keeps it.
ImgHandle* ImgHandleCopy(const ImgHandle* handle, PaletteRec* palette) {
  ImageHeader* image = handle->image;
  ImgHandle* copy = ImgHandleCreate(image->type, palette ? palette : image->palette, image->width,
                                    image->height, image->resolutionX, image->resolutionY,
                                    handle->storage);
  if (!copy) return nullptr;
  copy->filter = handle->filter;
  copy->tablesUsable = handle->tablesUsable;
  bool ok = !handle->filteredPalette || (copy->filteredPalette = PalCopy(handle->filteredPalette));
  uint8_t* const* from[3] = {&handle->red, &handle->green, &handle->blue};
  uint8_t** to[3] = {&copy->red, &copy->green, &copy->blue};
  for (int i = 0; i < 3 && ok; ++i) {
    // A table that was never built stays null in the copy. The flag tablesUsable was copied above,
    // so the two handles filter in the same way.
    if (!*from[i]) continue;
    ok = (*to[i] = static_cast<uint8_t*>(MemAlloc(256))) != nullptr;
    if (ok) std::memcpy(*to[i], *from[i], 256);
  }
  if (!ok || !ImgComposite(nullptr, copy->image, 0, 0, image->width, image->height, nullptr,
                           image, 0, 0, image->width, image->height, nullptr, 0)) {
    ImgHandleFree(copy);
    return nullptr;
  }
  return copy;
}

ImgHandle* ImgHandleClone(const ImgHandle* handle) { return ImgHandleCopy(handle, nullptr); }

// With take set, the handle adopts the caller's header and ImgHandleFree will free it; otherwise
// it holds a cloned header. If null comes back, the caller still owns the image in either case.
ImgHandle* ImgHandleWrap(ImageHeader* image, int take) {
  ImgHandle* handle = NewHandle();
  if (!handle) return nullptr;
  handle->image = take ? image : ImgCloneHeader(image);
  if (!handle->image) {
    MemFree(handle);
    return nullptr;
  }
  handle->storage = StorageOf(handle->image);
  return handle;
}

ImgHandle* ImgHandleWrapShared(ImageHeader* image) { return ImgHandleWrap(image, 0); }

ImgHandle* ImgHandleCreateLike(const ImageHeader* image, int32_t width, int32_t height) {
  // A tiled image leads to a tiled handle whatever the new size; otherwise the size decides.
  return ImgHandleCreate(image->type, image->palette, width, height, image->resolutionX,
                         image->resolutionY, ImgIsTiled(image) ? IMG_HANDLE_TILES : IMG_HANDLE_AUTO);
}

ImgHandle* ImgHandleResample(const ImgHandle* handle, int32_t width, int32_t height) {
  ImageHeader* image = handle->image;
  ImgHandle* resampled = ImgHandleCreate(image->type, image->palette, width, height,
                                         image->resolutionX, image->resolutionY, IMG_HANDLE_AUTO);
  if (!resampled) return nullptr;
  RectL from, to;
  RectOfImage(&from, image);
  RectOfImage(&to, resampled->image);
  // Scaling comes from the two full-image rects, from and to: the whole source is mapped onto the
  // whole destination. The new handle starts without a filter, so the caller must set one again if
  // it is wanted.
  if (!ImgComposite(nullptr, resampled->image, 0, 0, width, height, &to, image, 0, 0,
                    image->width, image->height, &from, 0)) {
    ImgHandleFree(resampled);
    return nullptr;
  }
  return resampled;
}

int ImgHandleFree(ImgHandle* handle) {
  if (!handle) return 0;
  // The image goes first, while the view under a mapped header still exists; then view, mapping
  // and file are released in reverse order of their making. Closing the file also deletes it. The
  // filter is left alone, being the caller's.
  ImgFree(handle->image);
  PalFree(handle->filteredPalette);
  if (handle->view) UnmapViewOfFile(handle->view);
  if (handle->mapping) CloseHandle(handle->mapping);
  if (handle->file) CloseHandle(handle->file);
  MemFree(handle->red);
  MemFree(handle->green);
  MemFree(handle->blue);
  MemFree(handle);
  return 1;
}

ClrFilterChain* ImgHandleSetFilter(ImgHandle* handle, ClrFilterChain* filter) {
  ClrFilterChain* previous = handle->filter;
  handle->filter = filter;
  const ImageHeader* image = handle->image;
  // A one-bit image only remembers the filter. ImgHandleNewOutImage and ImgHandleCopyOut check for
  // this depth too, so the three must agree.
  if (image->bitsPerPixel == 1) return previous;
  if (image->type == IMG_PALETTED) {
    // The filtered palette is rebuilt from the image's own palette, not from the previous filtered
    // one, so changing filters does not pile up their effects. A null filter just drops it.
    PalFree(handle->filteredPalette);
    handle->filteredPalette = nullptr;
    if (filter && image->palette && (handle->filteredPalette = PalCopy(image->palette)))
      FilterPalette(filter, handle->filteredPalette);
    return previous;
  }
  if (!filter) {
    MemFree(handle->red);
    MemFree(handle->green);
    MemFree(handle->blue);
    handle->red = handle->green = handle->blue = nullptr;
    handle->tablesUsable = 0;
    return previous;
  }
  handle->tablesUsable = ClrFilterChainIsLinear(filter);
  // Tables left from an earlier linear filter may stay allocated here. With tablesUsable at 0
  // FilterPixels ignores them, and ImgHandleFree or a later linear filter picks them up.
  if (!handle->tablesUsable) return previous;
  for (uint8_t** table : {&handle->red, &handle->green, &handle->blue})
    if (!*table && !(*table = static_cast<uint8_t*>(MemAlloc(256)))) {
      handle->tablesUsable = 0;
      return nullptr;
    }
  // Each grey level through the filter gives one entry of each table.
  for (int32_t i = 0; i < 256; ++i) {
    // A chain that turns grey 100 into red 110, green 100 and blue 90 sets those three values at
    // index 100. This can stand in for the chain only if each channel's result depends on that
    // channel alone, hence the linearity test above.
    int32_t red = i, green = i, blue = i;
    ClrFilterChainApplyRgb(filter, &red, &green, &blue);
    handle->red[i] = uint8_t(red);
    handle->green[i] = uint8_t(green);
    handle->blue[i] = uint8_t(blue);
  }
  return previous;
}

ClrFilterChain* ImgHandleGetFilter(const ImgHandle* handle) {
  return handle ? handle->filter : nullptr;
}

ImageHeader* ImgHandleShareImage(const ImgHandle* handle) {
  return handle ? ImgCloneHeader(handle->image) : nullptr;
}

int ImgHandleCopyOut(ImageHeader* dest, int32_t x, int32_t y, int32_t width, int32_t height,
                     ImgHandle* handle, int32_t sx, int32_t sy) {
  ImageHeader* source = handle->image;
  // Cut here as well as in CopyRect, because the filter step below must cover exactly the pixels
  // that were copied; the second cut then changes nothing.
  if (!ImgHandleMatchRects(dest, &x, &y, &width, &height, source, &sx, &sy)) return 0;
  // A paletted image lends its filtered palette for the copy.
  PaletteRec* own = source->palette;
  if (source->type == IMG_PALETTED && handle->filteredPalette)
    source->palette = handle->filteredPalette;
  const int done = CopyRect(dest, x, y, width, height, source, sx, sy,
                            dest->bitsPerPixel < source->bitsPerPixel ? 2 : 1);
  if (done) ImgHandleFilterRect(handle, dest, x, y, width, height);
  // Must be reached on failure too. An early return above would leave the image pointing at the
  // filtered palette, which the next ImgHandleSetFilter frees. While the palette is lent, other
  // users of this header would see it as well.
  source->palette = own;
  return done;
}

int ImgHandleCopyIn(ImgHandle* handle, int32_t x, int32_t y, int32_t width, int32_t height,
                    ImageHeader* source, int32_t sx, int32_t sy) {
  ImageHeader* dest = handle->image;
  // Mode 2 is asked for when depth is lost, such as 24 bits into 8, and mode 1 otherwise;
  // ConvertRect falls back to 1 by itself. The handle's filter plays no part in copying in.
  return CopyRect(dest, x, y, width, height, source, sx, sy,
                  dest->bitsPerPixel < source->bitsPerPixel ? 2 : 1);
}

int ImgHandleWriteBuffer(ImgHandle* handle, int32_t bitsPerPixel, int32_t rowBytes, int32_t x,
                         int32_t y, int32_t width, int32_t height, const uint8_t* buffer) {
  ImageHeader* image = handle->image;
  // With equal depths the bytes are taken as already being in the image's format, with no check of
  // the type behind them.
  if (bitsPerPixel == image->bitsPerPixel)
    return ImgWriteRect(image, x, y, width, height, rowBytes, buffer, 0);
  // The buffer as an image of its own depth: paletted over the handle's palette, else the type
  // that depth has.
  auto* pixels = const_cast<uint8_t*>(buffer);
  int32_t type = 0;
  switch (bitsPerPixel) {
    // The depth alone picks the type, so 32 bits means CMYK. For an image that is not paletted,
    // another depth such as 16 leaves the type 0, no wrapper is made and the call returns 0.
    case 1: type = IMG_BITS1; break;
    case 8: type = image->type == IMG_MASK8 ? IMG_MASK8 : IMG_GRAY8; break;
    case 24: type = IMG_RGB24; break;
    case 32: type = IMG_CMYK32; break;
    default: break;
  }
  ImageHeader* wrapper =
      image->type == IMG_PALETTED
          ? ImgWrapBufferPaletted(image->palette, width, height, bitsPerPixel, 1, 0, 0, pixels)
          : type ? ImgWrapBuffer(type, width, height, 0, 0, pixels) : nullptr;
  if (!wrapper) return 0;
  // The caller's rows may be padded: 10 pixels of 24 bits need 30 bytes, but with a rowBytes of 32
  // the second row starts at byte 32. The wrapper must know this before the conversion reads it.
  ImgSetRowBytes(wrapper, rowBytes);
  const int done = ConvertRect(image, x, y, width, height, wrapper, 0, 0,
                               bitsPerPixel < image->bitsPerPixel ? 1 : 2);
  ImgFree(wrapper);
  return done;
}

int64_t ImgHandleBounds(const ImgHandle* handle, RectL* out) {
  if (!handle || !handle->image) return 0;
  RectOfImage(out, handle->image);
  // The result doubles as a success flag and a size in bytes; 0 means that out was not written. A
  // palette of 256 entries adds 184 + 768 = 952 to the pixel bytes.
  return handle->image->totalBytes + 184 + 3 * int64_t{PaletteEntries(handle->image->palette)};
}

int32_t ImgHandleBitsPerPixel(const ImgHandle* handle) {
  // Planes count too: one bit in each of four planes gives 4.
  return handle && handle->image ? handle->image->bitsPerPixel * handle->image->planes : 0;
}

int32_t ImgHandleType(const ImgHandle* handle) {
  return handle && handle->image ? handle->image->type : 0;
}

int ImgHandleIsStrip(const ImgHandle* handle) { return ImgIsStrip(handle->image) ? 1 : 0; }

ImageHeader* ImgHandleNewOutImage(const ImgHandle* handle, int32_t width, int32_t height,
                                  int32_t storage) {
  const ImageHeader* image = handle->image;
  if (image->type == IMG_PALETTED) {
    PaletteRec* palette = handle->filter && handle->filteredPalette ? handle->filteredPalette
                                                                    : image->palette;
    return ImgCreatePaletted(palette, width, height, image->bitsPerPixel, image->planes,
                             image->resolutionX, image->resolutionY, storage, nullptr, nullptr);
  }
  // A filter can give colour to a grey image, so the output becomes RGB24, the type that
  // ImgHandleFilterRect can filter pixel by pixel. One-bit images keep their type.
  const int32_t type = handle->filter && image->bitsPerPixel != 1 ? IMG_RGB24 : image->type;
  return ImgCreate(type, width, height, image->resolutionX, image->resolutionY, storage, nullptr,
                   nullptr);
}

ImageHeader* ImgHandleNewTiledOutImage(const ImgHandle* handle, int32_t width, int32_t height) {
  return ImgHandleNewOutImage(handle, width, height, IMG_STORE_TILES);
}

ImageHeader* ImgHandleNewStripOutImage(const ImgHandle* handle, int32_t width, int32_t height) {
  // CMYK becomes RGB24 here even without a filter, unlike in the tiled variant.
  if (handle->image->type == IMG_CMYK32)
    return ImgCreate(IMG_RGB24, width, height, handle->image->resolutionX,
                     handle->image->resolutionY, IMG_STORE_STRIP, nullptr, nullptr);
  return ImgHandleNewOutImage(handle, width, height, IMG_STORE_STRIP);
}

ImageHeader* ImgHandleNewRgbImage(const ImgHandle* handle, int32_t width, int32_t height) {
  const ImageHeader* image = handle->image;
  const int32_t type = image->bitsPerPixel == 1 && !handle->filter ? IMG_BITS1 : IMG_RGB24;
  return ImgCreate(type, width, height, image->resolutionX, image->resolutionY, IMG_STORE_TILES,
                   nullptr, nullptr);
}

ImageHeader* ImgCreateSizedLike(const ImageHeader* image, int32_t width, int32_t height) {
  if (image->type == IMG_PALETTED && image->palette)
    return ImgCreatePaletted(image->palette, width, height, image->bitsPerPixel, image->planes,
                             image->resolutionX, image->resolutionY, IMG_STORE_TILES, nullptr,
                             nullptr);
  ImageHeader* made = ImgCreate(image->type, width, height, image->resolutionX,
                                image->resolutionY, IMG_STORE_TILES, nullptr, nullptr);
  if (made && image->palette) {
    // The source's palette, shared and not owned.
    if (!(made->flags & IMG_FLAG_PALETTE_NOT_OWNED)) PalFree(made->palette);
    made->palette = image->palette;
    // The flag keeps the new header from freeing a palette that belongs to the source. In turn,
    // the source's palette must outlive the new image.
    made->flags |= IMG_FLAG_PALETTE_NOT_OWNED;
  }
  return made;
}

BITMAPINFO* ImgBitmapInfoCreate(int32_t type, int32_t width, int32_t height,
                                const ImageHeader* image) {
  int32_t bits = 0, colors = 0;
  switch (type) {
    case IMG_RGB24: bits = 24; break;
    case IMG_BITS1: bits = 1, colors = 2; break;
    case IMG_PAL8_STD:
    case IMG_PALETTED:
      if (!image || !image->palette) return nullptr;
      bits = image->bitsPerPixel, colors = PalGetCount(image->palette);
      break;
    case IMG_GRAY8:
    case IMG_MASK8: bits = 8, colors = 256; break;
    default: return nullptr;
  }
  // At least one colour slot is counted even for 24 bits, because BITMAPINFO itself declares one
  // and the block should hold the full struct.
  const size_t bytes = sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * size_t(std::max(colors, 1));
  auto* info = static_cast<BITMAPINFO*>(MemCalloc(1, bytes));
  if (!info) return nullptr;
  BITMAPINFOHEADER& header = info->bmiHeader;
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = WORD(bits);
  header.biCompression = BI_RGB;
  // Rows are rounded up to four bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8
  // words, so 32 bytes. The 64-bit width keeps the product from overflowing before the cast.
  header.biSizeImage = DWORD((int64_t{width} * bits + 31) / 32 * 4 * height);
  header.biClrUsed = header.biClrImportant = DWORD(colors);
  const uint8_t* entries = image && image->palette ? PalEntries(image->palette) : nullptr;
  for (int32_t i = 0; i < colors; ++i) {
    RGBQUAD& quad = info->bmiColors[i];
    if (entries && PalGetCount(image->palette) > i) {
      // Palette entries are copied in their stored order, which matches the blue, green, red order
      // of RGBQUAD.
      quad = {entries[3 * i], entries[3 * i + 1], entries[3 * i + 2], 0};
    } else {
      // Colours beyond the palette, or all of them without one, become a grey ramp: 0 and 255 for
      // two colours, otherwise the index itself.
      const BYTE level = colors == 2 ? BYTE(i * 255) : BYTE(i);
      quad = {level, level, level, 0};
    }
  }
  return info;
}

int ImgBitmapInfoFree(BITMAPINFO* info) {
  if (!info) return 0;
  MemFree(info);
  return 1;
}
