// Walks the chunk tree of any bytes with the chunk stream's own parser: the first byte chooses
// RIFF (even) or RIFX (odd, sizes through the swap reader), the rest is the file.
#include <cstdint>
#include <cstring>
#include <optional>

#include "io/metafile/chunk_stream.h"
#include "io/metafile/swap_adapters.h"
#include "platform/kernel/memory.h"

namespace {

void Walk(CRiffChunkStream& s, const QxfChunkInfo* parent, int depth, int& budget) {
  int64_t at = parent ? int64_t(parent->dwDataOffset) + 4 : 0;
  while (budget-- > 0 && at <= INT32_MAX && s.Seek(int32_t(at), 0) == at) {
    uint8_t head[12] = {};
    if (s.Read(head, 12) < 8 || s.Seek(int32_t(at), 0) != at) return;
    FOURCC id, type;
    std::memcpy(&id, head, 4);
    std::memcpy(&type, head + 8, 4);
    QxfChunkInfo* ck = s.Descend(parent, id, type);
    if (!ck) return;
    char peek[16];
    s.Read(peek, sizeof peek);
    const bool nested = ck->ckid == s.FormId() || ck->ckid == mmioFOURCC('L', 'I', 'S', 'T');
    if (nested && depth < 8) Walk(s, ck, depth + 1, budget);
    at = int64_t(ck->dwDataOffset) + ck->cksize + (ck->cksize & 1);
    if (s.Ascend(ck) != 0) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 1 << 20) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size - 1);
  std::memcpy(GlobalLock(block), data + 1, size - 1);
  GlobalUnlock(block);
  StreamDesc desc;
  if (QxfStreamOpen(block, 0x81, 1, &desc)) {
    const bool rifx = data[0] & 1;
    CRiffChunkStream stream(desc, rifx ? QXF_ORDER_RIFX : 2);
    std::optional<CQxfSwapReader> swap;
    if (rifx) swap.emplace(&stream);
    int budget = 4096;
    Walk(stream, nullptr, 0, budget);
    QxfStreamClose(&desc);
  }
  GlobalFree(block);
  return 0;
}
