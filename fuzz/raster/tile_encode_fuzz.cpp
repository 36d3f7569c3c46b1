// Codes any bytes as a tile and reads the form back: the first byte picks the pixel type, the
// rest are the tile's bytes (longer than a solid form, up to 65,536). The form goes into a buffer of the tile's length,
// so a coder that writes past it is caught; the whole rows must come back from the form as they
// went in, and be left as they were in the tile. Rows hold whole pixels, as the cache's do.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "raster/cache/tile.h"
#include "raster/cache/tile_codec.h"
#include "raster/cache/tile_form.h"
#include "raster/image_rec.h"

namespace {

constexpr int32_t kTypes[] = {IMG_RGB24, IMG_CMYK32, IMG_GRAY8, IMG_BITS1,
                              IMG_PALETTED, IMG_LAB24, IMG_MASK8};

TileCodecState* Codec() {
  static TileCodecState* state = TileCodecCreate();
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size <= 1 + TILE_SOLID_FORM_BYTES || size > 65537) return 0;
  const int32_t type = kTypes[data[0] % 7];
  const uint8_t* tile = data + 1;
  std::vector<uint8_t> pixels(tile, data + size);
  const auto bytes = static_cast<int32_t>(pixels.size());
  // Rows of whole pixels, as the cache's tiles have.
  const int32_t pixel = std::max(ImgBytesPerPixel(type), 1);
  const int32_t stride = std::min(TileGeometryOf(type).rowBytes, bytes) / pixel * pixel;
  if (stride == 0) return 0;
  const auto whole = static_cast<size_t>(bytes / stride * stride);
  std::vector<uint8_t> form(pixels.size());
  int32_t length = 0;
  TileEncodeForm(Codec(), form.data(), pixels.data(), stride, type, nullptr, &length, bytes);
  if (!std::equal(pixels.begin(), pixels.begin() + whole, tile)) abort();
  if (length >= bytes) {
    if (!std::equal(form.begin(), form.begin() + whole, tile)) abort();
    return 0;
  }
  std::vector<uint8_t> back(pixels.size());
  if (TileDecode(Codec(), back.data(), form.data() + TILE_CODE_HEADER_BYTES,
                 length - TILE_CODE_HEADER_BYTES, bytes, type, stride,
                 TileFormKind(form.data())) == 0) {
    abort();
  }
  TilePredict(back.data(), stride, type, bytes, TileFormMode(form.data()));
  if (!std::equal(back.begin(), back.begin() + whole, tile)) abort();
  return 0;
}
