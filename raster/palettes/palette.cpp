/*
 * Makes, edits, compares and classifies palettes, each a single zeroed block of record and entries
 * built by PalAlloc. The kind is a stored label that PalSetEntry does not update, so PalClassify
 * has to be called after edits for it to match the entries. An attached inverse map is not reset
 * by edits either; that is left to the caller. The map belongs to the palette and is freed with
 * it.
 */
#include "raster/palettes/palette.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/palettes/inv_map.h"
#include "raster/palettes/std_palettes.h"

namespace {

// The count is stored in 16 signed bits, so callers keep it within PAL_MAX_COUNT. Zeroed memory
// makes the entries black until they are filled.
PaletteRec* PalAlloc(int kind, int count) {
  const size_t bytes = sizeof(PaletteRec) + 3 * static_cast<size_t>(count);
  auto* palette = static_cast<PaletteRec*>(MemCalloc(1, bytes));
  if (!palette) return nullptr;
  palette->kind = static_cast<int16_t>(kind);
  palette->count = static_cast<int16_t>(count);
  palette->lookupMode = PAL_LOOKUP_NONE;
  palette->invMap = nullptr;
  return palette;
}

PaletteRec* PalAllocStandard(int kind, int count, void (*fill)(uint8_t* entries)) {
  PaletteRec* palette = PalAlloc(kind, count);
  if (palette) fill(PalEntries(palette));
  return palette;
}

bool IsGray(const uint8_t* e) { return e[0] == e[1] && e[1] == e[2]; }

// True when the entries equal those of a new standard palette of `kind`.
bool EqualsStandard(const PaletteRec* palette, int kind) {
  PaletteRec* standard = PalCreate(kind, 0);
  // Running out of memory counts as a mismatch, so a standard palette may then be classed as
  // PAL_COLORS.
  if (!standard) return false;
  const bool equal = standard->count == palette->count &&
                     std::memcmp(PalEntries(standard), PalEntries(palette),
                                 3 * static_cast<size_t>(palette->count)) == 0;
  PalFree(standard);
  return equal;
}

int Classify(const PaletteRec* palette) {
  const uint8_t* e = PalEntries(palette);
  const int count = palette->count;
  // Two entries are judged apart from the rest: 0 then 255 is PAL_BW, while 255 then 0, or 0 then
  // 1, is PAL_GRAYS and never a ramp.
  if (count == 2) {
    if (!IsGray(e) || !IsGray(e + 3)) return PAL_COLORS;
    return e[0] == 0 && e[3] == 255 ? PAL_BW : PAL_GRAYS;
  }
  bool allGray = true;
  bool ramp = true;
  // The loop ends at the first coloured entry, leaving ramp half checked, which is harmless
  // because ramp is read only when all are grey. Length is not tested: 16 greys 0 .. 15 also count
  // as a ramp.
  for (int i = 0; i < count && allGray; ++i) {
    allGray = IsGray(e + 3 * i);
    ramp = ramp && e[3 * i] == i;
  }
  if (allGray) return ramp ? PAL_GRAY_RAMP : PAL_GRAYS;
  if (count == 236 && EqualsStandard(palette, PAL_STD236)) return PAL_STD236;
  if (count == 16 && EqualsStandard(palette, PAL_STD16)) return PAL_STD16;
  return PAL_COLORS;
}

}  // namespace

PaletteRec* PalCreate(int kind, int count) {
  switch (kind) {
    case PAL_BW:
      return PalAllocStandard(kind, 2, PalFillBw);
    case PAL_GRAY_RAMP:
      return PalAllocStandard(kind, 256, PalFillGray256);
    case PAL_STD236:
      return PalAllocStandard(kind, PAL_STD236_COUNT, PalFillStd236);
    case PAL_STD16:
      return PalAllocStandard(kind, PAL_STD16_COUNT, PalFill16);
    case PAL_GRAYS:
    case PAL_COLORS:
      if (count < 1 || count > PAL_MAX_COUNT) return nullptr;
      return PalAlloc(kind, count);
    default:
      return nullptr;
  }
}

int PalFree(PaletteRec* palette) {
  if (palette) PalInvMapFree(palette->invMap);
  MemFree(palette);
  return 1;
}

int PalGetKind(const PaletteRec* palette) { return palette ? palette->kind : 0; }

int PalGetCount(const PaletteRec* palette) { return palette ? palette->count : 0xFFFF; }

int PalSetEntry(PaletteRec* palette, int index, int red, int green, int blue) {
  // The cast turns -1 into 65535, above any count, but 65536 into 0, which addresses the first
  // entry.
  if (!palette || static_cast<uint16_t>(index) >= palette->count) return 0;
  uint8_t* e = PalEntries(palette) + 3 * static_cast<uint16_t>(index);
  // Components keep their low 8 bits: 256 is stored as 0.
  e[0] = static_cast<uint8_t>(blue);
  e[1] = static_cast<uint8_t>(green);
  e[2] = static_cast<uint8_t>(red);
  return 1;
}

int PalGetEntry(const PaletteRec* palette, int* red, int* green, int* blue, int index) {
  if (!palette || static_cast<uint16_t>(index) >= palette->count) return 0;
  const uint8_t* e = PalEntries(palette) + 3 * static_cast<uint16_t>(index);
  *blue = e[0];
  *green = e[1];
  *red = e[2];
  return 1;
}

PaletteRec* PalCopy(const PaletteRec* palette) {
  if (!palette || palette->count <= 0) return nullptr;
  // PalAlloc leaves the copy's map null; sharing the source's would free it twice.
  PaletteRec* copy = PalAlloc(palette->kind, palette->count);
  if (!copy) return nullptr;
  std::memcpy(PalEntries(copy), PalEntries(palette), 3 * static_cast<size_t>(palette->count));
  return copy;
}

bool PalSameEntries(const PaletteRec* a, const PaletteRec* b) {
  if (a == b) return true;
  if (!a || !b || a->count != b->count) return false;
  // A negative count compares zero bytes instead of becoming a huge size.
  const size_t bytes = size_t(3) * size_t(std::max<int>(a->count, 0));
  return std::memcmp(PalEntries(a), PalEntries(b), bytes) == 0;
}

int PalClassify(PaletteRec* palette) {
  if (!palette) return 0;
  palette->kind = static_cast<int16_t>(Classify(palette));
  return 1;
}
