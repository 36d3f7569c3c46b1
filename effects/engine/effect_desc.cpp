/*
 * Makes effect descriptors, manages the memory they own and releases it. A descriptor starts
 * zeroed, and its buffers come on demand and are replaced, not extended, when too small. The
 * cached rect tells which rows the source buffer holds, so dropping those rows must also empty the
 * rect.
 */
#include "effects/engine/effect_desc.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/image_rec.h"

namespace {

// Rect ends are inclusive, so a zeroed rect would claim the pixel at (0, 0); this one is empty.
constexpr RectL NO_RECT = {0, -1, -1, 0};

// A buffer of at least `bytes`, its contents not kept; false when memory runs out.
bool Grow(uint8_t** buffer, int64_t* capacity, int64_t bytes) {
  if (*capacity >= bytes) return true;
  // Freed first, so old and new are never held together; a failed allocation leaves null with
  // capacity 0.
  FxFreeBlock(*buffer);
  *capacity = 0;
  *buffer = static_cast<uint8_t*>(FxAlloc(static_cast<size_t>(bytes)));
  if (!*buffer) return false;
  *capacity = bytes;
  return true;
}

}  // namespace

void* FxAlloc(size_t bytes) { return MemAlloc(bytes); }

void* FxAllocZero(size_t bytes) {
  void* block = MemAlloc(bytes);
  if (block) std::memset(block, 0, bytes);
  return block;
}

int FxFreeBlock(void* block) {
  MemFree(block);
  return 1;
}

void FxAskLargePages(void* block, size_t bytes) {
  constexpr uintptr_t LARGE = uintptr_t{1} << 21;
  // Start rounds up and end down, leaving whole 2 MB pages: a 4 MB block at 3 MB gives 4..6 MB. A
  // small block can give an end below the start.
  const uintptr_t first = (uintptr_t(block) + LARGE - 1) & ~(LARGE - 1);
  const uintptr_t end = (uintptr_t(block) + bytes) & ~(LARGE - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

int32_t FxChannelCount(int32_t type) { return ImgBytesPerPixel(type); }

EffectDesc* FxCreate(int32_t id, int32_t type) {
  auto* desc = static_cast<EffectDesc*>(FxAllocZero(sizeof(EffectDesc)));
  if (!desc) return nullptr;
  desc->id = id;
  desc->type = type;
  desc->bytesPerPixel = ImgBytesPerPixel(type);
  desc->ownedKind = FX_OWN_NONE;
  desc->created = 1;
  desc->cachedRect = NO_RECT;
  return desc;
}

void FxReleaseBuffers(EffectDesc* desc) {
  FxFreeBlock(desc->sourceBuffer);
  FxFreeBlock(desc->maskBuffer);
  desc->sourceBuffer = desc->maskBuffer = nullptr;
  desc->sourceCapacity = desc->maskCapacity = 0;
  desc->cachedRect = NO_RECT;
  for (FxScratchBlock& s : desc->scratch) {
    FxFreeBlock(s.block);
    s = {};
  }
}

void FxFree(EffectDesc* desc) {
  if (!desc) return;
  FxReleaseBuffers(desc);
  FxFreeBlock(desc->workBuffer);
  // Other kinds only borrow their byte table, so it is not freed for them.
  switch (desc->ownedKind) {
    case FX_OWN_WINDOW:
    case FX_OWN_TABLES:
    case FX_OWN_EXTERNAL:
      if (desc->releaseOwned && desc->owned) desc->releaseOwned(desc->owned);
      break;
    case FX_OWN_BYTE_TABLE:
      FxFreeBlock(desc->byteTable);
      break;
    default:
      break;
  }
  FxFreeBlock(desc);
}

// A request of 0 bytes on an empty slot also answers null.
void* FxScratch(EffectDesc* desc, int index, int64_t bytes) {
  FxScratchBlock& s = desc->scratch[index];
  if (s.bytes >= bytes && s.block) return s.block;
  FxFreeBlock(s.block);
  s = {};
  void* block = bytes > 0 ? FxAlloc(static_cast<size_t>(bytes)) : nullptr;
  if (!block) return nullptr;
  s = {block, bytes};
  return block;
}

int FxReserveBuffers(EffectDesc* desc, int64_t sourceBytes, int64_t maskBytes) {
  // Emptied before Grow discards any rows, so it also holds if the allocation fails.
  if (desc->sourceCapacity < sourceBytes || (maskBytes > 0 && desc->maskCapacity < maskBytes))
    desc->cachedRect = NO_RECT;
  return Grow(&desc->sourceBuffer, &desc->sourceCapacity, sourceBytes) &&
         (maskBytes <= 0 || Grow(&desc->maskBuffer, &desc->maskCapacity, maskBytes));
}
