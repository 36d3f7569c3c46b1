// RIFF and RIFX chunks: descend, ascend and create.
#include <cstdint>

#include "platform/mmio/mmio.h"
#include "platform/mmio/mmio_file.h"

namespace {

DWORD Load32(const BYTE* b, bool bigEndian) {
  return bigEndian ? DWORD(b[0]) << 24 | DWORD(b[1]) << 16 | DWORD(b[2]) << 8 | b[3]
                   : DWORD(b[3]) << 24 | DWORD(b[2]) << 16 | DWORD(b[1]) << 8 | b[0];
}

// Byte k of the value, counted from the lowest, goes to index k, or to 3 - k for big-endian:
// 0x00000102 is stored as 02 01 00 00 or 00 00 01 02.
void Store32(BYTE* b, DWORD v, bool bigEndian) {
  for (int k = 0; k < 4; ++k) b[bigEndian ? 3 - k : k] = BYTE(v >> (8 * k));
}

bool IsForm(FOURCC id) { return id == FOURCC_RIFF || id == FOURCC_RIFX; }
bool HasType(FOURCC id) { return IsForm(id) || id == FOURCC_LIST; }

// The flags are tested in this order, so MMIO_FINDCHUNK wins over the other two; with none of them
// whichever chunk comes first matches.
bool Matches(UINT flags, const MMCKINFO& want, FOURCC id, FOURCC type) {
  if (flags & MMIO_FINDCHUNK) return id == want.ckid;
  if (flags & MMIO_FINDRIFF) return IsForm(id) && type == want.fccType;
  if (flags & MMIO_FINDLIST) return id == FOURCC_LIST && type == want.fccType;
  return true;
}

}  // namespace

MMRESULT mmioDescend(HMMIO h, LPMMCKINFO ck, const MMCKINFO* parent, UINT flags) {
  MmioFile* f = MmioGet(h);
  if (!f) return MMSYSERR_INVALHANDLE;
  if (!ck) return MMSYSERR_INVALPARAM;
  // The record holds the wanted ids on entry and the chunk found on return. It is written only on
  // a match, so a failed search leaves it unchanged, though the file position may have moved.
  const MMCKINFO want = *ck;
  // The chunk that holds the search ends here; without one the search runs to the end of the
  // file.
  int64_t end = parent ? int64_t(parent->dwDataOffset) + parent->cksize : INT64_MAX;
  for (;;) {
    LONG pos = mmioSeek(h, 0, SEEK_CUR);
    if (pos < 0 || int64_t(pos) + 8 > end) return MMIOERR_CHUNKNOTFOUND;
    BYTE head[8];
    if (mmioRead(h, reinterpret_cast<char*>(head), 8) != 8) return MMIOERR_CHUNKNOTFOUND;
    // Ids are loaded low byte first even in a RIFX form, to agree with mmioFOURCC; only sizes
    // follow the form's byte order. A RIFX or RIFF header decides the order for its own size,
    // other chunks take it from the handle.
    FOURCC id = Load32(head, false);
    bool bigEndian = id == FOURCC_RIFX || (id != FOURCC_RIFF && f->bigEndian);
    DWORD size = Load32(head + 4, bigEndian);
    int64_t data = int64_t(pos) + 8;
    if (data + size > end || data + size > INT32_MAX) return MMIOERR_INVALIDFILE;
    FOURCC type = 0;
    if (HasType(id)) {
      BYTE t[4];
      if (size < 4) return MMIOERR_INVALIDFILE;
      if (mmioRead(h, reinterpret_cast<char*>(t), 4) != 4) return MMIOERR_CHUNKNOTFOUND;
      type = Load32(t, false);
    }
    if (Matches(flags, want, id, type)) {
      *ck = MMCKINFO{id, size, type, DWORD(data), 0};
      if (IsForm(id)) f->bigEndian = bigEndian;
      return 0;
    }
    // Skips the data and, after an odd size, the pad byte: data at 20 with size 5 puts the next
    // header at 26. The seek is absolute because the type of a form or list may already have been
    // read.
    int64_t next = data + size + (size & 1);
    if (next > INT32_MAX || mmioSeek(h, LONG(next), SEEK_SET) != next)
      return MMIOERR_CHUNKNOTFOUND;
  }
}

MMRESULT mmioAscend(HMMIO h, LPMMCKINFO ck, UINT) {
  MmioFile* f = MmioGet(h);
  if (!f) return MMSYSERR_INVALHANDLE;
  if (!ck) return MMSYSERR_INVALPARAM;
  // A record filled by mmioDescend has no dirty flag, so leaving its chunk only moves the
  // position.
  if (!(ck->dwFlags & MMIO_DIRTY)) {
    int64_t next = int64_t(ck->dwDataOffset) + ck->cksize + (ck->cksize & 1);
    if (next > INT32_MAX || mmioSeek(h, LONG(next), SEEK_SET) != next) return MMIOERR_CANNOTSEEK;
    return 0;
  }
  // A chunk written here: its size is what was written, then a pad byte when it is odd.
  LONG pos = mmioSeek(h, 0, SEEK_CUR);
  if (pos < 0 || DWORD(pos) < ck->dwDataOffset) return MMIOERR_CANNOTSEEK;
  // The size comes from the current position, so the caller must stand at the end of the chunk's
  // data. With data at 20 and position 25 it is 5; the pad byte moves the position to 26 but is
  // not counted.
  DWORD size = DWORD(pos) - ck->dwDataOffset;
  if (size & 1) {
    if (mmioWrite(h, "", 1) != 1) return MMIOERR_CANNOTWRITE;
    ++pos;
  }
  // The header already holds cksize from mmioCreateChunk, so a correct forecast saves the seek
  // back. Otherwise the size field, 4 bytes before the data, is rewritten and the position
  // restored.
  if (size != ck->cksize) {
    BYTE b[4];
    Store32(b, size, f->bigEndian);
    if (mmioSeek(h, LONG(ck->dwDataOffset - 4), SEEK_SET) < 0) return MMIOERR_CANNOTSEEK;
    if (mmioWrite(h, reinterpret_cast<char*>(b), 4) != 4) return MMIOERR_CANNOTWRITE;
    if (mmioSeek(h, pos, SEEK_SET) != pos) return MMIOERR_CANNOTSEEK;
    ck->cksize = size;
  }
  ck->dwFlags &= ~MMIO_DIRTY;
  return 0;
}

MMRESULT mmioCreateChunk(HMMIO h, LPMMCKINFO ck, UINT flags) {
  MmioFile* f = MmioGet(h);
  if (!f) return MMSYSERR_INVALHANDLE;
  if (!ck) return MMSYSERR_INVALPARAM;
  LONG pos = mmioSeek(h, 0, SEEK_CUR);
  if (pos < 0) return MMIOERR_CANNOTSEEK;
  if (flags & MMIO_CREATERIFF) {
    ck->ckid = ck->ckid == FOURCC_RIFX ? FOURCC_RIFX : FOURCC_RIFF;
    f->bigEndian = ck->ckid == FOURCC_RIFX;
  } else if (flags & MMIO_CREATELIST) {
    ck->ckid = FOURCC_LIST;
  }
  BYTE head[12];
  Store32(head, ck->ckid, false);
  Store32(head + 4, ck->cksize, f->bigEndian);
  Store32(head + 8, ck->fccType, false);
  // The type is written only for forms and lists. It still counts as data, so dwDataOffset is 8
  // behind the header's start either way and the size found by mmioAscend includes the 4 type
  // bytes.
  LONG length = HasType(ck->ckid) ? 12 : 8;
  if (mmioWrite(h, reinterpret_cast<char*>(head), length) != length) return MMIOERR_CANNOTWRITE;
  ck->dwDataOffset = DWORD(pos) + 8;
  ck->dwFlags = MMIO_DIRTY;
  return 0;
}
