// TIFF (format 0x304) over libtiff, opened over the mapped file or the request's writer: every
// directory a page, extra samples as mask pages; images written one directory each.
#include "io/formats/module_kit.h"
#include "io/formats/tiff/tiff_read.h"
#include "io/formats/tiff/tiff_write.h"

MOD_EXPORT int32_t FltModEntry(int32_t selector, FilterRequest* r) {
  switch (selector) {
    case FLT_SEL_BEGIN:
      return TiffBegin(r);
    case FLT_SEL_READ:
      return TiffRead(r);
    case FLT_SEL_WRITE_BEGIN:
      r->flags2 = FWC_BW | FWC_PAL16 | FWC_PAL256 | FWC_RGB | FWC_CMYK | FWC_GREY | FWC_LAB;
      return 1;
    case FLT_SEL_WRITE:
      return TiffWritePage(r);
    case FLT_SEL_WRITE_END:
      return TiffWriteEnd(r);
    default:
      return 1;
  }
}
