/*
 * Joins a file name to the shared data folder. Without a folder the result is empty; if joining
 * fails, it is the folder alone.
 */
#include "color/shared_file.h"

#include "foundation/install.h"
#include "platform/base/codepage.h"

int ClrSharedFilePath(char* out, int size, const char* name) {
  char folder[MAX_PATH];
  if (InstGetSharedDir(folder, sizeof folder) == 0) {
    if (size > 0) out[0] = 0;
    return 0;
  }
  if (InstMakePath(folder, name, out, size) == 0) {
    lstrcpynA(out, folder, size);
    return 0;
  }
  return 1;
}
