/*
 * Builds the step colours of a fountain fill. ClrRampDispatch picks the blend, which writes packed
 * colours; the public ramp functions around it supply the memory and, where records are wanted,
 * turn the packed colours back into records. The CMYK ramp goes its own way: it interpolates the
 * ink percentages of the first and last stop and uses neither the blend kind, the midpoint nor the
 * stops between.
 */
#include "color/ramp.h"

#include <algorithm>
#include <cstring>

#include "color/cms_convert.h"
#include "color/convert.h"
#include "color/hue.h"
#include "foundation/memory/memory.h"

namespace {

struct Rgb {
  int red, green, blue;
};

Rgb Unpack(uint32_t packed) {
  return {static_cast<int>(packed & 0xFF), static_cast<int>(packed >> 8 & 0xFF),
          static_cast<int>(packed >> 16 & 0xFF)};
}

uint32_t Pack(int relative, int red, int green, int blue) {
  // Clamping comes before the shift, so a value outside 0..255 cannot spill into the bits of its
  // neighbour.
  const uint32_t value = static_cast<uint32_t>(std::clamp(red, 0, 255)) |
                         static_cast<uint32_t>(std::clamp(green, 0, 255)) << 8 |
                         static_cast<uint32_t>(std::clamp(blue, 0, 255)) << 16;
  return relative ? value | CLR_PACKED_RELATIVE : value;
}

// Where the midpoint divides a ramp of count colours: 0 for one even segment, else the entry
// that holds the halfway colour.
int MidpointSplit(int count, int midpointOn, int midpoint) {
  const int m = midpointOn == 1 ? midpoint : 50;
  if (count <= 2 || m == 50) return 0;
  // With 11 colours and a midpoint of 25 this is 12 * 25 / 100 = 3, so entry 3 holds the halfway
  // colour.
  int f = (count + 1) * m / 100;
  // The split is kept within 1..count - 2, which leaves each segment at least one step and keeps
  // both divisors in MidpointValue above 0.
  if (f >= count - 1) f = count - 2;
  // A midpoint below 1 (a damaged fill) is taken as the smallest first segment.
  if (f <= 0) f = 1;
  return f;
}

// Entry i of a ramp from s to e divided at split (MidpointSplit); negative values become 0.
int MidpointValue(int s, int e, int count, int split, int i) {
  // The end colours are returned exactly. A ramp of one colour gets the start here, before count -
  // 1 could become a divisor of 0.
  if (i == 0) return s;
  if (i >= count - 1) return e;
  int64_t g = i;
  int64_t n = count - 1;
  if (split != 0) {
    if (i <= split) {
      // The first segment covers half the way: for 11 colours, split 3 and values 0 to 200, entry
      // 3 gives 3 * 200 / 6 = 100.
      n = 2 * split;
    } else {
      // The second segment goes on from one half: in the same ramp entry 4 has g = 8 and n = 14,
      // which gives 1600 / 14 = 114.
      g = i + count - 2 * split - 1;
      n = 2 * (count - split - 1);
    }
  }
  return static_cast<int>(std::max<int64_t>(s + g * (e - s) / n, 0));
}

// The colour a stop shows on the monitor, packed.
uint32_t StopPacked(int relative, const FountainStop& stop) {
  return CmsMonitorColorRef(nullptr, &stop.color, relative);
}

// The upper limit also keeps the fixed array of stops in ClrRampStops from overflowing.
bool UsableFill(const FountainDesc* fill) {
  return fill && fill->stopCount >= 2 && fill->stopCount <= FOUNTAIN_MAX_STOPS;
}

int RampCount(const FountainDesc* fill, int n) { return fill->steps != 0 ? fill->steps : n; }

// Reads the stops without a check, so it is called only after a blend has accepted the fill.
int RampModel(const FountainDesc* fill) {
  int model = fill->stops[0].color.model;
  if (model == CLR_GRAY) model = fill->stops[fill->stopCount - 1].color.model;
  // Tested after the grey case, so that a catalogue or spot colour taken from the last stop
  // becomes RGB too.
  if (model == CLR_CATALOG || model == CLR_SPOT_LAB) model = CLR_RGB;
  return model;
}

// Colour records in model from packed colours.
void RecordsFromPacked(int model, const uint32_t* packed, int count, ColorRec* out) {
  for (int i = 0; i < count; ++i) {
    const Rgb c = Unpack(packed[i]);
    // RGB records hold blue first, the reverse of the packed order.
    const ColorRec rgb = ClrPlain(CLR_RGB, c.blue, c.green, c.red, 0);
    out[i] = rgb;
    // The source is a separate record, so the conversion does not read from the entry it is
    // writing.
    if (model != CLR_RGB) CmsConvertColor(nullptr, &out[i], model, &rgb);
  }
}

}  // namespace

ClrRampBuffers* ClrRampBuffersCreate() {
  return static_cast<ClrRampBuffers*>(MemCalloc(1, sizeof(ClrRampBuffers)));
}

void ClrRampBuffersFree(ClrRampBuffers* buffers) { MemFree(buffers); }

void ClrRampDirect(int relative, uint32_t start, uint32_t end, int count, int midpointOn,
                   int midpoint, uint32_t* out) {
  const Rgb s = Unpack(start);
  const Rgb e = Unpack(end);
  // One split serves all three components, so they reach their halfway values at the same entry.
  const int split = MidpointSplit(count, midpointOn, midpoint);
  for (int i = 0; i < count; ++i) {
    out[i] = Pack(relative, MidpointValue(s.red, e.red, count, split, i),
                  MidpointValue(s.green, e.green, count, split, i),
                  MidpointValue(s.blue, e.blue, count, split, i));
  }
}

void ClrRampHue(int relative, uint32_t start, uint32_t end, int count, int midpointOn,
                int midpoint, int direction, uint32_t* out) {
  const Rgb s = Unpack(start);
  const Rgb e = Unpack(end);
  int16_t hs, ss, bs, he, se, be;
  ClrRgbToHsbValues(&hs, &ss, &bs, s.red, s.green, s.blue);
  ClrRgbToHsbValues(&he, &se, &be, e.red, e.green, e.blue);
  int hueStart = hs;
  int hueEnd = he;
  // The interpolation knows nothing of a colour circle and cuts negative values to 0, so the way
  // round has to be laid out in the two end hues beforehand.
  ClrHueRunWay(&hueStart, &hueEnd, direction);
  const int split = MidpointSplit(count, midpointOn, midpoint);
  for (int i = 0; i < count; ++i) {
    int hue = MidpointValue(hueStart, hueEnd, count, split, i);
    // A hue that ran past the full circle comes back by one turn: 370 becomes 10.
    if (hue > 359) hue -= 360;
    int16_t red, green, blue;
    ClrHsbToRgbValues(&red, &green, &blue, hue, MidpointValue(ss, se, count, split, i),
                      MidpointValue(bs, be, count, split, i));
    out[i] = Pack(relative, red, green, blue);
  }
}

int ClrRampStops(int relative, const FountainDesc* fill, int count, uint32_t* out, uint32_t* table) {
  if (!UsableFill(fill) || count <= 0) return 0;
  // Cells per percent, which is (count - 1) / 100 rounded up: 256 colours give 354 / 100 = 3 and a
  // last cell of 300. A count of 1 gives 0 cells, and its one colour is then that of the last
  // stop.
  const int k = (count + 98) / 100;
  const int lastCell = 100 * k;
  // Stays null when the caller brings a table, so that only memory allocated here is freed at the
  // end.
  uint32_t* own = nullptr;
  if (!table) {
    own = static_cast<uint32_t*>(MemAlloc(sizeof(uint32_t) * (lastCell + 3)));
    if (!own) return 0;
    table = own;
  }

  // Stops from files may come in any order and beyond 0..100: the table is laid out from
  // clamped positions in increasing order.
  struct Stop {
    int position;
    uint32_t packed;
  };
  Stop stops[FOUNTAIN_MAX_STOPS];
  const int n = fill->stopCount;
  for (int i = 0; i < n; ++i) {
    stops[i] = {std::clamp<int>(fill->stops[i].position, 0, 100),
                StopPacked(relative, fill->stops[i])};
  }
  // The sort is stable, so stops at the same position keep the order they have in the fill.
  std::stable_sort(stops, stops + n,
                   [](const Stop& a, const Stop& b) { return a.position < b.position; });

  // The table: k cells per percent between neighbouring stops, blended component by component.
  int cell = 0;
  for (int i = 0; i + 1 < n; ++i) {
    const int span = stops[i + 1].position - stops[i].position;
    // Stops at one position take no cells and make a hard edge: the stretch before runs towards
    // the first of them, the stretch after starts from the last.
    if (span == 0) continue;
    const Rgb c0 = Unpack(stops[i].packed);
    const Rgb c1 = Unpack(stops[i + 1].packed);
    const int cells = k * span;
    // j stays below cells, so a stretch ends just short of the next stop's colour, which the next
    // stretch or the closing fill supplies.
    for (int j = 0; j < cells; ++j) {
      // A stretch of one percent is not blended: its k cells all take the colour of its first
      // stop.
      if (span == 1) {
        table[cell++] = Pack(relative, c0.red, c0.green, c0.blue);
        continue;
      }
      table[cell++] = Pack(relative, std::max(c0.red + j * (c1.red - c0.red) / cells, 0),
                           std::max(c0.green + j * (c1.green - c0.green) / cells, 0),
                           std::max(c0.blue + j * (c1.blue - c0.blue) / cells, 0));
    }
  }
  // The last stop's colour, also in the cells that stops short of 100 percent leave empty.
  const Rgb last = Unpack(stops[n - 1].packed);
  while (cell <= lastCell) table[cell++] = Pack(relative, last.red, last.green, last.blue);

  // Entry 128 of 256 reads cell 128 * 300 / 256 = 150, the middle of the table. The product is
  // formed in 64 bits.
  for (int i = 0; i + 1 < count; ++i) out[i] = table[static_cast<int64_t>(i) * lastCell / count];
  // Set apart because the division by count stops short of the last cell: entry 255 of 256 would
  // read cell 298, not 300.
  out[count - 1] = table[lastCell];
  MemFree(own);
  return 1;
}

int ClrRampDispatch(int relative, const FountainDesc* fill, int count, uint32_t* out,
                    uint32_t* table) {
  if (!UsableFill(fill) || count <= 0) return 0;
  // The two-colour blends take the first and last stop in the fill's own order and ignore stop
  // positions.
  const uint32_t start = StopPacked(relative, fill->stops[0]);
  const uint32_t end = StopPacked(relative, fill->stops[fill->stopCount - 1]);
  switch (fill->blend) {
    case FILL_BLEND_DIRECT:
      ClrRampDirect(relative, start, end, count, fill->midpointOn, fill->midpoint, out);
      return 1;
    case FILL_BLEND_HUE_DOWN:
    case FILL_BLEND_HUE_UP:
      // The blend value doubles as the direction, so the two hue constants must keep the values
      // ClrRampHue expects.
      ClrRampHue(relative, start, end, count, fill->midpointOn, fill->midpoint, fill->blend, out);
      return 1;
    case FILL_BLEND_STOPS: return ClrRampStops(relative, fill, count, out, table);
  }
  return 0;
}

int ClrFountainRampRgb(int relative, const FountainDesc* fill, int n, MemBlock** out) {
  *out = nullptr;
  if (!fill) return 0;
  const int count = RampCount(fill, n);
  if (count <= 0) return 0;
  MemBlock* block = MemBlockAlloc(sizeof(uint32_t) * static_cast<size_t>(count));
  if (!block) return 0;
  auto* packed = static_cast<uint32_t*>(MemBlockLock(block));
  const int done = ClrRampDispatch(relative, fill, count, packed, nullptr);
  MemBlockUnlock(block);
  if (!done) {
    // The caller gets a block only when it has been filled.
    MemBlockRelease(&block);
    return 0;
  }
  *out = block;
  return 1;
}

int ClrFountainRamp(int relative, const FountainDesc* fill, int n, MemBlock** out) {
  *out = nullptr;
  MemBlock* packedBlock = nullptr;
  // Success here also shows that the fill is usable, which RampCount and RampModel below rely on.
  if (!ClrFountainRampRgb(relative, fill, n, &packedBlock)) return 0;
  const int count = RampCount(fill, n);
  MemBlock* block = MemBlockAlloc(sizeof(ColorRec) * static_cast<size_t>(count));
  if (block) {
    RecordsFromPacked(RampModel(fill), static_cast<const uint32_t*>(MemBlockLock(packedBlock)),
                      count, static_cast<ColorRec*>(MemBlockLock(block)));
    MemBlockUnlock(block);
    MemBlockUnlock(packedBlock);
  }
  // The packed colours are only an intermediate step and are released whether or not the record
  // block was allocated.
  MemBlockRelease(&packedBlock);
  *out = block;
  return block ? 1 : 0;
}

int ClrFountainRampInto(int relative, const FountainDesc* fill, int n, ClrRampBuffers* buffers,
                        const int16_t* model) {
  if (!fill || !buffers) return 0;
  const int count = RampCount(fill, n);
  // The buffers have a fixed size, so a longer ramp is refused before anything is written.
  if (count <= 0 || count > CLR_RAMP_MAX) return 0;
  if (!ClrRampDispatch(relative, fill, count, buffers->packed, buffers->table)) return 0;
  RecordsFromPacked(model ? *model : RampModel(fill), buffers->packed, count, buffers->records);
  return 1;
}

int ClrFountainRampCmyk(int, const FountainDesc* fill, int n, MemBlock** out) {
  *out = nullptr;
  // Checked here because this ramp does not pass through ClrRampDispatch, which tests the fill for
  // the others.
  if (!UsableFill(fill)) return 0;
  const int count = RampCount(fill, n);
  if (count <= 0) return 0;
  MemBlock* block = MemBlockAlloc(sizeof(ColorRec) * static_cast<size_t>(count));
  if (!block) return 0;
  ColorRec start = {CLR_CMYK_PERCENT, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};
  ColorRec end = start;
  ClrConvert(&start, CLR_CMYK_PERCENT, &fill->stops[0].color);
  ClrConvert(&end, CLR_CMYK_PERCENT, &fill->stops[fill->stopCount - 1].color);
  auto* records = static_cast<ColorRec*>(MemBlockLock(block));
  records[0] = start;
  for (int i = 1; i < count - 1; ++i) {
    ColorRec& c = records[i];
    c = {CLR_CMYK_PERCENT, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};
    for (int j = 0; j < 4; ++j) {
      // For an ink going from 20 to 80 over 5 colours, entry 1 is 20 + 60 * 1 / 4 = 35.
      const int64_t v = start.comp[j] + static_cast<int64_t>(end.comp[j] - start.comp[j]) * i /
                                            (count - 1);
      c.comp[j] = static_cast<uint8_t>(std::max<int64_t>(v, 0));
    }
  }
  // With a single colour the start is kept; writing the end would replace it.
  if (count > 1) records[count - 1] = end;
  MemBlockUnlock(block);
  *out = block;
  return 1;
}
