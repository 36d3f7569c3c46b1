/*
 * Copies pixel rectangles between surfaces, one destination row at a time. For a transfer with a
 * source, a SourceMap is built first and settles on one conversion mode; BlitRun then asks
 * BuildAxis which source pixels feed each destination column and row. For each row inside the clip
 * it fetches or combines source pixels, converts the whole width through the map, and hands each
 * clip run to Rop3Row with the pattern. Combining comes before conversion, so the map sees values
 * in the source's own format.
 */
#include "platform/gdi/blit_core.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/rop.h"

SourceMap::SourceMap(DeviceContext* dest, const Surface& src, DeviceContext* source)
    : dest_(dest->surface) {
  const Surface& d = *dest->surface;
  // Text and background colours count only when a source context is given; a 1-bit source without
  // one falls through to the palette branch below. One bit to one bit keeps IDENTITY.
  if (src.bits == 1 && source != nullptr) {
    if (d.bits != 1) {
      mode_ = MONO_TO_COLOR;
      text_ = DcColorValue(dest, dest->st.textColor);
      back_ = DcColorValue(dest, dest->st.bkColor);
    }
  } else if (d.bits == 1 && source != nullptr) {
    mode_ = COLOR_TO_MONO;
    // Convert compares raw pixels with this key, so it is cut to the bits a source value can hold.
    key_ = DcColorValue(source, source->st.bkColor) & SurfaceValueMask(src);
  } else if (src.bits == 32) {
    mode_ = d.bits == 32 ? IDENTITY : NEAREST;
  } else if (!(d.bits != 32 && src.palette == d.palette)) {
    // Skipped when a destination below 32 bits uses the very same palette object: the indices
    // already agree and IDENTITY stays.
    mode_ = TABLE;
    const SurfacePalette& entries = *src.palette;
    size_t i = 0;
    for (; i < entries.size() && i < 256; ++i)
      table_[i] = d.bits == 32 ? entries[i] : SurfaceRgbToValue(d, entries[i]);
    // Convert indexes with the low eight bits of a pixel, so slots past the palette must be
    // defined too.
    std::fill(table_ + i, table_ + 256, 0u);
  }
}

void SourceMap::Convert(const uint32_t* in, uint32_t* out, int count) {
  switch (mode_) {
    case IDENTITY:
      if (in != out) std::copy(in, in + count, out);
      return;
    case MONO_TO_COLOR:
      for (int i = 0; i < count; ++i) out[i] = in[i] & 1 ? back_ : text_;
      return;
    case COLOR_TO_MONO:
      for (int i = 0; i < count; ++i) out[i] = in[i] == key_ ? 1 : 0;
      return;
    case TABLE:
      for (int i = 0; i < count; ++i) out[i] = table_[in[i] & 0xFF];
      return;
    case NEAREST:
      for (int i = 0; i < count; ++i) {
        // Results are kept for the life of the map, so a colour that repeats is matched once.
        // Convert writes this cache, so two threads must not use one map at the same time.
        auto it = cache_.find(in[i]);
        if (it == cache_.end()) it = cache_.emplace(in[i], SurfaceRgbToValue(*dest_, in[i])).first;
        out[i] = it->second;
      }
      return;
  }
}

namespace {

// The % operator keeps the sign of a, but pattern rows need an index in [0, m): Mod(-3, 8) is 5.
inline int Mod(int a, int m) {
  const int r = a % m;
  return r < 0 ? r + m : r;
}

// Which source pixels make each destination pixel along one axis.
struct Axis {
  bool plain = true;   // one to one, source index = s0 + i
  bool single = true;  // one source pixel for each destination pixel
  std::vector<int> first, count;
};

// Fills first and count with the source span of each of the dn destination pixels, or leaves both
// empty for a plain axis. Enlarging, or combine off, samples at pixel centres: 2 source pixels
// onto 4 give 0, 0, 1, 1. Shrinking with combine splits the source into adjoining groups: 5 onto 2
// gives 0-1 and 2-4. The clamp needs a limit of at least 1.
void BuildAxis(Axis* axis, int dn, int s0, int sn, bool mirror, bool combine, int limit) {
  axis->plain = dn == sn && !mirror;
  if (axis->plain) return;
  axis->first.resize(static_cast<size_t>(dn));
  axis->count.resize(static_cast<size_t>(dn));
  for (int i = 0; i < dn; ++i) {
    const int k = mirror ? dn - 1 - i : i;
    int a, n = 1;
    if (dn >= sn || !combine) {
      a = s0 + static_cast<int>((2 * int64_t{k} + 1) * sn / (2 * int64_t{dn}));
    } else {
      a = s0 + static_cast<int>(int64_t{k} * sn / dn);
      const int b = s0 + static_cast<int>((int64_t{k} + 1) * sn / dn);
      n = std::max(1, b - a);
    }
    // Positions off the surface repeat its edge pixel; plain axes never get here and are cut in
    // BlitRun instead.
    a = std::clamp(a, 0, limit - 1);
    n = std::min(n, limit - a);
    axis->first[i] = a;
    axis->count[i] = n;
    if (n != 1) axis->single = false;
  }
}

uint32_t Average(const Surface& src, int x, int nx, int y, int ny) {
  uint32_t r = 0, g = 0, b = 0;
  for (int j = 0; j < ny; ++j) {
    const uint32_t* row = SurfaceRow(src, y + j);
    for (int i = 0; i < nx; ++i) {
      const uint32_t c = SurfaceValueToRgb(src, row[x + i]);
      r += (c >> 16) & 0xFF;
      g += (c >> 8) & 0xFF;
      b += c & 0xFF;
    }
  }
  const uint32_t n = static_cast<uint32_t>(nx * ny);
  // Adding half the count rounds to nearest: a sum of 5 over 2 pixels gives 3.
  return (((r + n / 2) / n) << 16) | (((g + n / 2) / n) << 8) | ((b + n / 2) / n);
}

}  // namespace

void BlitRun(DeviceContext* dest, const BlitSpec& spec) {
  Surface& d = *dest->surface;
  // A negative extent runs from its start point backwards: x, x - 1, ..., x + extent + 1.
  auto low = [](int at, int extent) { return extent < 0 ? at + extent + 1 : at; };
  int dx0 = low(spec.x, spec.width), dy0 = low(spec.y, spec.height);
  int dw = std::abs(spec.width), dh = std::abs(spec.height);
  if (dw == 0 || dh == 0) return;
  const Surface* src = spec.src;
  int sx0 = 0, sy0 = 0, sw = 0, sh = 0;
  Axis ax, ay;
  if (src) {
    sx0 = low(spec.sx, spec.sw), sy0 = low(spec.sy, spec.sh);
    sw = std::abs(spec.sw), sh = std::abs(spec.sh);
    if (sw == 0 || sh == 0) return;
    const bool combine = spec.stretchMode != 3;  // COLORONCOLOR takes one pixel
    // Two negative extents cancel out, so at equal sizes they still make a plain axis.
    BuildAxis(&ax, dw, sx0, sw, (spec.width < 0) != (spec.sw < 0), combine, src->width);
    BuildAxis(&ay, dh, sy0, sh, (spec.height < 0) != (spec.sh < 0), combine, src->height);
    // One-to-one axes are cut to the part the source covers.
    if (ax.plain) {
      // With sx0 = -2, dw = 10 and a source 6 wide, both cuts are 2: the destination starts 2
      // later and 6 columns remain.
      const int cut0 = std::max(0, -sx0), cut1 = std::max(0, sx0 + dw - src->width);
      dx0 += cut0, sx0 += cut0, dw -= cut0 + cut1;
    }
    if (ay.plain) {
      const int cut0 = std::max(0, -sy0), cut1 = std::max(0, sy0 + dh - src->height);
      dy0 += cut0, sy0 += cut0, dh -= cut0 + cut1;
    }
    if (dw <= 0 || dh <= 0) return;
  }
  const PixelRegion& clip = DcClip(dest);
  const uint32_t mask = SurfaceValueMask(d);
  // A null brush counts as no pattern, so Rop3Row gets a null pattern row and the value 0.
  const DevPaint* pattern = spec.pattern && !spec.pattern->null ? spec.pattern : nullptr;
  // Narrow transfers (a toolbar repaint makes hundreds) keep their two rows on the stack.
  constexpr int STACK_ROW = 256;
  uint32_t rawStack[STACK_ROW], convertedStack[STACK_ROW];
  std::vector<uint32_t> rawHeap, convertedHeap;
  if (src && dw > STACK_ROW) {
    rawHeap.resize(static_cast<size_t>(dw));
    convertedHeap.resize(static_cast<size_t>(dw));
  }
  uint32_t* const raw = dw > STACK_ROW ? rawHeap.data() : rawStack;
  uint32_t* const converted = dw > STACK_ROW ? convertedHeap.data() : convertedStack;
  std::vector<uint32_t> patRow, back, kept;
  // Averaging needs colours, not palette indices; with a source of another depth, mode 4 keeps the
  // first pixel of each group.
  const bool halftone = spec.stretchMode == 4 && src && src->bits == 32;
  // Rows go bottom-up when a block moves down within one surface.
  const bool upwards = src == &d && dy0 > sy0;
  for (int step = 0; step < dh; ++step) {
    const int j = upwards ? dh - 1 - step : step;
    const int y = dy0 + j;
    const int band = RgnBandAt(clip, y);
    if (band < 0) continue;
    const uint32_t* sourceRow = nullptr;
    if (src) {
      // The source row for the whole width, combined and mapped, before anything is written.
      const int ry = ay.plain ? sy0 + j : ay.first[j];
      const int rn = ay.plain ? 1 : ay.count[j];
      // Reading in place is barred when source and destination are one surface, because an earlier
      // clip run could overwrite pixels that a later one still reads.
      if (ax.plain && rn == 1 && spec.map->Identity() && src != &d) {
        sourceRow = SurfaceRow(*src, ry) + sx0;  // read in place
      } else if (ax.plain && rn == 1 && src != &d) {
        spec.map->Convert(SurfaceRow(*src, ry) + sx0, converted, dw);
        sourceRow = converted;
      } else if (ax.plain && rn == 1) {
        const uint32_t* row = SurfaceRow(*src, ry) + sx0;
        std::copy(row, row + dw, raw);
      } else if (ax.single && rn == 1) {
        const uint32_t* row = SurfaceRow(*src, ry);
        for (int i = 0; i < dw; ++i) raw[i] = row[ax.first[i]];
      } else {
        for (int i = 0; i < dw; ++i) {
          const int cx = ax.plain ? sx0 + i : ax.first[i];
          const int cn = ax.plain ? 1 : ax.count[i];
          if (halftone) {
            raw[i] = Average(*src, cx, cn, ry, rn);
            continue;
          }
          // Seeding with the group's first pixel suits both OR and AND, since combining it with
          // itself changes nothing.
          uint32_t v = SurfaceRow(*src, ry)[cx];
          for (int r = 0; r < rn; ++r) {
            const uint32_t* row = SurfaceRow(*src, ry + r);
            for (int c = 0; c < cn; ++c) {
              if (spec.stretchMode == 2) {
                v |= row[cx + c];
              } else if (spec.stretchMode == 1) {
                v &= row[cx + c];
              }
            }
          }
          raw[i] = v;
        }
      }
      if (sourceRow == nullptr) {
        spec.map->Convert(raw, converted, dw);
        sourceRow = converted;
      }
    }
    RgnBandRuns(clip, band, dx0, dx0 + dw, [&](int a, int e) {
      const int n = e - a;
      uint32_t* out = SurfaceRow(d, y) + a;
      // The source row starts at dx0, not at column 0 of the surface, hence the shift.
      const uint32_t* s = src ? sourceRow + (a - dx0) : nullptr;
      const uint32_t* p = nullptr;
      uint32_t patValue = 0;
      const uint8_t* skip = nullptr;
      if (pattern && pattern->solid) {
        patValue = pattern->value;
      } else if (pattern) {
        patRow.resize(static_cast<size_t>(n));
        const int py = Mod(y - pattern->orgY, pattern->height);
        const uint32_t* prow = pattern->pattern.data() + static_cast<size_t>(py) * pattern->width;
        for (int i = 0, px = Mod(a - pattern->orgX, pattern->width); i < n; ++i) {
          patRow[i] = prow[px];
          if (++px == pattern->width) px = 0;
        }
        p = patRow.data();
        if (!pattern->skip.empty()) {
          skip = pattern->skip.data() + static_cast<size_t>(py) * pattern->width;
          // Saved before any operation writes the row, so that skipped pattern pixels can be put
          // back at the end.
          kept.assign(out, out + n);
        }
      }
      if (spec.mask) {
        // Both operations, then the mask picks one result per pixel.
        back.assign(out, out + n);
        // Works on a copy, so both operations start from the same destination pixels.
        Rop3Row(spec.backRop, back.data(), s, p, patValue, n, mask);
        Rop3Row(spec.rop, out, s, p, patValue, n, mask);
        // The mask is addressed like the source (MaskBlt transfers one to one).
        const int my = spec.my + (sy0 + j - spec.sy);
        for (int i = 0; i < n; ++i) {
          // Measured from the uncut source start: if cutting moved sx0 from -2 to 0, the first
          // column drawn reads mask column spec.mx + 2. Pixels outside the mask take the
          // foreground operation.
          const int mx = spec.mx + (sx0 + (a + i - dx0) - spec.sx);
          const bool fore = my < 0 || my >= spec.mask->height || mx < 0 ||
                            mx >= spec.mask->width || (SurfaceRow(*spec.mask, my)[mx] & 1);
          if (!fore) out[i] = back[i];
        }
      } else {
        Rop3Row(spec.rop, out, s, p, patValue, n, mask);
      }
      if (skip) {
        for (int i = 0; i < n; ++i)
          if (skip[Mod(a + i - pattern->orgX, pattern->width)]) out[i] = kept[i];
      }
    });
  }
}
