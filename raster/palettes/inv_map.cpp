#include "raster/palettes/inv_map.h"

#include <atomic>
#include <cstring>
#include <new>

#include "foundation/memory/memory.h"
#include "raster/palettes/std_palettes.h"

namespace {

constexpr int kCellBits = 5;
constexpr int kCellSide = 8;
constexpr int kCellCount = 1 << (3 * kCellBits);
constexpr int kBlockBytes = 16000;
constexpr int kSplitDepth = 3;  // the error bound looks at the boxes of side 256 >> 3

}  // namespace

struct PalInvMapBlock {
  PalInvMapBlock* prev;
  uint8_t* end;
  uint8_t* fill;
  alignas(8) uint8_t storage[kBlockBytes];
};

// A box of the cube subdivision; its candidate indices follow the record.
struct PalInvMapNode {
  PalInvMapNode* parent;
  PalInvMapNode* child[8];  // 4 x upper red half + 2 x upper green half + upper blue half
  int32_t bound;            // smallest over the candidates of the largest distance to the box
  int16_t depth;
  int16_t count;  // candidates, 0 until pruned
  int16_t lo[3];  // red, green, blue; inclusive
  int16_t hi[3];
  uint8_t boundDone;
};

namespace {

uint8_t* Candidates(PalInvMapNode* node) { return reinterpret_cast<uint8_t*>(node + 1); }
const uint8_t* Candidates(const PalInvMapNode* node) {
  return reinterpret_cast<const uint8_t*>(node + 1);
}

// Component c (0 red, 1 green, 2 blue) of an entry stored blue, green, red.
inline int Component(const uint8_t* entries, int index, int c) {
  return entries[3 * index + 2 - c];
}

PalInvMapBlock* PalInvMapAllocBlock(PalInvMap* map) {
  auto* block = static_cast<PalInvMapBlock*>(MemAlloc(sizeof(PalInvMapBlock)));
  if (!block) return nullptr;
  block->prev = map->block;
  block->end = block->storage + kBlockBytes;
  block->fill = block->storage;
  map->block = block;
  return block;
}

void PalInvMapFreeBlocks(PalInvMap* map) {
  while (PalInvMapBlock* block = map->block) {
    map->block = block->prev;
    MemFree(block);
  }
}

// Carves `bytes` (rounded up to keep nodes aligned) from the current block, starting a new one
// when the piece does not fit.
void* PalInvMapArenaAlloc(PalInvMap* map, size_t bytes) {
  bytes = (bytes + 7) & ~size_t(7);
  PalInvMapBlock* block = map->block;
  if (!block || block->fill + bytes > block->end) block = PalInvMapAllocBlock(map);
  if (!block) return nullptr;
  void* piece = block->fill;
  block->fill += bytes;
  return piece;
}

PalInvMapNode* PalInvMapNodeAlloc(PalInvMap* map, int candidateBytes) {
  auto* node =
      static_cast<PalInvMapNode*>(PalInvMapArenaAlloc(map, sizeof(PalInvMapNode) + candidateBytes));
  if (!node) return nullptr;
  std::memset(node, 0, sizeof(PalInvMapNode));
  node->bound = PAL_INV_BOUND_NONE;
  return node;
}

// The root: the whole cube with every entry as a candidate, in index order.
PalInvMapNode* PalInvMapNewNode(PalInvMap* map) {
  PalInvMapNode* root = PalInvMapNodeAlloc(map, map->entryCount);
  if (!root) return nullptr;
  for (int c = 0; c < 3; ++c) root->hi[c] = 255;
  root->count = int16_t(map->entryCount);
  for (int i = 0; i < map->entryCount; ++i) Candidates(root)[i] = uint8_t(i);
  map->root = root;
  return root;
}

PalInvMapNode* PalInvMapNewChild(PalInvMap* map, PalInvMapNode* node, int index) {
  PalInvMapNode* child = PalInvMapNodeAlloc(map, node->count);
  if (!child) return nullptr;
  child->parent = node;
  child->depth = int16_t(node->depth + 1);
  for (int c = 0; c < 3; ++c) {
    const int mid = (node->lo[c] + node->hi[c] + 1) / 2;
    const bool upper = index & (4 >> c);
    child->lo[c] = int16_t(upper ? mid : node->lo[c]);
    child->hi[c] = int16_t(upper ? node->hi[c] : mid - 1);
  }
  node->child[index] = child;
  return child;
}

void PalInvMapNodeBound(const PalInvMap* map, PalInvMapNode* node, const uint8_t* entries) {
  const PalInvMapNode* parent = node->parent;
  const uint8_t* cand = Candidates(parent);
  int32_t bound = PAL_INV_BOUND_NONE;
  for (int i = 0; i < parent->count; ++i) {
    int32_t far = 0;
    for (int c = 0; c < 3; ++c) {
      const int e = Component(entries, cand[i], c);
      const int toLo = e - node->lo[c], toHi = node->hi[c] - e;
      far += map->sq[toLo > toHi ? toLo : toHi];
    }
    if (far < bound) bound = far;
  }
  node->bound = bound;
  node->boundDone = 1;
}

// Keeps the parent's candidates that can be nearest to some colour of the box. A candidate at
// exactly the bound stays, so that a tie with an entry further down the list still goes to the
// lower index.
void PalInvMapNodePrune(const PalInvMap* map, PalInvMapNode* node, const uint8_t* entries) {
  const PalInvMapNode* parent = node->parent;
  const uint8_t* cand = Candidates(parent);
  uint8_t* kept = Candidates(node);
  int count = 0;
  for (int i = 0; i < parent->count; ++i) {
    int32_t near = 0;
    for (int c = 0; c < 3; ++c) {
      const int e = Component(entries, cand[i], c);
      if (e < node->lo[c])
        near += map->sq[node->lo[c] - e];
      else if (e > node->hi[c])
        near += map->sq[e - node->hi[c]];
    }
    if (near <= node->bound) kept[count++] = cand[i];
  }
  node->count = int16_t(count);
}

// Descends from `node` to the box of one cell that holds the colour, making the boxes on the way.
PalInvMapNode* PalInvMapFindNode(PalInvMap* map, PalInvMapNode* node, const int colour[3],
                                 const uint8_t* entries) {
  while (node->hi[0] - node->lo[0] >= kCellSide) {
    int index = 0;
    for (int c = 0; c < 3; ++c) {
      if (colour[c] >= (node->lo[c] + node->hi[c] + 1) / 2) index |= 4 >> c;
    }
    PalInvMapNode* child = node->child[index];
    if (!child && !(child = PalInvMapNewChild(map, node, index))) return nullptr;
    if (!child->boundDone) PalInvMapNodeBound(map, child, entries);
    if (child->count == 0) PalInvMapNodePrune(map, child, entries);
    node = child;
  }
  return node;
}

// A cell's list as other threads may be filling it.
std::atomic_ref<uint8_t*> CellOf(PalInvMap* map, int cell) {
  return std::atomic_ref<uint8_t*>(map->cells[cell]);
}

// Fills the cell unless another thread did first; the list, published whole.
uint8_t* PalInvMapFillCell(PalInvMap* map, int cell, int red, int green, int blue,
                           const uint8_t* entries) {
  std::lock_guard<std::mutex> hold(map->fill);
  if (uint8_t* filled = CellOf(map, cell).load(std::memory_order_relaxed)) return filled;
  if (!map->root && !PalInvMapNewNode(map)) return nullptr;
  const int corner[3] = {red & -kCellSide, green & -kCellSide, blue & -kCellSide};
  PalInvMapNode* node = PalInvMapFindNode(map, map->root, corner, entries);
  if (!node) return nullptr;
  auto* list = static_cast<uint8_t*>(PalInvMapArenaAlloc(map, size_t(node->count) + 1));
  if (!list) return nullptr;
  list[0] = uint8_t(node->count - 1);
  std::memcpy(list + 1, Candidates(node), size_t(node->count));
  CellOf(map, cell).store(list, std::memory_order_release);
  return list;
}

// Makes and bounds the eight children of `node`, splitting those above the bound depth; the
// node's bound becomes the largest of theirs.
bool PalInvMapSplitNode(PalInvMap* map, PalInvMapNode* node, const uint8_t* entries) {
  int32_t worst = 0;
  for (int i = 0; i < 8; ++i) {
    PalInvMapNode* child = node->child[i];
    if (!child && !(child = PalInvMapNewChild(map, node, i))) return false;
    if (!child->boundDone) PalInvMapNodeBound(map, child, entries);
    if (child->depth < kSplitDepth) {
      if (child->count == 0) PalInvMapNodePrune(map, child, entries);
      if (!PalInvMapSplitNode(map, child, entries)) return false;
    }
    if (child->bound > worst) worst = child->bound;
  }
  node->bound = worst;
  return true;
}

}  // namespace

PalInvMap* PalInvMapCreate(int entryCount) {
  if (entryCount < 1 || entryCount > 256) return nullptr;
  void* block = MemAlloc(sizeof(PalInvMap));
  if (!block) return nullptr;
  auto* map = new (block) PalInvMap{};
  map->entryCount = entryCount;
  map->cellSide = kCellSide;
  map->cellBits = kCellBits;
  map->sq = PalSquaresTable(map->squares);
  map->cellTableBytes = int32_t(kCellCount * sizeof(uint8_t*));
  map->cells = static_cast<uint8_t**>(MemCalloc(kCellCount, sizeof(uint8_t*)));
  if (!map->cells || !PalInvMapAllocBlock(map)) {
    PalInvMapFree(map);
    return nullptr;
  }
  return map;
}

void PalInvMapFree(PalInvMap* map) {
  if (!map) return;
  PalInvMapFreeBlocks(map);
  MemFree(map->cells);
  map->~PalInvMap();
  MemFree(map);
}

int PalInvMapReset(PalInvMap* map) {
  if (!map) return 0;
  std::lock_guard<std::mutex> hold(map->fill);
  std::memset(map->cells, 0, size_t(map->cellTableBytes));
  map->root = nullptr;
  PalInvMapFreeBlocks(map);
  return PalInvMapAllocBlock(map) ? 1 : 0;
}

namespace {

// The nearest of `count` candidate entries, candidate(i) giving the index of each; ties keep the
// earlier candidate. Partial sums stop as soon as they reach the best so far.
template <class Candidate>
int NearestCandidate(const PalInvMap* map, int red, int green, int blue, const uint8_t* entries,
                     int count, Candidate candidate) {
  const int32_t* sq = map->sq;
  int32_t best = PAL_INV_BOUND_NONE;
  int bestIndex = candidate(0);
  for (int i = 0; i < count; ++i) {
    const int index = candidate(i);
    const uint8_t* e = entries + 3 * index;
    int32_t d = sq[e[0] - blue];
    if (d >= best) continue;
    d += sq[e[1] - green];
    if (d >= best) continue;
    d += sq[e[2] - red];
    if (d >= best) continue;
    best = d;
    bestIndex = index;
  }
  return bestIndex;
}

}  // namespace

int PalMapNearest(PalInvMap* map, int red, int green, int blue, const uint8_t* entries) {
  const int cell = (red >> 3) * 1024 + (green >> 3) * 32 + (blue >> 3);
  const uint8_t* list = CellOf(map, cell).load(std::memory_order_acquire);
  // A colour whose cell cannot be filled is measured against every entry.
  if (!list && !(list = PalInvMapFillCell(map, cell, red, green, blue, entries))) {
    return NearestCandidate(map, red, green, blue, entries, map->entryCount,
                            [](int i) { return i; });
  }
  const int n = list[0] + 1;
  if (n == 1) return list[1];
  return NearestCandidate(map, red, green, blue, entries, n,
                          [list](int i) { return int(list[i + 1]); });
}

int32_t PalInvMapErrorBound(PalInvMap* map, const uint8_t* entries) {
  std::lock_guard<std::mutex> hold(map->fill);
  PalInvMapNode* root = map->root;
  if (!root && !(root = PalInvMapNewNode(map))) return PAL_INV_BOUND_NONE;
  if (!root->boundDone && PalInvMapSplitNode(map, root, entries)) root->boundDone = 1;
  return root->bound;
}
