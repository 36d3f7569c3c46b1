/*
 * Streams a chunked image file to disk tile by tile, so memory holds the distinct coded tiles and
 * not the whole page. WriteBigNative sends the signature, then the head, page, tile and end chunks
 * in that order. Words packs the numeric fields of a chunk, and PutChunk frames each payload with
 * its tag, length and checksum.
 */
#include "tests/ui/shell/app/big_native.h"

#include <zlib.h>

#include <fstream>
#include <map>
#include <vector>

#include "io/filter/recogniser.h"
#include "platform/base/bytes.h"
#include "raster/cache/tile.h"
#include "raster/cache/tile_codec.h"
#include "raster/cache/tile_form.h"
#include "raster/cache/tile_size.h"
#include "raster/image_rec.h"

namespace big_native {
namespace {

enum : uint32_t {
  TAG_HEAD = 0x44414548,
  TAG_PAGE = 0x45474150,
  TAG_CODED = 0x4C495445,
  TAG_END = 0x20444E45,
};

// The checksum covers the tag and the data but not the length between them.
void PutChunk(std::ofstream& out, uint32_t tag, const std::vector<uint8_t>& data) {
  uint8_t head[8];
  LePutU32(head, tag);
  LePutU32(head + 4, uint32_t(data.size()));
  uLong crc = crc32(crc32(0L, Z_NULL, 0), head, 4);
  // Given a null pointer, crc32 returns its start value, which would drop the tag from an empty
  // chunk's checksum.
  if (!data.empty()) crc = crc32(crc, data.data(), uInt(data.size()));
  uint8_t tail[4];
  LePutU32(tail, uint32_t(crc));
  out.write(reinterpret_cast<const char*>(head), 8);
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  out.write(reinterpret_cast<const char*>(tail), 4);
}

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> bytes(words.size() * 4);
  size_t at = 0;
  for (uint32_t w : words) LePutU32(bytes.data() + 4 * at++, w);
  return bytes;
}

}  // namespace

// The sum wraps at 256: column 40 of row 0 gives 280, stored as 24.
uint8_t TileBlue(int64_t column, int64_t row) { return uint8_t(column * 7 + row * 13); }

bool WriteBigNative(const std::string& path, int64_t* tiles, int32_t side) {
  const TileGeometry g = TileGeometryOf(IMG_RGB24);
  // Rounds up so that a partial tile at the edge counts: 12000 pixels in tiles of 256 would take
  // 47.
  const int64_t across = (side + g.width - 1) / g.width, down = (side + g.height - 1) / g.height;
  *tiles = across * down;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(FLT_NATIVE_SIGNATURE), 8);
  PutChunk(out, TAG_HEAD, Words({1, 1, 0}));
  PutChunk(out, TAG_PAGE, Words({1, IMG_RGB24, uint32_t(side), uint32_t(side), 24, 1, 2834646, 2834646, uint32_t(g.width),
                                 uint32_t(g.height), 0, 0}));
  // Tiles of one blue share their form.
  TileCodecState* codec = TileCodecCreate();
  if (codec == nullptr) return false;
  // Keyed by a byte, so it holds at most 256 forms however large the page is.
  std::map<uint8_t, std::vector<uint8_t>> forms;
  for (int64_t row = 0; row < down; ++row)
    for (int64_t column = 0; column < across; ++column) {
      const uint8_t blue = TileBlue(column, row);
      std::vector<uint8_t>& form = forms[blue];
      if (form.empty()) {
        std::vector<uint8_t> page(TILE_MAX_BYTES, 0), coded(TILE_MAX_BYTES);
        for (int32_t k = 0; k < g.height; ++k)
          for (int32_t i = 0; i < g.width; ++i) {
            uint8_t* p = page.data() + k * g.rowBytes + i * 3;
            p[0] = uint8_t(i);
            p[1] = uint8_t(k);
            p[2] = blue;
          }
        int32_t length = 0;
        TileEncodeForm(codec, coded.data(), page.data(), g.rowBytes, IMG_RGB24, nullptr, &length,
                       TILE_MAX_BYTES);
        form.assign(coded.begin(), coded.begin() + length);
      }
      std::vector<uint8_t> chunk = Words({uint32_t(column), uint32_t(row), uint32_t(TILE_MAX_BYTES)});
      chunk.insert(chunk.end(), form.begin(), form.end());
      PutChunk(out, TAG_CODED, chunk);
    }
  TileCodecFree(codec);
  PutChunk(out, TAG_END, {});
  // Stream errors stick, so a failed open or earlier failed write also shows here.
  return bool(out);
}

}  // namespace big_native
