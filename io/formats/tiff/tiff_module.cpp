// TIFF (format 0x304) over libtiff, opened over the mapped file or the request's writer: every
// directory a page, extra samples as mask pages; images written one directory each.
#include "io/formats/module_kit.h"
#include "io/formats/tiff/tiff_read.h"
#include "io/formats/tiff/tiff_write.h"

namespace {

constexpr ModSteps STEPS = {
    TiffBegin, TiffRead, FWC_BW | FWC_PAL16 | FWC_PAL256 | FWC_RGB | FWC_CMYK | FWC_GREY | FWC_LAB,
    TiffWritePage, TiffWriteEnd};

}  // namespace

MOD_EXPORT int32_t FltModEntry(int32_t selector, FilterRequest* r) {
  return ModEntry(STEPS, selector, r);
}
