// Walks the chunks of a RIFF or RIFX file made of the input: descends into every chunk it can
// enter, searches forms and lists, and ascends out again.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/mmio/mmio.h"

namespace {

void Walk(HMMIO h, const MMCKINFO* parent, int depth, int& budget) {
  for (; budget > 0; --budget) {
    MMCKINFO ck{};
    if (mmioDescend(h, &ck, parent, 0) != 0) return;
    char peek[16];
    mmioRead(h, peek, sizeof peek);
    if ((ck.ckid == FOURCC_RIFF || ck.ckid == FOURCC_RIFX || ck.ckid == FOURCC_LIST) &&
        depth < 8) {
      mmioSeek(h, LONG(ck.dwDataOffset + 4), SEEK_SET);
      Walk(h, &ck, depth + 1, budget);
      MMCKINFO found{ck.fccType, 0, ck.fccType, 0, 0};
      mmioSeek(h, LONG(ck.dwDataOffset + 4), SEEK_SET);
      mmioDescend(h, &found, &ck, MMIO_FINDCHUNK);
      mmioSeek(h, LONG(ck.dwDataOffset + 4), SEEK_SET);
      mmioDescend(h, &found, &ck, MMIO_FINDLIST);
    }
    if (mmioAscend(h, &ck, 0) != 0) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  std::vector<char> bytes(data, data + size);
  MMIOINFO info{};
  info.fccIOProc = FOURCC_MEM;
  info.pchBuffer = bytes.data();
  info.cchBuffer = LONG(size);
  HMMIO h = mmioOpenA(nullptr, &info, MMIO_READ);
  if (!h) return 0;
  int budget = 256;
  Walk(h, nullptr, 0, budget);
  mmioSeek(h, 0, SEEK_SET);
  MMCKINFO form{0, 0, mmioFOURCC('Q', 'X', 'F', '1'), 0, 0};
  mmioDescend(h, &form, nullptr, MMIO_FINDRIFF);
  mmioClose(h, 0);
  return 0;
}
