// The rendering engine's start and stop, counted: the first start brings up the raster engine,
// enters the path kernel, makes the fill renderers' cache and the path kernel's, and makes the
// work buffers that every chain shares (the polygon buffers, the polyline and fill
// work buffers, the colour work tables and a small block); the last stop frees them. A second,
// independent count serves the print code. One drawing call at a time uses the buffers.
#pragma once
#include <cstdint>

#include "color/color_tables.h"
#include "foundation/memory/mem_block.h"
#include "render/device_geometry.h"
#include "render/fill_render_cache.h"

inline constexpr size_t RP_POLYLINE_BYTES = 8000;
inline constexpr size_t RP_FILL_WORK_BYTES = 18432;
inline constexpr size_t RP_SMALL_BLOCK_BYTES = 200;
inline constexpr int32_t RP_PRINT_CONSTANT = 4;

struct RpEngineState {
  PolygonBuffers polygons;  // the point buffer and the two word buffers
  MemBlock* polyline;
  void* polylineData;
  MemBlock* fillWork;
  void* fillWorkData;
  ClrColorTables* colorTables;
  void* smallBlock;
  FillRenderCache* fillCache;
  int32_t flagSetting;   // installation setting, default 1
  int32_t levelSetting;  // installation setting, default 3
  int32_t printConstant;
};

// 1 when the engine runs; 0 when a step failed, with nothing left started.
int RpEngineStart();
// One user less; the last frees everything. 0 for a stop without a start, which changes nothing.
int RpEngineStop();
int RpEngineUsers();
// The shared state; its buffers are there while the engine runs.
RpEngineState* RpEngine();

// The print code's hold on the engine: the first enter starts it (0, counting nothing, when it
// cannot), the last leave stops it. Leave without an enter answers 0.
int RpEngineEnter();
int RpEngineLeave();
