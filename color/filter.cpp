/*
 * Recolours runs of 24-bit pixels in place, with one small routine per effect, called through the
 * filter's apply pointer. ClrFilterInit takes the colours in RGB and ends in ClrFilterUpdate,
 * which turns amount into a factor in 256ths and sets apply, so a filter cannot run before that.
 * The brightness maps go through ClrFilterMapTable, either with one shared gradient or with a ramp
 * that RampMap builds on first use and the filter owns.
 */
#include "color/filter.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "color/cms_convert.h"
#include "color/ramp.h"
#include "foundation/memory/memory.h"

namespace {

uint32_t Pack(int red, int green, int blue) {
  return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 |
         static_cast<uint32_t>(blue) << 16;
}

// The filter colour component that matches pixel byte i (blue, green, red).
int Component(const ClrFilter* f, int i) { return i == 0 ? f->blue : i == 1 ? f->green : f->red; }

// Mixes pixel and colour with the weights rest and factor, which sum to 256. Amount 500 gives
// factor 125 and rest 131, so byte 100 with component 200 becomes (13100 + 25000) >> 8 = 148.
int Tint(ClrFilter* f, uint8_t* p, int count) {
  for (int i = 0; i < 3 * count; ++i) {
    p[i] = static_cast<uint8_t>((p[i] * f->rest + Component(f, i % 3) * f->factor) >> 8);
  }
  return 1;
}

int Subtract(ClrFilter* f, uint8_t* p, int count) {
  for (int i = 0; i < 3 * count; ++i) {
    // Takes away what the filter colour lacks: component 255 leaves the byte alone, and component
    // 0 at factor 256 takes off 255.
    const uint32_t cut = static_cast<uint32_t>((255 - Component(f, i % 3)) * f->factor) >> 8;
    p[i] = static_cast<uint8_t>(std::max<int64_t>(p[i] - static_cast<int64_t>(cut), 0));
  }
  return 1;
}

int Add(ClrFilter* f, uint8_t* p, int count) {
  for (int i = 0; i < 3 * count; ++i) {
    const uint32_t more = static_cast<uint32_t>(Component(f, i % 3) * f->factor) >> 8;
    p[i] = static_cast<uint8_t>(std::min<int64_t>(p[i] + static_cast<int64_t>(more), 255));
  }
  return 1;
}

int Invert(ClrFilter*, uint8_t* p, int count) {
  for (int i = 0; i < 3 * count; ++i) p[i] = static_cast<uint8_t>(255 - p[i]);
  return 1;
}

int Brighten(ClrFilter* f, uint8_t* p, int count) {
  if (f->factor == 0) return 1;
  for (int i = 0; i < 3 * count; ++i) {
    p[i] = static_cast<uint8_t>(std::clamp(p[i] + f->factor, 0, 255));
  }
  return 1;
}

int Monochrome(ClrFilter* f, uint8_t* p, int count) {
  for (; count > 0; --count, p += 3) {
    const int d = (p[0] + p[1] + p[2]) / 3;
    for (int i = 0; i < 3; ++i) {
      const int c = Component(f, i);
      // Brightness 0 gives the component itself and 255 gives white: for c below 255 the sum is
      // then 254, which | 1 lifts to 255. Every result is therefore odd; component 128 at
      // brightness 0 gives 129.
      p[i] = static_cast<uint8_t>((((255 - c) * d >> 8) + c) | 1);
    }
  }
  return 1;
}

// The fixed gradient of the gradient map: white, through sky, violet, purple, rose, orange and
// yellow, back to white.
struct GradientStop {
  int position, red, green, blue;
};
// Positions must rise strictly from 0 to 255, because GradientTable divides by the distance
// between neighbours and fills the entries segment by segment.
constexpr GradientStop GRADIENT[] = {
    {0, 255, 255, 255},  {31, 0, 204, 255},  {69, 102, 102, 204}, {110, 153, 0, 153},
    {156, 204, 51, 102}, {191, 255, 102, 0}, {235, 255, 255, 0},  {255, 255, 255, 255},
};

struct GradientTable {
  uint32_t entries[256];
  GradientTable() {
    for (size_t s = 0; s + 1 < std::size(GRADIENT); ++s) {
      const GradientStop& a = GRADIENT[s];
      const GradientStop& b = GRADIENT[s + 1];
      const int n = b.position - a.position;
      for (int j = 0; j < n; ++j) {
        entries[a.position + j] = Pack((a.red * (n - j) + b.red * j) / n,
                                       (a.green * (n - j) + b.green * j) / n,
                                       (a.blue * (n - j) + b.blue * j) / n);
      }
    }
    const GradientStop& last = GRADIENT[std::size(GRADIENT) - 1];
    entries[255] = Pack(last.red, last.green, last.blue);
  }
};

int GradientMap(ClrFilter* f, uint8_t* p, int count) {
  static const GradientTable table;
  // The factor turns the gradient round: amount 256 gives offset 64, so black takes entry 64 and a
  // mean of 200 wraps to entry 8.
  ClrFilterMapTable(table.entries, f->factor, p, count);
  return 1;
}

// Kinds 8 to 10: a ramp of 256 colours from the filter colour to the second colour, made on
// first use.
int RampMap(ClrFilter* f, uint8_t* p, int count) {
  // ClrFilterUpdate does not drop a table already made, so a new colour, or a change among these
  // kinds, shows only after ClrFilterFreeTable.
  if (!f->table) {
    f->table = static_cast<uint32_t*>(MemCalloc(CLR_FILTER_TABLE_ENTRIES, sizeof(uint32_t)));
    if (!f->table) return 0;
    const uint32_t start = Pack(f->red, f->green, f->blue);
    const uint32_t end = Pack(f->red2, f->green2, f->blue2);
    if (f->kind == CLR_FILTER_DUOTONE_MAP) {
      ClrRampDirect(0, start, end, 256, 1, 50, f->table);
    } else {
      ClrRampHue(0, start, end, 256, 1, 50, f->kind == CLR_FILTER_HUE_MAP_DOWN ? 1 : 2, f->table);
    }
  }
  ClrFilterMapTable(f->table, 0, p, count);
  return 1;
}

// The colour in RGB, as components 0..255 red, green, blue; fallback when there is none.
void TakeColor(const ColorRec* color, int fallback, int32_t* red, int32_t* green, int32_t* blue) {
  *red = *green = *blue = fallback;
  if (!color) return;
  ColorRec rgb = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};
  if (!CmsConvertColor(nullptr, &rgb, CLR_RGB, color)) return;
  *red = rgb.comp[2];
  *green = rgb.comp[1];
  *blue = rgb.comp[0];
}

}  // namespace

void ClrFilterMapTable(const uint32_t* table, int offset, uint8_t* pixels, int count) {
  for (; count > 0; --count, pixels += 3) {
    // The mask also brings negative sums into range: mean 10 with offset -20 gives entry 246.
    const uint32_t c = table[((pixels[0] + pixels[1] + pixels[2]) / 3 + offset) & 0xFF];
    pixels[0] = static_cast<uint8_t>(c >> 16);
    pixels[1] = static_cast<uint8_t>(c >> 8);
    pixels[2] = static_cast<uint8_t>(c);
  }
}

void ClrFilterUpdate(ClrFilter* filter) {
  const int amount = filter->amount;
  // Amounts from -3 to 3 give 0, and 999 gives 249; the jump to 256 at 1000 lets Tint replace a
  // byte by the colour exactly.
  filter->factor = amount >= 1000 ? 256 : amount <= -1000 ? -256 : amount / 4;
  filter->rest = 256 - filter->factor;
  switch (filter->kind) {
    case CLR_FILTER_TINT: filter->apply = Tint; break;
    case CLR_FILTER_SUBTRACT: filter->apply = Subtract; break;
    case CLR_FILTER_INVERT: filter->apply = Invert; break;
    case CLR_FILTER_BRIGHTEN: filter->apply = Brighten; break;
    case CLR_FILTER_MONOCHROME: filter->apply = Monochrome; break;
    case CLR_FILTER_GRADIENT_MAP: filter->apply = GradientMap; break;
    case CLR_FILTER_DUOTONE_MAP:
    case CLR_FILTER_HUE_MAP_DOWN:
    case CLR_FILTER_HUE_MAP_UP: filter->apply = RampMap; break;
    default: filter->apply = Add;
  }
}

// Overwrites table without freeing it, so a filter that may already hold one needs
// ClrFilterFreeTable first.
void ClrFilterInit(ClrFilter* filter, const ColorRec* color, int amount, int kind,
                   const ColorRec* color2) {
  filter->key = 0;
  filter->kind = static_cast<uint8_t>(kind);
  TakeColor(color, 128, &filter->red, &filter->green, &filter->blue);
  TakeColor(color2, 0, &filter->red2, &filter->green2, &filter->blue2);
  filter->amount = amount;
  filter->table = nullptr;
  ClrFilterUpdate(filter);
}

ClrFilter* ClrFilterCreate2(const ColorRec* color, int amount, int kind, const ColorRec* color2) {
  auto* filter = static_cast<ClrFilter*>(MemCalloc(1, sizeof(ClrFilter)));
  if (filter) ClrFilterInit(filter, color, amount, kind, color2);
  return filter;
}

ClrFilter* ClrFilterCreate(const ColorRec* color, int amount, int kind) {
  return ClrFilterCreate2(color, amount, kind, nullptr);
}

ClrFilter* ClrFilterClone(const ClrFilter* filter) {
  auto* copy = static_cast<ClrFilter*>(MemAlloc(sizeof(ClrFilter)));
  if (!copy) return nullptr;
  *copy = *filter;
  // With a shared pointer both filters would free the same table.
  copy->table = nullptr;
  return copy;
}

void ClrFilterFreeTable(ClrFilter* filter) {
  MemFree(filter->table);
  filter->table = nullptr;
}

// Frees the struct as well, so it is for filters from the create and clone calls, not for one set
// up in place by ClrFilterInit.
void ClrFilterFree(ClrFilter* filter) {
  if (!filter) return;
  ClrFilterFreeTable(filter);
  MemFree(filter);
}
