/*
 * Keeps a set of four ink curves, each a doubly linked list of points with a table of coverage per
 * level, and mixes the inks into display colours. The table is derived from the list by
 * ToneCurveBuildTable; inserting or removing a point does not refresh it, so the caller has to
 * build it again. Overprint entries hold the colour of inks printed over each other and are
 * likewise renewed by a separate call when an ink changes. ToneCurvesDisplayColors reads just the
 * tables, ink colours and overprints, never the points.
 */
#include "color/tone_curves.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "color/convert.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"

namespace {

constexpr int DEFAULT_SPOTS[TONE_MAX_INKS] = {4, 1, 2, 3};
constexpr int FULL_TINT = 100;

// The scale factors 100/255 and 255/100, applied as a product and a quotient so that a value
// that falls on a half is exactly a half, which rounds away from zero.
struct Scale {
  double times, over;
};
constexpr Scale BYTE_TO_PERCENT = {100.0, 255.0};
constexpr Scale PERCENT_TO_BYTE = {255.0, 100.0};

// The inks of each overprint entry, as bits.
constexpr int OVERPRINT_INKS[TONE_OVERPRINTS] = {0x3, 0x5, 0x9, 0x6, 0xA, 0xC,
                                                 0x7, 0xB, 0xD, 0xE, 0xF};

int NoMemory() { return ReportNoMemoryAt(__FILE__, __LINE__); }

// For example, 50 percent becomes 50 x 255 / 100 = 127.5 and rounds to 128.
int Scaled(int value, Scale s) { return int(std::lround(double(value) * s.times / s.over)); }

ToneCurvePoint* NewPoint(int x, int y) {
  auto* point = static_cast<ToneCurvePoint*>(MemCalloc(1, sizeof(ToneCurvePoint)));
  if (point == nullptr) {
    NoMemory();
    return nullptr;
  }
  point->x = int16_t(x);
  point->y = int16_t(y);
  return point;
}

void FreePoints(ToneCurveChannel* channel) {
  for (ToneCurvePoint* p = channel->first; p;) {
    ToneCurvePoint* next = p->next;
    MemFree(p);
    p = next;
  }
  // Left as an empty channel, so freeing it a second time finds no points.
  channel->first = channel->last = nullptr;
  channel->pointCount = 0;
}

// The two end points of a channel; false (reported) when memory runs out.
bool MakeEnds(ToneCurveChannel* channel, int x0, int y0, int x1, int y1) {
  channel->first = NewPoint(x0, y0);
  channel->last = channel->first ? NewPoint(x1, y1) : nullptr;
  // Reached with last null when either allocation failed; both ends are then null, and
  // ToneCurvesFree can still walk the channel.
  if (channel->last == nullptr) {
    MemFree(channel->first);
    channel->first = nullptr;
    return false;
  }
  channel->first->next = channel->last;
  channel->last->prev = channel->first;
  channel->pointCount = 2;
  return true;
}

// The catalogue colour `number` at full tint.
ColorRec SpotColor(int number) {
  ColorRec color = {CLR_CATALOG, CLR_KIND_CATALOG, nullptr, {}};
  ClrSetWord(&color, 0, number);
  ClrSetWord(&color, 2, FULL_TINT);
  return color;
}

ColorRec ToCmykPercent(const ColorRec& color) {
  // Starts as no ink, which is the result if the conversion writes nothing.
  ColorRec out = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 0);
  ClrConvert(&out, CLR_CMYK_PERCENT, &color);
  return out;
}

}  // namespace

int ToneOverprintInks(int entry) {
  // Bit i stands for channel i: entry 1 is 0x5, channels 0 and 2. An entry out of range gives 0,
  // no inks.
  return entry >= 0 && entry < TONE_OVERPRINTS ? OVERPRINT_INKS[entry] : 0;
}

ToneCurveSet* ToneCurvesCreate() {
  auto* set = static_cast<ToneCurveSet*>(MemCalloc(1, sizeof(ToneCurveSet)));
  if (set == nullptr) {
    NoMemory();
    return nullptr;
  }
  for (int i = 0; i < TONE_MAX_INKS; ++i) {
    ToneCurveChannel& c = set->channels[i];
    // The default curve is the straight line from (0, 0) to (255, 100); the table is built from
    // these ends, so they must exist first.
    if (!MakeEnds(&c, 0, 0, TONE_MAX_X, TONE_MAX_Y) || !ToneCurveBuildTable(&c)) {
      ToneCurvesFree(set);
      return nullptr;
    }
    c.inkColor = SpotColor(DEFAULT_SPOTS[i]);
  }
  set->inkCount = 1;
  set->useOverprints = 1;
  // Must follow the loop, because it mixes the ink colours of all four channels. Passing
  // TONE_MAX_INKS renews every entry.
  ToneCurvesResetOverprints(set, TONE_MAX_INKS, -1);
  return set;
}

int ToneCurvesFree(ToneCurveSet*& set) {
  if (set) {
    for (ToneCurveChannel& c : set->channels) FreePoints(&c);
    MemFree(set);
  }
  // The parameter is a reference, so the caller's own pointer becomes null; a null set is
  // accepted.
  set = nullptr;
  return 1;
}

ToneCurveSet* ToneCurvesCopy(const ToneCurveSet* set) {
  if (set == nullptr) return nullptr;
  auto* copy = static_cast<ToneCurveSet*>(MemCalloc(1, sizeof(ToneCurveSet)));
  if (copy == nullptr) {
    NoMemory();
    return nullptr;
  }
  copy->inkCount = set->inkCount;
  for (int i = 0; i < TONE_MAX_INKS; ++i) {
    const ToneCurveChannel& from = set->channels[i];
    ToneCurveChannel& to = copy->channels[i];
    to.inkColor = from.inkColor;
    // The table is copied as it stands, so a copy of a set with a stale table is just as stale.
    std::memcpy(to.table, from.table, sizeof to.table);
    if (from.first == nullptr) continue;
    if (!MakeEnds(&to, from.first->x, from.first->y, from.last->x, from.last->y)) {
      ToneCurvesFree(copy);
      return nullptr;
    }
    // The inner points in order, each before the tail.
    for (const ToneCurvePoint* p = from.first->next; p && p != from.last; p = p->next) {
      ToneCurvePoint* node = NewPoint(p->x, p->y);
      if (node == nullptr) {
        ToneCurvesFree(copy);
        return nullptr;
      }
      // Both ends already exist, so the tail always has a predecessor and the node goes in without
      // a special case. Inserting before the tail each time keeps the source order.
      node->prev = to.last->prev;
      node->next = to.last;
      to.last->prev->next = node;
      to.last->prev = node;
      ++to.pointCount;
    }
  }
  copy->useOverprints = set->useOverprints;
  std::memcpy(copy->overprints, set->overprints, sizeof copy->overprints);
  return copy;
}

int ToneCurveBuildTable(ToneCurveChannel* channel) {
  // The points with a coverage in range, in list order.
  int n = 0;
  for (const ToneCurvePoint* p = channel->first; p; p = p->next)
    if (p->y >= 0 && p->y <= TONE_MAX_Y) ++n;
  // Asks for at least one element, so that a list with no usable point does not turn into a
  // request for zero bytes.
  auto* points = static_cast<const ToneCurvePoint**>(MemAlloc(sizeof(ToneCurvePoint*) * size_t(std::max(n, 1))));
  if (points == nullptr) return NoMemory(), 0;
  int valid = 0;
  for (const ToneCurvePoint* p = channel->first; p; p = p->next)
    if (p->y >= 0 && p->y <= TONE_MAX_Y) points[valid++] = p;

  int32_t* table = channel->table;
  if (n == 2) {
    // A straight line from the first coverage to the last.
    const int y0 = points[0]->y, y1 = points[1]->y;
    // The x values are not read here: the line spans levels 0 to 255. From 0 to 100, level 128
    // gives 12800 / 255 = 50, and level 255 gives exactly the last coverage.
    for (int k = 0; k < TONE_LEVELS; ++k) table[k] = y0 + (k * (y1 - y0)) / 255;
    MemFree(points);
    return 1;
  }

  // Lagrange polynomials through a window of up to four neighbouring points that slides right
  // when the level passes the window's middle.
  const int m = std::min(n, 4), half = m / 2, lastStart = n - m;
  int j = 0;
  int32_t d[4] = {1, 1, 1, 1};
  auto denominators = [&] {
    // d[l] is the product of the x distances from point l to the others in the window, so their x
    // must differ. With x in 0..255 three factors reach at most 255 x 255 x 255 = 16581375, which
    // fits 32 bits.
    for (int l = 0; l < m; ++l) {
      d[l] = 1;
      for (int q = 0; q < m; ++q)
        if (q != l) d[l] *= int32_t(points[j + l]->x - points[j + q]->x);
    }
  };
  denominators();
  for (int k = 0; k < TONE_LEVELS; ++k) {
    const int before = j;
    // With points at x 0, 64, 128, 192 and 255, the window starts on the first four. At level 129
    // the third point, 128, is passed and it moves to the last four; there lastStart holds it. The
    // test of m keeps an empty array from being read.
    if (m > 0 && points[j + half]->x < k) ++j;
    j = std::min(j, lastStart);
    if (j != before) denominators();
    double value = 0;
    for (int l = 0; l < m; ++l) {
      int32_t numerator = 1;
      for (int q = 0; q < m; ++q)
        if (q != l) numerator *= int32_t(k - points[j + q]->x);
      value += double(numerator) / double(d[l]) * double(points[j + l]->y);
    }
    // The polynomial can swing past its points, so the value is cut to a whole number and then
    // held in 0..100.
    table[k] = std::clamp(int32_t(std::trunc(value)), 0, TONE_MAX_Y);
  }
  MemFree(points);
  return 1;
}

ToneCurvePoint* ToneCurveInsertPoint(ToneCurveChannel* channel, const ToneCurvePoint& point) {
  // The point must lie strictly between the ends, so first and last never change here and the
  // search below always has a node to stop at.
  if (channel->first == nullptr || point.x <= channel->first->x || point.x >= channel->last->x ||
      channel->pointCount >= TONE_MAX_POINTS)
    return nullptr;
  ToneCurvePoint* node = NewPoint(point.x, point.y);
  if (node == nullptr) return nullptr;
  // Before the first point whose x is not smaller.
  ToneCurvePoint* after = channel->first->next;
  while (after != channel->last && after->x < point.x) after = after->next;
  node->next = after;
  node->prev = after->prev;
  after->prev->next = node;
  after->prev = node;
  ++channel->pointCount;
  return node;
}

int ToneCurveRemovePoint(ToneCurveChannel* channel, ToneCurvePoint* node) {
  // An end point lacks a neighbour on one side, so this test refuses both ends and a channel keeps
  // at least those two.
  if (node == nullptr || node->prev == nullptr || node->next == nullptr) return 0;
  node->prev->next = node->next;
  node->next->prev = node->prev;
  MemFree(node);
  --channel->pointCount;
  return 1;
}

ToneCurvePoint* ToneCurveFindPointX(const ToneCurveChannel* channel, const ToneCurvePoint& point) {
  // Searches in list order, so when two points are near enough the earlier one wins, even if the
  // later is closer.
  for (ToneCurvePoint* p = channel->first; p; p = p->next)
    if (std::abs(p->x - point.x) <= TONE_NEAR_X) return p;
  return nullptr;
}

ToneCurvePoint* ToneCurveFindPoint(const ToneCurveChannel* channel, const ToneCurvePoint& point) {
  for (ToneCurvePoint* p = channel->first; p; p = p->next)
    if (std::abs(p->x - point.x) <= TONE_NEAR_X && std::abs(p->y - point.y) <= TONE_NEAR_Y) return p;
  return nullptr;
}

bool ToneCurveCanInsert(const ToneCurveChannel* channel, const ToneCurvePoint& point) {
  if (point.x < TONE_NEAR_X || point.x > TONE_MAX_X - TONE_NEAR_X || point.y < 0 ||
      point.y > TONE_MAX_Y || channel->first == nullptr)
    return false;
  const ToneCurvePoint* above = channel->first;
  while (above && above->x < point.x) above = above->next;
  if (above == nullptr) return false;
  // A gap of exactly TONE_NEAR_X is accepted on either side, though ToneCurveFindPointX still
  // counts that distance as near. The point count is not looked at: ToneCurveInsertPoint can still
  // refuse when the list is full.
  if (above->x - point.x < TONE_NEAR_X) return false;
  return above->prev == nullptr || point.x - above->prev->x >= TONE_NEAR_X;
}

void ToneCurvesResetOverprints(ToneCurveSet* set, int changedInk, int entry) {
  ColorRec inks[TONE_MAX_INKS];
  for (int i = 0; i < TONE_MAX_INKS; ++i) inks[i] = ToCmykPercent(set->channels[i].inkColor);
  for (int e = 0; e < TONE_OVERPRINTS; ++e) {
    const int members = OVERPRINT_INKS[e];
    // Changing ink 0 renews the seven entries that contain bit 0 and leaves 0x6, 0xA, 0xC and 0xE
    // as they are, unless entry names one of them. With changedInk at -1, just entry is renewed.
    const bool changed = changedInk == TONE_MAX_INKS ||
                         (changedInk >= 0 && changedInk < TONE_MAX_INKS && (members & (1 << changedInk)));
    if (!changed && e != entry) continue;
    InkOverprint& o = set->overprints[e];
    for (int c = 0; c < 4; ++c) {
      // The sum is not limited here: two inks of 80 and 60 give 140. It is held to 100 where the
      // entry is turned into a colour.
      o.cmyk[c] = 0;
      for (int i = 0; i < TONE_MAX_INKS; ++i)
        if (members & (1 << i)) o.cmyk[c] += inks[i].comp[c];
    }
  }
}

void ToneCurveOverprintToColor(const InkOverprint& entry, ColorRec* color) {
  *color = ClrPlain(CLR_CMYK_PERCENT, std::clamp(entry.cmyk[0], 0, 100), std::clamp(entry.cmyk[1], 0, 100),
                    std::clamp(entry.cmyk[2], 0, 100), std::clamp(entry.cmyk[3], 0, 100));
}

void ToneCurveColorToOverprint(const ColorRec& color, InkOverprint* entry) {
  const ColorRec cmyk = ToCmykPercent(color);
  for (int c = 0; c < 4; ++c) entry->cmyk[c] = cmyk.comp[c];
}

void ToneCurveInkToCmyk(const ColorRec& ink, ColorRec* out) {
  ColorRec rgb = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  ClrConvert(&rgb, CLR_RGB, &ink);
  // Byte 2 is red and byte 0 blue. The share common to all three becomes black: red 204, green
  // 102, blue 51 give 51, 153, 204, so black is 51 and the rest 0, 102, 153, in percent 0, 40, 60
  // and 20.
  int c = 255 - rgb.comp[2], m = 255 - rgb.comp[1], y = 255 - rgb.comp[0];
  const int k = std::min({c, m, y});
  c -= k;
  m -= k;
  y -= k;
  *out = ClrPlain(CLR_CMYK_PERCENT, Scaled(c, BYTE_TO_PERCENT), Scaled(m, BYTE_TO_PERCENT),
                  Scaled(y, BYTE_TO_PERCENT), Scaled(k, BYTE_TO_PERCENT));
}

void ToneCurvesDisplayColors(const ToneCurveSet* set, uint8_t rgb[TONE_LEVELS][3]) {
  const int n = std::clamp<int>(set->inkCount, 1, TONE_MAX_INKS);
  const int used = (1 << n) - 1;
  ColorRec inks[TONE_MAX_INKS];
  for (int i = 0; i < TONE_MAX_INKS; ++i) ToneCurveInkToCmyk(set->channels[i].inkColor, &inks[i]);

  for (int p = 0; p < TONE_LEVELS; ++p) {
    int32_t cover[TONE_MAX_INKS];
    for (int i = 0; i < TONE_MAX_INKS; ++i) cover[i] = set->channels[i].table[p];

    // The area each combination of inks covers alone, as if the coverages were independent:
    // its product less the areas of the larger combinations that hold it.
    int32_t area[TONE_OVERPRINTS] = {};
    if (set->useOverprints) {
      // Runs from the last entry down because the larger combinations stand later in
      // OVERPRINT_INKS: their areas must be final before they are subtracted. Two inks at 50 and
      // 40 overlap on 50 x 40 / 100 = 20. Four at 100 give a product of 100000000, which still
      // fits 32 bits.
      for (int e = TONE_OVERPRINTS - 1; e >= 0; --e) {
        const int members = OVERPRINT_INKS[e];
        if ((members & used) != members) continue;
        int32_t product = 1, scale = 1;
        for (int i = 0; i < TONE_MAX_INKS; ++i)
          if (members & (1 << i)) {
            product *= cover[i];
            scale *= 100;
          }
        area[e] = product / (scale / 100);
        for (int f = e + 1; f < TONE_OVERPRINTS; ++f)
          if ((OVERPRINT_INKS[f] & members) == members && (OVERPRINT_INKS[f] & used) == OVERPRINT_INKS[f])
            area[e] -= area[f];
      }
    }
    int32_t alone[TONE_MAX_INKS];
    for (int i = 0; i < n; ++i) {
      // What is left of an ink after its overlaps: in the example of 50 and 40 above, 30 and 20.
      // With useOverprints off the areas are zero, and the inks simply add up.
      alone[i] = cover[i];
      for (int e = 0; e < TONE_OVERPRINTS; ++e)
        if (OVERPRINT_INKS[e] & (1 << i)) alone[i] -= area[e];
    }

    int32_t cmyk[4];
    for (int c = 0; c < 4; ++c) {
      int32_t sum = 0;
      for (int i = 0; i < n; ++i) sum += inks[i].comp[c] * alone[i] / 100;
      for (int e = 0; e < TONE_OVERPRINTS; ++e) sum += set->overprints[e].cmyk[c] * area[e] / 100;
      // The sum can pass 100 when overprint values do, so it is limited before it is scaled to a
      // byte.
      cmyk[c] = Scaled(std::clamp(sum, 0, 100), PERCENT_TO_BYTE);
    }
    // The output runs opposite to the levels: level 0 fills rgb[255] and level 255 fills rgb[0].
    // Each entry is red, green, blue, the reverse of ColorRec, with black added to each ink and
    // the total capped at 255 so that no byte wraps.
    uint8_t* entry = rgb[255 - p];
    entry[0] = uint8_t(255 - std::min(cmyk[0] + cmyk[3], 255));
    entry[1] = uint8_t(255 - std::min(cmyk[1] + cmyk[3], 255));
    entry[2] = uint8_t(255 - std::min(cmyk[2] + cmyk[3], 255));
  }
}
