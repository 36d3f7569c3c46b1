// Colour catalogue files of any bytes: loading never fails or reads outside its block, and every
// entry it takes can be looked up, named and searched.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "color/catalog.h"
#include "tests/color/install_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  InstallFixtureWrite("spotcolors.txt", &bytes);
  if (!ClrCatalogLoad()) __builtin_trap();

  char name[CLR_CATALOG_LINE_BYTES + 8];
  ColorRec color;
  int count = 0;
  for (; ClrCatalogColorByOrder(count, &color); ++count) {
    if (color.model != CLR_CATALOG || ClrGetWord(color, 0) >= CLR_CATALOG_ENTRIES) __builtin_trap();
    if (!ClrCatalogNameByOrder(count, name, sizeof name)) __builtin_trap();
    if (std::strlen(name) >= sizeof name) __builtin_trap();
    if (!ClrCatalogEntryExists(static_cast<int16_t>(ClrGetWord(color, 0)))) __builtin_trap();
  }
  if (count > CLR_CATALOG_ENTRIES) __builtin_trap();

  const ColorRec grey = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {90, 90, 90, 0}};
  ClrCatalogNearest(&color, &grey);
  const int nearest = ClrGetWord(color, 0);
  if (nearest < 1 || nearest >= CLR_CATALOG_ENTRIES) __builtin_trap();
  if (count > 0 && ClrCatalogNameByOrder(0, name, 16)) {
    ClrCatalogFindName(name, 1);
  }
  ClrCatalogRelease();
  return 0;
}
