// Writing TIFF files: one directory for each image handed over, uncompressed, LZW or Deflate
// by the option word, and the file finished at the end.
#pragma once
#include "io/filter/filter_request.h"

int TiffWritePage(FilterRequest* r);
int TiffWriteEnd(FilterRequest* r);
