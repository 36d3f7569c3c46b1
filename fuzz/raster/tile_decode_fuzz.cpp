// Decodes any bytes as an encoded tile: the first byte picks the pixel type, the next two the
// length of the tile (1 to 65,536 bytes), the rest is the form (kind, predictor mode, coded
// bytes). The output buffer is exactly the tile's length, so a decoder that writes past it is
// caught; the prediction is then undone as a reader would.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/cache/tile.h"
#include "raster/cache/tile_codec.h"
#include "raster/cache/tile_form.h"
#include "raster/image_rec.h"

namespace {

constexpr int32_t kTypes[] = {IMG_RGB24, IMG_CMYK32, IMG_GRAY8, IMG_BITS1,
                              IMG_PALETTED, IMG_LAB24, IMG_MASK8};
constexpr int32_t kDepths[] = {24, 32, 8, 1, 8, 24, 8};

TileCodecState* Codec() {
  static TileCodecState* state = TileCodecCreate();
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 + TILE_CODE_HEADER_BYTES || size > 200000) return 0;
  const size_t pick = data[0] % 7;
  const int32_t type = kTypes[pick];
  const int32_t length = 1 + (data[1] | data[2] << 8);
  const int32_t stride = std::min(TileGeometryOf(type).rowBytes, length);
  const uint8_t* form = data + 3;
  const uint8_t* coded = form + TILE_CODE_HEADER_BYTES;
  const int32_t codedLength = static_cast<int32_t>(size - 3 - TILE_CODE_HEADER_BYTES);
  std::vector<uint8_t> out(static_cast<size_t>(length));
  if (TileDecode(Codec(), out.data(), coded, codedLength, length, type, stride,
                 TileFormKind(form)) != 0) {
    TilePredict(out.data(), stride, type, length, TileFormMode(form));
  }
  TileDecodeLoaded(Codec(), out.data(), coded, stride, kDepths[pick], codedLength, length,
                   TileFormMode(form), TileFormKind(form));
  return 0;
}
