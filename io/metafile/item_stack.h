// Item stacks: a growable last-in-first-out array of fixed-size items, bottom first, in one
// movable memory block. An address handed out stays valid until the next push; the stack
// record belongs to its owner, ItemStackFree releases the block.
#pragma once
#include <cstdint>

struct MemBlock;

struct ItemStack {
  int32_t stride;
  int32_t itemSize;
  int32_t capacity;
  int32_t count;
  int32_t firstAllocation;
  int32_t growth;
  MemBlock* block;
  uint8_t* data;
};

// Settings of ItemStackConfigure.
enum : int32_t {
  ITEM_STACK_ALIGN = 1,        // only before the first push
  ITEM_STACK_FIRST_ALLOCATION = 2,
  ITEM_STACK_GROWTH = 3,
};

void ItemStackInit(ItemStack* stack, int32_t itemSize);
bool ItemStackConfigure(ItemStack* stack, int32_t setting, int32_t value);
int32_t ItemStackCount(const ItemStack* stack);
// The stored copy, or null when the stack cannot grow (it is left as it was).
void* ItemStackPush(ItemStack* stack, const void* item);
// The item n places below the top (0 the top); null when n is outside the stack.
void* ItemStackPeek(const ItemStack* stack, int32_t n);
void* ItemStackPeekCopy(const ItemStack* stack, int32_t n, void* out);
// The removed top item, valid until the next push; null when empty.
void* ItemStackPop(ItemStack* stack);
void* ItemStackPopCopy(ItemStack* stack, void* out);
void ItemStackFree(ItemStack* stack);
