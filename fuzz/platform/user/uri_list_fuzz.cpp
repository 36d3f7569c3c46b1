// Decodes any bytes as a dropped text/uri-list, makes the block of dropped files of its paths
// and reads each path back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/user/drop_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> paths = DropPathsFromUriList(data, size, "host");
  const HDROP drop = DropFilesMake(paths, {0, 0});
  if (drop == 0) return 0;
  if (DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0) != paths.size()) abort();
  for (UINT i = 0; i < paths.size(); ++i) {
    std::string read(DragQueryFileA(drop, i, nullptr, 0), '\0');
    if (read.size() != paths[i].size()) abort();
    if (DragQueryFileA(drop, i, read.data(), UINT(read.size() + 1)) != read.size() ||
        read != paths[i])
      abort();
  }
  DragFinish(drop);
  return 0;
}
