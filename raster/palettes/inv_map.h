// The inverse colour map: nearest-entry lookups in a palette of up to 256 entries through a
// 32 x 32 x 32 grid of cells, each holding, once a colour of it has been looked up, the short
// list of entries that can be nearest to any colour in it. The map keeps no copy of the
// palette: every lookup is given the entries (blue, green, red), and the map must be reset when
// they change. Cell lists and the subdivision nodes come from 16000-byte blocks freed together.
// Threads may look up through one map at once: a cell is filled under the map's lock and seen
// whole by the others.
#pragma once
#include <cstdint>
#include <mutex>

inline constexpr int PAL_INV_BOUND_NONE = 0x30000;  // above any squared distance of two colours

struct PalInvMapNode;
struct PalInvMapBlock;

struct PalInvMap {
  int32_t entryCount;
  int32_t cellSide;       // colours per cell along each axis
  int32_t cellBits;       // cells per axis = 1 << cellBits
  int32_t squares[511];   // i * i for i = -255..255
  const int32_t* sq;      // the entry of squares for 0
  PalInvMapNode* root;    // null after a reset
  PalInvMapBlock* block;  // the block new pieces are carved from
  int32_t cellTableBytes;
  uint8_t** cells;  // one list per cell: candidate count - 1, then the indices
  std::mutex fill;  // held while cells are filled and the subdivision grows
};

// A map for a palette of `entryCount` entries; null above 256 or when memory runs out.
PalInvMap* PalInvMapCreate(int entryCount);

// Frees the blocks, the cell table and the map; null accepted.
void PalInvMapFree(PalInvMap* map);

// Empties every cell and drops the subdivision; 1 when a new block could be started.
int PalInvMapReset(PalInvMap* map);

// Index of the entry nearest to the colour (components 0..255), ties to the lower index. When
// the colour's cell cannot be filled for want of memory, every entry is searched instead, so the
// answer is the nearest entry in every case.
int PalMapNearest(PalInvMap* map, int red, int green, int blue, const uint8_t* entries);

// The largest squared distance by which a colour can miss its nearest entry (the worst bound
// over the 512 boxes of side 32); the root's unchanged bound when memory runs out.
int32_t PalInvMapErrorBound(PalInvMap* map, const uint8_t* entries);
