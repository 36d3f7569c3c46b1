// Palette files of any bytes: loaded as the custom palette in the packed and both text forms and
// as a built-in kind, a list never holds more than 3006 entries and every name ends within its
// 32 bytes; whatever was loaded, written in the packed form, reads back equal.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "color/cms_context.h"
#include "color/pal_file.h"
#include "color/pal_kind.h"
#include "tests/color/install_fixture.h"

namespace {

void Check(ColorContext* context, int kind) {
  const int count = PalKindCount(context, kind);
  if (count < 0 || count > PAL_TEXT_MAX_ENTRIES) __builtin_trap();
  PalEntry* entries = PalKindLock(context, kind);
  for (int i = 0; entries && i < count; ++i)
    if (memchr(entries[i].name, 0, PAL_NAME_BYTES) == nullptr) __builtin_trap();
  PalKindUnlock(context, kind);
  char name[PAL_NAME_BYTES];
  for (int i = 0; i < count; ++i)
    if (!PalKindEntry(context, kind, i, nullptr, name) || strlen(name) >= PAL_NAME_BYTES)
      __builtin_trap();
}

// The custom palette written packed and read back: the same colours and names (a packed file
// holds one entry fewer than a text file may).
void RoundTrip(ColorContext* context) {
  const int count = std::min(PalKindCount(context, PAL_KIND_CUSTOM), PAL_MAX_ENTRIES);
  std::vector<PalEntry> saved;
  if (PalEntry* entries = PalKindLock(context, PAL_KIND_CUSTOM)) saved.assign(entries, entries + count);
  PalKindUnlock(context, PAL_KIND_CUSTOM);
  const std::string path = InstallFixtureFolder() + "fuzz.lcp";
  if (!PalWritePacked(path.c_str(), saved.data(), count)) __builtin_trap();
  PalKindLoad(context, PAL_KIND_CUSTOM, path.c_str());
  if (PalKindCount(context, PAL_KIND_CUSTOM) != count) __builtin_trap();
  PalEntry* back = PalKindLock(context, PAL_KIND_CUSTOM);
  for (int i = 0; i < count; ++i) {
    const ColorRec& a = saved[size_t(i)].color;
    const ColorRec& b = back[i].color;
    if (a.model != b.model || a.kind != b.kind || memcmp(a.comp, b.comp, sizeof a.comp) != 0 ||
        strcmp(saved[size_t(i)].name, back[i].name) != 0)
      __builtin_trap();
  }
  PalKindUnlock(context, PAL_KIND_CUSTOM);
  InstallFixtureWrite("fuzz.lcp", nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const char* files[] = {"fuzz.pal", "fuzz.plt", "fuzz.txt"};
  ColorContext context = {};
  for (const char* file : files) {
    InstallFixtureWrite(file, &bytes);
    PalKindLoad(&context, PAL_KIND_CUSTOM, (InstallFixtureFolder() + file).c_str());
    Check(&context, PAL_KIND_CUSTOM);
    InstallFixtureWrite(file, nullptr);
    RoundTrip(&context);
  }
  InstallFixtureWrite("vga16.pal", &bytes);
  PalKindLoad(&context, 9, nullptr);
  Check(&context, 9);
  PalKindFree(&context.customList);
  PalKindFree(&context.sharedList);
  return 0;
}
