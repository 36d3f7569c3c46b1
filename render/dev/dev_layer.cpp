/*
 * Keeps the one table in force, DevFuncTable, and switches it between clipping and direct; the
 * choice is global, not per record. DevOpen and DevClose must pair up, as the first opens the
 * table and the last closes it.
 */
#include "platform/gdi/dc.h"
#include "render/dev/dev_records.h"

const DevTable* DevFuncTable = &g_devClipTable;

namespace {
int g_devOpenCount = 0;
}

int DevOpen() {
  if (g_devOpenCount == 0) {
    DevFuncTable = &g_devClipTable;
    DevFuncTable->open();
  }
  ++g_devOpenCount;
  return 1;
}

int DevClose() {
  if (--g_devOpenCount == 0) DevFuncTable->close();
  return 1;
}

int DevSelectTable(DevRecord* rec, int kind) {
  if (DevFuncTable == &g_devClipTable) {
    if (kind == DEV_TABLE_DIRECT) {
      // The DC needs the record's mapping before direct calls begin; going back resets the DC to
      // identity.
      DevRecordSendMapping(rec);
      DevFuncTable = &g_devDirectTable;
    }
    return DEV_TABLE_CLIP;
  }
  if (rec->metafile) {
    DevFuncTable = &g_devClipTable;
  } else if (kind == DEV_TABLE_CLIP) {
    DevDcIdentity(rec->dc, false);
    DevFuncTable = &g_devClipTable;
  }
  // The result is the table in force before the call.
  return DEV_TABLE_DIRECT;
}

int DevGetTable() { return DevFuncTable == &g_devClipTable ? DEV_TABLE_CLIP : DEV_TABLE_DIRECT; }

int DevGetDeviceCaps(DevRecord* rec, int index) {
  const int value = GetDeviceCaps(rec != nullptr ? rec->dc : 0, index);
  return index == TECHNOLOGY && value == 11 ? 2 : value;
}

// No metafile DCs can be made yet, so a record here holds none: it is freed and no metafile
// comes back.
HANDLE DevCloseMetaFile(DevRecord* rec) {
  DevRecordFree(rec);
  return 0;
}

HANDLE DevCloseEnhMetaFile(DevRecord* rec) {
  DevRecordFree(rec);
  return 0;
}
