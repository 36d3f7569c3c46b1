/*
 * Keeps one screen description for the process, with its surface and system palette, behind a
 * mutex, and maps logical palettes onto the 256 system entries. Size and depth can change only
 * while no display is counted as open; the surface is made at the first request from whatever is
 * set then. Realizing a palette writes colours between the two groups of static entries and
 * records in the palette object which system index each of its entries got.
 */
#include "platform/gdi/screen.h"

#include <mutex>

#include "platform/gdi/gdi_internal.h"

namespace {

// Entries 0-9 and 246-255 hold the static colours, so realization writes only between these
// bounds, both included.
constexpr int FIRST_FREE = 10;
constexpr int LAST_FREE = 245;

struct ScreenState {
  std::mutex lock;
  int width = SCREEN_DEFAULT_WIDTH;
  int height = SCREEN_DEFAULT_HEIGHT;
  int bits = 32;
  std::unique_ptr<Surface> surface;
  std::shared_ptr<SurfacePalette> systemPalette;
  bool slotTaken[256] = {};
  int displayCount = 0;
};

// Allocated once and never destroyed, so the state stays usable for code that runs during static
// destruction.
ScreenState& Screen() {
  static ScreenState* state = new ScreenState;
  return *state;
}

std::shared_ptr<SurfacePalette> MakeSystemPalette() {
  auto table = std::make_shared<SurfacePalette>(256, 0);
  for (int i = 0; i < 10; ++i) {
    (*table)[i] = GDI_STATIC_COLORS[i];
    (*table)[246 + i] = GDI_STATIC_COLORS[10 + i];
  }
  return table;
}

}  // namespace

BOOL GdiSetScreen(int width, int height, int bitsPerPixel) {
  ScreenState& s = Screen();
  std::lock_guard<std::mutex> guard(s.lock);
  if ((bitsPerPixel != 32 && bitsPerPixel != 8) || width < 1 || height < 1 ||
      width > SURFACE_MAX_SIDE || height > SURFACE_MAX_SIDE ||
      int64_t{width} * height > SURFACE_MAX_PIXELS || s.displayCount > 0)
    return FALSE;
  s.width = width;
  s.height = height;
  s.bits = bitsPerPixel;
  // This destroys the old surface, so pointers got from GdiScreenSurface end here; the next call
  // there makes one of the new size.
  s.surface.reset();
  s.systemPalette = bitsPerPixel == 8 ? MakeSystemPalette() : nullptr;
  for (bool& taken : s.slotTaken) taken = false;
  return TRUE;
}

int GdiScreenBits() { return Screen().bits; }

SIZE GdiScreenSize() { return {Screen().width, Screen().height}; }

Surface* GdiScreenSurface() {
  ScreenState& s = Screen();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.surface == nullptr) {
    auto made = std::make_unique<Surface>();
    if (!SurfaceInit(made.get(), s.width, s.height, s.bits, s.systemPalette)) return nullptr;
    s.surface = std::move(made);
  }
  return s.surface.get();
}

std::shared_ptr<SurfacePalette> GdiSystemPalette() {
  ScreenState& s = Screen();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.bits == 8 && s.systemPalette == nullptr) s.systemPalette = MakeSystemPalette();
  return s.systemPalette;
}

void GdiDisplayOpened(int delta) {
  ScreenState& s = Screen();
  std::lock_guard<std::mutex> guard(s.lock);
  s.displayCount += delta;
}

uint32_t GdiNearestStatic(uint32_t rgb) {
  const uint32_t k = PaletteNearest(GDI_STATIC_COLORS, 20, rgb);
  // The 20 colours are contiguous in the source table but split in the palette: a match at 12
  // becomes 246 + (12 - 10) = 248.
  return k < 10 ? k : 246 + (k - 10);
}

UINT GdiRealizePalette(PaletteObject* palette, bool background) {
  // Fetched before the lock below, because GdiSystemPalette takes the same non-recursive mutex.
  std::shared_ptr<SurfacePalette> system = GdiSystemPalette();
  if (system == nullptr) return 0;
  ScreenState& s = Screen();
  std::lock_guard<std::mutex> guard(s.lock);
  SurfacePalette& table = *system;
  if (!background) {
    // A foreground palette claims the whole free range anew; a background one gets only the slots
    // still untaken.
    for (int i = FIRST_FREE; i <= LAST_FREE; ++i) s.slotTaken[i] = false;
  }
  UINT placed = 0;
  palette->systemIndex.assign(palette->entries.size(), 0);
  for (size_t i = 0; i < palette->entries.size(); ++i) {
    const PALETTEENTRY& e = palette->entries[i];
    const uint32_t rgb = PaletteEntryRgb(e);
    if (e.peFlags & PC_EXPLICIT) {
      // An explicit entry names a system index, not a colour: peRed becomes the index and no slot
      // is taken.
      palette->systemIndex[i] = static_cast<uint8_t>((e.peRed | (e.peGreen << 8)) & 0xFF);
      continue;
    }
    int slot = -1;
    // An equal colour already in the system palette is shared unless the entry asks for
    // a slot of its own.
    if (!(e.peFlags & (PC_NOCOLLAPSE | PC_RESERVED))) {
      for (int k = 0; k < 256 && slot < 0; ++k) {
        // An untaken slot may still show an old colour, but a later entry could overwrite it, so
        // it does not count as a match.
        const bool usable = k < FIRST_FREE || k > LAST_FREE || s.slotTaken[k];
        if (usable && table[k] == rgb) slot = k;
      }
    }
    for (int k = FIRST_FREE; k <= LAST_FREE && slot < 0; ++k) {
      if (!s.slotTaken[k]) {
        s.slotTaken[k] = true;
        table[k] = rgb;
        slot = k;
        ++placed;
      }
    }
    // With no slot left the entry settles for the nearest of all 256 colours and is not counted in
    // the result.
    if (slot < 0) slot = static_cast<int>(PaletteNearest(table.data(), 256, rgb));
    palette->systemIndex[i] = static_cast<uint8_t>(slot);
  }
  return placed;
}
