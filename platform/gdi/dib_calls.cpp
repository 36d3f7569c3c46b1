// The calls that move DIB pixels to and from contexts and bitmaps.
#include <algorithm>
#include <cstring>

#include "platform/gdi/blit.h"
#include "platform/gdi/blit_core.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/rop.h"

namespace {

// The colours a 4-bit read-back uses: the standard 16-colour table.
constexpr uint32_t kVga16[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                 0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// The 256 colours of an 8-bit read-back from a true-colour bitmap: the 16 standard colours,
// a 6 x 6 x 6 cube and a ramp of 24 greys.
void Default256(uint32_t* table) {
  int n = 0;
  for (uint32_t c : kVga16) table[n++] = c;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        table[n++] = (uint32_t(r * 51) << 16) | (uint32_t(g * 51) << 8) | uint32_t(b * 51);
  for (int i = 0; n < 256; ++i, ++n) {
    const uint32_t v = static_cast<uint32_t>(8 + i * 10);
    table[n] = (v << 16) | (v << 8) | v;
  }
}

// Decodes the rows [y0, y0 + h) and columns [x0, x0 + w) of a DIB (rows counted from the top)
// into a colour surface; rowOf gives a stored row's bytes or null when it is not present.
// Decoded pixels of up to this many go into a buffer kept by the thread for the next call.
constexpr size_t SCRATCH_PIXELS = size_t{1} << 22;

template <class RowOf>
bool DecodeRect(const DibLayout& layout, const uint32_t* table, int x0, int y0, int w, int h,
                RowOf rowOf, Surface* out) {
  thread_local std::vector<uint32_t> scratch;
  const size_t pixels = static_cast<size_t>(w) * h;
  if (pixels <= SCRATCH_PIXELS) {
    if (scratch.size() < pixels) scratch.resize(pixels);
    SurfaceAlias(out, w, h, scratch.data(), w);
  } else if (!SurfaceInit(out, w, h, 32)) {
    return false;
  }
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = rowOf(y0 + y);
    if (row) DibDecodeRow(layout, row, x0, w, layout.bits <= 8 ? table : nullptr, SurfaceRow(*out, y));
  }
  return true;
}

// The one-to-one transfer of colour rows (24 bits, or 32 of 8 bits a channel) onto a
// true-colour surface: each row decoded straight into the destination, or into one row of
// colours for an operation that combines it with the destination (no pattern). `rowOf` gives
// the top-down row y of the DIB (null when it is not present). False, with nothing drawn, when
// the transfer is not of this kind.
template <class RowOf>
bool DirectRows(DeviceContext* d, const DibLayout& layout, uint8_t code, int x, int y, int sx,
                int sy, int width, int height, RowOf rowOf) {
  Surface& s = *d->surface;
  const bool colours = layout.bits == 24 ||
                       (layout.bits == 32 && layout.masks[0] == 0xFF0000 &&
                        layout.masks[1] == 0xFF00 && layout.masks[2] == 0xFF);
  if (!colours || s.bits != 32 || !Rop3UsesSource(code) || Rop3UsesPattern(code) || sx < 0 ||
      sy < 0 || sx + width > layout.width || sy + height > layout.height) {
    return false;
  }
  const PixelRegion& clip = DcClip(d);
  const bool copy = code == 0xCC;
  thread_local std::vector<uint32_t> row;
  if (!copy && row.size() < static_cast<size_t>(width)) row.resize(static_cast<size_t>(width));
  for (int j = 0; j < height; ++j) {
    // Rows two ahead are fetched while this one is decoded; bottom-up rows run backwards
    // through memory, which the processor does not foresee.
    if (const uint8_t* ahead = j + 2 < height ? rowOf(sy + j + 2) : nullptr) {
      const int from = sx * layout.bits / 8, to = (sx + width) * layout.bits / 8;
      for (int at = from; at < to; at += 64) __builtin_prefetch(ahead + at);
    }
    const int band = RgnBandAt(clip, y + j);
    const uint8_t* in = band < 0 ? nullptr : rowOf(sy + j);
    if (in == nullptr) continue;
    uint32_t* out = SurfaceRow(s, y + j);
    RgnBandRuns(clip, band, x, x + width, [&](int a, int e) {
      if (copy) {
        DibDecodeRow(layout, in, sx + (a - x), e - a, nullptr, out + a);
      } else {
        DibDecodeRow(layout, in, sx + (a - x), e - a, nullptr, row.data());
        Rop3Row(code, out + a, row.data(), nullptr, 0, e - a, SurfaceValueMask(s));
      }
    });
  }
  return true;
}

}  // namespace

int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                  int ySrc, int srcWidth, int srcHeight, LPCVOID bits, const BITMAPINFO* info,
                  UINT usage, DWORD rop) {
  DeviceContext* d = DcGet(dc);
  DibLayout layout;
  if (d == nullptr || info == nullptr || !DibReadHeader(&info->bmiHeader, usage, &layout))
    return 0;
  const uint8_t code = Rop3Index(rop);
  if (srcWidth == 0 || srcHeight == 0 || (Rop3UsesSource(code) && bits == nullptr)) return 0;
  SurfaceUse use(d, true);
  // The source rectangle with its rows counted from the top of the image.
  // (A negative extent runs backwards from its start point, as in BlitRun.)
  const int sx0 = srcWidth < 0 ? xSrc + srcWidth + 1 : xSrc, sx1 = sx0 + std::abs(srcWidth);
  int sy0 = srcHeight < 0 ? ySrc + srcHeight + 1 : ySrc, sy1 = sy0 + std::abs(srcHeight);
  if (!layout.topDown) {
    const int top = layout.height - sy1;
    sy1 = layout.height - sy0;
    sy0 = top;
  }
  const int cx0 = std::max(0, sx0), cx1 = std::min(layout.width, sx1);
  const int cy0 = std::max(0, sy0), cy1 = std::min(layout.height, sy1);
  if (cx0 >= cx1 || cy0 >= cy1) return 0;
  BlitSpec spec;
  const POINT a = DcToSurface(d, xDest, yDest);
  const POINT b = DcToSurface(d, xDest + destWidth, yDest + destHeight);
  spec.x = a.x, spec.y = a.y, spec.width = b.x - a.x, spec.height = b.y - a.y;
  const auto* base = static_cast<const uint8_t*>(bits);
  if (srcWidth > 0 && srcHeight > 0 && spec.width == srcWidth && spec.height == srcHeight &&
      DirectRows(d, layout, code, spec.x, spec.y, sx0, sy0, srcWidth, srcHeight,
                 [&](int y) { return DibRow(layout, base, y); })) {
    return srcHeight;
  }
  uint32_t table[256];
  const std::vector<uint32_t> palette = PaletteRgbs(d ? DcPalette(d) : nullptr);
  if (layout.bits <= 8)
    DibColorTable(info, layout, palette.data(), static_cast<int>(palette.size()), table);
  // Shrinking by taking one row of each group reads only those rows (the rows the transfer
  // takes: (2k + 1) x source height / (2 x destination height) from the top).
  const int dn = std::abs(spec.height), sn = sy1 - sy0;
  std::vector<uint8_t> used;
  if (d->st.stretchMode == COLORONCOLOR && dn > 0 && dn < sn) {
    used.assign(static_cast<size_t>(layout.height), 0);
    for (int k = 0; k < dn; ++k) {
      const int row = sy0 + static_cast<int>((2 * int64_t{k} + 1) * sn / (2 * int64_t{dn}));
      used[std::clamp(row, cy0, cy1 - 1)] = 1;
    }
  }
  Surface source;
  if (!DecodeRect(layout, table, cx0, cy0, cx1 - cx0, cy1 - cy0,
                  [&](int y) { return used.empty() || used[y] ? DibRow(layout, base, y) : nullptr; },
                  &source))
    return 0;

  SourceMap map(d, source, nullptr);
  spec.src = &source;
  spec.map = &map;
  spec.sw = srcWidth;
  spec.sh = srcHeight;
  spec.sx = (srcWidth > 0 ? sx0 : sx1 - 1) - cx0;
  spec.sy = (srcHeight > 0 ? sy0 : sy1 - 1) - cy0;
  spec.rop = code;
  spec.stretchMode = d->st.stretchMode;
  DevPaint pattern;
  if (Rop3UsesPattern(code)) {
    DcRealizeBrush(d, d->st.brush, &pattern);
    spec.pattern = &pattern;
  }
  BlitRun(d, spec);
  return std::abs(srcHeight);
}

bool GdiTakesConcurrentDibs(HDC dc) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || d->surface == nullptr) return false;
  const BitmapObject* bitmap = DcBitmap(d);
  if (bitmap && bitmap->dib && !bitmap->dib->aliased) return false;
  DcClip(d);
  return true;
}

int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc,
                      int ySrc, UINT startScan, UINT lines, LPCVOID bits,
                      const BITMAPINFO* info, UINT usage) {
  DeviceContext* d = DcGet(dc);
  DibLayout layout;
  if (d == nullptr || info == nullptr || bits == nullptr ||
      !DibReadHeader(&info->bmiHeader, usage, &layout) || width > 0x7FFFFFFF ||
      height > 0x7FFFFFFF || startScan >= static_cast<UINT>(layout.height))
    return 0;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  lines = std::min<UINT>(lines, static_cast<UINT>(layout.height) - startScan);
  if (w == 0 || h == 0 || lines == 0) return 0;
  SurfaceUse use(d, true);
  // Rows of the source rectangle counted from the top; the bits hold scans startScan ..
  // startScan + lines - 1 (scan 0 is the bottom row of a bottom-up image).
  int sy0 = ySrc, sy1 = ySrc + h;
  if (!layout.topDown) {
    sy0 = layout.height - (ySrc + h);
    sy1 = layout.height - ySrc;
  }
  const int cx0 = std::max(0, xSrc), cx1 = std::min(layout.width, xSrc + w);
  const int cy0 = std::max(0, sy0), cy1 = std::min(layout.height, sy1);
  if (cx0 >= cx1 || cy0 >= cy1) return static_cast<int>(lines);
  uint32_t table[256];
  const std::vector<uint32_t> palette = PaletteRgbs(d ? DcPalette(d) : nullptr);
  if (layout.bits <= 8)
    DibColorTable(info, layout, palette.data(), static_cast<int>(palette.size()), table);
  const auto* base = static_cast<const uint8_t*>(bits);
  auto rowOf = [&](int y) -> const uint8_t* {
    const int scan = layout.topDown ? y : layout.height - 1 - y;
    const int at = scan - static_cast<int>(startScan);
    if (at < 0 || at >= static_cast<int>(lines)) return nullptr;
    return base + static_cast<size_t>(at) * layout.rowBytes;
  };
  // Only rows that are present are drawn.
  int present0 = cy1, present1 = cy0;
  for (int y = cy0; y < cy1; ++y) {
    if (rowOf(y)) {
      present0 = std::min(present0, y);
      present1 = std::max(present1, y + 1);
    }
  }
  if (present0 >= present1) return static_cast<int>(lines);
  const POINT origin = DcToSurface(d, xDest, yDest);
  if (DirectRows(d, layout, 0xCC, origin.x + (cx0 - xSrc), origin.y + (present0 - sy0), cx0,
                 present0, cx1 - cx0, present1 - present0, rowOf)) {
    return static_cast<int>(lines);
  }
  Surface source;
  if (!DecodeRect(layout, table, cx0, present0, cx1 - cx0, present1 - present0, rowOf, &source))
    return 0;
  BlitSpec spec;
  spec.x = origin.x + (cx0 - xSrc);
  spec.y = origin.y + (present0 - sy0);
  spec.width = cx1 - cx0;
  spec.height = present1 - present0;
  SourceMap map(d, source, nullptr);
  spec.src = &source;
  spec.map = &map;
  spec.sw = spec.width;
  spec.sh = spec.height;
  BlitRun(d, spec);
  return static_cast<int>(lines);
}

int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT lines, LPVOID bits,
              BITMAPINFO* info, UINT usage) {
  DeviceContext* d = DcGet(dc);
  BitmapObject* b = GdiGet<BitmapObject>(bitmap, HK_BITMAP);
  if (d == nullptr || b == nullptr || info == nullptr || usage != DIB_RGB_COLORS) return 0;
  DibSectionPull(b);
  const Surface& s = b->surface;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  if (bits == nullptr && h.biBitCount == 0) {
    // The bitmap's own format.
    const int own = b->dib ? b->dib->header.biBitCount : s.bits;
    h = {};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = s.width;
    h.biHeight = s.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(own);
    h.biCompression = b->dib ? b->dib->header.biCompression : BI_RGB;
    h.biSizeImage = static_cast<DWORD>((s.width * own + 31) / 32 * 4 * s.height);
    return TRUE;
  }
  DibLayout layout;
  if (!DibReadHeader(&h, usage, &layout)) return 0;
  // The colour table of the read-back: the bitmap's own for its own depth, else a standard one.
  uint32_t table[256];
  int tableCount = 0;
  bool ownTable = false;
  if (layout.bits <= 8) {
    tableCount = 1 << layout.bits;
    if (s.bits == layout.bits && s.palette) {
      for (int i = 0; i < tableCount; ++i) table[i] = (*s.palette)[i];
      ownTable = true;
    } else if (layout.bits == 1) {
      table[0] = 0, table[1] = 0xFFFFFF;
    } else if (layout.bits == 4) {
      std::memcpy(table, kVga16, sizeof kVga16);
    } else if (GdiSystemPalette() != nullptr) {
      for (int i = 0; i < 256; ++i) table[i] = (*GdiSystemPalette())[i];
    } else {
      Default256(table);
    }
    RGBQUAD* colors = reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(info) + h.biSize +
                                                 (layout.colorBytes - 4 * layout.colorCount));
    for (int i = 0; i < static_cast<int>(layout.colorCount) && i < tableCount; ++i)
      colors[i] = {static_cast<BYTE>(table[i]), static_cast<BYTE>(table[i] >> 8),
                   static_cast<BYTE>(table[i] >> 16), 0};
  }
  if (bits == nullptr) {
    h.biSizeImage = layout.imageBytes;
    return TRUE;
  }
  if (startScan >= static_cast<UINT>(layout.height)) return 0;
  lines = std::min<UINT>(lines, static_cast<UINT>(layout.height) - startScan);
  auto* out = static_cast<uint8_t*>(bits);
  std::vector<uint32_t> values(static_cast<size_t>(layout.width));
  const int w = std::min(layout.width, s.width);
  for (UINT k = 0; k < lines; ++k) {
    // Scan k of the buffer is image row y counted from the top.
    const int scan = static_cast<int>(startScan + k);
    const int y = layout.topDown ? scan : layout.height - 1 - scan;
    if (y >= s.height) continue;
    const uint32_t* row = SurfaceRow(s, y);
    std::fill(values.begin(), values.end(), 0);
    for (int x = 0; x < w; ++x) {
      if (ownTable) {
        values[x] = row[x] & SurfaceValueMask(s);
      } else if (layout.bits <= 8) {
        values[x] = PaletteNearest(table, tableCount, SurfaceValueToRgb(s, row[x]));
      } else {
        values[x] = SurfaceValueToRgb(s, row[x]);
      }
    }
    DibEncodeRow(layout, out + static_cast<size_t>(k) * layout.rowBytes, 0, layout.width,
                 values.data());
  }
  return static_cast<int>(lines);
}

int SetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT lines, LPCVOID bits,
              const BITMAPINFO* info, UINT usage) {
  DeviceContext* d = dc ? DcGet(dc) : nullptr;
  BitmapObject* b = GdiGet<BitmapObject>(bitmap, HK_BITMAP);
  DibLayout layout;
  if (b == nullptr || info == nullptr || bits == nullptr ||
      !DibReadHeader(&info->bmiHeader, usage, &layout) ||
      startScan >= static_cast<UINT>(layout.height) || (usage == DIB_PAL_COLORS && d == nullptr))
    return 0;
  lines = std::min<UINT>(lines, static_cast<UINT>(layout.height) - startScan);
  DibSectionPull(b);
  Surface& s = b->surface;
  uint32_t table[256];
  const std::vector<uint32_t> palette = PaletteRgbs(d ? DcPalette(d) : nullptr);
  if (layout.bits <= 8)
    DibColorTable(info, layout, palette.data(), static_cast<int>(palette.size()), table);
  const auto* base = static_cast<const uint8_t*>(bits);
  std::vector<uint32_t> colors(static_cast<size_t>(layout.width));
  const int w = std::min(layout.width, s.width);
  for (UINT k = 0; k < lines; ++k) {
    const int scan = static_cast<int>(startScan + k);
    const int y = layout.topDown ? scan : layout.height - 1 - scan;
    if (y >= s.height) continue;
    DibDecodeRow(layout, base + static_cast<size_t>(k) * layout.rowBytes, 0, w,
                 layout.bits <= 8 ? table : nullptr, colors.data());
    uint32_t* row = SurfaceRow(s, y);
    for (int x = 0; x < w; ++x) row[x] = SurfaceRgbToValue(s, colors[x]);
  }
  DibSectionPush(b);
  return static_cast<int>(lines);
}

UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors) {
  DeviceContext* d = DcGet(dc);
  BitmapObject* bitmap = d ? DcBitmap(d) : nullptr;
  if (!bitmap || !bitmap->dib || !colors || bitmap->surface.bits > 8 || !bitmap->surface.palette)
    return 0;
  const size_t size = bitmap->surface.palette->size();
  if (start >= size) return 0;
  const UINT n = static_cast<UINT>(std::min<size_t>(count, size - start));
  // The table may be shared with copies of the surface: the section gets one of its own.
  auto table = std::make_shared<SurfacePalette>(*bitmap->surface.palette);
  for (UINT i = 0; i < n; ++i)
    (*table)[start + i] = uint32_t{colors[i].rgbRed} << 16 | uint32_t{colors[i].rgbGreen} << 8 |
                          colors[i].rgbBlue;
  bitmap->surface.palette = std::move(table);
  return n;
}
