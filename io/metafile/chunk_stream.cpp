// The chunk codes, the byte stream and the RIFF/RIFX chunk stream.
#include "io/metafile/chunk_stream.h"

#include <new>

#include "platform/base/bytes.h"

namespace {

// Five bytes hold the four characters and the literal's terminator. Codes 10 and 11 share one id,
// so an id alone does not lead back to a single code.
struct ChunkCode {
  int32_t code;
  char id[5];
};

constexpr ChunkCode kChunkCodes[] = {
    {10, "QXF1"}, {11, "QXF1"}, {50, "cont"},  {75, "INFO"},  {76, "IKEY"},  {77, "ICMT"},
    {101, "imag"}, {102, "info"}, {103, "data"}, {104, "mask"}, {110, "qxcm"}, {200, "proc"},
    {211, "pcnt"}, {212, "pvtr"}, {213, "plns"}, {300, "page"}, {600, "ref "}, {605, "rbmp"},
    {606, "rarw"}, {607, "rfnt"}, {608, "rdsk"}, {614, "rlst"}, {615, "rotl"}, {616, "rott"},
    {617, "rota"}, {618, "rscr"}, {619, "rpen"}, {620, "rdot"}, {621, "rclr"}, {700, "indx"},
    {701, "ixmr"}, {702, "ixpg"}, {703, "ixpl"}, {704, "ixpc"}, {705, "ixbm"}, {706, "ixaw"},
    {707, "ixft"}, {708, "ixef"}, {709, "ixlr"}, {800, "ixtl"}, {900, "DISP"}, {901, "xtnt"},
};

FOURCC FourCC(const char* s) { return mmioFOURCC(s[0], s[1], s[2], s[3]); }

bool HasType(FOURCC id, FOURCC form, FOURCC list) { return id == form || id == list; }

}  // namespace

FOURCC QxfChunkId(int32_t code) {
  for (const ChunkCode& c : kChunkCodes)
    if (c.code == code) return FourCC(c.id);
  return FourCC("err ");
}

CQxfStream::CQxfStream(const StreamDesc& desc, int byteOrder)
    : desc_(desc),
      formId_(byteOrder == QXF_ORDER_RIFX ? FOURCC_RIFX : FOURCC_RIFF),
      listId_(FOURCC_LIST) {}

// A move of 0 from the current position, so a descriptor without a seek callback gives -1 here
// too.
int32_t CQxfStream::Tell() { return Seek(0, 1); }

// The descriptor's callback takes the origin before the offset, the reverse of this method's
// order.
int32_t CQxfStream::Seek(int32_t offset, int32_t origin) {
  return desc_.seek ? desc_.seek(desc_.handle, origin, offset) : -1;
}

int32_t CQxfStream::Read(void* buffer, int32_t count) {
  return desc_.read ? desc_.read(desc_.handle, buffer, count) : -1;
}

int32_t CQxfStream::Write(const void* buffer, int32_t count) {
  return desc_.write ? desc_.write(desc_.handle, buffer, count) : -1;
}

void CQxfStream::SetSwapFunction(QxfSwapFn fn, void* user) {
  swap_ = fn;
  swapUser_ = user;
}

// Native mode needs both byte order 0 and a multimedia-I/O descriptor; only then is the handle
// really an HMMIO. In every other case native_ must not be used.
CRiffChunkStream::CRiffChunkStream(const StreamDesc& desc, int byteOrder)
    : CQxfStream(desc, byteOrder),
      native_(HMMIO(desc.handle)),
      ownParser_(!(byteOrder == 0 && (desc.flags & QXF_STREAM_KIND_MASK) == QXF_STREAM_MMIO)) {}

// The platform calls would bypass the swap function, so setting one switches to the own parser,
// and nothing switches back. Ascend goes by the mode at the time of its call, so set this before
// the first chunk is opened.
void CRiffChunkStream::SetSwapFunction(QxfSwapFn fn, void* user) {
  CQxfStream::SetSwapFunction(fn, user);
  ownParser_ = true;
}

int CRiffChunkStream::Flush() {
  if (ownParser_) return 0;
  return mmioFlush(native_, 0) == 0 ? 0 : QXF_WRITE_FAILED;
}

// Lists and forms carry their name in the type, plain chunks in the id. For code 300 a list
// matches with id "LIST" and type "page", a plain chunk with id "page".
bool CRiffChunkStream::IsChunk(const QxfChunkInfo* chunk, int32_t code) {
  if (!chunk) return false;
  const FOURCC id = QxfChunkId(code);
  return HasType(chunk->ckid, formId_, listId_) ? chunk->fccType == id : chunk->ckid == id;
}

// The id and the size take 8 bytes before the data offset. This holds for lists as well, whose
// data offset points at the type.
int32_t CRiffChunkStream::ChunkStart(const QxfChunkInfo* chunk) {
  return int32_t(chunk->dwDataOffset) - 8;
}

bool CRiffChunkStream::WriteSize(uint32_t size) {
  // The swap function transfers the value as well as converting it, so no Write may follow.
  if (swap_) return swap_(swapUser_, &size, 1) == 0;
  uint8_t b[4];
  LePutU32(b, size);
  return Write(b, 4) == 4;
}

bool CRiffChunkStream::ReadSize(uint32_t* size) {
  if (swap_) return swap_(swapUser_, size, 1) == 0;
  uint8_t b[4];
  if (Read(b, 4) != 4) return false;
  *size = LeGetU32(b);
  return true;
}

// Looks only at the chunk that starts at the current position and searches no further. After a
// mismatch the position is not put back, so a caller that wants to try another id must seek first.
QxfChunkInfo* CRiffChunkStream::Descend(const QxfChunkInfo* parent, FOURCC id, FOURCC type) {
  auto* ck = new (std::nothrow) QxfChunkInfo{};
  if (!ck) return nullptr;
  if (!ownParser_) {
    // Flag 0 makes the platform enter whatever chunk comes next, so the id has to be compared
    // afterwards.
    if (mmioDescend(native_, ck, parent, 0) != 0 || ck->ckid != id) {
      delete ck;
      return nullptr;
    }
    return ck;
  }
  uint8_t b[4];
  bool ok = Read(b, 4) == 4 && ReadSize(&ck->cksize);
  if (ok) {
    ck->ckid = LeGetU32(b);
    if (HasType(ck->ckid, formId_, listId_)) {
      // The type is the first four bytes of the data and is counted in the size, so a smaller list
      // or form is refused.
      ok = ck->cksize >= 4 && Read(b, 4) == 4;
      ck->fccType = ok ? LeGetU32(b) : 0;
      ok = ok && ck->fccType == type;
    } else {
      ok = ck->ckid == id;
    }
  }
  const int32_t pos = ok ? Tell() : -1;
  if (ok) {
    // The type has been read by now, so a list at 100 stands at 112; stepping back 4 gives 108,
    // the offset of the type, as in the platform's records.
    ck->dwDataOffset = DWORD(HasType(ck->ckid, formId_, listId_) ? pos - 4 : pos);
    // The chunk must lie inside its parent, and with its pad byte inside 32-bit positions.
    const int64_t end = int64_t(ck->dwDataOffset) + ck->cksize;
    // Added in 64 bits, as an offset plus a 32-bit size could wrap.
    const int64_t limit = parent ? int64_t(parent->dwDataOffset) + parent->cksize : INT32_MAX - 1;
    ok = pos >= 0 && end <= limit && end <= INT32_MAX;
  }
  if (!ok) {
    delete ck;
    return nullptr;
  }
  // Without the dirty flag, Ascend skips past the chunk instead of writing a size into it.
  ck->dwFlags = 0;
  return ck;
}

// Writes the header with size 0, which Ascend replaces once the data is known. A `listOrForm` of 0
// makes a plain chunk of 8 header bytes; otherwise the type follows, making 12.
QxfChunkInfo* CRiffChunkStream::CreateHeader(FOURCC listOrForm, int32_t code) {
  const int32_t pos = Tell();
  if (pos < 0 || pos > INT32_MAX - 12) return nullptr;
  auto* ck = new (std::nothrow) QxfChunkInfo{};
  if (!ck) return nullptr;
  ck->dwDataOffset = DWORD(pos + 8);
  ck->dwFlags = MMIO_DIRTY;
  if (listOrForm) {
    ck->ckid = listOrForm;
    ck->fccType = QxfChunkId(code);
  } else {
    ck->ckid = QxfChunkId(code);
  }
  const int32_t length = listOrForm ? 12 : 8;
  uint8_t head[12];
  LePutU32(head, ck->ckid);
  LePutU32(head + 4, 0);
  LePutU32(head + 8, ck->fccType);
  bool ok;
  // The size must pass through the swap function, so the header goes out in up to three pieces.
  if (swap_) {
    ok = Write(head, 4) == 4 && WriteSize(0) && (length == 8 || Write(head + 8, 4) == 4);
  } else {
    ok = Write(head, length) == length;
  }
  if (!ok) {
    delete ck;
    return nullptr;
  }
  return ck;
}

QxfChunkInfo* CRiffChunkStream::NativeCreate(FOURCC id, FOURCC type, UINT flags) {
  auto* ck = new (std::nothrow) QxfChunkInfo{};
  if (!ck) return nullptr;
  ck->ckid = id;
  ck->fccType = type;
  if (mmioCreateChunk(native_, ck, flags) != 0) {
    delete ck;
    return nullptr;
  }
  return ck;
}

QxfChunkInfo* CRiffChunkStream::CreateForm(int32_t code) {
  if (!ownParser_) return NativeCreate(formId_, QxfChunkId(code), MMIO_CREATERIFF);
  return CreateHeader(formId_, code);
}

QxfChunkInfo* CRiffChunkStream::CreateList(int32_t code) {
  if (!ownParser_) return NativeCreate(listId_, QxfChunkId(code), MMIO_CREATELIST);
  return CreateHeader(listId_, code);
}

QxfChunkInfo* CRiffChunkStream::CreateChunk(int32_t code) {
  if (!ownParser_) return NativeCreate(QxfChunkId(code), QxfChunkId(code), 0);
  return CreateHeader(0, code);
}

QxfChunkInfo* CRiffChunkStream::DescendChunk(const QxfChunkInfo* parent, int32_t code) {
  return Descend(parent, QxfChunkId(code), 0);
}

QxfChunkInfo* CRiffChunkStream::DescendList(const QxfChunkInfo* parent, int32_t code) {
  return Descend(parent, listId_, QxfChunkId(code));
}

QxfChunkInfo* CRiffChunkStream::DescendForm(const QxfChunkInfo* parent, int32_t code) {
  return Descend(parent, formId_, QxfChunkId(code));
}

// Frees the record on failure as well, so the caller must not touch it afterwards.
int CRiffChunkStream::Ascend(QxfChunkInfo* chunk) {
  if (!chunk) return QXF_WRITE_FAILED;
  bool ok;
  if (!ownParser_) {
    ok = mmioAscend(native_, chunk, 0) == 0;
  } else if (chunk->dwFlags & MMIO_DIRTY) {
    // A chunk made here: its size is what was written, then a pad byte when that is odd.
    int32_t end = Tell();
    // The current position is taken as the end of the chunk, so a writer must stand behind its
    // last byte. With data at 108 and the end at 113 the size is 5, a pad byte goes to 113 and the
    // next chunk starts at 114.
    ok = end >= 0 && DWORD(end) >= chunk->dwDataOffset;
    const uint32_t size = ok ? DWORD(end) - chunk->dwDataOffset : 0;
    if (ok && (size & 1)) {
      const uint8_t zero = 0;
      ok = Write(&zero, 1) == 1;
      ++end;
    }
    // The size field lies 4 bytes before the data. The second seek returns to the end, so that
    // what follows is not written over the chunk.
    ok = ok && Seek(int32_t(chunk->dwDataOffset) - 4, 0) >= 0 && WriteSize(size) &&
         Seek(end, 0) == end;
  } else {
    // Computed from the record alone, so a reader may ascend from anywhere without having read the
    // whole chunk.
    const int64_t next = int64_t(chunk->dwDataOffset) + chunk->cksize + (chunk->cksize & 1);
    ok = next <= INT32_MAX && Seek(int32_t(next), 0) == next;
  }
  delete chunk;
  return ok ? QXF_OK : QXF_WRITE_FAILED;
}
