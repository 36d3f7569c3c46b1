// Stream descriptors: where the bytes of an exchange-format file come from or go to (a
// multimedia-I/O file by name, a multimedia-I/O handle the caller holds, a movable global block
// as a memory file, or a C stdio file), with the read, seek and write functions of the backend.
// The descriptor is a plain record of whoever opens it; a memory stream written and closed hands
// its block to the caller.
#pragma once
#include <cstdint>

#include "platform/mmio/mmio.h"

// Kinds (the low four bits of the flags) and the variants of kind 1.
inline constexpr uint32_t QXF_STREAM_KIND_MASK = 0xF;
inline constexpr uint32_t QXF_STREAM_MMIO = 1;
inline constexpr uint32_t QXF_STREAM_STDIO = 2;
inline constexpr uint32_t QXF_STREAM_MEMORY = 0x80;      // with kind 1: a global block
inline constexpr uint32_t QXF_STREAM_CALLER_HANDLE = 0x100;  // with kind 1: the caller's HMMIO
inline constexpr DWORD QXF_STREAM_GROWTH = 8192;

// The bytes read or written, or -1.
typedef int32_t (*QxfReadFn)(uintptr_t handle, void* buffer, int32_t count);
typedef int32_t (*QxfWriteFn)(uintptr_t handle, const void* buffer, int32_t count);
// The new position from the start of the file, or -1; origin 0 start, 1 current, 2 end.
typedef int32_t (*QxfSeekFn)(uintptr_t handle, int32_t origin, int32_t offset);
typedef void (*QxfProgressFn)(int32_t percent, void* user);

struct StreamDesc {
  uint32_t flags;
  uintptr_t handle;   // the HMMIO or the FILE*; 0 while closed
  HGLOBAL memory;     // memory kind: the caller's block, or after a written stream closed, its block
  uintptr_t returned; // the caller's HMMIO, after a stream over it closed
  QxfReadFn read;
  QxfSeekFn seek;
  QxfWriteFn write;
  int32_t start;      // the handle's position at open
  QxfProgressFn progress;
  void* progressData;
};

// `source` is a path (LPCSTR), the caller's HMMIO (flag 0x100) or an HGLOBAL (flag 0x80, read
// only). 1 on success; 0 on failure, with the descriptor zero but for its flags (0 for a null
// descriptor). Flags of exactly 0x80 stand for 0x81.
int QxfStreamOpen(uintptr_t source, uint32_t flags, int forReading, StreamDesc* desc);
// Closes by kind; nothing when the handle field is 0. The descriptor itself stays.
void QxfStreamClose(StreamDesc* desc);
