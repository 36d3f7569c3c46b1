/*
 * Turns centres and tolerances into limits, builds a falloff table for each corner of each range,
 * and looks colours up in them. A corner takes one side, lower or upper, of every component: bit j
 * of its number set means the upper side of component j. Its table is indexed by the distances
 * from the centre summed over the components. ImgColorRangesMake comes first, then
 * ImgColorRangeTables on its result, and ImgColorRangeLevel needs both. Where a kind has a hue it
 * is component 0, measured round the circle.
 */
#include "raster/masks/color_range_tables.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"

namespace {

// The longest corner: four channels of 255, or a whole hue circle beside two channels.
constexpr int32_t LONGEST_CORNER = 4 * 255;

bool HueFirst(int32_t kind) { return kind == RANGE_KIND_HUE || kind == RANGE_KIND_HSB; }

// Read as signed, so a hue word of 0xFFF6 is -10; ImgColorRangeLimits then wraps such a centre to
// 350 and holds such a tolerance to 0.
int32_t HueOf(const ColorRec& color) { return int16_t(ClrGetWord(color, 0)); }

// The components of a record in the kind's order.
void Components(int32_t kind, const ColorRec& color, int32_t* out) {
  const uint8_t* c = color.comp;
  // Each case must fill as many values as ImgColorRangeTableSize gives for the kind, because the
  // limits are made from that many.
  switch (kind) {
    case RANGE_KIND_HUE:
      out[0] = HueOf(color);
      break;
    case RANGE_KIND_SATURATION:
      out[0] = c[2];
      break;
    case RANGE_KIND_BRIGHTNESS:
      out[0] = c[3];
      break;
    case RANGE_KIND_HSB:
      out[0] = HueOf(color);
      out[1] = c[2];
      out[2] = c[3];
      break;
    case RANGE_KIND_GRAY:
      out[0] = c[0];
      break;
    case RANGE_KIND_CMYK:
      for (int j = 0; j < 4; ++j) out[j] = c[j];
      break;
    default:  // RGB, palette entries and Lab: record bytes 2, 1, 0 as the pixel bytes lie
      out[0] = c[2];
      out[1] = c[1];
      out[2] = c[0];
      break;
  }
}

// One side of a component: from the lower limit up to the centre, or from the centre up to the
// upper limit.
int32_t Side(const ColorRanges& ranges, int32_t at, bool hue, bool upper) {
  const int32_t lo = ranges.lower[at], c = ranges.centre[at], hi = ranges.upper[at];
  // Both arcs are measured upwards, so a limit that wrapped past 0 still gives its true length:
  // lower limit 350 and centre 10 make 20.
  if (hue) return upper ? ImgHueDistance(c, hi) : ImgHueDistance(lo, c);
  return upper ? hi - c : c - lo;
}

// The start levels are neutral here: 0 under max and 255 under min, so the first range that holds
// a colour sets its level alone.
inline uint8_t Combine(uint8_t level, uint8_t value, int inside) {
  return inside ? std::max(level, value) : std::min(level, value);
}

}  // namespace

// From 350 to 10 is 20, but from 10 to 350 is 340, so the order of the arguments matters.
int32_t ImgHueDistance(int32_t a, int32_t b) { return b < a ? b - a + 360 : b - a; }

// For a kind it does not know, both outputs are left unset, so callers must test the answer before
// using them.
int ImgColorRangeTableSize(int32_t kind, int32_t* corners, int32_t* components) {
  int32_t k;
  switch (kind) {
    case RANGE_KIND_HUE:
    case RANGE_KIND_SATURATION:
    case RANGE_KIND_BRIGHTNESS:
    case RANGE_KIND_GRAY:
      k = 1;
      break;
    case RANGE_KIND_HSB:
    case RANGE_KIND_RGB:
    case RANGE_KIND_PALETTE:
    case RANGE_KIND_LAB:
      k = 3;
      break;
    case RANGE_KIND_CMYK:
      k = 4;
      break;
    default:
      return 0;
  }
  *components = k;
  *corners = 1 << k;
  return 1;
}

int ImgColorRangeLimits(int32_t kind, const ColorRec* lowerTolerances, const ColorRec* centres,
                        const ColorRec* upperTolerances, int32_t count, int32_t* lower,
                        int32_t* centre, int32_t* upper) {
  int32_t corners, k;
  if (!ImgColorRangeTableSize(kind, &corners, &k)) return 0;
  for (int32_t r = 0; r < count; ++r) {
    int32_t tl[RANGE_MAX_COMPONENTS], c[RANGE_MAX_COMPONENTS], tu[RANGE_MAX_COMPONENTS];
    Components(kind, lowerTolerances[r], tl);
    Components(kind, centres[r], c);
    Components(kind, upperTolerances[r], tu);
    for (int32_t j = 0; j < k; ++j) {
      const int32_t at = r * k + j;
      if (j == 0 && HueFirst(kind)) {
        const int32_t down = std::clamp(tl[j], 0, 360), up = std::clamp(tu[j], 0, 360);
        // The second modulo step brings negative remainders into 0..359, as % keeps the sign of
        // the dividend.
        const int32_t h = (c[j] % 360 + 360) % 360;
        int32_t lo = h - down, hi = h + up;
        if (lo < 0) lo += 360;
        // A full turn would land back on the centre and look like an arc of length 0. Stopping one
        // degree short gives 359, which reaches every whole hue.
        if (down == 360) lo = h + 1;
        if (hi > 359) hi -= 360;
        // The same for the upper arc; a centre of 0 takes 360 as its limit, since 0 - 1 would not
        // be a hue.
        if (up == 360) hi = h == 0 ? 360 : h - 1;
        lower[at] = lo;
        centre[at] = h;
        upper[at] = hi;
        continue;
      }
      // The limits are not cut to 0..255: centre 10 with tolerance 30 gives -20. The falloff thus
      // keeps its full length near the ends of the scale.
      lower[at] = c[j] - std::clamp(tl[j], 0, 255);
      centre[at] = c[j];
      upper[at] = c[j] + std::clamp(tu[j], 0, 255);
    }
  }
  return 1;
}

int ImgColorRangesMake(ColorRanges* ranges, int32_t kind, const ColorRec* lowerTolerances,
                       const ColorRec* centres, const ColorRec* upperTolerances, int32_t count) {
  *ranges = {};
  int32_t corners, k;
  if (!ImgColorRangeTableSize(kind, &corners, &k) || count < 1 || !lowerTolerances || !centres ||
      !upperTolerances) {
    return 0;
  }
  const size_t values = size_t(count) * size_t(k);
  // One block holds the three arrays, lower first, which is why ImgColorRangesFree frees `lower`
  // alone. `centre` and `upper` must never be freed by themselves.
  auto* block = static_cast<int32_t*>(MemAlloc(3 * values * sizeof(int32_t)));
  if (!block) return 0;
  *ranges = {kind, count, k, corners, block, block + values, block + 2 * values};
  ImgColorRangeLimits(kind, lowerTolerances, centres, upperTolerances, count, ranges->lower,
                      ranges->centre, ranges->upper);
  return 1;
}

void ImgColorRangesFree(ColorRanges* ranges) {
  MemFree(ranges->lower);
  *ranges = {};
}

int32_t ImgColorRangeCornerLength(const ColorRanges& ranges, int32_t r, int32_t c) {
  int32_t length = 0;
  for (int32_t j = 0; j < ranges.components; ++j) {
    // With lower tolerances 10, 20, 30 and upper ones of 5, RGB corner 5 (bits 0 and 2) is 5 + 20
    // + 5 = 30 long.
    length +=
        Side(ranges, r * ranges.components + j, j == 0 && HueFirst(ranges.kind), (c >> j) & 1);
  }
  return length;
}

void ImgColorRangeSoftEdge(uint8_t* table, int32_t length, int32_t softness, int inside) {
  // Length 40 at softness 50 gives a band of 20, a core of 20 and a step of 12.75, so inside
  // levels stay 255 up to distance 20, are 127 at 30 and reach 0 at 40. When the band rounds down
  // to 0 the step is 0 too, and the edge is hard: 255 throughout inside, 0 throughout outside.
  const int32_t band = length * softness / 100;
  const int32_t core = band > 0 ? length - band : 0;
  const double step = band > 0 ? double(RANGE_RAMP_FULL) / band : 0.0;
  for (int32_t d = 0; d <= length; ++d) {
    double level;
    if (inside) {
      level = d < core ? 255.0 : RANGE_RAMP_FULL - step * (d - core);
    } else {
      level = d <= core ? 0.0 : step * (d - core);
    }
    table[d] = uint8_t(std::clamp(int32_t(level), 0, 255));
  }
}

int64_t ImgColorRangeFillTables(const ColorRanges& ranges) {
  int64_t bytes = 0;
  for (int32_t r = 0; r < ranges.count; ++r) {
    for (int32_t j = 0; j < ranges.components; ++j) {
      const bool hue = j == 0 && HueFirst(ranges.kind);
      const int32_t at = r * ranges.components + j;
      const int64_t width = Side(ranges, at, hue, false) + Side(ranges, at, hue, true);
      // Each side of a component occurs in half of the corners. The 2 added per component covers
      // at least the one extra level each table has, so the block suffices even if no tables are
      // shared: one RGB range with tolerances of 10 gets 3 * 4 * 22 = 264 bytes, and eight tables
      // of 31 levels need 248.
      bytes += int64_t{ranges.corners / 2} * (width + 2);
    }
  }
  return std::max<int64_t>(bytes, 0);
}

int ImgColorRangeTables(ColorRangeTables* tables, const ColorRanges& ranges, int32_t softness,
                        int inside) {
  *tables = {};
  const int64_t bytes = ImgColorRangeFillTables(ranges);
  if (bytes <= 0) return 0;
  const size_t refs = size_t(ranges.count) * size_t(ranges.corners);
  tables->block = static_cast<uint8_t*>(MemAlloc(size_t(bytes)));
  tables->table = static_cast<const uint8_t**>(MemAlloc(refs * sizeof(uint8_t*)));
  tables->length = static_cast<int32_t*>(MemAlloc(refs * sizeof(int32_t)));
  if (!tables->block || !tables->table || !tables->length) {
    ImgColorRangeTablesFree(tables);
    return 0;
  }
  tables->bytes = bytes;
  // Bytes that no table takes keep the neutral level, the one that changes nothing in Combine.
  std::memset(tables->block, inside ? 0 : 255, size_t(bytes));
  softness = std::clamp(softness, 0, 100);

  // Corners of one length have one table, whichever range made it first.
  const uint8_t* byLength[LONGEST_CORNER + 1] = {};
  int64_t used = 0;
  for (int32_t r = 0; r < ranges.count; ++r) {
    for (int32_t c = 0; c < ranges.corners; ++c) {
      const int32_t length = ImgColorRangeCornerLength(ranges, r, c);
      const size_t at = size_t(r) * size_t(ranges.corners) + size_t(c);
      // Softness and direction are the same for the whole call, so a table depends on its length
      // alone. Tolerances held by ImgColorRangeLimits keep the index within the array: at most
      // 1020 for CMYK and 360 + 510 for hue, saturation and brightness.
      if (!byLength[length]) {
        uint8_t* table = tables->block + used;
        ImgColorRangeSoftEdge(table, length, softness, inside);
        byLength[length] = table;
        used += length + 1;
      }
      // Several entries may point at one table inside the block, so these pointers own nothing and
      // are valid only as long as the block.
      tables->table[at] = byLength[length];
      tables->length[at] = length;
    }
  }
  return 1;
}

void ImgColorRangeTablesFree(ColorRangeTables* tables) {
  MemFree(tables->block);
  MemFree(tables->table);
  MemFree(tables->length);
  *tables = {};
}

uint8_t ImgColorRangeLevel(const ColorRangeScan& scan, const int32_t* values) {
  const ColorRanges& ranges = scan.ranges;
  const int32_t k = ranges.components;
  const bool hue = HueFirst(ranges.kind);
  uint8_t level = scan.start;
  for (int32_t r = 0; r < ranges.count; ++r) {
    const int32_t* lo = ranges.lower + r * k;
    const int32_t* c = ranges.centre + r * k;
    const int32_t* hi = ranges.upper + r * k;
    int32_t corner = 0, distance = 0;
    bool holds = true;
    // The hue is left out of this loop because it may lie on either arc, or on both.
    for (int32_t j = hue ? 1 : 0; j < k && holds; ++j) {
      const int32_t v = values[j];
      holds = v >= lo[j] && v <= hi[j];
      // A value equal to the centre counts to the upper side. Within the limits no component adds
      // more than its side's length, so the sum never passes the end of the corner's table.
      if (v >= c[j]) {
        corner |= 1 << j;
        distance += v - c[j];
      } else {
        distance += c[j] - v;
      }
    }
    if (!holds) continue;
    const uint8_t* const* table = scan.tables.table + size_t(r) * size_t(ranges.corners);
    if (!hue) {
      level = Combine(level, table[corner][distance], scan.inside);
      continue;
    }
    const int32_t h = values[0];
    // With centre 10 and limits 350 and 30, hue 355 is 5 up from the lower limit, within that
    // arc's 20, and is looked up 15 from the centre. On the upper arc it would be 345 away, beyond
    // 20, so the second test fails. A hue at the centre passes both tests.
    if (ImgHueDistance(lo[0], h) <= ImgHueDistance(lo[0], c[0])) {
      level = Combine(level, table[corner][distance + ImgHueDistance(h, c[0])], scan.inside);
    }
    if (ImgHueDistance(c[0], h) <= ImgHueDistance(c[0], hi[0])) {
      level = Combine(level, table[corner | 1][distance + ImgHueDistance(c[0], h)], scan.inside);
    }
  }
  return level;
}
