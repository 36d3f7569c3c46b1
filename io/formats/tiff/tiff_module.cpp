// TIFF (format 0x304) over libtiff, opened over the mapped file or the request's writer: every
// directory a page, extra samples as mask pages; images written one directory each, a mask
// page as the extra sample of the 8-bit image before it.
#include "io/formats/module_kit.h"
#include "io/formats/tiff/tiff_read.h"
#include "io/formats/tiff/tiff_write.h"

namespace {

constexpr ModSteps STEPS = {
    TiffBegin, TiffRead,
    FWC_BW | FWC_PAL16 | FWC_PAL256 | FWC_RGB | FWC_CMYK | FWC_GREY | FWC_LAB | FWC_MASK,
    TiffWritePage, TiffWriteEnd, nullptr, TiffTakesExtraSample};

}  // namespace

MOD_EXPORT int32_t FltModEntry(int32_t selector, FilterRequest* r) {
  return ModEntry(STEPS, selector, r);
}
