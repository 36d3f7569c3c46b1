// The global operator new and delete in every form, served by the program's allocator from
// the first static constructor on. A failed new raises the memory exception; the nothrow
// forms answer null instead. Alignments above 16 bytes keep the block's own address just
// before the aligned one.
#include <cstdint>
#include <new>

#include "foundation/memory/memory.h"

namespace {

// Alignment that MemNew's blocks are relied on to have. New and delete must test against the same
// value, or delete would look for a stored address that was not written.
constexpr size_t BLOCK_ALIGN = 16;

void* AlignedNew(size_t bytes, std::align_val_t align) {
  size_t a = static_cast<size_t>(align);
  if (a <= BLOCK_ALIGN) return MemNew(bytes);
  // Padding could wrap the sum round to a small number and yield a block too short for the
  // request. The exception derives from std::bad_alloc, so handlers for that catch it.
  if (bytes > SIZE_MAX - a - sizeof(void*)) throw std::bad_array_new_length();
  uint8_t* block = static_cast<uint8_t*>(MemNew(bytes + a + sizeof(void*)));
  // Skips room for the stored address, then rounds up; the mask needs a power of two. With a = 32,
  // 8-byte pointers and a block at 0x1010, the sum 0x1037 is lowered to 0x1020, which leaves 16
  // bytes in front.
  uintptr_t at = (reinterpret_cast<uintptr_t>(block) + sizeof(void*) + a - 1) & ~(a - 1);
  reinterpret_cast<void**>(at)[-1] = block;
  return reinterpret_cast<void*>(at);
}

// Must get the alignment that new got, since that alone decides whether `p` is itself the block or
// has the block's address before it.
void AlignedDelete(void* p, std::align_val_t align) {
  if (!p) return;
  if (static_cast<size_t>(align) <= BLOCK_ALIGN) {
    MemDelete(p);
  } else {
    MemDelete(static_cast<void**>(p)[-1]);
  }
}

// Stops the exception here: leaving a noexcept operator, it would end the program.
template <typename F>
void* NoThrow(F f) noexcept {
  try {
    return f();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

void* operator new(size_t bytes) { return MemNew(bytes); }
void* operator new[](size_t bytes) { return MemNew(bytes); }
void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
  return NoThrow([=] { return MemNew(bytes); });
}
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept {
  return NoThrow([=] { return MemNew(bytes); });
}
void* operator new(size_t bytes, std::align_val_t align) { return AlignedNew(bytes, align); }
void* operator new[](size_t bytes, std::align_val_t align) { return AlignedNew(bytes, align); }
void* operator new(size_t bytes, std::align_val_t align, const std::nothrow_t&) noexcept {
  return NoThrow([=] { return AlignedNew(bytes, align); });
}
void* operator new[](size_t bytes, std::align_val_t align, const std::nothrow_t&) noexcept {
  return NoThrow([=] { return AlignedNew(bytes, align); });
}

void operator delete(void* p) noexcept { MemDelete(p); }
void operator delete[](void* p) noexcept { MemDelete(p); }
// The sized forms ignore the size, as the release goes by address.
void operator delete(void* p, size_t) noexcept { MemDelete(p); }
void operator delete[](void* p, size_t) noexcept { MemDelete(p); }
// Runs when a constructor throws after a nothrow new, so it must release the same way as the plain
// form.
void operator delete(void* p, const std::nothrow_t&) noexcept { MemDelete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { MemDelete(p); }
void operator delete(void* p, std::align_val_t align) noexcept { AlignedDelete(p, align); }
void operator delete[](void* p, std::align_val_t align) noexcept { AlignedDelete(p, align); }
void operator delete(void* p, size_t, std::align_val_t align) noexcept { AlignedDelete(p, align); }
void operator delete[](void* p, size_t, std::align_val_t align) noexcept { AlignedDelete(p, align); }
void operator delete(void* p, std::align_val_t align, const std::nothrow_t&) noexcept {
  AlignedDelete(p, align);
}
void operator delete[](void* p, std::align_val_t align, const std::nothrow_t&) noexcept {
  AlignedDelete(p, align);
}
