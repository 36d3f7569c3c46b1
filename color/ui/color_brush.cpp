/*
 * Turns a colour record into a GDI brush, either solid or an 8 x 8 pattern that mixes neighbouring
 * palette entries. CmsCreateBrush gets the device colour from CmsDcColorRef and the cube and grey
 * sizes from CmsDitherCubeSize, then lets Split decide how many of the 64 cells take the brighter
 * level. The pattern's pixels are fixed Bayer ranks; only the colour table, which maps rank to
 * palette entry, changes with the colour.
 */
#include "color/ui/color_brush.h"

#include <array>
#include <cstring>
#include <vector>

#include "color/ui/cms_dc_color.h"
#include "platform/base/bytes.h"
#include "platform/base/dib.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"

namespace {

constexpr uint32_t PALETTE_RELATIVE = 0x02000000;
constexpr int TECHNOLOGY_METAFILE = 5;
constexpr int CELLS = 64;
// The table holds 64 two-byte indices after the header (40 + 128 = 168), and 64 pixel bytes follow
// (168 + 64 = 232).
constexpr int HEADER_BYTES = 40, TABLE_AT = 40, PIXELS_AT = 168, PATTERN_BYTES = 232;
constexpr int MIN_PALETTE = 32, MAX_PALETTE_BYTES = 64000, CAPPED_PALETTE = 16000;
constexpr int STATIC_ENTRIES = 20;

// The 8 x 8 Bayer matrix: each rank 0..63 once, ranks spread evenly over the cells.
constexpr std::array<uint8_t, CELLS> BayerRanks() {
  std::array<uint8_t, CELLS> m{};
  m[0] = 0;
  // Each pass doubles the filled square: rank v becomes 4v, with 4v + 2 to the right, 4v + 3 below
  // and 4v + 1 diagonally. The first pass gives 0 2 over 3 1.
  for (int size = 1; size < 8; size *= 2)
    for (int y = size - 1; y >= 0; --y)
      for (int x = size - 1; x >= 0; --x) {
        const int v = 4 * m[y * 8 + x];
        m[y * 8 + x] = uint8_t(v);
        m[y * 8 + x + size] = uint8_t(v + 2);
        m[(y + size) * 8 + x] = uint8_t(v + 3);
        m[(y + size) * 8 + x + size] = uint8_t(v + 1);
      }
  return m;
}
constexpr std::array<uint8_t, CELLS> RANKS = BayerRanks();

bool IsBlack(const ColorRec& c) {
  return (c.model == CLR_RGB && c.comp[0] == 0 && c.comp[1] == 0 && c.comp[2] == 0) ||
         (c.model == CLR_CMYK_PERCENT && c.comp[3] == 100);
}

// The first n cells take the upper of the two levels around x, the rest the lower one.
void Split(int x, int levels, int* lo, int* n) {
  *lo = x * (levels - 1) / 255;
  *n = 0;
  // The top level has no upper neighbour; returning here also avoids dividing by zero when there
  // is one level.
  if (*lo == levels - 1) return;
  // With 6 levels and x = 100, lo is 1, a is 51 and b is 102, so 49 * 64 / 51 = 61 cells take
  // level 2 and 3 take level 1.
  const int a = *lo * 255 / (levels - 1), b = (*lo + 1) * 255 / (levels - 1);
  *n = (x - a) * CELLS / (b - a);
}

}  // namespace

HBRUSH CmsCreateBrush(const ColorContext* context, HDC dc, const ColorRec* colour, int mode) {
  if (mode == CMS_BRUSH_NONE || colour == nullptr) return 0;
  if (IsBlack(*colour)) return CreateSolidBrush(0);
  uint32_t v = CmsDcColorRef(context, dc, colour, mode == CMS_BRUSH_PALETTE_SOLID);
  const int rgb[3] = {int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF)};
  int cube = 0, greys = 0;
  const bool between = [&] {
    for (int x : rgb)
      if (x > 0 && x < 255) return true;
    return false;
  }();
  const bool dither = !(v & PALETTE_RELATIVE) && mode != CMS_BRUSH_PALETTE_SOLID &&
                      GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY &&
                      CmsDitherCubeSize(dc, 0, &cube, &greys) && between;
  const bool grey = rgb[0] == rgb[1] && rgb[1] == rgb[2];
  // A grey without a grey ramp becomes a solid brush, since Split cannot work with zero levels.
  if (dither && !(grey && greys == 0)) {
    std::vector<uint8_t> bitmap(PATTERN_BYTES, 0);
    uint8_t* header = bitmap.data();
    LePutU32(header, HEADER_BYTES);
    LePutU32(header + 4, 8);
    LePutU32(header + 8, 8);
    LePutU16(header + 12, 1);
    LePutU16(header + 14, 8);
    LePutU32(header + 32, CELLS);
    LePutU32(header + 36, CELLS);
    std::memcpy(header + PIXELS_AT, RANKS.data(), CELLS);
    int entry[CELLS] = {};
    if (grey) {
      int lo, n;
      Split(rgb[0], greys, &lo, &n);
      for (int k = 0; k < CELLS; ++k) entry[k] = cube * cube * cube + lo + (k < n ? 1 : 0);
    } else {
      // The three levels form a number in base cube, red first: levels 1, 2, 0 in a cube of 6 give
      // 1 * 36 + 2 * 6 + 0 = 48.
      for (int x : rgb) {
        int lo, n;
        Split(x, cube, &lo, &n);
        for (int k = 0; k < CELLS; ++k) entry[k] = entry[k] * cube + lo + (k < n ? 1 : 0);
      }
    }
    for (int k = 0; k < CELLS; ++k) LePutU16(header + TABLE_AT + 2 * k, uint32_t(entry[k]));
    return CreateDIBPatternBrushPt(bitmap.data(), DIB_PAL_COLORS);
  }
  if (GetDeviceCaps(dc, TECHNOLOGY) == TECHNOLOGY_METAFILE) v &= 0x00FFFFFF;
  return CreateSolidBrush(v);
}

int CmsDitherCubeSize(HDC dc, int, int* levels, int* greys) {
  const int n = CmsScreenPaletteSize(dc);
  int c = 0, g = 0;
  if (n > 0) {
    while ((c + 1) * (c + 1) * (c + 1) <= n - STATIC_ENTRIES) ++c;
    // For 256 entries the cube has 6 levels (216 colours), leaving 256 - 216 - 20 = 20 greys.
    g = n - c * c * c - STATIC_ENTRIES;
    // Beyond 256 greys, two neighbouring levels could round to the same value and Split would
    // divide by zero.
    if (g > 256) g = 256;
  }
  if (levels) *levels = c;
  if (greys) *greys = g;
  return n > 0 ? 1 : 0;
}

int CmsScreenPaletteSize(HDC dc) {
  return CmsPaletteSizeRule(GetDeviceCaps(dc, RASTERCAPS), GetDeviceCaps(dc, SIZEPALETTE));
}

int CmsPaletteSizeRule(int rasterCaps, int sizePalette) {
  if (!(rasterCaps & RC_PALETTE)) return 0;
  int n = sizePalette;
  // The 64-bit product cannot overflow; sizes from 15999 up take the cap.
  if (4 * int64_t(n) + 8 > MAX_PALETTE_BYTES) n = CAPPED_PALETTE;
  return n < MIN_PALETTE ? 0 : n;
}
