// Multimedia file handles: procedure table, buffered transfers and seeks.
#include "platform/mmio/mmio.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/base/handles.h"
#include "platform/mmio/mmio_file.h"
#include "platform/mmio/procs.h"

namespace {

struct InstalledProc {
  FOURCC code;
  LPMMIOPROC proc;
};

std::mutex g_procLock;
std::vector<InstalledProc> g_procs;  // the latest installed last

// Searches from the back, so the latest procedure installed for a code wins, and an installed one
// is preferred to the built-in one for FOURCC_DOS or FOURCC_MEM.
LPMMIOPROC FindProc(FOURCC code) {
  {
    std::lock_guard<std::mutex> lock(g_procLock);
    for (auto it = g_procs.rbegin(); it != g_procs.rend(); ++it)
      if (it->code == code) return it->proc;
  }
  if (code == FOURCC_DOS) return MmioDosProc;
  if (code == FOURCC_MEM) return MmioMemProc;
  return nullptr;
}

LRESULT Send(MmioFile* f, UINT msg, LPARAM p1, LPARAM p2) {
  return f->info.pIOProc(&f->info, msg, p1, p2);
}

bool Dirty(const MmioFile* f) { return f->info.dwFlags & MMIO_DIRTY; }

// Empties the buffer; it then starts at `pos`.
void ResetBuffer(MmioFile* f, LONG pos) {
  // Unwritten bytes are forgotten here, so whoever wants them kept must spill first. With pchNext
  // and pchEndRead both at the start, the next read has to refill.
  MMIOINFO& i = f->info;
  i.lBufOffset = pos;
  i.pchNext = i.pchEndRead = i.pchBuffer;
  i.dwFlags &= ~MMIO_DIRTY;
}

// Moves the procedure to `pos` unless it is there.
bool ProcSeek(MmioFile* f, LONG pos) {
  // `procPos` is where the procedure stands, or -1 when that is unknown; -1 matches no valid
  // position, so the next call sends a seek.
  if (f->procPos == pos) return true;
  LRESULT r = Send(f, MMIOM_SEEK, pos, SEEK_SET);
  f->procPos = r == pos ? pos : -1;
  return r == pos;
}

LONG ProcTransfer(MmioFile* f, UINT msg, char* buf, LONG count) {
  LRESULT r = Send(f, msg, reinterpret_cast<LPARAM>(buf), count);
  if (r < 0) {
    f->procPos = -1;
    return -1;
  }
  f->procPos += LONG(r);
  return LONG(r);
}

// Writes the unwritten bytes of the buffer; answers how many of them reached the file (-1 on
// a failure before any). After a short write the buffer starts behind the bytes written.
LONG Spill(MmioFile* f, UINT msg) {
  MMIOINFO& i = f->info;
  // The buffer goes out whole from lBufOffset, including bytes that were read and not changed,
  // since one flag covers all of it. A clean buffer counts as fully written.
  LONG length = LONG(i.pchEndRead - i.pchBuffer);
  if (!Dirty(f)) return length;
  LONG written = ProcSeek(f, i.lBufOffset) ? ProcTransfer(f, msg, i.pchBuffer, length) : -1;
  i.dwFlags &= ~MMIO_DIRTY;
  if (written < length) {
    // Take a buffer at 100 with 50 bytes, of which 30 reach the file. With pchNext at its end it
    // restarts empty at 130; with pchNext 10 bytes in it restarts at 110, so the position never
    // moves forward.
    LONG keep = std::max<LONG>(written, 0);
    LONG next = LONG(i.pchNext - i.pchBuffer);
    ResetBuffer(f, i.lBufOffset + std::min(keep, next));
  }
  return written;
}

// Writes the buffer out; true when every byte of it reached the file.
bool SpillAll(MmioFile* f, UINT msg) {
  LONG length = LONG(f->info.pchEndRead - f->info.pchBuffer);
  return Spill(f, msg) >= length;
}

}  // namespace

LONG MmioPosition(const MmioFile* f) {
  const MMIOINFO& i = f->info;
  return f->buffered ? i.lBufOffset + LONG(i.pchNext - i.pchBuffer) : f->procPos;
}

MmioFile* MmioGet(HMMIO h) { return static_cast<MmioFile*>(HandleGet(h, HK_MMIO)); }

HMMIO mmioOpenA(LPCSTR name, LPMMIOINFO info, DWORD flags) {
  MMIOINFO given{};
  if (info) given = *info;
  LPMMIOPROC proc = given.pIOProc ? given.pIOProc
                                  : FindProc(given.fccIOProc ? given.fccIOProc : FOURCC_DOS);
  if (!proc) {
    if (info) info->wErrorRet = MMIOERR_CANNOTOPEN;
    return 0;
  }
  auto* f = new MmioFile{};
  MMIOINFO& i = f->info;
  i.dwFlags = flags & ~MMIO_DIRTY;
  i.fccIOProc = given.fccIOProc || given.pIOProc ? given.fccIOProc : FOURCC_DOS;
  i.pIOProc = proc;
  memcpy(i.adwInfo, given.adwInfo, sizeof i.adwInfo);
  // The memory procedure gets the caller's buffer and size as given, and `buffered` stays false
  // for it, so transfers go straight to the procedure.
  bool memory = proc == MmioMemProc;
  if (memory || given.pchBuffer || (flags & MMIO_ALLOCBUF)) {
    i.cchBuffer = given.cchBuffer;
    i.pchBuffer = given.pchBuffer;
  }
  MMRESULT error = 0;
  // A buffer of our own for a file handle that asked for one.
  if (!memory && (flags & MMIO_ALLOCBUF) && !i.pchBuffer) {
    if (i.cchBuffer <= 0) i.cchBuffer = MMIO_DEFAULTBUFFER;
    f->ownBuffer.resize(size_t(i.cchBuffer));
    i.pchBuffer = f->ownBuffer.data();
  }
  f->buffered = !memory && i.pchBuffer && i.cchBuffer > 0;
  if (flags & (MMIO_EXIST | MMIO_DELETE)) {
    // Nothing stays open: the procedure only looks for the file or deletes it.
    error = MMRESULT(Send(f, MMIOM_OPEN, reinterpret_cast<LPARAM>(name), 0));
    delete f;
    if (info) info->wErrorRet = error;
    // The 1 only means yes: it does not come from the handle table and stands for no open file.
    return error ? 0 : HMMIO(1);
  }
  // The handle is made before the procedure opens anything, so failing to get one leaves no open
  // file behind, and the procedure already finds hmmio in its record.
  i.hmmio = HandleAlloc(HK_MMIO, f);
  if (!i.hmmio) error = MMIOERR_OUTOFMEMORY;
  if (!error) error = MMRESULT(Send(f, MMIOM_OPEN, reinterpret_cast<LPARAM>(name), 0));
  if (error) {
    if (i.hmmio) HandleFree(i.hmmio, HK_MMIO);
    delete f;
    if (info) info->wErrorRet = error;
    return 0;
  }
  // The position starts at 0; the procedure is told where before the first buffered transfer.
  f->procPos = f->buffered ? -1 : i.lDiskOffset;
  i.pchEndWrite = i.pchBuffer + (f->buffered ? i.cchBuffer : 0);
  ResetBuffer(f, 0);
  if (info) info->wErrorRet = 0;
  return i.hmmio;
}

MMRESULT mmioClose(HMMIO h, UINT flags) {
  MmioFile* f = MmioGet(h);
  if (!f) return MMSYSERR_INVALHANDLE;
  // The flush looks the handle up, so it must come before HandleFree. Closing goes on even when
  // the flush fails: the handle is gone either way, and the first error is returned.
  MMRESULT flushed = mmioFlush(h, 0);
  MMRESULT closed = MMRESULT(Send(f, MMIOM_CLOSE, flags, 0));
  HandleFree(h, HK_MMIO);
  delete f;
  return flushed ? flushed : closed;
}

LONG mmioRead(HMMIO h, HPSTR buf, LONG count) {
  MmioFile* f = MmioGet(h);
  if (!f || count < 0 || (count > 0 && !buf)) return -1;
  if (!f->buffered) return ProcTransfer(f, MMIOM_READ, buf, count);
  MMIOINFO& i = f->info;
  // With a buffer of 100 and 30 bytes left in it, a read of 50 copies 30, refills and copies 20
  // more. A read of 250 copies 30 and fetches the other 220 directly.
  LONG done = 0;
  while (done < count) {
    LONG avail = LONG(i.pchEndRead - i.pchNext);
    if (avail > 0) {
      LONG n = std::min(avail, count - done);
      memcpy(buf + done, i.pchNext, size_t(n));
      i.pchNext += n;
      done += n;
      continue;
    }
    // Refilling discards the buffer, so unwritten bytes go out first. A failure after some bytes
    // returns their number, and -1 only when there were none.
    if (!SpillAll(f, MMIOM_WRITE)) return done ? done : -1;
    LONG pos = MmioPosition(f);
    ResetBuffer(f, pos);
    if (!ProcSeek(f, pos)) return done ? done : -1;
    // A request of a buffer or more goes straight into the caller's memory.
    LONG rest = count - done;
    bool direct = rest >= i.cchBuffer;
    LONG got = ProcTransfer(f, MMIOM_READ, direct ? buf + done : i.pchBuffer,
                            direct ? rest : i.cchBuffer);
    if (got < 0) return done ? done : -1;
    if (direct) {
      done += got;
      ResetBuffer(f, pos + got);
      break;
    }
    i.pchEndRead = i.pchBuffer + got;
    if (got == 0) break;
  }
  return done;
}

LONG mmioWrite(HMMIO h, const char* buf, LONG count) {
  MmioFile* f = MmioGet(h);
  if (!f || count < 0 || (count > 0 && !buf)) return -1;
  if (!f->buffered) return ProcTransfer(f, MMIOM_WRITE, const_cast<char*>(buf), count);
  MMIOINFO& i = f->info;
  LONG done = 0;      // bytes of this call taken
  LONG start = LONG(i.pchNext - i.pchBuffer);  // where this call's bytes begin in the buffer
  while (done < count) {
    LONG room = LONG(i.pchEndWrite - i.pchNext);
    if (room > 0) {
      LONG n = std::min(room, count - done);
      memcpy(i.pchNext, buf + done, size_t(n));
      i.pchNext += n;
      // Writing inside bytes already read must not shorten the buffer, or the bytes behind would
      // be left out of the spill; the end moves only when writing passes it.
      if (i.pchNext > i.pchEndRead) i.pchEndRead = i.pchNext;
      i.dwFlags |= MMIO_DIRTY;
      done += n;
      continue;
    }
    // The buffer is full: write it out. When it goes short, the answer is the bytes of this
    // call that reached the file.
    LONG length = LONG(i.pchEndRead - i.pchBuffer);
    LONG inBuffer = LONG(i.pchNext - i.pchBuffer) - start;
    LONG written = Spill(f, MMIOM_WRITE);
    if (written < length) {
      // Say 40 bytes were in the buffer before and 60 of this call filled it to 100. If 70 reach
      // the file, 30 of them are this call's, so `lost` is 30 and the answer is 60 - 30 = 30.
      LONG lost = inBuffer - std::clamp<LONG>(written - start, 0, inBuffer);
      return done - lost;
    }
    ResetBuffer(f, MmioPosition(f));
    start = 0;
    LONG rest = count - done;
    if (rest >= i.cchBuffer) {
      LONG pos = i.lBufOffset;
      LONG put = ProcSeek(f, pos)
                     ? ProcTransfer(f, MMIOM_WRITE, const_cast<char*>(buf + done), rest)
                     : -1;
      if (put < 0) return done;
      ResetBuffer(f, pos + put);
      return done + put;
    }
  }
  // Bytes still in the buffer count as written here; a failure to store them shows at a later
  // spill, such as the flush in mmioClose.
  return done;
}

LONG mmioSeek(HMMIO h, LONG offset, int origin) {
  MmioFile* f = MmioGet(h);
  if (!f) return -1;
  if (!f->buffered) {
    LRESULT r = Send(f, MMIOM_SEEK, offset, origin);
    f->procPos = r < 0 ? -1 : LONG(r);
    return r < 0 ? -1 : LONG(r);
  }
  MMIOINFO& i = f->info;
  // 64 bits, so that position plus offset cannot overflow before the range check.
  int64_t target;
  if (origin == SEEK_SET) {
    target = offset;
  } else if (origin == SEEK_CUR) {
    target = int64_t(MmioPosition(f)) + offset;
  } else if (origin == SEEK_END) {
    // The end is the procedure's: write out first, then ask it.
    if (!SpillAll(f, MMIOM_WRITE)) return -1;
    LRESULT r = Send(f, MMIOM_SEEK, offset, SEEK_END);
    f->procPos = r < 0 ? -1 : LONG(r);
    if (r < 0) return -1;
    ResetBuffer(f, LONG(r));
    return LONG(r);
  } else {
    return -1;
  }
  if (target < 0 || target > INT32_MAX) return -1;
  // The end counts as inside: with 50 bytes at 200, targets 200 to 250 only move pchNext. Nothing
  // is sent and unwritten bytes stay in the buffer.
  if (target >= i.lBufOffset && target <= i.lBufOffset + (i.pchEndRead - i.pchBuffer)) {
    i.pchNext = i.pchBuffer + (target - i.lBufOffset);
    return LONG(target);
  }
  if (!SpillAll(f, MMIOM_WRITE)) return -1;
  // Forgetting the known position forces a real seek, so the procedure can refuse the target; the
  // buffer is reset only after it agrees.
  f->procPos = -1;
  if (!ProcSeek(f, LONG(target))) return -1;
  ResetBuffer(f, LONG(target));
  return LONG(target);
}

MMRESULT mmioFlush(HMMIO h, UINT flags) {
  MmioFile* f = MmioGet(h);
  if (!f) return MMSYSERR_INVALHANDLE;
  if (!f->buffered) return 0;
  if (!SpillAll(f, MMIOM_WRITEFLUSH)) return MMIOERR_CANNOTWRITE;
  if (flags & MMIO_EMPTYBUF) ResetBuffer(f, MmioPosition(f));
  return 0;
}

// The record is copied, but its pointers lead into the live buffer, so they go stale as later
// calls move the position or close the handle.
MMRESULT mmioGetInfo(HMMIO h, LPMMIOINFO info, UINT) {
  MmioFile* f = MmioGet(h);
  if (!f) return MMSYSERR_INVALHANDLE;
  if (!info) return MMSYSERR_INVALPARAM;
  *info = f->info;
  return 0;
}

MMRESULT mmioRenameA(LPCSTR oldName, LPCSTR newName, const MMIOINFO* info, DWORD) {
  MMIOINFO i{};
  if (info) i = *info;
  i.pIOProc = i.pIOProc ? i.pIOProc : FindProc(i.fccIOProc ? i.fccIOProc : FOURCC_DOS);
  if (!i.pIOProc || !oldName || !newName) return MMSYSERR_INVALPARAM;
  return MMRESULT(i.pIOProc(&i, MMIOM_RENAME, reinterpret_cast<LPARAM>(oldName),
                            reinterpret_cast<LPARAM>(newName)));
}

LPMMIOPROC mmioInstallIOProcA(FOURCC code, LPMMIOPROC proc, DWORD flags) {
  if (flags & MMIO_INSTALLPROC) {
    // Code 0 is refused because mmioOpenA and mmioRenameA take 0 as no code given and use
    // FOURCC_DOS.
    if (!proc || !code) return nullptr;
    std::lock_guard<std::mutex> lock(g_procLock);
    g_procs.push_back({code, proc});
    return proc;
  }
  if (flags & MMIO_REMOVEPROC) {
    std::lock_guard<std::mutex> lock(g_procLock);
    for (auto it = g_procs.rbegin(); it != g_procs.rend(); ++it) {
      if (it->code == code && (!proc || it->proc == proc)) {
        LPMMIOPROC removed = it->proc;
        // base() of a reverse iterator points one element further on: in [A, B, C] with `it` at B,
        // it.base() is C. Stepping on first gives B, the one to erase.
        g_procs.erase(std::next(it).base());
        return removed;
      }
    }
    return nullptr;
  }
  if (flags & MMIO_FINDPROC) return FindProc(code);
  return nullptr;
}

// "ab" gives 'a', 'b' and two spaces; longer text is cut after four characters, and null gives
// four spaces.
FOURCC mmioStringToFOURCCA(LPCSTR text, UINT) {
  char c[4] = {' ', ' ', ' ', ' '};
  for (int k = 0; text && k < 4 && text[k]; ++k) c[k] = text[k];
  return mmioFOURCC(c[0], c[1], c[2], c[3]);
}
