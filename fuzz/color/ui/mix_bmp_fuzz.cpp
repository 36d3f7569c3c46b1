// Bitmap files of any bytes read as a mixing image: an answer of the reader's codes, and on
// success an RGB image of the header's size within the reader's limits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "color/ui/mix_bmp.h"
#include "fuzz/scratch_file.h"
#include "raster/image.h"
#include "raster/image_rec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = FuzzScratchFile("mix-bmp", ".bmp");
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  ImageHeader* image = nullptr;
  const int code = BmpFileRead(path.c_str(), &image);
  if (code != BMP_OK && code != BMP_UNSUPPORTED && code != BMP_INVALID && code != BMP_NO_MEMORY)
    __builtin_trap();
  if ((code == BMP_OK) != (image != nullptr)) __builtin_trap();
  if (image && (image->type != IMG_RGB24 || image->width < 1 || image->width > BMP_MAX_SIDE ||
                image->height < 1 || image->height > BMP_MAX_SIDE))
    __builtin_trap();
  ImgFree(image);
  return 0;
}
