// Reads a brush image file made of the input: the table, then every slot's image, each image
// checked against the size the slot allows.
#include <cstdint>
#include <cstdio>

#include "fuzz/tools/fuzz_tools_env.h"
#include "raster/image.h"
#include "tools/brushes/brush_library_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzToolsFolder folder;
  static const std::string path = folder.path + "brushes.lbi";
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  CBrushLibraryFile file;
  if (!file.Open(path.c_str(), 0)) return 0;
  for (int slot = 0; slot < file.m_count; ++slot) {
    ImageHeader* image = file.ReadImage(slot);
    if (image && (image->width < 1 || image->width > BRUSH_IMAGE_SIDE_MAX || image->height < 1 ||
                  image->height > BRUSH_IMAGE_SIDE_MAX || uint64_t(image->height) * image->rowBytes > size))
      __builtin_trap();
    ImgFree(image);
  }
  return 0;
}
