// A texture module for the tests: appends each call's operation and first block words to the
// file named by LIMNER_FAKE_TEXTURE_LOG, fails operation 2 and paints the bitmap's first byte
// with the operation number otherwise. Built without its procedure when WITHOUT_PROC is set.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifndef WITHOUT_PROC
extern "C" __attribute__((visibility("default"))) int TextureProc(void** dib, int32_t* block) {
  if (const char* path = std::getenv("LIMNER_FAKE_TEXTURE_LOG")) {
    if (FILE* log = std::fopen(path, "a")) {
      std::fprintf(log, "%d:", block[0]);
      for (int i = 1; i <= 8; ++i) std::fprintf(log, " %d", block[i]);
      std::fprintf(log, "\n");
      std::fclose(log);
    }
  }
  if (block[0] == 2) return 0;
  static_cast<uint8_t*>(*dib)[40] = uint8_t(block[0]);
  return 1;
}
#else
extern "C" __attribute__((visibility("default"))) int SomethingElse() { return 0; }
#endif
