/*
 * Keeps the inverse map that a palette carries and answers nearest-entry queries through it. A
 * query finds the attached map with an atomic load and takes the mutex only when there is none
 * yet. That one mutex serves every palette and covers each change of the pointer.
 */
#include "raster/palettes/palette_lookup.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "raster/palettes/inv_map.h"
#include "raster/palettes/palette.h"

namespace {

// Held while a map is attached to or taken off any palette.
std::mutex g_attaching;

std::atomic_ref<PalInvMap*> MapOf(PaletteRec* palette) {
  return std::atomic_ref<PalInvMap*>(palette->invMap);
}

// Puts the map in place of the palette's (freed) under the lock.
void Replace(PaletteRec* palette, PalInvMap* map, int mode) {
  // The exchange publishes the finished map to the acquire loads. The old map is freed at once, so
  // no lookup may still be using its pointer.
  PalInvMapFree(MapOf(palette).exchange(map, std::memory_order_acq_rel));
  palette->lookupMode = mode;
}

}  // namespace

int PalSetLookupMode(PaletteRec* palette, int mode) {
  if (!palette || mode != PAL_LOOKUP_INVERSE_MAP) return 0;
  // Made before the old map is touched, so a failure leaves the palette as it was.
  PalInvMap* map = PalInvMapCreate(palette->count);
  if (!map) return 0;
  std::lock_guard<std::mutex> hold(g_attaching);
  Replace(palette, map, PAL_LOOKUP_INVERSE_MAP);
  return 1;
}

PalInvMap* PalAttachLookup(PaletteRec* palette) {
  if (!palette) return nullptr;
  if (PalInvMap* map = MapOf(palette).load(std::memory_order_acquire)) return map;
  std::lock_guard<std::mutex> hold(g_attaching);
  // Looks again under the lock: another thread may have attached a map since the first load, and
  // replacing it would free the one that thread now uses.
  if (PalInvMap* map = MapOf(palette).load(std::memory_order_relaxed)) return map;
  PalInvMap* map = PalInvMapCreate(palette->count);
  if (map) Replace(palette, map, PAL_LOOKUP_INVERSE_MAP);
  return map;
}

PalInvMap* PalLookupMap(const PaletteRec* palette) {
  if (!palette) return nullptr;
  return MapOf(const_cast<PaletteRec*>(palette)).load(std::memory_order_acquire);
}

int PalFreeLookup(PaletteRec* palette) {
  if (!palette) return 0;
  std::lock_guard<std::mutex> hold(g_attaching);
  Replace(palette, nullptr, PAL_LOOKUP_NONE);
  return 1;
}

int PalResetLookup(PaletteRec* palette) {
  PalInvMap* map = PalLookupMap(palette);
  return map ? PalInvMapReset(map) : 1;
}

int PalNearestIndex(PaletteRec* palette, int red, int green, int blue) {
  PalInvMap* map = PalAttachLookup(palette);
  return map ? PalMapNearest(map, red, green, blue, PalEntries(palette)) : 0;
}

void PalSnapColor(PaletteRec* palette, const uint8_t* in, uint8_t* out) {
  if (!palette) {
    // in and out may overlap here, which memcpy would not allow.
    std::memmove(out, in, 3);
    return;
  }
  const int index = PalNearestIndex(palette, in[2], in[1], in[0]);
  std::memcpy(out, PalEntries(palette) + 3 * index, 3);
}
