// Item stacks over a movable memory block.
#include "io/metafile/item_stack.h"

#include <cstring>

#include "foundation/memory/mem_block.h"

namespace {

// Ensures room for one more item before a push. The block stays locked between calls so that
// `data` can be used directly; growing may move it, which invalidates slot pointers handed out
// earlier.
bool Grow(ItemStack* s) {
  if (s->capacity == 0) {
    const int64_t bytes = int64_t(s->stride) * s->firstAllocation;
    MemBlock* block = bytes > 0 && bytes <= INT32_MAX ? MemBlockAlloc(size_t(bytes)) : nullptr;
    void* data = block ? MemBlockLock(block) : nullptr;
    if (!data) {
      MemBlockFree(block);
      return false;
    }
    s->block = block;
    s->data = static_cast<uint8_t*>(data);
    s->capacity = s->firstAllocation;
  } else if (s->count >= s->capacity) {
    // `count` equals `capacity` here: with 8 items, a growth of 32 and a stride of 12, the request
    // is (8 + 32) * 12 = 480 bytes.
    const int64_t bytes = (int64_t(s->count) + s->growth) * s->stride;
    if (bytes > INT32_MAX) return false;
    MemBlockUnlock(s->block);
    // A failed resize leaves the block as it was.
    const bool grown = MemBlockRealloc(s->block, size_t(bytes)) != nullptr;
    // Relocked before the result is checked, since even a failed resize has dropped the lock
    // behind `data`.
    s->data = static_cast<uint8_t*>(MemBlockLock(s->block));
    if (!grown) return false;
    s->capacity += s->growth;
  }
  return true;
}

}  // namespace

void ItemStackInit(ItemStack* stack, int32_t itemSize) {
  *stack = ItemStack{itemSize, itemSize, 0, 0, 8, 32, nullptr, nullptr};
}

bool ItemStackConfigure(ItemStack* stack, int32_t setting, int32_t value) {
  switch (setting) {
    case ITEM_STACK_ALIGN: {
      // Slots are addressed by `stride`, so it must not change once a block exists.
      if (stack->block || value <= 0 || stack->itemSize <= 0) return false;
      // Rounds up from the item size, not the previous stride: size 10 with alignment 4 gives 13 /
      // 4 * 4 = 12.
      const int64_t stride = (int64_t(stack->itemSize) + value - 1) / value * value;
      if (stride > INT32_MAX) return false;
      stack->stride = int32_t(stride);
      return true;
    }
    case ITEM_STACK_FIRST_ALLOCATION:
      if (value <= 0) return false;
      stack->firstAllocation = value;
      return true;
    case ITEM_STACK_GROWTH:
      if (value <= 0) return false;
      stack->growth = value;
      return true;
    default:
      return false;
  }
}

int32_t ItemStackCount(const ItemStack* stack) { return stack->count; }

void* ItemStackPush(ItemStack* stack, const void* item) {
  if (!Grow(stack)) return nullptr;
  uint8_t* slot = stack->data + size_t(stack->count) * size_t(stack->stride);
  std::memcpy(slot, item, size_t(stack->itemSize));
  ++stack->count;
  return slot;
}

// `n` counts down from the top: with 5 items, 0 gives slot 4 and 4 gives slot 0.
void* ItemStackPeek(const ItemStack* stack, int32_t n) {
  if (n < 0 || n >= stack->count) return nullptr;
  return stack->data + size_t(stack->count - 1 - n) * size_t(stack->stride);
}

void* ItemStackPeekCopy(const ItemStack* stack, int32_t n, void* out) {
  const void* item = ItemStackPeek(stack, n);
  if (!item) return nullptr;
  std::memcpy(out, item, size_t(stack->itemSize));
  return out;
}

// Memory is not released, so the returned slot stays readable until a later push reuses it or the
// stack is freed.
void* ItemStackPop(ItemStack* stack) {
  if (stack->count <= 0) return nullptr;
  --stack->count;
  return stack->data + size_t(stack->count) * size_t(stack->stride);
}

void* ItemStackPopCopy(ItemStack* stack, void* out) {
  const void* item = ItemStackPop(stack);
  if (!item) return nullptr;
  std::memcpy(out, item, size_t(stack->itemSize));
  return out;
}

// Item size, stride and growth settings survive; zero capacity makes the next push allocate
// afresh.
void ItemStackFree(ItemStack* stack) {
  if (!stack->block) return;
  MemBlockUnlock(stack->block);
  MemBlockFree(stack->block);
  stack->block = nullptr;
  stack->data = nullptr;
  stack->capacity = 0;
  stack->count = 0;
}
