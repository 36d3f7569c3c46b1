/*
 * Fills the two record layouts with one shared set of primaries and gammas, each with its own
 * header values.
 */
#include "color/cms_device_records.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr uint32_t ENDPOINTS[9] = {0x34bc6a80, 0x1b439580, 0x026e978c, 0x2dd2f1c0, 0x5b851e80,
                                   0x0f3b6460, 0x170a3d80, 0x09374bc0, 0x798fc500};
// 2.2 x 65536 is 144179.2, cut to a whole number.
constexpr uint32_t GAMMA_2_2 = 144179;
constexpr int32_t SIGNATURE = 20560;
constexpr int32_t VERSION = 1024;

// A template because the layouts share these field names but not their offsets.
template <typename Record>
void FillPrimaries(Record* record) {
  std::copy(std::begin(ENDPOINTS), std::end(ENDPOINTS), record->endpoints);
  std::fill(std::begin(record->gammas), std::end(record->gammas), GAMMA_2_2);
  record->flags = 1;
}

}  // namespace

int CmsDefaultDeviceRecordA(CmsDeviceRecordA* record) {
  record->version = VERSION;
  // Four integers, nine endpoints and three gammas: 16 + 36 + 12 bytes; signature and flags lie
  // after them.
  record->size = 64;
  record->kind = 2;
  record->intent = 2;
  FillPrimaries(record);
  record->signature = SIGNATURE;
  return 1;
}

int CmsDefaultDeviceRecordB(CmsDeviceRecordB* record) {
  record->signature = SIGNATURE;
  record->version = VERSION;
  record->size = 328;
  record->kind = 0;
  record->intent = 4;
  FillPrimaries(record);
  return 1;
}
