// Any bytes as an EPS to place: its bounding box, its pre-separated kind and the current plate's
// EPS (a file beside it or a byte range of it) are read without a read outside the file, and a
// plate's byte range always lies inside it.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "foundation/temp_storage.h"
#include "fuzz/scratch_file.h"
#include "print/plate_list.h"
#include "print/postscript/eps_source.h"
#include "print/postscript/ps_eps.h"
#include "print/print_job.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = TempStorageStartup() != 0;
  static PrintJob* job = [] {
    PrintJob* made = PrnJobCreate();
    PrnOutputStateCreate(made);
    made->outputFlags |= OUT_SEPARATIONS;
    made->outputState->plateColor = ClrPlain(CLR_CMYK_PERCENT, 100, 0, 0, 0);
    return made;
  }();
  if (!started) return 0;
  const std::string path = FuzzScratchFolder("eps_place") + "/placed.eps";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  const uint32_t eps = TempBlockFromFileName(path.c_str());
  PsEpsBox box;
  if (PsEpsBoundingBox(eps, &box) && (box.right <= box.left || box.top <= box.bottom)) __builtin_trap();
  int kind = 0;
  if (PsEpsDcsKind(eps, &kind)) {
    uint32_t plate = 0;
    int owned = 0;
    if (PsFindEpsPlate(job, eps, kind, path.c_str(), &plate, &owned)) {
      if (kind == PS_DCS_SAME_FILE && EpsBlockLength(plate) > int32_t(size)) __builtin_trap();
      PsEpsBoundingBox(plate, &box);
      if (owned) TempBlockFree(plate);
    }
  }
  TempBlockFree(eps);
  return 0;
}
