// Any bytes as a Windows metafile (fuzz_io_wmf) or an enhanced one (fuzz_io_emf), through the
// record walker and the interpreter into a hook chain that takes every drawing. Bytes that do
// not start with a header get one in front, so that the records themselves are reached.
#include <cstdint>
#include <cstring>
#include <string>

#include "io/metafile/metafile_output.h"
#include "render/hook_target.h"
#include "render/rp_calls.h"
#include "render/rp_engine.h"

namespace {

int32_t TakePath(void*, StyleRec*, uint16_t, const PointL*, const uint8_t*, const RectL*, int32_t) {
  return 0;
}
int32_t TakeText(void*, StyleRec*, int32_t, int32_t, int32_t, int32_t, const Matrix2D*,
                 const int32_t*, const uint16_t*, int32_t, const RectL*) {
  return 0;
}
int32_t TakeClip(void*, ClipShape*, int32_t) { return 0; }
int32_t TakePop(void*) { return 0; }

std::string Le(uint64_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>(i < 8 ? (v >> (8 * i)) & 0xFF : 0);
  return s;
}

}  // namespace

// The font configuration library loses a few bytes when it starts (text records start it).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = RpEngineStart() != 0;
  if (!started || size > (1u << 20)) return 0;
  HookRecord record = {};
  record.drawPath = TakePath;
  record.drawText = TakeText;
  record.pushClip = TakeClip;
  record.popClip = TakePop;
  COutputDevice* chain = RpCreate(12, &record);
  if (chain == nullptr) return 0;
  MetafileImportState state = {};
  state.chain = chain;
  state.targetType = 12;
  const RectL destination = {0, 100000, 100000, 0};
  std::string bytes(reinterpret_cast<const char*>(data), size);
#ifdef METAFILE_FUZZ_ENHANCED
  HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(size), data);
  if (metafile == 0) {
    std::string header = Le(1, 4) + Le(108, 4) + Le(0, 16) + Le(0, 4) + Le(0, 4) + Le(2000, 4) +
                         Le(2000, 4) + Le(0x464D4520, 4) + Le(0x10000, 4) + Le(0, 8) + Le(16, 2) +
                         Le(0, 2) + Le(0, 12) + Le(1000, 4) + Le(1000, 4) + Le(264, 4) +
                         Le(264, 4) + Le(0, 20);
    bytes = header + bytes;
    metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()),
                                  reinterpret_cast<const BYTE*>(bytes.data()));
  }
  if (metafile != 0) {
    MetafilePlayEmf(&state, metafile, &destination, size & 1);
    DeleteEnhMetaFile(metafile);
  }
#else
  HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(size), data);
  if (metafile == 0) {
    bytes = Le(1, 2) + Le(9, 2) + Le(0x300, 2) + Le(9 + size / 2, 4) + Le(0, 2) + Le(0, 4) +
            Le(0, 2) + bytes;
    metafile = SetMetaFileBitsEx(static_cast<UINT>(bytes.size()),
                                 reinterpret_cast<const BYTE*>(bytes.data()));
  }
  if (metafile != 0) {
    MetafilePlayWmf(&state, metafile, &destination, size & 1);
    DeleteMetaFile(metafile);
  }
#endif
  RpDestroy(chain);
  return 0;
}
