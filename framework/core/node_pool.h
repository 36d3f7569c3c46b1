// Node storage of the framework's lists and maps: nodes are carved from blocks of a fixed
// number of nodes (10 by default), freed nodes wait on a free list for reuse, and the blocks go
// back only all at once. The pool constructs and destroys nothing inside its nodes.
#pragma once
#include <cstdint>
#include <new>

#include "framework/core/exceptions.h"
#include "platform/base/types.h"

// NODE has a `next` pointer, which links it on the free list while the node is unused.
template <class NODE>
class FwNodePool {
 public:
  explicit FwNodePool(INT_PTR blockSize) : m_nBlockSize(blockSize > 0 ? blockSize : 10) {}
  FwNodePool(const FwNodePool&) = delete;
  FwNodePool& operator=(const FwNodePool&) = delete;
  ~FwNodePool() { FreeAll(); }

  // A free node, carving a new block when there is none (CMemoryException when that fails);
  // `construct(node)` fills it, and only once it has returned does the node leave the free
  // list, so a construction that throws loses nothing.
  template <class Construct>
  NODE* Make(Construct construct);
  // Puts a node whose contents are destroyed back on the free list.
  void Give(NODE* node) {
    node->next = m_pFree;
    m_pFree = node;
  }
  // Gives every block back; the nodes' contents must be destroyed already.
  void FreeAll();

 private:
  // A block of nodes; its storage follows the header.
  struct Block {
    Block* next;
  };

  NODE* m_pFree = nullptr;  // unused nodes, linked through `next`, storage not constructed
  Block* m_pBlocks = nullptr;
  INT_PTR m_nBlockSize;
};

template <class NODE>
template <class Construct>
NODE* FwNodePool<NODE>::Make(Construct construct) {
  if (!m_pFree) {
    // Carve a new block into free nodes.
    void* raw = ::operator new(sizeof(Block) + sizeof(NODE) * m_nBlockSize + alignof(NODE),
                               std::nothrow);
    if (!raw) FwThrowMemoryException();
    Block* block = static_cast<Block*>(raw);
    block->next = m_pBlocks;
    m_pBlocks = block;
    const uintptr_t first = (reinterpret_cast<uintptr_t>(block + 1) + alignof(NODE) - 1) &
                            ~(uintptr_t(alignof(NODE)) - 1);
    NODE* nodes = reinterpret_cast<NODE*>(first);
    for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i) Give(&nodes[i]);
  }
  NODE* node = m_pFree;
  NODE* const nextFree = node->next;
  construct(node);
  m_pFree = nextFree;
  return node;
}

template <class NODE>
void FwNodePool<NODE>::FreeAll() {
  while (m_pBlocks) {
    Block* next = m_pBlocks->next;
    ::operator delete(m_pBlocks);
    m_pBlocks = next;
  }
  m_pFree = nullptr;
}
