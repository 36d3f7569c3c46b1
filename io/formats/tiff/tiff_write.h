// Writing TIFF files: one directory for each image handed over, uncompressed, LZW or Deflate
// by the option word, and the file finished at the end.
#pragma once
#include "io/filter/filter_request.h"

int TiffWritePage(FilterRequest* r);
// A mask goes in as the extra sample of an image of 8-bit samples only.
bool TiffTakesExtraSample(int32_t type);
int TiffWriteEnd(FilterRequest* r);
