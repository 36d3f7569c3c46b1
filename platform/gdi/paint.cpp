// Colour values of a context, realised brushes and the span painter every filling call ends in.
#include <algorithm>
#include <map>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/rop.h"

namespace {

bool OnSystemPalette(const DeviceContext* dc) {
  const Surface& s = *dc->surface;
  return s.bits == 8 && s.palette != nullptr && s.palette == GdiSystemPalette();
}

// The logical palette entry a palette-relative colour names.
int PaletteEntryOf(const PaletteObject* palette, COLORREF color) {
  // -1 means there is no entry at all, and callers must test for it before indexing.
  if (palette == nullptr || palette->entries.empty()) return -1;
  // A high byte of 1 marks a direct index: 0x01000005 names entry 5, and an index past the end
  // falls back to entry 0. Other colours are matched to the nearest entry.
  if ((color >> 24) == 1) {
    const int i = static_cast<int>(color & 0xFFFF);
    return i < static_cast<int>(palette->entries.size()) ? i : 0;
  }
  const std::vector<uint32_t> table = PaletteRgbs(palette);
  return static_cast<int>(
      PaletteNearest(table.data(), static_cast<int>(table.size()), ColorRefToRgb(color)));
}

// Expects x and y from 0 to 7 within one 8 by 8 cell; BDIAGONAL, for example, sets (0, 7) and (7,
// 0).
bool HatchBit(int hatch, int x, int y) {
  switch (hatch) {
    case HS_HORIZONTAL: return y == 0;
    case HS_VERTICAL: return x == 0;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 0 || y == 0;
    default: return x == y || x + y == 7;
  }
}

// The % operator keeps the sign of a, so pixels left of or above the brush origin need the
// correction: -3 modulo 8 becomes 5. m must be positive.
inline int Mod(int a, int m) {
  const int r = a % m;
  return r < 0 ? r + m : r;
}

}  // namespace

uint32_t DcResolveColor(DeviceContext* dc, COLORREF color) {
  if ((color >> 24) == 1) {
    const PaletteObject* palette = DcPalette(dc);
    const int i = PaletteEntryOf(palette, color);
    return i < 0 ? 0 : PaletteEntryRgb(palette->entries[i]);
  }
  return ColorRefToRgb(color & 0xFFFFFF);
}

uint32_t DcColorValue(DeviceContext* dc, COLORREF color) {
  const Surface& s = *dc->surface;
  if (s.bits == 32) return DcResolveColor(dc, color);
  if (!OnSystemPalette(dc)) return SurfaceRgbToValue(s, DcResolveColor(dc, color));
  // The palette screen: palette-relative colours go through the realised palette; plain
  // colours take the nearest static colour.
  if ((color >> 24) == 1 || (color >> 24) == 2) {
    const PaletteObject* palette = DcPalette(dc);
    const int i = PaletteEntryOf(palette, color);
    if (i < 0) return GdiNearestStatic(ColorRefToRgb(color & 0xFFFFFF));
    // systemIndex covers the entries that have been realised. One outside it is matched by its RGB
    // value to the static colours instead.
    if (static_cast<size_t>(i) < palette->systemIndex.size()) return palette->systemIndex[i];
    return GdiNearestStatic(PaletteEntryRgb(palette->entries[i]));
  }
  return GdiNearestStatic(ColorRefToRgb(color & 0xFFFFFF));
}

COLORREF DcValueColor(const DeviceContext* dc, uint32_t value) {
  return RgbToColorRef(SurfaceValueToRgb(*dc->surface, value));
}

void DcSolidPaint(uint32_t value, DevPaint* out) {
  *out = DevPaint();
  out->null = false;
  out->value = value;
}

// Turns a brush into pixel values for this context's surface. Colours, palette and origin are read
// now, so a change to any of them needs a new DevPaint.
void DcRealizeBrush(DeviceContext* dc, HBRUSH brush, DevPaint* out) {
  *out = DevPaint();
  BrushObject* b = GdiGet<BrushObject>(brush, HK_BRUSH);
  // An unknown handle is treated like a null brush: out stays a default DevPaint.
  if (b == nullptr || b->style == BS_NULL) return;
  out->null = false;
  if (b->style == BS_SOLID) {
    out->value = DcColorValue(dc, b->color);
    return;
  }
  out->solid = false;
  // The pattern is anchored in surface coordinates, so the context's own origin is added to the
  // brush origin.
  out->orgX = dc->st.brushOrg.x + dc->origin.x;
  out->orgY = dc->st.brushOrg.y + dc->origin.y;
  if (b->style == BS_HATCHED) {
    out->width = out->height = 8;
    const uint32_t ink = DcColorValue(dc, b->color);
    const uint32_t paper = DcColorValue(dc, dc->st.bkColor);
    const bool transparent = dc->st.bkMode == TRANSPARENT;
    out->pattern.resize(64);
    // skip is filled only for a transparent background; when it is empty, PaintPatternRun paints
    // every pixel.
    if (transparent) out->skip.assign(64, 0);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool on = HatchBit(static_cast<int>(b->hatch), x, y);
        out->pattern[y * 8 + x] = on ? ink : paper;
        if (transparent && !on) out->skip[y * 8 + x] = 1;
      }
    }
    return;
  }
  const Surface& p = b->pattern;
  out->width = p.width;
  out->height = p.height;
  out->pattern.resize(static_cast<size_t>(p.width) * p.height);
  const bool monoPattern = p.bits == 1;
  const bool monoTarget = dc->surface->bits == 1;
  const uint32_t ink = DcColorValue(dc, dc->st.textColor);
  const uint32_t paper = DcColorValue(dc, dc->st.bkColor);
  std::map<uint32_t, uint32_t> converted;
  for (int y = 0; y < p.height; ++y) {
    const uint32_t* row = SurfaceRow(p, y);
    for (int x = 0; x < p.width; ++x) {
      uint32_t& to = out->pattern[static_cast<size_t>(y) * p.width + x];
      if (monoPattern) {
        // On a monochrome surface the pattern bits are copied as they are. Elsewhere a 0 bit takes
        // the text colour and a 1 bit the background colour.
        to = monoTarget ? row[x] & 1 : (row[x] & 1 ? paper : ink);
      } else if (!b->palIndex.empty()) {
        to = DcColorValue(dc, PALETTEINDEX(b->palIndex[static_cast<size_t>(y) * p.width + x]));
      } else {
        // Each distinct colour is converted once and then reused, which spares a nearest-colour
        // search for every pixel.
        auto it = converted.find(row[x]);
        if (it == converted.end())
          it = converted.emplace(row[x], DcColorValue(dc, RgbToColorRef(row[x]))).first;
        to = it->second;
      }
    }
  }
}

namespace {

// Kept between runs so that its storage is reused; each run clears it before filling it, and one
// per thread avoids sharing.
thread_local std::vector<uint32_t> t_patternRow;

// Paints x0 up to but not including x1 on one row. The range must already be clipped, since no
// bounds are checked here. With orgY 10 and a height of 8, row 7 uses pattern row 5.
void PaintPatternRun(Surface& s, const DevPaint& paint, uint8_t rop3, int y, int x0, int x1) {
  const uint32_t mask = SurfaceValueMask(s);
  const int py = Mod(y - paint.orgY, paint.height);
  const uint32_t* pattern = paint.pattern.data() + static_cast<size_t>(py) * paint.width;
  const uint8_t* skip =
      paint.skip.empty() ? nullptr : paint.skip.data() + static_cast<size_t>(py) * paint.width;
  int x = x0;
  while (x < x1) {
    // A run of pixels to paint, up to the next pixel to leave alone.
    int px = Mod(x - paint.orgX, paint.width);
    if (skip && skip[px]) {
      ++x;
      continue;
    }
    t_patternRow.clear();
    const int start = x;
    while (x < x1 && !(skip && skip[px])) {
      t_patternRow.push_back(pattern[px]);
      ++x;
      if (++px == paint.width) px = 0;
    }
    Rop3Row(rop3, SurfaceRow(s, y) + start, nullptr, t_patternRow.data(), 0, x - start, mask);
  }
}

inline void PaintRun(Surface& s, const DevPaint& paint, uint8_t rop3, int y, int x0, int x1) {
  if (paint.solid) {
    Rop3Row(rop3, SurfaceRow(s, y) + x0, nullptr, nullptr, paint.value, x1 - x0,
            SurfaceValueMask(s));
  } else {
    PaintPatternRun(s, paint, rop3, y, x0, x1);
  }
}

}  // namespace

SpanPainter::SpanPainter(DeviceContext* dc, const DevPaint& paint, uint8_t rop3)
    : dc_(dc), paint_(paint), rop3_(rop3) {}

// The clip is looked up on the first span and then kept, so the context's clip must not change
// while a painter is in use.
void SpanPainter::operator()(int y, int x0, int x1) {
  if (paint_.null || x0 >= x1) return;
  if (clip_ == nullptr) clip_ = &DcClip(dc_);
  const std::vector<RgnBand>& bands = clip_->bands;
  // Starts from the band of the previous span and walks up or down from there, so neighbouring
  // rows cost little in either direction. This relies on bands sorted from top to bottom.
  size_t b = band_;
  while (b > 0 && bands[b - 1].bottom > y) --b;
  while (b < bands.size() && bands[b].bottom <= y) ++b;
  band_ = b;
  // The row lies below the last band or in a gap between bands, so nothing of it is visible.
  if (b == bands.size() || bands[b].top > y) return;
  RgnBandRuns(*clip_, static_cast<int>(b), x0, x1,
              [&](int a, int e) { PaintRun(*dc_->surface, paint_, rop3_, y, a, e); });
}

// For single spans: the clip is looked up afresh on each call, without the band memory that
// SpanPainter keeps.
void PaintSpan(DeviceContext* dc, const DevPaint& paint, uint8_t rop3, int y, int x0, int x1) {
  if (paint.null || x0 >= x1) return;
  RgnRowRuns(DcClip(dc), y, x0, x1,
             [&](int a, int e) { PaintRun(*dc->surface, paint, rop3, y, a, e); });
}

void PaintColumn(DeviceContext* dc, const DevPaint& paint, uint8_t rop3, int x, int y0, int y1) {
  if (paint.null || y0 >= y1) return;
  const PixelRegion& clip = DcClip(dc);
  for (size_t b = 0; b < clip.bands.size(); ++b) {
    const RgnBand& band = clip.bands[b];
    if (band.bottom <= y0) continue;
    // Bands are in top to bottom order, so none after this one can reach the column.
    if (band.top >= y1) break;
    RgnBandRuns(clip, int(b), x, x + 1, [&](int a, int e) {
      // Trims the column to the band: rows 5 to 20 against a band from 10 to 15 paint rows 10 to
      // 14.
      for (int y = std::max(y0, band.top), end = std::min(y1, band.bottom); y < end; ++y)
        PaintRun(*dc->surface, paint, rop3, y, a, e);
    });
  }
}

void PaintRegion(DeviceContext* dc, const DevPaint& paint, uint8_t rop3,
                 const PixelRegion& region) {
  // One painter serves the whole region, so its remembered band carries over from row to row. The
  // spans it gets are still cut to the context's clip.
  SpanPainter painter(dc, paint, rop3);
  RgnRowSpans(region, painter);
}
