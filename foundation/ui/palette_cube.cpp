/*
 * Builds a GDI palette from the colour cube in a temporary LOGPALETTE that is freed on return.
 */
#include "foundation/ui/palette_cube.h"

#include <cstring>
#include <vector>

#include "foundation/sys_util.h"
#include "platform/gdi/palette.h"

HPALETTE PaletteCreateCube(int entries) {
  if (entries <= 20) return 0;
  std::vector<PaletteCubeEntry> cube(static_cast<size_t>(entries));
  const int count = PaletteCubeEntries(entries, cube.data(), entries);
  // palNumEntries is a WORD, so a larger count would be cut by the cast below.
  if (count <= 0 || count > 0xFFFF) return 0;
  // LOGPALETTE already contains one entry, which leaves the buffer one entry to spare.
  std::vector<uint8_t> bytes(sizeof(LOGPALETTE) + size_t(count) * sizeof(PALETTEENTRY));
  auto* palette = reinterpret_cast<LOGPALETTE*>(bytes.data());
  palette->palVersion = PALETTE_VERSION;
  palette->palNumEntries = WORD(count);
  for (int i = 0; i < count; ++i)
    palette->palPalEntry[i] = {cube[i].red, cube[i].green, cube[i].blue, cube[i].flags};
  return CreatePalette(palette);
}
