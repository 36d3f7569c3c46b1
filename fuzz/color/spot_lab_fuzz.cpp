// Lab spot catalogue files of any bytes: reading a stream either refuses the file or fills the
// block within its size with entries that point inside it, and loading always gives a
// catalogue whose entries can be looked up and named.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "color/spot_lab.h"
#include "platform/base/bytes.h"
#include "tests/color/install_fixture.h"

namespace {

// Every offset of the tables points to an entry whose name ends inside the bytes in use.
void CheckBlock(const uint8_t* block, size_t used, int count) {
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<int32_t>(LeGetU32(block + CLR_SPOT_LAB_ORDER_TABLE + 4 * i));
    if (at < CLR_SPOT_LAB_FIRST_ENTRY || static_cast<size_t>(at) >= used) __builtin_trap();
    const void* end = std::memchr(block + at + CLR_SPOT_LAB_ENTRY_NAME, 0,
                                  used - at - CLR_SPOT_LAB_ENTRY_NAME);
    if (!end) __builtin_trap();
  }
}

// The loader tells of a file it cannot read, as nearly every input is, in a box that is
// answered at once (install_init.cpp) and whose text also goes to the log on stderr. The log
// of a load goes nowhere: the stream is lent a null file for the call, while the sanitizers'
// and the fuzzer's reports, which write past it, still show.
int LoadMuted() {
  static FILE* const nowhere = std::fopen("/dev/null", "w");
  FILE* const log = stderr;
  if (nowhere) stderr = nowhere;
  const int loaded = ClrSpotLabLoad();
  stderr = log;
  return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);

  MemBlock* block = MemBlockAlloc(CLR_SPOT_LAB_BLOCK_BYTES);
  FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
  if (block && stream) {
    int count = 0;
    const size_t used = ClrSpotLabReadStream(stream, block, &count);
    if (used > CLR_SPOT_LAB_BLOCK_BYTES) __builtin_trap();
    if (used) CheckBlock(static_cast<const uint8_t*>(MemBlockLock(block)), used, count);
  }
  if (stream) std::fclose(stream);
  MemBlockRelease(&block);

  InstallFixtureWrite("spotlab.dat", &bytes);
  if (!LoadMuted()) __builtin_trap();
  char name[300];
  ColorRec color;
  for (int i = 0; ClrSpotLabColorByOrder(i, &color); ++i) {
    const int n = static_cast<int16_t>(ClrGetWord(color, 0));
    ClrSpotLabName(n, name, sizeof name);
    ClrSpotLabColor(n, 50, &color);
    ClrSixInk inks;
    const ColorRec spot = {CLR_SPOT_LAB, CLR_KIND_SPOT_LAB, nullptr,
                           {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), 200, 0}};
    ClrToInkPercents(&inks, &spot);
    for (uint8_t ink : inks.comp) {
      if (ink > 100) __builtin_trap();
    }
  }
  ClrSpotLabRelease();
  return 0;
}
