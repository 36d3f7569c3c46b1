// Path collection files from anywhere: any bytes either load into valid paths or are refused
// by the archive, and nothing is read outside them.
// Input: the bytes of a collection file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "document/paths/path_collection.h"
#include "framework/core/exceptions.h"
#include "framework/core/mem_file.h"
#include "geometry/paths/path_points.h"
#include "tests/geometry/path_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CPathCollection c;
  try {
    CArchive ar(&file, CArchive::load);
    c.Serialize(ar);
  } catch (CException&) {
    if (c.paths) std::abort();
    return 0;
  }
  for (CPathPoints* p = c.paths; p; p = p->next) {
    if (!PathRuleBroken(p->types, p->count).empty()) std::abort();
  }
  c.UnscaleCoords();
  GeoRect r{};
  c.GetBounds(&r);
  c.CombinePaths();
  c.SplitPaths();
  return 0;
}
