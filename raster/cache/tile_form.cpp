#include "raster/cache/tile_form.h"

#include <cstring>

#include "raster/cache/tile_codec.h"
#include "raster/image_rec.h"

ColorRec TilePixelColor(const uint8_t* pixels, int32_t type) {
  ColorRec color = {CLR_NONE, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};
  switch (type) {
    case IMG_RGB24:
      color.model = CLR_RGB;
      std::memcpy(color.comp, pixels, 3);
      break;
    case IMG_LAB24:
      color.model = CLR_LAB_OFFSET;
      std::memcpy(color.comp, pixels, 3);
      break;
    case IMG_CMYK32:
      color.model = CLR_CMYK;
      std::memcpy(color.comp, pixels, 4);
      break;
    case IMG_GRAY8:
    case IMG_MASK8:
      color.model = CLR_GRAY;
      color.comp[0] = pixels[0];
      break;
    case IMG_PALETTED:
      color.model = CLR_PALETTE_INDEX;
      ClrSetWord(&color, 0, pixels[0]);
      break;
    default:
      break;
  }
  return color;
}

void TileSolidForm(uint8_t* out, const ColorRec& color) {
  TileFormHeader(out, TILE_CODE_SOLID, TILE_PREDICT_NONE);
  ClrRecordWrite(color, out + TILE_CODE_HEADER_BYTES);
}

void TileEncodeForm(TileCodecState* state, uint8_t* out, uint8_t* pixels, int32_t rowBytes,
                    int32_t type, ColorRec* colorOut, int32_t* outLength, int32_t bytes) {
  int16_t mode = TILE_PREDICT_COMBINED;
  const int kind = TileCompress(pixels, rowBytes, type, bytes, &mode);
  int32_t coded = -1;
  if (kind == TILE_CODE_SOLID && bytes > TILE_SOLID_FORM_BYTES) {
    // The first pixel is left as it was by the prediction.
    const ColorRec color = TilePixelColor(pixels, type);
    if (colorOut) *colorOut = color;
    TileSolidForm(out, color);
    coded = CLR_RECORD_BYTES;
  } else if (kind == TILE_CODE_LZW || kind == TILE_CODE_RESIDUALS) {
    // A coded form with its header stays below the raw length less a header, or it is not
    // worth keeping (and a reader would take a form as long as the raw bytes for them).
    const int32_t room = bytes - 2 * TILE_CODE_HEADER_BYTES - 1;
    if (room > 0) coded = TileEncodeKind(state, out + TILE_CODE_HEADER_BYTES, room, pixels, bytes, kind);
    if (coded >= 0) TileFormHeader(out, kind, mode);
  }
  TilePredict(pixels, rowBytes, type, bytes, mode);
  if (coded < 0) {
    std::memcpy(out, pixels, static_cast<size_t>(bytes));
    *outLength = bytes;
    return;
  }
  *outLength = coded + TILE_CODE_HEADER_BYTES;
}
