// The octree palette builder: runs of equal pixels descend by one bit of each channel a level to
// leaves at the deepest level, every node on the way gaining importance by the run's length
// weighted by its depth; the least important leaves then merge into their parents until at most
// n nodes hold pixels, whose mean colours are the palette.
#include <algorithm>
#include <bit>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/convert/pal_builders.h"
#include "raster/convert/pal_walk.h"

namespace {

constexpr int32_t kMaxNodes = 65535;
constexpr int32_t kBlockNodes = 1024;
constexpr uint32_t kRootImportance = 0xFFFFFFFFu;

enum : uint8_t { NODE_INNER = 1, NODE_LEAF = 2 };

struct PalOctreeNode {
  uint8_t childIndex;  // in the parent
  uint8_t depth;
  uint8_t childMask;  // bit i set while child i exists
  uint8_t kind;
  uint32_t importance;
  int64_t pixelCount;
  int64_t sums[3];        // red, green, blue
  PalOctreeNode* parent;  // the root is its own parent
  PalOctreeNode* nextLeaf;
  PalOctreeNode* children[8];
};

struct PalOctreeBlock {
  PalOctreeBlock* next;
  PalOctreeNode nodes[kBlockNodes];
};

struct PalOctreeState {
  PalOctreeNode* root;
  PalOctreeNode* firstLeaf;
  int32_t maxDepth;
  int32_t colorCount;  // nodes holding pixels
  uint32_t threshold;
  uint32_t nextThreshold;
  int32_t toRemove;
  int32_t innerCount;
  int32_t leafCount;
  uint32_t shift[9];
  PalOctreeBlock* blocks;
  PalOctreeNode* freeNodes;
};

PalOctreeNode* NewNode(PalOctreeState& s) {
  if (!s.freeNodes) {
    auto* block = static_cast<PalOctreeBlock*>(MemAlloc(sizeof(PalOctreeBlock)));
    if (!block) return nullptr;
    block->next = s.blocks;
    s.blocks = block;
    for (int32_t i = 0; i < kBlockNodes; ++i) {
      block->nodes[i].nextLeaf = s.freeNodes;
      s.freeNodes = &block->nodes[i];
    }
  }
  PalOctreeNode* node = s.freeNodes;
  s.freeNodes = node->nextLeaf;
  std::memset(node, 0, sizeof *node);
  return node;
}

void DropNode(PalOctreeState& s, PalOctreeNode* node) {
  (node->kind == NODE_LEAF ? s.leafCount : s.innerCount)--;
  node->nextLeaf = s.freeNodes;
  s.freeNodes = node;
}

void FreeState(PalOctreeState& s) {
  while (s.blocks) {
    PalOctreeBlock* next = s.blocks->next;
    MemFree(s.blocks);
    s.blocks = next;
  }
}

bool PalOctreeCreate(PalOctreeState& s, int64_t pixels) {
  s = {};
  s.maxDepth = 8;
  const int32_t bits = int32_t(std::bit_width(uint64_t(std::max<int64_t>(pixels, 1))));
  for (int32_t d = 0; d <= 8; ++d) s.shift[d] = uint32_t(std::max(0, 32 - bits - d));
  s.root = NewNode(s);
  if (!s.root) return false;
  s.root->kind = NODE_INNER;
  s.root->importance = kRootImportance;
  s.root->parent = s.root;
  s.innerCount = 1;
  return true;
}

void AddInto(PalOctreeNode* to, const PalOctreeNode* from) {
  to->pixelCount += from->pixelCount;
  for (int k = 0; k < 3; ++k) to->sums[k] += from->sums[k];
}

// Merges every leaf of the deepest level into its parent: the last leaf of a parent takes the
// parent's place.
void PalOctreeFoldDeepest(PalOctreeState& s) {
  PalOctreeNode** link = &s.firstLeaf;
  while (PalOctreeNode* leaf = *link) {
    if (leaf->depth != s.maxDepth) {
      link = &leaf->nextLeaf;
      continue;
    }
    PalOctreeNode* parent = leaf->parent;
    parent->childMask &= uint8_t(~(1u << leaf->childIndex));
    parent->children[leaf->childIndex] = nullptr;
    if (parent->childMask) {
      if (parent->pixelCount) --s.colorCount;
      AddInto(parent, leaf);
      *link = leaf->nextLeaf;
      DropNode(s, leaf);
      continue;
    }
    if (parent->pixelCount) --s.colorCount;  // two holders of pixels become one
    AddInto(leaf, parent);
    leaf->depth = parent->depth;
    leaf->childIndex = parent->childIndex;
    leaf->importance = parent->importance;
    leaf->parent = parent->parent;
    if (parent == s.root) {
      leaf->parent = leaf;
      s.root = leaf;
    } else {
      leaf->parent->children[leaf->childIndex] = leaf;
    }
    DropNode(s, parent);
    link = &leaf->nextLeaf;
  }
  --s.maxDepth;
}

// Adds a run of `length` pixels of one colour (blue, green, red).
bool AddRun(PalOctreeState& s, const uint8_t* bgr, int32_t length) {
  if (s.innerCount + s.leafCount > kMaxNodes) PalOctreeFoldDeepest(s);
  PalOctreeNode* node = s.root;
  for (int32_t d = 0; d < s.maxDepth && node->kind == NODE_INNER; ++d) {
    const int bit = 7 - d;
    const int index = (bgr[2] >> bit & 1) | (bgr[1] >> bit & 1) << 1 | (bgr[0] >> bit & 1) << 2;
    PalOctreeNode* child = node->children[index];
    if (!child) {
      child = NewNode(s);
      if (!child) return false;
      child->childIndex = uint8_t(index);
      child->depth = uint8_t(d + 1);
      child->parent = node;
      node->children[index] = child;
      node->childMask |= uint8_t(1u << index);
      if (d + 1 == s.maxDepth) {
        child->kind = NODE_LEAF;
        child->nextLeaf = s.firstLeaf;
        s.firstLeaf = child;
        ++s.leafCount;
        ++s.colorCount;
      } else {
        child->kind = NODE_INNER;
        ++s.innerCount;
      }
    }
    child->importance += uint32_t(length) << s.shift[d + 1];
    node = child;
  }
  node->pixelCount += length;
  node->sums[0] += int64_t{length} * bgr[2];
  node->sums[1] += int64_t{length} * bgr[1];
  node->sums[2] += int64_t{length} * bgr[0];
  return true;
}

// One pass over the leaves: those above the threshold stay; the others merge into their parents
// while colours remain to be removed.
void PalOctreeReduce(PalOctreeState& s) {
  PalOctreeNode** link = &s.firstLeaf;
  while (PalOctreeNode* leaf = *link) {
    if (leaf->importance > s.threshold) {
      s.nextThreshold = std::min(s.nextThreshold, leaf->importance);
      link = &leaf->nextLeaf;
      continue;
    }
    if (s.toRemove <= 0) break;
    PalOctreeNode* parent = leaf->parent;
    parent->childMask &= uint8_t(~(1u << leaf->childIndex));
    parent->children[leaf->childIndex] = nullptr;
    if (parent->pixelCount) {
      --s.colorCount;
      --s.toRemove;
    }
    AddInto(parent, leaf);
    *link = leaf->nextLeaf;
    DropNode(s, leaf);
    if (!parent->childMask) {
      // The parent becomes a leaf where the merged one stood.
      --s.innerCount;
      ++s.leafCount;
      parent->kind = NODE_LEAF;
      parent->nextLeaf = *link;
      *link = parent;
      s.nextThreshold = std::min(s.nextThreshold, parent->importance);
      link = &parent->nextLeaf;
    }
  }
}

// Every node holding pixels, children in index order before their parent, at most `limit`.
void PalOctreeCollect(const PalOctreeNode* node, uint8_t* entries, int32_t limit,
                      int32_t* written) {
  for (const PalOctreeNode* child : node->children) {
    if (child) PalOctreeCollect(child, entries, limit, written);
  }
  if (!node->pixelCount || *written >= limit) return;
  const int64_t n = node->pixelCount;
  uint8_t* e = entries + 3 * *written;
  e[2] = uint8_t((node->sums[0] + n / 2) / n);
  e[1] = uint8_t((node->sums[1] + n / 2) / n);
  e[0] = uint8_t((node->sums[2] + n / 2) / n);
  ++*written;
}

}  // namespace

int PalOctree(PalSource* source, uint8_t* entries, int32_t n) {
  if (n <= 0) return 0;
  PalOctreeState s;
  if (!PalOctreeCreate(s, int64_t{source->width} * source->height)) {
    FreeState(s);
    return 0;
  }
  const int built = PalSourceEachRow(source, [&s](const uint8_t* p, int32_t count) {
    for (int32_t i = 0; i < count;) {
      int32_t j = i + 1;
      while (j < count && std::memcmp(p + 3 * j, p + 3 * i, 3) == 0) ++j;
      if (!AddRun(s, p + 3 * i, j - i)) return false;
      i = j;
    }
    return true;
  });
  int32_t written = 0;
  if (built) {
    s.threshold = 1;
    while (s.colorCount > n) {
      s.toRemove = s.colorCount - n;
      s.nextThreshold = 0xFFFFFFFEu;
      PalOctreeReduce(s);
      s.threshold = s.nextThreshold;
    }
    PalOctreeCollect(s.root, entries, n, &written);
    std::reverse(reinterpret_cast<uint8_t(*)[3]>(entries),
                 reinterpret_cast<uint8_t(*)[3]>(entries) + written);
  }
  FreeState(s);
  return written;
}
