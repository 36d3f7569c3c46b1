// Source tiles that one band of a transform keeps locked for reading across its rows, so that
// the rows of a band lock each source tile they share once rather than once a row: up to
// XFORM_SET_TILES of them, the least recently used let go first. A set is its caller's local,
// used by one thread.
#pragma once
#include <cstdint>

struct ImageHeader;
struct TileRec;

inline constexpr int32_t XFORM_SET_TILES = 128;

struct XformTileSet {
  TileRec* tiles[XFORM_SET_TILES];
  uint32_t lastUse[XFORM_SET_TILES];
  int32_t count;
  uint32_t clock;
  uint32_t epoch;  // moves on whenever the set lets go of a tile or moves one
};

void XformTileSetInit(XformTileSet* set);

// The tile of `image` holding pixel (x, y), read-locked and kept in the set at `*index`; null
// when there is none or it cannot be locked (a cache short of memory may need the pages that
// the set keeps: the caller then does without one).
TileRec* XformTileSetHold(XformTileSet* set, const ImageHeader* image, int32_t x, int32_t y,
                          int32_t* index);

// Unlocks every tile of the set and empties it: 1, or 0 when an unlock fails.
int XformTileSetRelease(XformTileSet* set);
