// Reading TIFF pages: each directory is an image page, followed by a mask page when it has an
// extra sample. 1-bit, grey, paletted, RGB, CMYK and 8-bit CIELAB images of 8 or 16 bits (grey
// and indices of fewer), in strips or tiles, chunky or planar, are read; 16 bits round to 8.
#include "io/formats/tiff/tiff_read.h"

#include <algorithm>
#include <cstring>

#include "io/formats/module_kit.h"
#include "io/formats/tiff/tiff_open.h"

namespace {

// Why a file that does not open, or whose strips or tiles do not read, is refused.
constexpr char DAMAGED[] = "The TIFF file is damaged or incomplete";

constexpr uint32_t MAX_TILE_SIDE = 65536;
constexpr int64_t MAX_BAND_BYTES = int64_t{1} << 30;

// What a directory holds and the image it becomes.
struct Layout {
  uint32_t width = 0, height = 0;
  uint16_t bits = 1, samples = 1, photometric = 0, planar = PLANARCONFIG_CONTIG;
  uint16_t extra = 0;  // extra samples
  bool associated = false;  // the first extra sample is premultiplied alpha
  uint16_t colour = 1;      // samples before the extra ones
  int32_t type = 0, outBits = 0;
  uint16_t* map[3] = {};
  bool tiled = false;
  uint32_t tileWidth = 0, tileLength = 0, rowsPerStrip = 0;
};

// The page of a request: a directory, and whether it is the mask of its extra sample.
struct TiffPage {
  tdir_t directory;
  bool mask;
};

bool ReadLayout(FilterRequest* r, TIFF* tif, Layout* l) {
  const char unsupported[] = "TIFF images of this kind are not read.";
  uint16_t format = SAMPLEFORMAT_UINT, compression = COMPRESSION_NONE;
  if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &l->width) ||
      !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &l->height))
    return ModFail(r, MOD_ERR_DAMAGED, "The TIFF file gives no image size.");
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &l->bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &l->samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &l->planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &l->photometric))
    l->photometric = l->samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
  uint16_t* kinds = nullptr;
  if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &l->extra, &kinds) && l->extra > 0 && kinds)
    l->associated = kinds[0] == EXTRASAMPLE_ASSOCALPHA;
  if (l->extra >= l->samples) l->extra = 0;
  l->colour = uint16_t(l->samples - l->extra);
  // JPEG-compressed YCbCr comes out as RGB.
  if (l->photometric == PHOTOMETRIC_YCBCR && compression == COMPRESSION_JPEG) {
    TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    l->photometric = PHOTOMETRIC_RGB;
  }
  const uint16_t b = l->bits;
  const bool whole = b == 8 || b == 16;
  if (format != SAMPLEFORMAT_UINT || !(b == 1 || b == 2 || b == 4 || whole) ||
      (l->planar == PLANARCONFIG_SEPARATE && !whole))
    return ModFail(r, MOD_ERR_UNSUPPORTED, unsupported);
  switch (l->photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
      if (l->colour != 1) return ModFail(r, MOD_ERR_UNSUPPORTED, unsupported);
      l->type = b == 1 && l->extra == 0 ? IMG_BITS1 : IMG_GRAY8;
      break;
    case PHOTOMETRIC_PALETTE:
      if (l->colour != 1 || b == 16 ||
          !TIFFGetField(tif, TIFFTAG_COLORMAP, &l->map[0], &l->map[1], &l->map[2]))
        return ModFail(r, MOD_ERR_UNSUPPORTED, unsupported);
      l->type = IMG_PALETTED;
      break;
    case PHOTOMETRIC_RGB:
      if (l->colour != 3 || !whole) return ModFail(r, MOD_ERR_UNSUPPORTED, unsupported);
      l->type = IMG_RGB24;
      break;
    case PHOTOMETRIC_SEPARATED: {
      uint16_t inks = INKSET_CMYK;
      TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inks);
      if (l->colour != 4 || inks != INKSET_CMYK || !whole)
        return ModFail(r, MOD_ERR_UNSUPPORTED, unsupported);
      l->type = IMG_CMYK32;
      break;
    }
    case PHOTOMETRIC_CIELAB:
      if (l->colour != 3 || b != 8) return ModFail(r, MOD_ERR_UNSUPPORTED, unsupported);
      l->type = IMG_LAB24;
      break;
    default:
      return ModFail(r, MOD_ERR_UNSUPPORTED, unsupported);
  }
  l->outBits = l->type == IMG_PALETTED ? (b == 8 ? 8 : (b == 1 ? 1 : 4)) : l->type == IMG_BITS1 ? 1
               : l->type == IMG_GRAY8                                      ? 8
               : l->type == IMG_CMYK32                                     ? 32
                                                                           : 24;
  l->tiled = TIFFIsTiled(tif);
  if (l->tiled) {
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &l->tileWidth);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &l->tileLength);
    if (l->tileWidth == 0 || l->tileLength == 0 || l->tileWidth > MAX_TILE_SIDE ||
        l->tileLength > MAX_TILE_SIDE)
      return ModFail(r, MOD_ERR_DAMAGED, "The TIFF file's tiles are damaged.");
  } else {
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &l->rowsPerStrip);
    l->rowsPerStrip = std::clamp<uint32_t>(l->rowsPerStrip, 1, std::max<uint32_t>(l->height, 1));
  }
  return true;
}

// Finds the page: its directory, read, and its layout; the page count goes to `count`.
bool FindPage(FilterRequest* r, TIFF* tif, int32_t page, TiffPage* found, Layout* l, int32_t* count) {
  // The library has read the first directory; it counts none when that directory's link to the
  // next one is cut off.
  const tdir_t directories = std::max<tdir_t>(TIFFNumberOfDirectories(tif), 1);
  int32_t pages = 0;
  found->directory = tdir_t(-1);
  for (tdir_t d = 0; d < directories; ++d) {
    uint16_t extra = 0, samples = 1;
    uint16_t* kinds = nullptr;
    if (!TIFFSetDirectory(tif, d)) return ModFail(r, MOD_ERR_DAMAGED, "A TIFF directory is damaged.");
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const bool mask = TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extra, &kinds) && extra > 0 && extra < samples;
    if (++pages == page) *found = {d, false};
    if (mask && ++pages == page) *found = {d, true};
  }
  *count = pages;
  if (found->directory == tdir_t(-1)) return ModFail(r, MOD_ERR_PAGE, "The file has no such page.");
  if (!TIFFSetDirectory(tif, found->directory) || !ReadLayout(r, tif, l)) return false;
  if (found->mask) {
    l->type = IMG_MASK8;
    l->outBits = 8;
  }
  return true;
}

int32_t ResolutionOf(TIFF* tif, ttag_t tag) {
  float value = 0;
  uint16_t unit = RESUNIT_INCH;
  if (!TIFFGetField(tif, tag, &value) || !(value > 0)) return 0;
  TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
  if (unit == RESUNIT_CENTIMETER) return ModResFromDpi(value * 2.54);
  return unit == RESUNIT_INCH ? ModResFromDpi(value) : 0;
}

// The palette as blue, green, red entries of the depth.
int PaletteOf(const Layout& l, uint8_t* bgr) {
  const int count = 1 << (l.bits == 2 ? 2 : l.bits);
  const int entries = 1 << l.outBits;
  std::memset(bgr, 0, size_t(entries) * 3);
  for (int i = 0; i < count; ++i)
    for (int c = 0; c < 3; ++c) bgr[3 * i + 2 - c] = ModRound16(l.map[c][i]);
  return entries;
}

// The words of the page's compression: those of the save dialog's options (LZW, Deflate,
// uncompressed) and of the other codings read; 0 for one not named.
uint32_t CompressionText(TIFF* tif) {
  uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  switch (compression) {
    case COMPRESSION_NONE: return MOD_STR_UNCOMPRESSED;
    case COMPRESSION_LZW: return MOD_STR_LZW;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return MOD_STR_DEFLATE;
    case COMPRESSION_PACKBITS: return MOD_STR_PACKBITS;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4: return MOD_STR_FAX;
    case COMPRESSION_JPEG:
    case COMPRESSION_OJPEG: return MOD_STR_JPEG_CODED;
    default: return 0;
  }
}

void Describe(FilterRequest* r, TIFF* tif, const Layout& l, int32_t count, bool mask) {
  ModLeaveSubFormat(r, CompressionText(tif));
  r->pageCount = count;
  r->pageKind = mask ? FPK_CHANNEL : FPK_IMAGE;
  r->width = int32_t(std::min<uint32_t>(l.width, INT32_MAX));
  r->height = int32_t(std::min<uint32_t>(l.height, INT32_MAX));
  r->bitsPerPixel = l.outBits;
  r->outBitsPerPixel = l.outBits;
  r->xResolution = ResolutionOf(tif, TIFFTAG_XRESOLUTION);
  r->yResolution = ResolutionOf(tif, TIFFTAG_YRESOLUTION);
  r->colorModel = l.type == IMG_LAB24 ? 11 : 5;
}

// The bands of rows of a directory: a strip's rows, or a row of tiles, of every plane.
struct Bands {
  TIFF* tif;
  const Layout* l;
  uint32_t rows;         // rows of a band
  int64_t rowBytes;      // of a plane's row
  uint16_t planes;
  uint8_t* plane[8];     // each `rows` rows of `rowBytes`
  uint8_t* tile;
};

bool BandsBegin(FilterRequest* r, Bands* b, TIFF* tif, const Layout& l) {
  *b = Bands{tif, &l, l.tiled ? l.tileLength : l.rowsPerStrip, 0, 0, {}, nullptr};
  b->planes = l.planar == PLANARCONFIG_SEPARATE ? l.samples : 1;
  if (b->planes > 8) return ModFail(r, MOD_ERR_UNSUPPORTED, "TIFF images of so many planes are not read.");
  const int64_t perPixel = int64_t{l.bits} * (b->planes == 1 ? l.samples : 1);
  b->rowBytes = (int64_t{l.width} * perPixel + 7) / 8;
  const int64_t bandBytes = b->rowBytes * b->rows;
  const int64_t tileBytes = l.tiled ? (int64_t{l.tileWidth} * perPixel + 7) / 8 * l.tileLength : 0;
  if (bandBytes * b->planes > MAX_BAND_BYTES || tileBytes > MAX_BAND_BYTES ||
      (l.tiled && TIFFTileSize64(tif) > uint64_t(tileBytes)) ||
      (!l.tiled && TIFFStripSize64(tif) > uint64_t(bandBytes)))
    return ModFail(r, MOD_ERR_TOO_LARGE, "The TIFF file's strips or tiles are too large.");
  for (uint16_t p = 0; p < b->planes; ++p) {
    b->plane[p] = static_cast<uint8_t*>(ModCalloc(r, size_t(bandBytes)));
    if (b->plane[p] == nullptr) return ModFail(r, MOD_ERR_MEMORY, "There is not enough memory.");
  }
  if (l.tiled) {
    b->tile = static_cast<uint8_t*>(ModAlloc(r, size_t(tileBytes)));
    if (b->tile == nullptr) return ModFail(r, MOD_ERR_MEMORY, "There is not enough memory.");
  }
  return true;
}

void BandsFree(FilterRequest* r, Bands* b) {
  for (uint16_t p = 0; p < b->planes; ++p) ModFree(r, b->plane[p]);
  ModFree(r, b->tile);
}

// Reads the band whose first row is `top` (a multiple of the band's rows); of a tiled image only
// the tiles over columns `from` to `to`.
bool ReadBand(Bands* b, uint32_t top, uint32_t from, uint32_t to) {
  const Layout& l = *b->l;
  const uint32_t rows = std::min(b->rows, l.height - top);
  for (uint16_t p = 0; p < b->planes; ++p) {
    if (!l.tiled) {
      const tmsize_t want = tmsize_t(b->rowBytes * rows);
      if (TIFFReadEncodedStrip(b->tif, TIFFComputeStrip(b->tif, top, p), b->plane[p], want) != want)
        return false;
      continue;
    }
    const int64_t perPixel = int64_t{l.bits} * (b->planes == 1 ? l.samples : 1);
    const int64_t tileRow = (int64_t{l.tileWidth} * perPixel + 7) / 8;
    for (uint32_t x = from - from % l.tileWidth; x <= to && x < l.width; x += l.tileWidth) {
      if (TIFFReadEncodedTile(b->tif, TIFFComputeTile(b->tif, x, top, 0, p), b->tile, tileRow * l.tileLength) < 0)
        return false;
      const int64_t at = int64_t{x} * perPixel / 8;
      const int64_t bytes = std::min<int64_t>(tileRow, b->rowBytes - at);
      for (uint32_t k = 0; k < rows; ++k)
        std::memcpy(b->plane[p] + k * b->rowBytes + at, b->tile + k * tileRow, size_t(bytes));
    }
  }
  return true;
}

// Sample `s` of pixel `x` in row `k` of the band, as a value of `l.bits` bits.
inline uint32_t Sample(const Bands& b, uint32_t k, uint32_t x, int s) {
  const Layout& l = *b.l;
  const uint8_t* row;
  uint64_t index;
  if (b.planes == 1) {
    row = b.plane[0] + k * b.rowBytes;
    index = uint64_t(x) * l.samples + uint64_t(s);
  } else {
    row = b.plane[s] + k * b.rowBytes;
    index = x;
  }
  switch (l.bits) {
    case 16: return reinterpret_cast<const uint16_t*>(row)[index];
    case 8: return row[index];
    case 4: return (row[index >> 1] >> ((index & 1) ? 0 : 4)) & 15;
    case 2: return (row[index >> 2] >> (6 - 2 * (index & 3))) & 3;
    default: return (row[index >> 3] >> (7 - (index & 7))) & 1;
  }
}

inline uint8_t Level(const Layout& l, uint32_t v) {
  switch (l.bits) {
    case 16: return ModRound16(v);
    case 4: return uint8_t(v * 17);
    case 2: return uint8_t(v * 85);
    case 1: return v ? 255 : 0;
    default: return uint8_t(v);
  }
}

// A colour level of premultiplied alpha taken back to its own value.
inline uint8_t Unpremultiply(uint8_t c, uint8_t a) {
  return a == 0 ? 0 : uint8_t(std::min(255, (c * 255 + a / 2) / a));
}

// Row k of the band in the image's layout, of pixels `from` to `to` at least.
void ConvertRow(const Bands& b, uint32_t k, uint8_t* out, uint32_t from, uint32_t to) {
  const Layout& l = *b.l;
  const uint32_t w = to + 1;
  const bool whiteZero = l.photometric == PHOTOMETRIC_MINISWHITE;
  const bool premultiplied = l.associated && l.type != IMG_MASK8;
  auto alpha = [&](uint32_t x) { return Level(l, Sample(b, k, x, l.colour)); };
  switch (l.type) {
    case IMG_BITS1: {
      const uint8_t* row = b.plane[0] + k * b.rowBytes;
      for (int64_t i = 0; i < b.rowBytes; ++i) out[i] = whiteZero ? uint8_t(~row[i]) : row[i];
      return;
    }
    case IMG_PALETTED: {
      // Rows of indices alone are taken as they stand; indices beside extra samples, or of
      // 2 bits, are taken one by one.
      if (l.outBits == l.bits && l.samples == 1) {
        std::memcpy(out, b.plane[0] + k * b.rowBytes, size_t(b.rowBytes));
        return;
      }
      const int bits = l.outBits;
      std::memset(out, 0, size_t((int64_t{w} * bits + 7) / 8));
      for (uint32_t x = 0; x < w; ++x) {
        const uint32_t v = Sample(b, k, x, 0);
        if (bits == 8) out[x] = uint8_t(v);
        else if (bits == 4) out[x >> 1] |= uint8_t(v << ((x & 1) ? 0 : 4));
        else out[x >> 3] |= uint8_t(v << (7 - (x & 7)));
      }
      return;
    }
    case IMG_MASK8:
      for (uint32_t x = from; x < w; ++x) out[x] = alpha(x);
      return;
    case IMG_GRAY8:
      for (uint32_t x = from; x < w; ++x) {
        uint8_t v = Level(l, Sample(b, k, x, 0));
        if (premultiplied) v = Unpremultiply(v, alpha(x));
        out[x] = whiteZero ? uint8_t(255 - v) : v;
      }
      return;
    case IMG_LAB24:
      for (uint32_t x = from; x < w; ++x) {
        out[3 * x] = uint8_t(Sample(b, k, x, 0));
        out[3 * x + 1] = uint8_t(Sample(b, k, x, 1) ^ 0x80);
        out[3 * x + 2] = uint8_t(Sample(b, k, x, 2) ^ 0x80);
      }
      return;
    default: {
      // RGB (stored blue, green, red) and CMYK.
      const int n = l.type == IMG_RGB24 ? 3 : 4;
      if (l.bits == 8 && b.planes == 1 && !premultiplied && n == 3) {
        const uint8_t* row = b.plane[0] + k * b.rowBytes + size_t(from) * l.samples;
        out += size_t(from) * 3;
        for (uint32_t x = from; x < w; ++x, row += l.samples, out += 3) {
          out[0] = row[2];
          out[1] = row[1];
          out[2] = row[0];
        }
        return;
      }
      for (uint32_t x = from; x < w; ++x) {
        const uint8_t a = premultiplied ? alpha(x) : 255;
        for (int c = 0; c < n; ++c) {
          uint8_t v = Level(l, Sample(b, k, x, c));
          if (premultiplied) v = Unpremultiply(v, a);
          out[n * x + (n == 3 ? 2 - c : c)] = v;
        }
      }
    }
  }
}

}  // namespace

int TiffBegin(FilterRequest* r) {
  TiffStream stream;
  TIFF* tif = TiffOpenRead(r, &stream);
  if (tif == nullptr) return TiffFail(r, stream, DAMAGED);
  TiffPage page{};
  Layout l;
  int32_t count = 0;
  const bool found = FindPage(r, tif, ModPage(r), &page, &l, &count);
  if (found) Describe(r, tif, l, count, page.mask);
  uint8_t bgr[256 * 3];
  const bool ok = found && (l.type == IMG_GRAY8 ? ModSetGreyRamp(r)
                                                : ModSetPalette(r, bgr, l.type == IMG_PALETTED ? PaletteOf(l, bgr) : 0));
  TIFFClose(tif);
  return ok ? 1 : 0;
}

int TiffRead(FilterRequest* r) {
  TiffStream stream;
  TIFF* tif = TiffOpenRead(r, &stream);
  if (tif == nullptr) return TiffFail(r, stream, DAMAGED);
  TiffPage page{};
  Layout l;
  int32_t count = 0;
  Bands bands{};
  ModRowWriter rows{};
  bool ok = FindPage(r, tif, ModPage(r), &page, &l, &count);
  if (ok) Describe(r, tif, l, count, page.mask);
  ok = ok && l.width <= INT32_MAX && l.height <= INT32_MAX;
  if (ok) {
    uint8_t bgr[256 * 3];
    const int entries = l.type == IMG_PALETTED ? PaletteOf(l, bgr) : 0;
    ok = ModPageBegin(&rows, r, l.type, int32_t(l.width), int32_t(l.height), l.outBits, bgr, entries) &&
         BandsBegin(r, &bands, tif, l);
  }
  // Only the strips or tiles of the rows and columns the target takes are read.
  const uint32_t first = ok ? uint32_t(ModRowsFirstWanted(&rows)) : 0;
  const uint32_t last = ok ? uint32_t(ModRowsLastWanted(&rows)) : 0;
  const uint32_t from = ok ? uint32_t(ModRowsLeftWanted(&rows)) : 0;
  const uint32_t to = ok ? uint32_t(ModRowsRightWanted(&rows)) : 0;
  for (uint32_t top = 0; ok && top <= last; top += bands.rows) {
    const uint32_t n = std::min(bands.rows, l.height - top);
    if (top + n <= first) {
      ModRowsSkip(&rows, int32_t(n));
      continue;
    }
    if (!ReadBand(&bands, top, from, to)) {
      ok = TiffFail(r, stream, DAMAGED);
      break;
    }
    for (uint32_t k = 0; ok && k < n && top + k <= last; ++k) {
      if (top + k < first) {
        ModRowsSkip(&rows, 1);
        continue;
      }
      ConvertRow(bands, k, ModRowsNext(&rows), from, to);
      ok = ModRowsPut(&rows);
    }
  }
  ok = ok && ModPageEnd(&rows);
  BandsFree(r, &bands);
  ModRowsFree(&rows);
  TIFFClose(tif);
  return ok ? 1 : 0;
}
