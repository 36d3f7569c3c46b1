/*
 * Starts and stops the engine's shared parts in a fixed order, the raster engine first and the
 * work buffers last, and a start that fails undoes what it had already made. One static record
 * holds the results, and RpEngine hands out its address. g_users counts the starts; g_enters
 * counts the print code's holds, which together take a single place in g_users, so the last leave
 * ends the engine when no other start is open.
 */
#include "render/rp_engine.h"

#include "foundation/install.h"
#include "foundation/memory/memory.h"
#include "geometry/kernel/kernel.h"
#include "raster/kernels/engine.h"
#include "render/dev/dev_table.h"
#include "render/devices/dev_polygons.h"

namespace {

int g_users = 0;
int g_enters = 0;
RpEngineState g_state = {};

void ReleaseBlock(MemBlock** block, void** data) {
  MemBlockRelease(block);
  *data = nullptr;
}

// Frees the buffers, the tables and the small block, whichever were made.
void ReleaseBuffers() {
  PolygonBuffersFree(&g_state.polygons);
  ReleaseBlock(&g_state.polyline, &g_state.polylineData);
  ReleaseBlock(&g_state.fillWork, &g_state.fillWorkData);
  ClrColorTablesFree(g_state.colorTables);
  g_state.colorTables = nullptr;
  MemFree(g_state.smallBlock);
  g_state.smallBlock = nullptr;
}

void ReleaseFillCache() {
  FillRenderCacheFree(g_state.fillCache);
  g_state.fillCache = nullptr;
}

bool MakeBuffers() {
  // The chain stops at the first step that fails; RpEngineStart then runs ReleaseBuffers over the
  // partly filled state.
  return PolygonBuffersGrow(&g_state.polygons, RP_POLYGON_POINTS) &&
         MemBlockAllocLock(&g_state.polyline, &g_state.polylineData, RP_POLYLINE_BYTES) &&
         MemBlockAllocLock(&g_state.fillWork, &g_state.fillWorkData, RP_FILL_WORK_BYTES) &&
         (g_state.colorTables = ClrColorTablesCreate()) != nullptr &&
         (g_state.smallBlock = MemCalloc(1, RP_SMALL_BLOCK_BYTES)) != nullptr;
}

}  // namespace

int RpEngineStart() {
  if (g_users != 0) {
    ++g_users;
    return 1;
  }
  if (!ImgEngineStart()) return 0;
  DevOpen();
  PathKernelEnter();
  // The path kernel's cache comes second, so on this failure it was either not tried or not made,
  // and just the fill cache may need freeing.
  if ((g_state.fillCache = FillRenderCacheCreate()) == nullptr || !PathKernelCreateCache()) {
    ReleaseFillCache();
    PathKernelLeave();
    DevClose();
    ImgEngineStop();
    return 0;
  }
  g_state.flagSetting = InstGetFlagSetting();
  g_state.levelSetting = InstGetEngineSetting();
  g_state.printConstant = RP_PRINT_CONSTANT;
  if (!MakeBuffers()) {
    ReleaseBuffers();
    ReleaseFillCache();
    PathKernelFreeCache();
    PathKernelLeave();
    DevClose();
    ImgEngineStop();
    return 0;
  }
  g_users = 1;
  return 1;
}

int RpEngineStop() {
  if (g_users == 0) return 0;  // never below 0, so that the next start starts the engine
  if (--g_users != 0) return 1;
  ReleaseBuffers();
  DevSharedPatternBrushFree();
  ReleaseFillCache();
  PathKernelFreeCache();
  PathKernelLeave();
  DevClose();
  ImgEngineStop();
  return 1;
}

int RpEngineUsers() { return g_users; }

RpEngineState* RpEngine() { return &g_state; }

int RpEngineEnter() {
  if (g_enters == 0 && !RpEngineStart()) return 0;
  ++g_enters;
  return 1;
}

int RpEngineLeave() {
  if (g_enters == 0) return 0;
  if (--g_enters == 0) RpEngineStop();
  return 1;
}
