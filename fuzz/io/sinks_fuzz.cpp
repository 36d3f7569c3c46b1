// Drives the import row sinks from any bytes: a request (size, depth, palette, which of the
// three sinks), then sink calls with rows, positions, counts and widths taken from the bytes,
// each given a buffer of exactly the rows it claims; the store is then read back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/filter/filter_request.h"
#include "io/import/row_sinks.h"
#include "document/temp_image.h"
#include "fuzz/scratch_file.h"
#include "platform/base/handles.h"
#include "platform/kernel/files.h"
#include "raster/image.h"
#include "render/image_ref.h"

namespace {

struct Input {
  const uint8_t* data;
  size_t size, at = 0;
  int32_t Take(int bytes) {
    int32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= int32_t(at < size ? data[at++] : 0) << (8 * i);
    return v;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = FuzzScratchFile("sink");
  Input in{data, size};
  const int32_t depths[] = {1, 4, 8, 24, 32, 16};
  FilterRequest r{};
  FilterStateBlock state{};
  r.size = sizeof r;
  r.state = &state;
  r.width = 1 + in.Take(1) % 64;
  r.height = 1 + in.Take(1) % 64;
  r.bitsPerPixel = depths[in.Take(1) % 6];
  const int kind = in.Take(1) % 3;  // the image, the store, the host's image object
  const bool toStore = kind == 1;
  std::vector<uint8_t> palette(size_t(3 * (in.Take(1) % 257)));
  for (uint8_t& b : palette) b = uint8_t(in.Take(1));
  r.palette = palette.empty() ? nullptr : palette.data();
  r.paletteCount = int32_t(palette.size() / 3);
  if (in.Take(1) & 1) {  // an area of the image
    for (int32_t& a : r.area) a = int16_t(in.Take(2)) % 80;
  }
  FltRowSinkProc sink = kind == 2 ? ImportSinkHost : toStore ? ImportSinkTempFile : ImportSinkImage;
  if (kind == 2) r.flags = FRQ_AREA | FRQ_ROWS_TO_HOST;
  if (toStore) {
    r.flags = FRQ_AREA;
    r.tempHandle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, 0);
    if (r.tempHandle == INVALID_HANDLE_VALUE) std::abort();
  }
  if (sink(reinterpret_cast<const uint8_t*>(&r), 0, 0, 0, 0, 0, 0, &state)) {
    for (int call = 0; call < 16 && in.at < in.size; ++call) {
      const int32_t y = int16_t(in.Take(2)) % 100, x = int16_t(in.Take(2)) % 100;
      const int32_t count = 1 + in.Take(1) % 8;
      const int32_t width = int16_t(in.Take(2)) % 100;
      if (width == 0) continue;
      const int32_t rowBytes = int32_t((int64_t{width < 0 ? -width : width} * r.bitsPerPixel + 7) / 8) + in.Take(1) % 8;
      std::vector<uint8_t> rows(size_t(rowBytes) * size_t(count));
      for (uint8_t& b : rows) b = uint8_t(in.Take(1));
      if (!sink(rows.data(), y, x, count, width, rowBytes, 50, &state)) break;
    }
  }
  ImgFree(r.resultImage);
  ImageRefRelease(r.hostImage);
  if (toStore) {
    CloseHandle(r.tempHandle);
    HANDLE file = 0;
    void* view = nullptr;
    ImageHeader* image = nullptr;
    TempImageRead(path.c_str(), 0, &file, &view, &image);
    TempImageFree(&image, &file, &view);
  }
  return 0;
}
