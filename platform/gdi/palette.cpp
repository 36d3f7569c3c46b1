/*
 * Keeps logical palettes as entry lists behind GDI handles and ties them to device contexts.
 * SelectPalette records a palette and its background flag in the context, and RealizePalette later
 * hands both on when the context has 8 bits. The two entry queries clip their range to the table
 * and take a null output as a question about its size. A handle that resolves to nothing gives 0
 * or CLR_INVALID.
 */
#include "platform/gdi/palette.h"

#include <vector>

#include "platform/gdi/gdi_internal.h"

namespace {

PaletteObject* Get(HPALETTE palette) { return GdiGet<PaletteObject>(palette, HK_PALETTE); }

}  // namespace

std::vector<uint32_t> PaletteRgbs(const PaletteObject* palette) {
  std::vector<uint32_t> colors;
  if (palette == nullptr) return colors;
  colors.reserve(palette->entries.size());
  for (const PALETTEENTRY& e : palette->entries) colors.push_back(PaletteEntryRgb(e));
  return colors;
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  GdiEnsureStarted();
  // An empty palette is refused, so a new object starts with at least one entry.
  if (palette == nullptr || palette->palNumEntries == 0) return 0;
  auto* object = new PaletteObject;
  // The entries are copied, so the caller may free its LOGPALETTE afterwards; its array must
  // really hold palNumEntries of them.
  object->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  return GdiAddObject(object, HK_PALETTE);
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || Get(palette) == nullptr) return 0;
  const HPALETTE previous = d->st.palette;
  if (previous != palette) {
    // The new palette is retained before the old one is released. Selecting the same palette again
    // touches neither hold and can only change the background flag.
    GdiRetain(palette, dc);
    GdiRelease(previous);
    d->st.palette = palette;
  }
  d->paletteBackground = forceBackground != FALSE;
  return previous;
}

UINT RealizePalette(HDC dc) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || d->deviceBits != 8) return 0;
  return GdiRealizePalette(DcPalette(d), d->paletteBackground);
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
  PaletteObject* p = Get(palette);
  if (p == nullptr) return CLR_INVALID;
  const std::vector<uint32_t> table = PaletteRgbs(p);
  return PaletteNearest(table.data(), static_cast<int>(table.size()), ColorRefToRgb(color));
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  PaletteObject* p = Get(palette);
  if (p == nullptr) return 0;
  const UINT size = static_cast<UINT>(p->entries.size());
  if (entries == nullptr) return size;
  if (start >= size) return 0;
  // Subtracting from `size` avoids the wrap that start + count could suffer: with 16 entries,
  // start 10 and count 0xFFFFFFFF give 6.
  const UINT n = count < size - start ? count : size - start;
  for (UINT i = 0; i < n; ++i) entries[i] = p->entries[start + i];
  return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  PaletteObject* p = Get(palette);
  if (p == nullptr || entries == nullptr) return 0;
  const UINT size = static_cast<UINT>(p->entries.size());
  if (start >= size) return 0;
  // Clipped in the same way, so entries are overwritten in place and the palette never grows.
  const UINT n = count < size - start ? count : size - start;
  for (UINT i = 0; i < n; ++i) p->entries[start + i] = entries[i];
  return n;
}

UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries) {
  DeviceContext* d = DcGet(dc);
  // This shared pointer keeps the table alive until the copy below is done.
  const std::shared_ptr<SurfacePalette> system = GdiSystemPalette();
  if (d == nullptr || d->deviceBits != 8 || system == nullptr) return 0;
  if (entries == nullptr) return 256;
  if (start >= 256) return 0;
  const UINT n = count < 256 - start ? count : 256 - start;
  for (UINT i = 0; i < n; ++i) {
    const uint32_t rgb = (*system)[start + i];
    entries[i] = {static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8),
                  static_cast<BYTE>(rgb), 0};
  }
  return n;
}

COLORREF GetNearestColor(HDC dc, COLORREF color) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr) return CLR_INVALID;
  return DcValueColor(d, DcColorValue(d, color));
}

BOOL UpdateColors(HDC dc) { return DcGet(dc) ? TRUE : FALSE; }
