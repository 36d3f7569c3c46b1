#include "io/formats/tiff/tiff_write.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "io/formats/module_kit.h"
#include "io/formats/tiff/tiff_open.h"
#include "raster/palettes/palette.h"

namespace {

// Rows of a strip: strips of about this many bytes.
constexpr int64_t STRIP_BYTES = 65536;
// Strips are read from the image and written in bands of about this many bytes.
constexpr int64_t BAND_BYTES = int64_t{1} << 18;
// Files whose pixels pass this size are written as BigTIFF.
constexpr int64_t CLASSIC_LIMIT = int64_t{3} << 30;

// What the module keeps between the pages of one file.
struct TiffWriteState {
  TIFF* tif = nullptr;
  TiffStream stream{};
  std::vector<TiffWritten> written;
  ModHeldPage* held = nullptr;  // an image waiting for its mask, the extra sample beside it
};

// The compression of each option, in the order the filter list gives the format's options: the
// option word is the position of the one chosen; any other word writes LZW.
constexpr uint16_t COMPRESSIONS[] = {COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE, COMPRESSION_NONE};

uint16_t CompressionOf(int32_t option) {
  return option >= 0 && option < int32_t(std::size(COMPRESSIONS)) ? COMPRESSIONS[option]
                                                                   : COMPRESSION_LZW;
}

// The directory's fields for the image (with an alpha sample after its own when `alpha`);
// false for a type TIFF does not hold here.
bool SetFields(TIFF* tif, const ImageHeader* image, uint16_t compression, uint32_t rowsPerStrip,
               bool alpha) {
  uint16_t samples = 1, bits = 8, photometric = PHOTOMETRIC_MINISBLACK;
  switch (image->type) {
    case IMG_BITS1: bits = 1; break;
    case IMG_GRAY8:
    case IMG_MASK8: break;
    case IMG_PALETTED: bits = uint16_t(image->bitsPerPixel), photometric = PHOTOMETRIC_PALETTE; break;
    case IMG_RGB24: samples = 3, photometric = PHOTOMETRIC_RGB; break;
    case IMG_CMYK32: samples = 4, photometric = PHOTOMETRIC_SEPARATED; break;
    case IMG_LAB24: samples = 3, photometric = PHOTOMETRIC_CIELAB; break;
    default: return false;
  }
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(image->width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(image->height));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples + (alpha ? 1 : 0)));
  if (alpha) {
    const uint16_t kind = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &kind);
  }
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
  if (compression != COMPRESSION_NONE && bits == 8)
    TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  if (image->type == IMG_CMYK32) TIFFSetField(tif, TIFFTAG_INKSET, INKSET_CMYK);
  if (image->resolutionX > 0 && image->resolutionY > 0) {
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(ModDpiFromRes(image->resolutionX)));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(ModDpiFromRes(image->resolutionY)));
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  }
  if (image->type == IMG_PALETTED) {
    const PaletteRec* p = image->palette;
    uint16_t map[3][256] = {};
    const int entries = 1 << bits;
    for (int i = 0; i < entries && p && i < p->count; ++i)
      for (int c = 0; c < 3; ++c) map[c][i] = uint16_t(PalEntries(p)[3 * i + 2 - c] * 257);
    TIFFSetField(tif, TIFFTAG_COLORMAP, map[0], map[1], map[2]);
  }
  return true;
}

// Blue, green, red pixels to red, green, blue, in place, four at a time as three words.
void SwapRedBlue(uint8_t* row, int32_t width) {
  int32_t x = 0;
  for (; x + 4 <= width; x += 4, row += 12) {
    uint32_t a, b, c;  // b0 g0 r0 b1 | g1 r1 b2 g2 | r2 b3 g3 r3
    std::memcpy(&a, row, 4);
    std::memcpy(&b, row + 4, 4);
    std::memcpy(&c, row + 8, 4);
    const uint32_t first =
        ((a >> 16) & 0xFF) | (a & 0xFF00) | ((a & 0xFF) << 16) | ((b & 0xFF00) << 16);
    const uint32_t second =
        (b & 0xFF) | ((a >> 16) & 0xFF00) | ((c & 0xFF) << 16) | (b & 0xFF000000);
    const uint32_t third =
        ((b >> 16) & 0xFF) | ((c >> 16) & 0xFF00) | (c & 0xFF0000) | ((c & 0xFF00) << 16);
    std::memcpy(row, &first, 4);
    std::memcpy(row + 4, &second, 4);
    std::memcpy(row + 8, &third, 4);
  }
  for (; x < width; ++x, row += 3) std::swap(row[0], row[2]);
}

// Row of the image in the file's sample order, in place: RGB to red, green, blue, CIELAB to
// signed a and b.
void ToFileOrder(const ImageHeader* image, uint8_t* row) {
  if (image->type == IMG_RGB24) {
    SwapRedBlue(row, image->width);
  } else if (image->type == IMG_LAB24) {
    for (int32_t x = 0; x < image->width; ++x) row[3 * x + 1] ^= 0x80, row[3 * x + 2] ^= 0x80;
  }
}

TiffWriteState* StateOf(FilterRequest* r) {
  return r->state ? static_cast<TiffWriteState*>(r->state->moduleData) : nullptr;
}

// Where a directory's rows come from: the request's image, or a held image (described by
// `image`) with a mask as its extra sample or without.
struct RowSource {
  const ImageHeader* image;
  const ModHeldPage* held;
  const ModHeldPage* mask;
};

// Fills `n` rows from row `top` into `strip` as packed rows in the file's sample order.
bool FillRows(FilterRequest* r, const RowSource& from, uint32_t top, uint32_t n, uint8_t* strip) {
  const ImageHeader* image = from.image;
  const int64_t rowBytes = (int64_t{image->width} * image->bitsPerPixel + 7) / 8;
  if (from.held == nullptr) {
    const int64_t stride = ImgRowBytesFor(image->width, image->bitsPerPixel);
    if (!ModReadRows(r, int32_t(top), int32_t(n), strip, int32_t(stride))) return false;
    for (uint32_t k = 0; k < n; ++k) {
      uint8_t* row = strip + k * stride;
      ToFileOrder(image, row);
      if (rowBytes != stride) std::memmove(strip + k * rowBytes, row, size_t(rowBytes));
    }
    return true;
  }
  const int32_t bytes = image->bitsPerPixel / 8;
  const int64_t outBytes = rowBytes + (from.mask ? image->width : 0);
  for (uint32_t k = 0; k < n; ++k) {
    uint8_t* out = strip + int64_t(k) * outBytes;
    std::memcpy(out, from.held->rows + int64_t(top + k) * from.held->rowBytes, size_t(rowBytes));
    ToFileOrder(image, out);
    if (from.mask == nullptr) continue;
    // Each pixel's samples move apart to make room for its alpha, from the right.
    const uint8_t* alpha = from.mask->rows + int64_t(top + k) * from.mask->rowBytes;
    for (int32_t x = image->width - 1; x >= 0; --x) {
      std::memmove(out + x * (bytes + 1), out + x * bytes, size_t(bytes));
      out[x * (bytes + 1) + bytes] = alpha[x];
    }
  }
  return true;
}

// One directory of the rows of `from`.
int WriteDirectory(FilterRequest* r, TiffWriteState* state, const RowSource& from) {
  TIFF* tif = state->tif;
  const ImageHeader* image = from.image;
  const int64_t rowBytes =
      (int64_t{image->width} * image->bitsPerPixel + 7) / 8 + (from.mask ? image->width : 0);
  // Strips are filled at the image's padded stride before they are packed.
  const int64_t stride = std::max(ImgRowBytesFor(image->width, image->bitsPerPixel), rowBytes);
  const uint32_t rowsPerStrip = uint32_t(std::clamp<int64_t>(STRIP_BYTES / std::max<int64_t>(stride, 1), 1, image->height));
  const uint16_t compression = CompressionOf(r->formatOption);
  if (!SetFields(tif, image, compression, rowsPerStrip, from.mask != nullptr))
    return ModFail(r, MOD_ERR_UNSUPPORTED, "TIFF files hold no images of this type.");
  // The rows of whole strips are read a band at a time; uncompressed strips are the rows as
  // they stand.
  const int64_t strips = (image->height + rowsPerStrip - 1) / rowsPerStrip;
  const uint32_t bandRows =
      rowsPerStrip * uint32_t(std::clamp<int64_t>(BAND_BYTES / (stride * rowsPerStrip), 1, strips));
  uint8_t* band = static_cast<uint8_t*>(ModAlloc(r, size_t(stride * bandRows)));
  if (band == nullptr) return ModFail(r, MOD_ERR_MEMORY, "There is not enough memory.");
  bool ok = true;
  for (uint32_t top = 0, n = 0; ok && top < uint32_t(image->height); top += n) {
    n = std::min<uint32_t>(bandRows, uint32_t(image->height) - top);
    ok = FillRows(r, from, top, n, band);
    for (uint32_t k = 0, m = 0; ok && k < n; k += m) {
      m = std::min<uint32_t>(rowsPerStrip, n - k);
      state->stream.percent = int(int64_t{top + k} * 100 / image->height);
      uint8_t* strip = band + rowBytes * k;
      const uint32_t index = TIFFComputeStrip(tif, top + k, 0);
      const tmsize_t bytes = tmsize_t(rowBytes * m);
      ok = (compression == COMPRESSION_NONE ? TIFFWriteRawStrip(tif, index, strip, bytes)
                                            : TIFFWriteEncodedStrip(tif, index, strip, bytes)) >= 0;
    }
  }
  ModFree(r, band);
  if (ok) ok = TIFFWriteDirectory(tif) != 0;
  if (!ok) return r->errorCode ? 0 : TiffFail(r, state->stream, "The TIFF file cannot be written");
  return 1;
}

// The held image, with the mask as its extra sample when given; the held page is freed.
int WriteHeld(FilterRequest* r, TiffWriteState* state, const ModHeldPage* mask) {
  ModHeldPage* held = state->held;
  state->held = nullptr;
  const int written = WriteDirectory(r, state, {&held->image, held, mask});
  ModFreeHeldPage(r, held);
  return written;
}

}  // namespace

int TiffWritePage(FilterRequest* r) {
  const ImageHeader* image = r->sourceImage;
  if (image == nullptr || r->state == nullptr) return ModFail(r, MOD_ERR_HOST, "There is no image to write.");
  TiffWriteState* state = StateOf(r);
  if (state == nullptr) {
    state = new (std::nothrow) TiffWriteState;
    if (state == nullptr) return ModFail(r, MOD_ERR_MEMORY, "There is not enough memory.");
    r->state->moduleData = state;
    const int64_t pixels = int64_t{image->rowBytes} * image->height * std::max(1, r->pageCount);
    state->tif = TiffOpenWrite(r, &state->stream, &state->written, pixels > CLASSIC_LIMIT);
    if (state->tif == nullptr) return TiffFail(r, state->stream, "The TIFF file cannot be made");
  }
  // A mask goes in as the extra sample of the 8-bit image before it.
  if (r->pageKind == FPK_CHANNEL && state->held) {
    if (image->type != IMG_MASK8 || image->width != state->held->image.width ||
        image->height != state->held->image.height)
      return ModFail(r, MOD_ERR_UNSUPPORTED, "The mask does not fit the image.");
    ModHeldPage* mask = ModHoldPage(r);
    if (mask == nullptr) return 0;
    const int written = WriteHeld(r, state, mask);
    ModFreeHeldPage(r, mask);
    return written;
  }
  // An image held for a mask that did not come goes out first, in its place.
  if (state->held && !WriteHeld(r, state, nullptr)) return 0;
  if (ModPageFollows(r) && TiffTakesExtraSample(image->type)) {
    state->held = ModHoldPage(r);
    return state->held ? 1 : 0;
  }
  return WriteDirectory(r, state, {image, nullptr, nullptr});
}

bool TiffTakesExtraSample(int32_t type) {
  return type == IMG_RGB24 || type == IMG_GRAY8 || type == IMG_CMYK32 || type == IMG_LAB24;
}

int TiffWriteEnd(FilterRequest* r) {
  TiffWriteState* state = StateOf(r);
  if (state == nullptr) return 1;
  r->state->moduleData = nullptr;
  bool ok = true;
  if (state->held) ok = WriteHeld(r, state, nullptr) != 0;
  if (state->tif) {
    TIFFClose(state->tif);
    ok = ok && !state->stream.failed && state->stream.error[0] == 0;
  }
  ModFreeHeldPage(r, state->held);
  delete state;
  return ok ? 1 : (r->errorCode ? 0 : ModFail(r, FLT_ERR_WRITE, nullptr));
}
