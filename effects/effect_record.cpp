#include "effects/effect_record.h"

#include "automation/recording_driver.h"
#include "document/docclass/image_document.h"

void EffectRecord(CImageDocument* document, DISPID id, std::initializer_list<int32_t> values) {
  CRecordingDriver* driver = &document->recorder;
  const int32_t* v = values.begin();
  switch (values.size()) {
    case 0:
      AutoInvoke(driver, id, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
      break;
    case 1:
      AutoInvoke(driver, id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, v[0]);
      break;
    default:
      AutoInvoke(driver, id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4, v[0], v[1]);
      break;
  }
}
