// Stream descriptors and their four backends.
#include "io/metafile/stream_desc.h"

#include <cstdio>
#include <cstring>

#include "io/metafile/mem_file.h"

namespace {

HMMIO Mmio(uintptr_t handle) { return HMMIO(handle); }
FILE* Stdio(uintptr_t handle) { return reinterpret_cast<FILE*>(handle); }

// Multimedia I/O: the platform's answers, a short read near the end giving the smaller count.
int32_t MmioReadFn(uintptr_t h, void* buffer, int32_t count) {
  return mmioRead(Mmio(h), static_cast<HPSTR>(buffer), count);
}
int32_t MmioWriteFn(uintptr_t h, const void* buffer, int32_t count) {
  return mmioWrite(Mmio(h), static_cast<const char*>(buffer), count);
}
// mmioSeek takes the offset before the origin, the reverse of the descriptor's order.
int32_t MmioSeekFn(uintptr_t h, int32_t origin, int32_t offset) {
  return mmioSeek(Mmio(h), offset, origin);
}

// Stdio: one item of `count` bytes, so that nothing or a part of it is a failure.
int32_t StdioReadFn(uintptr_t h, void* buffer, int32_t count) {
  // A count of 0 also answers -1, and after a partial read the file position may have moved.
  return count > 0 && fread(buffer, size_t(count), 1, Stdio(h)) == 1 ? count : -1;
}
int32_t StdioWriteFn(uintptr_t h, const void* buffer, int32_t count) {
  return count > 0 && fwrite(buffer, size_t(count), 1, Stdio(h)) == 1 ? count : -1;
}
int32_t StdioSeekFn(uintptr_t h, int32_t origin, int32_t offset) {
  FILE* f = Stdio(h);
  switch (origin) {
    case 0:
      return fseek(f, offset, SEEK_SET) == 0 ? offset : -1;
    case 1: {
      // The new position is worked out from the old one, so an offset of 0 simply asks where the
      // file stands; QxfStreamOpen relies on that.
      const long old = ftell(f);
      if (old < 0 || fseek(f, offset, SEEK_CUR) != 0) return -1;
      const long pos = old + offset;
      return pos >= 0 && pos <= INT32_MAX ? int32_t(pos) : -1;
    }
    case 2: {
      if (fseek(f, offset, SEEK_END) != 0) return -1;
      const long pos = ftell(f);
      // Positions are 32-bit in this interface: beyond INT32_MAX the answer is -1 although the
      // file has already moved.
      return pos >= 0 && pos <= INT32_MAX ? int32_t(pos) : -1;
    }
    default:
      return -1;
  }
}

// The caller-handle flag is tested before the memory flag, and CloseHandleOf tests in the same
// order, so a stream is closed as the variant it was opened as.
bool OpenMmio(uintptr_t source, uint32_t flags, int forReading, StreamDesc* d) {
  if (flags & QXF_STREAM_CALLER_HANDLE) {
    // The caller's handle, taken as it stands: neither opened nor moved.
    MMIOINFO info{};
    if (mmioGetInfo(Mmio(source), &info, 0) != 0) return false;
    d->handle = source;
  } else if (flags & QXF_STREAM_MEMORY) {
    HMMIO file = 0;
    if (forReading) {
      if (source) file = MemFileOpenBlock(HGLOBAL(source), 0);
      if (file) d->memory = HGLOBAL(source);
    } else {
      // A memory stream for writing starts a new block and ignores `source`.
      file = MemFileCreate(QXF_STREAM_GROWTH, GMEM_DDESHARE, QXF_STREAM_GROWTH);
    }
    if (!file) return false;
    d->handle = file;
  } else {
    const auto* path = reinterpret_cast<LPCSTR>(source);
    if (!path) return false;
    // MMIO_CREATE cuts an existing file to nothing, as "w+b" does for stdio.
    const DWORD mode = forReading ? MMIO_READ : MMIO_CREATE | MMIO_READWRITE;
    HMMIO file = mmioOpenA(path, nullptr, mode);
    if (!file) return false;
    d->handle = file;
  }
  d->read = MmioReadFn;
  d->seek = MmioSeekFn;
  d->write = MmioWriteFn;
  return true;
}

bool OpenStdio(uintptr_t source, int forReading, StreamDesc* d) {
  const auto* path = reinterpret_cast<const char*>(source);
  FILE* f = path ? fopen(path, forReading ? "rb" : "w+b") : nullptr;
  if (!f) return false;
  d->handle = reinterpret_cast<uintptr_t>(f);
  d->read = StdioReadFn;
  d->seek = StdioSeekFn;
  d->write = StdioWriteFn;
  return true;
}

// Zeroing the handle at the end is what turns a second QxfStreamClose into a no-op.
void CloseHandleOf(StreamDesc* d) {
  const uint32_t kind = d->flags & QXF_STREAM_KIND_MASK;
  if (kind == QXF_STREAM_STDIO) {
    fflush(Stdio(d->handle));
    fclose(Stdio(d->handle));
  } else if (d->flags & QXF_STREAM_CALLER_HANDLE) {
    // The caller's handle is flushed but stays open, and goes back through `returned`.
    mmioFlush(Mmio(d->handle), 0);
    d->returned = d->handle;
  } else if (d->flags & QXF_STREAM_MEMORY) {
    // The block the file ended in: it may have moved while it grew.
    d->memory = MemFileClose(Mmio(d->handle));
  } else {
    mmioFlush(Mmio(d->handle), 0);
    mmioClose(Mmio(d->handle), 0);
  }
  d->handle = 0;
}

}  // namespace

int QxfStreamOpen(uintptr_t source, uint32_t flags, int forReading, StreamDesc* desc) {
  if (!desc) return 0;
  // Only the bare memory flag gets its kind added; 0x180, for example, keeps kind 0 and is
  // refused.
  if (flags == QXF_STREAM_MEMORY) flags |= QXF_STREAM_MMIO;
  std::memset(desc, 0, sizeof *desc);
  desc->flags = flags;
  const uint32_t kind = flags & QXF_STREAM_KIND_MASK;
  const bool opened = kind == QXF_STREAM_MMIO    ? OpenMmio(source, flags, forReading, desc)
                      : kind == QXF_STREAM_STDIO ? OpenStdio(source, forReading, desc)
                                                 : false;
  if (opened) {
    // Asks for the current position without moving; a caller's handle may well stand past 0.
    desc->start = desc->seek(desc->handle, 1, 0);
    if (desc->start >= 0) return 1;
    // A handle whose position cannot be had is of no use; close what was opened here.
    CloseHandleOf(desc);
    // A block created here has no other owner yet and is freed, while a block opened for reading
    // stays with its caller.
    if ((flags & QXF_STREAM_MEMORY) && !forReading && desc->memory) GlobalFree(desc->memory);
  }
  // Clears the function pointers and any half-set fields, so closing a descriptor that failed to
  // open does nothing.
  std::memset(desc, 0, sizeof *desc);
  desc->flags = flags;
  return 0;
}

void QxfStreamClose(StreamDesc* desc) {
  if (!desc || !desc->handle) return;
  CloseHandleOf(desc);
}
