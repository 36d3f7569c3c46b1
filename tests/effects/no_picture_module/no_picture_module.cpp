// A format module that claims every file given to it as a 3 x 2 image of 24 bits and whose
// read reports success without handing over a picture.
#include "io/filter/filter_request.h"

extern "C" __attribute__((visibility("default"))) int32_t FltModEntry(int32_t selector,
                                                                     FilterRequest* r) {
  if (selector == FLT_SEL_BEGIN) {
    r->width = 3;
    r->height = 2;
    r->bitsPerPixel = 24;
    r->outBitsPerPixel = 24;
    r->pageCount = 1;
    r->pageKind = FPK_IMAGE;
  } else if (selector == FLT_SEL_READ) {
    r->resultImage = nullptr;
  }
  return 1;
}
