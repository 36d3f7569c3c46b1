// The metafile players the pipeline's devices draw Windows and enhanced metafiles with, which
// the metafile module installs (the pipeline does not depend on it): an import into a device
// chain, and plays onto a GDI device. Without them those devices answer 202.
#pragma once
#include <cstdint>

#include "raster/rect.h"
#include "render/dev/dev_table.h"

class COutputDevice;

struct RpMetafilePlayers {
  // The file at `path` played into the chain's rectangle; 0 done.
  int32_t (*import)(COutputDevice* chain, const char* path, const RectL* rect, int32_t keepAspect);
  // Played onto the device's rectangle from the path, or the handle when the path is null;
  // nonzero when played.
  int32_t (*playWindows)(DevRecord* device, const char* path, uint32_t handle, const RectL* rect);
  int32_t (*playEnhanced)(DevRecord* device, const char* path, uint32_t handle, const RectL* rect);
};

// Installs the players (null: none).
void RpSetMetafilePlayers(const RpMetafilePlayers* players);
// The installed players, or null.
const RpMetafilePlayers* RpMetafilePlayersGet();
