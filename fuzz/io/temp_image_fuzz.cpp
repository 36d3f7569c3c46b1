// Reads any bytes as a temporary image store and touches every byte of the rows the image
// was given, so that a header whose rows pass the file's end is caught.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/temp_image.h"
#include "fuzz/scratch_file.h"
#include "raster/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = FuzzScratchFile("store");
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  HANDLE handle = 0;
  void* view = nullptr;
  ImageHeader* image = nullptr;
  if (TempImageRead(path.c_str(), 0, &handle, &view, &image)) {
    unsigned sum = 0;
    for (int32_t y = 0; y < image->height; ++y) {
      const uint8_t* row = ImgPixelAddress(image, 0, y);
      for (int32_t i = 0; i < image->rowBytes; ++i) sum += row[i];
    }
    if (sum == 0xdeadbeef) std::fputc(0, stderr);
  }
  TempImageFree(&image, &handle, &view);
  return 0;
}
