// What the layer keeps with a begun request beside the state block the module sees: the lent
// drawing table and the client of the request's drawing, the files of a save, and the module
// call being made on this thread. Inside the filter layer only.
#pragma once
#include <cstdint>

#include "io/filter/filter_request.h"
#include "io/filter/host_slots.h"
#include "render/targets/raster_target_data.h"

// A client's hooks, reached through the forwarders of the drawing table.
typedef intptr_t (*FilterClientHook)(intptr_t user, intptr_t a, intptr_t b, intptr_t c);
inline constexpr int FLT_CLIENT_HOOKS = 11;

struct FilterClient {
  intptr_t user;
  FilterClientHook hook[FLT_CLIENT_HOOKS];
};

struct FilterStateRecord {
  FilterStateBlock block;  // first: the request's `state` points here
  DrawingTable drawing;    // the manager's drawing table, lent with slot 0 the request's target
  FilterClient* client;
  char* targetPath;  // a save: the file the new one replaces
  char* newPath;     // a save: the new file beside the target
  int64_t unflushed;  // a save: bytes written since the disk was last asked to take them
  int32_t exportFailed;
  const void* areaView;  // an area export: the mapped temporary image file
  int64_t areaBytes;
  RasterTargetData raster;  // of the raster target made for `drawing`, while rasterTarget is set
  int32_t rasterTarget;
};

inline FilterStateRecord* FltStateRecord(FilterRequest* request) {
  return reinterpret_cast<FilterStateRecord*>(request->state);
}

// Makes the request's state record when it has none, zeroed, with the request's document; false
// when memory runs out.
bool FltMakeState(FilterRequest* request);
// Frees the state record and clears `state`.
void FltFreeState(FilterRequest* request);

// The request whose module call runs on this thread (innermost), or null.
FilterRequest* FltCurrentRequest();

// The request's client (of the request being called on this thread).
void FltSetClient(FilterClient* client);
void FltClearClient();

// Lends the manager's drawing table to the request (its own copy, slot 0 its drawing target).
void FltLendDrawingTable(FilterRequest* request, const DrawingTable* table);
