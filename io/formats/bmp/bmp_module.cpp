// BMP (formats 0x301, Windows bitmaps, and 0x318, OS/2 bitmaps) over the program's DIB calls:
// the file's bitmap, in any form the DIB reader takes (1, 4, 8, 16, 24 and 32 bits, bottom-up or
// top-down, the core and OS/2 headers, RLE8 and RLE4), is made plain and loaded into an image
// (a 1-bit one of white then black as a black-and-white image, its bits turned over);
// a 16- or 32-bit bitmap whose later header gives an alpha mask that some pixel uses has that
// alpha as a second page, an 8-bit extra channel, as PNG and TIFF alpha come. 1-, 4-, 8- and
// 24-bit images are written, bottom-up and uncompressed.
#include <algorithm>
#include <cstring>
#include <utility>

#include "io/formats/module_kit.h"
#include "platform/base/bytes.h"
#include "platform/base/dib_expand.h"
#include "raster/palettes/palette.h"

namespace {

constexpr uint32_t FILE_HEADER = 14;
constexpr uint32_t INFO_HEADER = 40;
constexpr int32_t BAND_ROWS = 64;

template <typename Fn>
Fn Host(const FilterRequest* r, int slot) {
  return HostService<Fn>(r->hostServices, slot);
}

int Refused(FilterRequest* r, int refusal) {
  switch (refusal) {
    case DIB_HUFFMAN:
      return ModFail(r, MOD_ERR_UNSUPPORTED, "OS/2 bitmaps compressed with Huffman codes are not read.");
    case DIB_RLE24:
      return ModFail(r, MOD_ERR_UNSUPPORTED, "OS/2 bitmaps of 24-bit run lengths are not read.");
    case DIB_CUT:
      return ModFail(r, MOD_ERR_DAMAGED, "The bitmap file ends early.");
    default:
      return ModFail(r, MOD_ERR_DAMAGED, "The bitmap file is damaged.");
  }
}

// The bitmap inside the file: where it starts, how long it is, and where its rows are.
bool BitmapOf(FilterRequest* r, const uint8_t** dib, size_t* bytes, size_t* rowsOffset) {
  const auto* file = static_cast<const uint8_t*>(r->view);
  const size_t size = r->view ? r->fileSize : 0;
  if (size < FILE_HEADER + 12 || file[0] != 'B' || file[1] != 'M')
    return ModFail(r, MOD_ERR_DAMAGED, "This is not a bitmap file.");
  const uint32_t offset = LeGetU32(file + 10);
  *dib = file + FILE_HEADER;
  *bytes = size - FILE_HEADER;
  // An offset before the end of the header cannot be the rows' place; it is taken as none.
  *rowsOffset = offset > FILE_HEADER + LeGetU32(*dib) && offset <= size ? offset - FILE_HEADER : 0;
  return true;
}

int32_t ResolutionOf(const DibSource& s, int at) {
  const int32_t perMetre = int32_t(LeGetU32(s.plainHeader + at));
  return perMetre > 0 ? ModResFromPerMetre(uint32_t(perMetre)) : 0;
}

// The page's type and depth: 16- and 32-bit bitmaps come as 24 bits.
int32_t DepthOf(const DibLayout& l) { return l.bits > 8 ? 24 : l.bits; }

// The alpha mask of an uncompressed 16- or 32-bit bitmap whose header (56 bytes or more) has
// one, when some pixel has alpha bits set (a bitmap whose alpha is all zero means no alpha);
// else 0.
uint32_t AlphaMaskOf(const uint8_t* dib, const DibSource& s) {
  const DibLayout& l = s.plain;
  if ((l.bits != 16 && l.bits != 32) || LeGetU32(dib) < 56 ||
      (s.compression != BI_RGB && s.compression != BI_BITFIELDS))
    return 0;
  const uint32_t mask = LeGetU32(dib + 52) & (l.bits == 16 ? 0xFFFFu : 0xFFFFFFFFu);
  if (mask == 0 || s.rowsBytes < size_t(l.rowBytes) * size_t(l.height)) return 0;
  const int step = l.bits / 8;
  for (int y = 0; y < l.height; ++y) {
    const uint8_t* row = s.rows + size_t(y) * l.rowBytes;
    for (int x = 0; x < l.width; ++x) {
      const uint32_t pixel = step == 4 ? LeGetU32(row + 4 * x) : LeGetU16(row + 2 * x);
      if (pixel & mask) return mask;
    }
  }
  return 0;
}

// The alpha page: each pixel's alpha bits spread to 0..255, rows from the top down.
ImageHeader* ReadAlpha(FilterRequest* r, const DibSource& s, uint32_t mask) {
  const DibLayout& l = s.plain;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const uint32_t top = mask >> shift;
  ImageHeader* alpha = ModCreateImage(r, IMG_MASK8, l.width, l.height, 8, nullptr, 0);
  ModRowWriter rows{};
  bool ok = alpha != nullptr && ModRowsBegin(&rows, r, alpha);
  const int step = l.bits / 8;
  for (int y = 0; ok && y < l.height; ++y) {
    const uint8_t* in = s.rows + size_t(l.topDown ? y : l.height - 1 - y) * l.rowBytes;
    uint8_t* out = ModRowsNext(&rows);
    for (int x = 0; x < l.width; ++x) {
      const uint32_t pixel = step == 4 ? LeGetU32(in + 4 * x) : LeGetU16(in + 2 * x);
      out[x] = uint8_t((((pixel & mask) >> shift) * 255 + top / 2) / top);
    }
    ok = ModRowsPut(&rows);
  }
  ModRowsFree(&rows);
  if (!ok) {
    ModFreeImage(r, alpha);
    if (r->errorCode == 0) ModFail(r, MOD_ERR_MEMORY, "The bitmap's alpha could not be stored.");
    return nullptr;
  }
  return alpha;
}

// The bitmap read again, for a step of the read that needs where its parts lie.
bool SourceOf(FilterRequest* r, const uint8_t* dib, size_t bytes, size_t rowsOffset, DibSource* s) {
  auto read = Host<HostDibReadAnyProc>(r, HOST_DIB_READ_ANY);
  return read && read(dib, bytes, rowsOffset, s) == DIB_OK;
}

// A white-then-black 1-bit plain bitmap made black-then-white, the form a 1-bit image holds:
// the table's two entries swapped and every bit of the rows turned over. False when the layout
// does not fit the block.
bool TurnOverOneBit(const DibLayout& l, uint8_t* plain, size_t plainBytes) {
  const size_t rowsAt = size_t(l.headerBytes) + l.colorBytes;
  if (l.bits != 1 || l.colorCount != 2 || l.colorBytes < 8 || rowsAt + l.imageBytes > plainBytes)
    return false;
  uint8_t* table = plain + rowsAt - 8;
  for (int i = 0; i < 4; ++i) std::swap(table[i], table[4 + i]);
  for (uint8_t *p = plain + rowsAt, *end = p + l.imageBytes; p < end; ++p) *p = uint8_t(~*p);
  return true;
}

int Begin(FilterRequest* r) {
  const uint8_t* dib = nullptr;
  size_t bytes = 0, rowsOffset = 0;
  auto read = Host<HostDibReadAnyProc>(r, HOST_DIB_READ_ANY);
  if (!read) return ModFail(r, MOD_ERR_HOST, "The program gives no bitmap reader.");
  if (!BitmapOf(r, &dib, &bytes, &rowsOffset)) return 0;
  DibSource s;
  const int refusal = read(dib, bytes, rowsOffset, &s);
  if (refusal != DIB_OK) return Refused(r, refusal);
  r->pageCount = AlphaMaskOf(dib, s) ? 2 : 1;
  if (ModPage(r) > r->pageCount) return ModFail(r, MOD_ERR_PAGE, "The file has no such page.");
  const bool alphaPage = ModPage(r) == 2;
  r->pageKind = alphaPage ? FPK_CHANNEL : FPK_IMAGE;
  r->width = s.plain.width;
  r->height = s.plain.height;
  r->bitsPerPixel = r->outBitsPerPixel = alphaPage ? 8 : DepthOf(s.plain);
  r->xResolution = ResolutionOf(s, 24);
  r->yResolution = ResolutionOf(s, 28);
  r->colorModel = 5;
  ModLeaveSubFormat(r, s.compression == BI_RLE8 || s.compression == BI_RLE4 ? MOD_STR_RUN_LENGTH
                                                                            : MOD_STR_UNCOMPRESSED);
  uint8_t bgr[256 * 3] = {};
  const int count = s.plain.bits <= 8 && !alphaPage ? int(s.plain.colorCount) : 0;
  for (int i = 0; i < count; ++i) std::memcpy(bgr + 3 * i, s.table + size_t(i) * s.tableEntryBytes, 3);
  return ModSetPalette(r, bgr, count) ? 1 : 0;
}

int Read(FilterRequest* r) {
  if (!Begin(r)) return 0;
  auto plainOf = Host<HostDibPlainProc>(r, HOST_DIB_PLAIN);
  auto format = Host<HostImgDibFormatProc>(r, HOST_IMG_DIB_FORMAT);
  auto load = Host<HostImgLoadDibProc>(r, HOST_IMG_LOAD_DIB);
  auto freePalette = Host<HostPalFreeProc>(r, HOST_PAL_FREE);
  if (!plainOf || !format || !load || !freePalette)
    return ModFail(r, MOD_ERR_HOST, "The program gives no bitmap reader.");
  const uint8_t* dib = nullptr;
  size_t bytes = 0, rowsOffset = 0, plainBytes = 0;
  BitmapOf(r, &dib, &bytes, &rowsOffset);
  if (ModPage(r) == 2) {
    DibSource s;
    if (!SourceOf(r, dib, bytes, rowsOffset, &s)) return Refused(r, DIB_DAMAGED);
    const uint32_t mask = AlphaMaskOf(dib, s);
    r->resultImage = mask ? ReadAlpha(r, s, mask) : nullptr;
    return r->resultImage ? 1 : 0;
  }
  if (!ModSizeFits(r, r->width, r->height, r->bitsPerPixel, r->bitsPerPixel == 24 ? MOD_MODE_RGB : MOD_MODE_PALETTE))
    return 0;
  int refusal = DIB_OK;
  void* plain = plainOf(dib, bytes, rowsOffset, &plainBytes, &refusal);
  if (plain == nullptr) return Refused(r, refusal);
  int32_t type = IMG_RGB24, inverted = 0;
  PaletteRec* palette = nullptr;
  uint8_t bgr[256 * 3] = {};
  int entries = 0;
  bool ok = true;
  if (r->bitsPerPixel <= 8) {
    ok = format(plain, plainBytes, &type, &palette, &inverted) != 0;
    if (palette) {
      entries = palette->count;
      std::memcpy(bgr, PalEntries(palette), size_t(entries) * 3);
      freePalette(palette);
    }
  }
  if (ok && inverted) {
    DibSource s;
    ok = SourceOf(r, dib, bytes, rowsOffset, &s) &&
         TurnOverOneBit(s.plain, static_cast<uint8_t*>(plain), plainBytes);
  }
  const int32_t bits = type == IMG_PALETTED ? r->bitsPerPixel : type == IMG_BITS1 ? 1 : type == IMG_GRAY8 ? 8 : 24;
  ImageHeader* image = ok ? ModCreateImage(r, type, r->width, r->height, bits, bgr, entries) : nullptr;
  if (!ok) Refused(r, DIB_DAMAGED);
  ok = image != nullptr && load(nullptr, image, plain, plainBytes);
  ModFree(r, plain);
  if (!ok) {
    if (image) ModFail(r, MOD_ERR_MEMORY, "The bitmap's pixels could not be stored.");
    ModFreeImage(r, image);
    return 0;
  }
  r->resultImage = image;
  return 1;
}

// Writing: a file header, a 40-byte header, the colour table and the rows from the bottom up.
int Write(FilterRequest* r) {
  const ImageHeader* image = r->sourceImage;
  if (image == nullptr) return ModFail(r, MOD_ERR_HOST, "There is no image to write.");
  uint8_t table[256 * 4] = {};
  int entries = 0;
  int32_t bits = image->bitsPerPixel;
  switch (image->type) {
    case IMG_BITS1:
      entries = 2;
      std::memset(table + 4, 255, 3);
      break;
    case IMG_GRAY8:
    case IMG_MASK8:
      entries = 256;
      for (int i = 0; i < 256; ++i) std::memset(table + 4 * i, i, 3);
      break;
    case IMG_PALETTED:
      // The palette's own entries, as many as the depth can index.
      entries = image->palette && image->palette->count > 0 ? std::min(image->palette->count, int16_t(1 << bits))
                                                            : 1 << bits;
      for (int i = 0; i < entries && image->palette && i < image->palette->count; ++i)
        std::memcpy(table + 4 * i, PalEntries(image->palette) + 3 * i, 3);
      break;
    case IMG_RGB24:
      break;
    default:
      return ModFail(r, MOD_ERR_UNSUPPORTED, "Bitmap files hold no images of this type.");
  }
  if (image->width > DIB_MAX_SIDE || image->height > DIB_MAX_SIDE)
    return ModFail(r, MOD_ERR_TOO_LARGE, "Bitmaps have at most 65535 pixels a side.");
  const int64_t rowBytes = ImgRowBytesFor(image->width, bits);
  const int64_t offset = FILE_HEADER + INFO_HEADER + 4 * entries;
  const int64_t size = offset + rowBytes * image->height;
  if (size > INT32_MAX) return ModFail(r, MOD_ERR_TOO_LARGE, "The bitmap is too large for a bitmap file.");
  uint8_t head[FILE_HEADER + INFO_HEADER] = {'B', 'M'};
  LePutU32(head + 2, uint32_t(size));
  LePutU32(head + 10, uint32_t(offset));
  uint8_t* info = head + FILE_HEADER;
  LePutU32(info, INFO_HEADER);
  LePutU32(info + 4, uint32_t(image->width));
  LePutU32(info + 8, uint32_t(image->height));
  LePutU16(info + 12, 1);
  LePutU16(info + 14, uint32_t(bits));
  LePutU32(info + 20, uint32_t(rowBytes * image->height));
  LePutU32(info + 24, ModPerMetreFromRes(image->resolutionX));
  LePutU32(info + 28, ModPerMetreFromRes(image->resolutionY));
  LePutU32(info + 32, uint32_t(entries));
  if (!ModWrite(r, head, sizeof head, 0) || (entries && !ModWrite(r, table, size_t(4 * entries), 0))) return 0;
  uint8_t* band = static_cast<uint8_t*>(ModAlloc(r, size_t(rowBytes * BAND_ROWS)));
  if (band == nullptr) return ModFail(r, MOD_ERR_MEMORY, "There is not enough memory.");
  bool ok = true;
  for (int32_t end = image->height; ok && end > 0;) {
    const int32_t n = std::min(BAND_ROWS, end), top = end - n;
    ok = ModReadRows(r, top, n, band, int32_t(rowBytes));
    for (int32_t k = n - 1; ok && k >= 0; --k)
      ok = ModWrite(r, band + k * rowBytes, size_t(rowBytes), int(int64_t(image->height - top) * 100 / image->height));
    end = top;
  }
  ModFree(r, band);
  return ok ? 1 : 0;
}

constexpr ModSteps STEPS = {Begin, Read, FWC_BW | FWC_PAL16 | FWC_PAL256 | FWC_RGB | FWC_GREY,
                            Write, nullptr, nullptr};

}  // namespace

// Index 0: Windows bitmaps; index 1: OS/2 bitmaps.
MOD_EXPORT int32_t FltModEntry(int32_t selector, FilterRequest* r) {
  return ModEntry(STEPS, selector, r);
}
MOD_EXPORT int32_t FltModEntry_1(int32_t selector, FilterRequest* r) {
  return ModEntry(STEPS, selector, r);
}
