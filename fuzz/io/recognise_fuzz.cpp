// Runs every file-type test on any bytes, in a block of their own length so that a test
// reading past the probe is caught, with and without a file name.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/res_module.h"
#include "io/filter/recogniser.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Two tests compare texts of the resource module.
  if (ResLoadModule(RES_MODULE_NAME) == 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(FLT_PROBE_MAX)) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  FormatProbe probe{};
  probe.data = bytes.data();
  probe.length = static_cast<int32_t>(size);
  std::memcpy(probe.classId, FLT_PROBE_CLASS_ID, sizeof probe.classId);
  for (const char* name : {static_cast<const char*>(nullptr), "picture.dat"}) {
    probe.fileName = name;
    for (const FltRecogniserRow& row : FLT_RECOGNISER_ROWS)
      if (row.test != nullptr) row.test(&probe);
  }
  return 0;
}
