// Colour records as files and tiles store them, converted to every target: no record, however
// damaged, makes a conversion misbehave.
#include <cstddef>
#include <cstdint>

#include "color/cms_convert.h"
#include "color/convert.h"
#include "color/validate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < CLR_RECORD_BYTES + 2) return 0;
  const ColorRec src = ClrRecordRead(data);
  const int target = static_cast<int16_t>(data[CLR_RECORD_BYTES] | data[CLR_RECORD_BYTES + 1] << 8);

  ColorRec out = src;
  ClrConvert(&out, target, &src);
  ClrConvert(&out, target % 1024, &out);
  CmsConvertColor(nullptr, &out, target, &src);
  CmsMonitorColorRef(nullptr, &src, target & 1);
  ColorRec normal = src;
  ClrNormalizeStored(&normal);
  ClrValidate(&normal);
  return 0;
}
