// Delivers any bytes as a tile read from a document's file: the first two bytes give the
// tile's length (1 to 65,536), the rest is what the file gave. The page is exactly the tile's
// length, so a delivery that writes past it is caught.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/cache/tile_codec.h"
#include "ui/shell/tile_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 200000) return 0;
  static TileCodecState* codec = TileCodecCreate();
  const int32_t expected = 1 + (data[0] | data[1] << 8);
  std::vector<uint8_t> page(static_cast<size_t>(expected));
  std::vector<uint8_t> given(data + 2, data + size);  // a block of its own: reads past it show
  int raw = 0;
  TileDeliver(page.data(), expected, given.data(), static_cast<int32_t>(given.size()), codec,
              expected, 8, &raw);
  return 0;
}
