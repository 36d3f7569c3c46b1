/*
 * Stores the rows a filter module delivers in one of three places: an image in memory, a temporary
 * file or the host's image object. A sink must first be called with a count of 0, when `rows` is
 * really the request; that call settles the target and notes the request in the state block, which
 * the later row calls rely on. A positive width means the rows go towards larger y, a negative one
 * towards smaller y. The last function goes the other way and builds a request's palette from an
 * image.
 */
#include "io/import/row_sinks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/memory/memory.h"
#include "io/filter/filter_request.h"
#include "document/temp_image.h"
#include "platform/base/handles.h"
#include "platform/kernel/files.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/transfer.h"
#include "render/image_ref.h"

namespace {

const uint8_t BLACK_WHITE[6] = {0, 0, 0, 255, 255, 255};
const uint8_t WHITE_BLACK[6] = {255, 255, 255, 0, 0, 0};

// Only a full ramp in rising order counts; a shorter or reversed one makes the image paletted.
bool IsGreyRamp(const FilterRequest* r) {
  if (r->paletteCount != 256 || r->palette == nullptr) return false;
  for (int i = 0; i < 256; ++i)
    if (r->palette[3 * i] != i || r->palette[3 * i + 1] != i || r->palette[3 * i + 2] != i) return false;
  return true;
}

// One-bit rows whose palette is white first reach the engine inverted (black is 0 there).
bool WhiteFirst(const FilterRequest* r) {
  return r->bitsPerPixel == 1 && r->paletteCount >= 2 && r->palette &&
         std::memcmp(r->palette, WHITE_BLACK, 6) == 0;
}

// The request's table holds blue, green, red, so the offsets run backwards to hand red over first.
// Null means either an unusable table or no memory; the caller cannot tell which.
PaletteRec* PaletteOf(const FilterRequest* r, bool classify) {
  const int count = r->palette ? r->paletteCount : 0;
  if (count < 1 || count > 256) return nullptr;
  PaletteRec* palette = PalCreate(PAL_COLORS, count);
  if (palette == nullptr) return nullptr;
  for (int i = 0; i < count; ++i)
    PalSetEntry(palette, i, r->palette[3 * i + 2], r->palette[3 * i + 1], r->palette[3 * i]);
  if (classify) PalClassify(palette);
  return palette;
}

// The area's size as the layer sizes the store: empty (top = bottom, or turned) is the image.
void SizeOf(const FilterRequest* r, int32_t* width, int32_t* height) {
  int64_t w = r->width, h = r->height;
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  // Both edges belong to the area, hence the 1 added: left 10 and right 19 make a width of 10. The
  // sums are done in 64 bits and cut to the 32-bit range afterwards.
  if (FltAreaRect(r, &left, &top, &right, &bottom)) {
    w = right - left + 1;
    h = top - bottom + 1;
  }
  *width = int32_t(std::clamp<int64_t>(w, 0, INT32_MAX));
  *height = int32_t(std::clamp<int64_t>(h, 0, INT32_MAX));
}

FilterStateBlock* StateOf(void* context) { return static_cast<FilterStateBlock*>(context); }

// Without a callback the read simply goes on; a callback that answers 0 stops it with the cancel
// code.
bool Progress(FilterRequest* r, int32_t percent) {
  if (r->progress && !r->progress(percent, r->document)) {
    r->errorCode = FLT_ERR_CANCEL;
    return false;
  }
  return true;
}

// The rows to hand on: the module's own, or (white-first one-bit rows) an inverted copy, so
// that the module's buffer is never written.
struct Rows {
  // Points into the module's buffer or into `inverted`, so it is good only while this struct lives
  // and the vector is left alone.
  const uint8_t* rows;
  std::vector<uint8_t> inverted;
};
// The copy is always laid out forwards, even when rowBytes is negative and the module's rows run
// backwards in memory, so callers must step through an inverted copy by the absolute value of
// rowBytes. Three rows of 2 bytes with rowBytes -4 need 2 * 4 + 2 = 10 bytes.
bool TakeRows(bool invert, const uint8_t* rows, int32_t count,
              int32_t rowBytes, int64_t rowLength, Rows* out) {
  out->rows = rows;
  if (!invert) return true;
  const int64_t step = std::abs(int64_t{rowBytes});
  // Rows closer together than their own length would overwrite each other in the copy; a single
  // row has no neighbour, so its step does not matter.
  if (count > 1 && step < rowLength) return false;
  try {
    out->inverted.resize(size_t(count > 0 ? (count - 1) * step + rowLength : 0));
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int32_t i = 0; i < count; ++i)
    for (int64_t k = 0; k < rowLength; ++k) out->inverted[size_t(i * step + k)] = uint8_t(~rows[i * int64_t{rowBytes} + k]);
  out->rows = out->inverted.data();
  return true;
}

// The count is 64-bit but WriteFile takes a DWORD, so large blocks go out in pieces of at most 1
// << 30 bytes. A short write counts as a failure.
bool WriteAt(HANDLE file, int64_t offset, const uint8_t* bytes, int64_t count) {
  LARGE_INTEGER to{}, at{};
  to.QuadPart = offset;
  if (!SetFilePointerEx(file, to, &at, FILE_BEGIN)) return false;
  while (count > 0) {
    DWORD written = 0;
    const DWORD chunk = DWORD(std::min<int64_t>(count, 1 << 30));
    if (!WriteFile(file, bytes, chunk, &written, nullptr) || written != chunk) return false;
    bytes += chunk;
    count -= chunk;
  }
  return true;
}

}  // namespace

// Answers 0 only when a palette is needed and cannot be made. An unlisted depth still answers 1
// but with type 0, so the answer alone does not prove a usable type. A palette handed out belongs
// to the caller.
int ImportImageType(const FilterRequest* r, int32_t* type, int32_t* width, int32_t* height,
                    int32_t* xResolution, int32_t* yResolution, PaletteRec** palette) {
  *palette = nullptr;
  SizeOf(r, width, height);
  *xResolution = r->xResolution;
  *yResolution = r->yResolution;
  switch (r->bitsPerPixel) {
    // Two-colour rows in other colours than black and white become a paletted image, so that their
    // colours are kept.
    case 1: {
      // Rows without a palette are the engine's own, black as 0.
      const bool plain = !r->palette || ((r->paletteCount == 2 && std::memcmp(r->palette, BLACK_WHITE, 6) == 0) ||
                                        (r->paletteCount >= 2 && std::memcmp(r->palette, WHITE_BLACK, 6) == 0));
      *type = plain ? IMG_BITS1 : IMG_PALETTED;
      break;
    }
    case 4: *type = IMG_PALETTED; break;
    case 8: *type = !r->palette || IsGreyRamp(r) ? IMG_GRAY8 : IMG_PALETTED; break;
    case 24: *type = r->colorModel == IMG_LAB24 ? IMG_LAB24 : IMG_RGB24; break;
    case 32: *type = IMG_CMYK32; break;
    default: *type = 0; return 1;
  }
  // A 1-bit palette is left unclassified. A paletted depth that came without a table fails here
  // too.
  if (*type != IMG_PALETTED) return 1;
  *palette = PaletteOf(r, r->bitsPerPixel != 1);
  return *palette ? 1 : 0;
}

int32_t ImportSinkImage(const uint8_t* rows, int32_t y, int32_t x, int32_t count, int32_t width,
                        int32_t rowBytes, int32_t percent, void* context) {
  FilterStateBlock* st = StateOf(context);
  if (count == 0) {
    FilterRequest* r = reinterpret_cast<FilterRequest*>(const_cast<uint8_t*>(rows));
    st->sinkRequest = r;
    st->sinkTarget = r->resultImage;
    // An image already in the request is filled as it is, with no type or palette worked out for
    // it.
    if (st->sinkTarget) return 1;
    int32_t type = 0, w = 0, h = 0, xr = 0, yr = 0;
    PaletteRec* palette = nullptr;
    if (!ImportImageType(r, &type, &w, &h, &xr, &yr, &palette) || type == 0) {
      r->errorCode = FLT_ERR_MEMORY;
      return 0;
    }
    ImageHeader* image = type == IMG_PALETTED
                             ? ImgCreatePaletted(palette, w, h, r->bitsPerPixel, 1, xr, yr, 1, nullptr, nullptr)
                             : ImgCreate(type, w, h, xr, yr, 1, nullptr, nullptr);
    if (image && palette) {
      image->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;  // the image keeps the palette made for it
    } else {
      PalFree(palette);
    }
    if (image == nullptr) {
      r->errorCode = FLT_ERR_MEMORY;
      return 0;
    }
    r->resultImage = st->sinkTarget = image;
    return 1;
  }
  // Both are set by the call with count 0; rows that arrive without it are refused.
  FilterRequest* r = st->sinkRequest;
  ImageHeader* target = st->sinkTarget;
  if (r == nullptr || target == nullptr) return 0;
  const int32_t w = std::abs(width);
  // Rounded up to whole bytes: 10 pixels of 1 bit take 2 bytes.
  const int64_t rowLength = (int64_t{w} * target->bitsPerPixel + 7) / 8;
  // Byte 2 is the red of the first entry, so 255 there is taken as white first.
  const bool invert = target->type == IMG_BITS1 && r->paletteCount >= 1 && r->palette && r->palette[2] == 255;
  Rows taken;
  if (!TakeRows(invert, rows, count, rowBytes, rowLength, &taken)) {
    r->errorCode = FLT_ERR_MEMORY;
    return 0;
  }
  // An inverted copy runs forwards, whereas the module's own rows keep their signed step.
  const int32_t stride = invert ? int32_t(std::abs(int64_t{rowBytes})) : rowBytes;
  bool ok = true;
  if (width > 0) {
    ok = ImgWriteRect(target, x, y, w, count, stride, taken.rows, 0) != 0;
  } else {
    // Rows going towards smaller y are written singly: y 9 with a count of 3 fills rows 9, 8 and
    // 7.
    for (int32_t i = 0; ok && i < count; ++i)
      ok = ImgWriteRect(target, x, y - i, w, 1, stride, taken.rows + int64_t{i} * stride, 0) != 0;
  }
  if (!ok) {
    r->errorCode = FLT_ERR_MEMORY;
    return 0;
  }
  return Progress(r, percent) ? 1 : 0;
}

int32_t ImportSinkTempFile(const uint8_t* rows, int32_t y, int32_t x, int32_t count, int32_t width,
                           int32_t rowBytes, int32_t percent, void* context) {
  FilterStateBlock* st = StateOf(context);
  if (count == 0) {
    FilterRequest* r = reinterpret_cast<FilterRequest*>(const_cast<uint8_t*>(rows));
    st->sinkRequest = r;
    int32_t type = 0, w = 0, h = 0, xr = 0, yr = 0;
    PaletteRec* palette = nullptr;
    if (!ImportImageType(r, &type, &w, &h, &xr, &yr, &palette) || w <= 0 || h <= 0) {
      PalFree(palette);
      r->errorCode = FLT_ERR_MEMORY;
      return 0;
    }
    const TempImageHeader header = TempImageHeaderMake(type, w, h, r->bitsPerPixel, palette);
    // Zero-filled up to the first row, so that any gap after the header and palette has a fixed
    // content.
    std::vector<uint8_t> head(header.rowOffset, 0);
    TempImagePutHeader(header, head.data());
    if (palette) TempImagePaletteBlock(palette, head.data() + TEMP_IMAGE_HEADER_BYTES);
    PalFree(palette);
    st->sinkRowStride = ImgRowBytesFor(w, r->bitsPerPixel);
    st->sinkRows = h;
    st->sinkDataOffset = header.rowOffset;
    // The store has room for every row from the start, so that it reads whole however few
    // rows the module delivers.
    const uint8_t zero = 0;
    // Writing the very last byte is what stretches the file: a stride of 4, 3 rows and an offset
    // of 100 put it at 111. The stride is tested first, because the offset is built from it.
    if (st->sinkRowStride <= 0 || !WriteAt(r->tempHandle, 0, head.data(), int64_t(head.size())) ||
        !WriteAt(r->tempHandle, st->sinkDataOffset + st->sinkRowStride * h - 1, &zero, 1)) {
      r->errorCode = FLT_ERR_WRITE;
      return 0;
    }
    return 1;
  }
  FilterRequest* r = st->sinkRequest;
  if (r == nullptr) return 0;
  const int32_t bits = r->bitsPerPixel;
  const int64_t n = (std::abs(int64_t{width}) * bits + 7) / 8;
  const int64_t column = int64_t{x} * bits / 8;
  const bool upward = width > 0;
  // Every row must lie inside the store.
  const int64_t lastRow = upward ? int64_t{y} + count - 1 : int64_t{y} - count + 1;
  // Checking the first and last row covers those between. The 64-bit sums keep a large y or count
  // from wrapping past the test, which matters because a bad offset would overwrite the header or
  // lengthen the file.
  if (x < 0 || y < 0 || y >= st->sinkRows || lastRow < 0 || lastRow >= st->sinkRows ||
      column + n > st->sinkRowStride) {
    r->errorCode = FLT_ERR_WRITE;
    return 0;
  }
  Rows taken;
  if (!TakeRows(WhiteFirst(r), rows, count, rowBytes, n, &taken)) {
    r->errorCode = FLT_ERR_MEMORY;
    return 0;
  }
  const int64_t step = WhiteFirst(r) ? std::abs(int64_t{rowBytes}) : rowBytes;
  const int64_t at = st->sinkDataOffset + st->sinkRowStride * y + column;
  bool ok = true;
  // One write will do only when the rows touch each other both in memory and in the store and go
  // towards larger y; otherwise padding or direction calls for a seek per row.
  if (upward && n == st->sinkRowStride && n == rowBytes) {
    ok = WriteAt(r->tempHandle, at, taken.rows, n * count);
  } else {
    for (int32_t i = 0; ok && i < count; ++i)
      ok = WriteAt(r->tempHandle, at + (upward ? i : -i) * st->sinkRowStride, taken.rows + i * step, n);
  }
  if (!ok) {
    r->errorCode = FLT_ERR_WRITE;
    return 0;
  }
  return Progress(r, percent) ? 1 : 0;
}

int32_t ImportSinkHost(const uint8_t* rows, int32_t y, int32_t x, int32_t count, int32_t width,
                       int32_t rowBytes, int32_t percent, void* context) {
  FilterStateBlock* st = StateOf(context);
  if (count == 0) {
    FilterRequest* r = reinterpret_cast<FilterRequest*>(const_cast<uint8_t*>(rows));
    st->sinkRequest = r;
    // An area gets a new image object, which takes the place of the request's host image; without
    // an area the host image already there receives the rows.
    if (r->flags & FRQ_AREA) {
      // The area's own image object.
      int32_t type = 0, w = 0, h = 0, xr = 0, yr = 0;
      PaletteRec* palette = nullptr;
      const bool typed = ImportImageType(r, &type, &w, &h, &xr, &yr, &palette) && type != 0 && w > 0 && h > 0;
      ImageRef* made = typed ? ImageRefCreate(type, palette, w, h, xr, yr, IMG_HANDLE_AUTO) : nullptr;
      // Released whether or not the object was made, unlike in the image sink, where a finished
      // image keeps its palette.
      PalFree(palette);
      if (made == nullptr) {
        r->errorCode = FLT_ERR_MEMORY;
        return 0;
      }
      r->hostImage = made;
    }
    return r->hostImage && ImageRefBestHandle(r->hostImage) ? 1 : 0;
  }
  FilterRequest* r = st->sinkRequest;
  // Looked up again for each batch of rows; the state block holds only the request.
  ImgHandle* handle = r && r->hostImage ? ImageRefBestHandle(r->hostImage) : nullptr;
  if (handle == nullptr || handle->image == nullptr) return 0;
  const int32_t bits = r->bitsPerPixel;
  const int32_t w = std::abs(width);
  // Every row must lie inside the object's image.
  const int64_t lastRow = width > 0 ? int64_t{y} + count - 1 : int64_t{y} - count + 1;
  const ImageHeader* image = handle->image;
  // The smaller and larger of the two end rows are tested, so one check serves both directions.
  if (x < 0 || int64_t{x} + w > image->width || std::min<int64_t>(y, lastRow) < 0 ||
      std::max<int64_t>(y, lastRow) >= image->height) {
    r->errorCode = FLT_ERR_WRITE;
    return 0;
  }
  const int64_t rowLength = (int64_t{w} * bits + 7) / 8;
  Rows taken;
  if (!TakeRows(WhiteFirst(r), rows, count, rowBytes, rowLength, &taken)) {
    r->errorCode = FLT_ERR_MEMORY;
    return 0;
  }
  const int32_t stride = WhiteFirst(r) ? int32_t(std::abs(int64_t{rowBytes})) : rowBytes;
  bool ok = true;
  if (width > 0) {
    ok = ImgHandleWriteBuffer(handle, bits, stride, x, y, w, count, taken.rows) != 0;
  } else {
    for (int32_t i = 0; ok && i < count; ++i)
      ok = ImgHandleWriteBuffer(handle, bits, stride, x, y - i, w, 1, taken.rows + int64_t{i} * stride) != 0;
  }
  if (!ok) {
    r->errorCode = FLT_ERR_MEMORY;
    return 0;
  }
  // One running percentage over the file's pages.
  const int64_t pages = std::max(1, r->pageCount), page = std::clamp<int64_t>(r->page, 1, pages);
  // At 50 percent of page 2 of 4 this reports (50 + 100) / 4 = 37. A page number or count below 1
  // is taken as 1.
  return Progress(r, int32_t((percent + (page - 1) * 100) / pages)) ? 1 : 0;
}

// Images deeper than 8 bits need no table: the answer is 1 and the request's palette stays as it
// was.
int RequestPaletteFromImage(FilterRequest* r, const ImageHeader* image) {
  const int32_t bits = image->bitsPerPixel;
  if (bits > 8) return 1;
  const int count = image->palette ? PalGetCount(image->palette) : bits == 1 ? 2 : bits == 4 ? 16 : 256;
  uint8_t* table = static_cast<uint8_t*>(MemAlloc(size_t(count) * 3));
  if (table == nullptr) return 0;
  for (int i = 0; i < count; ++i) {
    int red = 0, green = 0, blue = 0;
    if (image->type == IMG_BITS1) {
      red = green = blue = i ? 255 : 0;
    } else if (image->type == IMG_GRAY8 || image->type == IMG_MASK8) {
      // Multiplying by 17 spreads 16 levels over the full range: 0 stays 0 and 15 becomes 255.
      red = green = blue = bits == 4 ? i * 17 : i;
    } else if (image->palette) {
      PalGetEntry(image->palette, &red, &green, &blue, i);
    }
    table[3 * i] = uint8_t(blue);
    table[3 * i + 1] = uint8_t(green);
    table[3 * i + 2] = uint8_t(red);
  }
  // The old table goes only once the new one is filled, so running out of memory leaves the
  // request unchanged. It must come from the same allocator, since MemFree releases it.
  MemFree(r->palette);
  r->palette = table;
  r->paletteCount = count;
  return 1;
}
