/*
 * Builds logical palettes of the screen's standard colours and realises the one a profile table
 * calls for. CmsScreenPalette picks a slot from the table's display mode and simulation word,
 * Cached fills an empty slot through CmsCreateScreenPalette, and that passes the colours through
 * Convert when correction is asked for. The handles stay in g_palettes until CmsKeepScreenPalettes
 * deletes or replaces them.
 */
#include "color/ui/cms_screen_palette.h"

#include <vector>

#include "color/cms_module.h"
#include "color/cms_rows.h"
#include "color/cms_screen.h"
#include "color/cms_state.h"
#include "color/cms_table.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/std_palettes.h"

namespace {

// The cached palettes: uncorrected, corrected, simulated through the second set, simulated
// through the first.
enum { UNCORRECTED, CORRECTED, SIMULATED_SECOND, SIMULATED_FIRST, CACHED };
HPALETTE g_palettes[CACHED];

struct Choice {
  int set, correct, simulate;
};
constexpr Choice CHOICES[CACHED] = {{0, 0, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}};

HPALETTE Cached(int which, int set) {
  // A failed creation leaves 0 here, so the next request tries again. One uncorrected slot serves
  // every set, because the set matters only to Convert.
  if (!g_palettes[which]) {
    const Choice c = CHOICES[which];
    g_palettes[which] = CmsCreateScreenPalette(which == UNCORRECTED ? set : c.set, c.correct, c.simulate);
  }
  return g_palettes[which];
}

// Converts the palette's entries as one row of RGB pixels.
void Convert(uint8_t* entries, int count, int set, int simulate) {
  if (!simulate) {
    CmsCorrectRgbRowsDisplay(nullptr, entries, entries, count, 1);
    return;
  }
  const bool throughCmyk = CmsSimulateThroughCmyk();
  CmsProfileTable* table = nullptr;
  // Set 0 needs a temporary table with its printing slot on; the other set works with a null
  // table. If the table cannot be made, the colours stay uncorrected.
  if (set == 0) {
    table = CmsTableCreate();
    if (!table) return;
    CmsSetSlotMode(table, throughCmyk ? 5 : 4, CMS_MODE_EXACT);
  }
  if (throughCmyk) {
    CmsCmykRoundTripRows(table, entries, entries, count, 1);
  } else {
    CmsPrinterRgbRows(table, entries, entries, count, 1);
  }
  CmsTableFree(table);
}

}  // namespace

UINT CmsScreenPalette(HDC dc, const CmsProfileTable* table, HPALETTE* out) {
  const int depth = CmsScreenDepth();
  if (depth != 4 && depth != 8) return 0;
  HPALETTE palette = 0;
  switch (CmsSlotMode(table, 1)) {
    case CMS_MODE_OFF: palette = Cached(UNCORRECTED, CmsTableMode(table)); break;
    case CMS_MODE_EXACT:
    case CMS_MODE_FAST:
      if (table && table->words[CMS_WORD_SIMULATION] == 1) {
        palette = Cached(CmsTableMode(table) == 1 ? SIMULATED_SECOND : SIMULATED_FIRST, 0);
      } else {
        palette = Cached(CORRECTED, 0);
      }
      break;
  }
  if (!palette) return 0;
  // The old palette goes back after realising, so the device context does not keep hold of a
  // palette the cache may delete.
  const HPALETTE old = SelectPalette(dc, palette, FALSE);
  const UINT realised = RealizePalette(dc);
  SelectPalette(dc, old, FALSE);
  if (out) *out = palette;
  return realised;
}

HPALETTE CmsCreateScreenPalette(int set, int correct, int simulate) {
  PaletteRec* standard = PalCreate(CmsScreenDepth() == 4 ? PAL_STD16 : PAL_STD236, 0);
  if (!standard) return 0;
  const int count = PalGetCount(standard);
  uint8_t* entries = PalEntries(standard);
  if (correct) Convert(entries, count, set, simulate);
  std::vector<uint8_t> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
  auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = static_cast<WORD>(count);
  for (int i = 0; i < count; ++i) {
    const uint8_t* bgr = entries + 3 * i;
    // The standard entries are stored blue first, so the bytes are swapped. PC_NOCOLLAPSE asks for
    // a system entry of its own instead of a match with an existing colour.
    logical->palPalEntry[i] = PALETTEENTRY{bgr[2], bgr[1], bgr[0], PC_NOCOLLAPSE};
  }
  PalFree(standard);
  return CreatePalette(logical);
}

void CmsKeepScreenPalettes(int event) {
  for (int which = 0; which < CACHED; ++which) {
    if (!g_palettes[which]) continue;
    if (event == CMS_PALETTES_DELETE) {
      DeleteObject(g_palettes[which]);
      g_palettes[which] = 0;
    } else if (which != UNCORRECTED) {
      // Replacing a palette invalidates handles given out earlier. The uncorrected one is kept
      // because no profile enters into it.
      const Choice c = CHOICES[which];
      DeleteObject(g_palettes[which]);
      g_palettes[which] = CmsCreateScreenPalette(c.set, c.correct, c.simulate);
    }
  }
}
