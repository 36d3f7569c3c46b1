// The built-in colour-space descriptions that the exchange format writer stores when no device
// says otherwise: the ITU-R BT.709 primaries with the D65 white (X, Y, Z of red, green and
// blue, each scaled by 2 to the power 31) and a gamma of 2.2 (16.16 fixed point), in the two
// record layouts the format knows.
#pragma once
#include <cstdint>

inline constexpr int CMS_DEVICE_FILE_NAME_BYTES = 260;

struct CmsDeviceRecordA {
  int32_t version;   // 1024
  int32_t size;      // 64
  int32_t kind;      // 2
  int32_t intent;    // 2
  uint32_t endpoints[9];
  uint32_t gammas[3];
  int32_t signature;  // 20560
  int32_t flags;      // 1
};

struct CmsDeviceRecordB {
  int32_t signature;  // 20560
  int32_t version;    // 1024
  int32_t size;       // 328: the fields up to the end of the file-name area
  int32_t kind;       // 0
  int32_t intent;     // 4
  uint32_t endpoints[9];
  uint32_t gammas[3];
  char fileName[CMS_DEVICE_FILE_NAME_BYTES];  // left as it is
  int32_t flags;                              // 1
};

// Fill the records with the built-in description; both return 1.
int CmsDefaultDeviceRecordA(CmsDeviceRecordA* record);
int CmsDefaultDeviceRecordB(CmsDeviceRecordB* record);
