/*
 * Runs pixel rows through the transforms of the slots, either in the engine or from lookup tables
 * sampled from the same transforms. A conversion by slot first has SlotReady build the transform
 * on demand, then Run describes both sides as channel pointers and calls the engine with the
 * thread attached. The table routines have LutReady convert a grid of colours once and then just
 * index the result. Flags and tables live in g_slots, are filled under CmsLock and are dropped by
 * CmsResetSlots. Failures come back as 0, and the fallback is left to the caller.
 */
#include "color/cms_slots.h"

#include <cstring>

#include "color/cms_engine.h"
#include "color/cms_files.h"
#include "color/cms_recipes.h"
#include "color/cms_rows.h"
#include "color/cms_state.h"
#include "color/cms_table.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"

namespace {

constexpr int SLOT_RGB_GAMUT = 16;
constexpr int SLOT_LAB_GAMUT = 43;
// The indexing in CmsApplyLut3 reaches 32 x 32 x 32 = 32768 entries and that in CmsApplyLut4
// reaches 16 x 16 x 16 x 16 = 65536, so the planes must hold at least as many.
constexpr int LUT_PLANE3 = CMS_LUT3_ENTRIES;
constexpr int LUT_PLANE4 = CMS_LUT4_ENTRIES;

CmsSlot g_slots[CMS_SLOT_COUNT];

// How a side's channels lie in its pixels: RGB stored blue, green, red is handed to the engine
// third byte first; everything else in memory order.
enum Order { REVERSED, MEMORY };

// The slot is built (at most once) and has a transform. The engine serves the slots only while
// the module runs.
bool SlotReady(int slot) {
  if (!CmsModuleRunning()) return false;
  CmsLock();
  CmsLoadEngine();
  CmsSlot& s = g_slots[slot];
  // A failure is remembered, so a recipe that cannot be built is not tried again for each block of
  // rows until CmsResetSlots clears the flag.
  if (!s.built && !s.failed) {
    s.built = CmsBuildSlot(slot);
    s.failed = !s.built;
  }
  // The transform is kept apart from the flag and can be freed on its own, so both are checked.
  const bool ready = s.built && CmsSlotTransform(slot);
  CmsUnlock();
  return ready;
}

// The slot's lookup table, built at most once while it succeeds.
bool LutReady(int slot) {
  CmsLock();
  // CmsBuildLut calls SlotReady, which takes the lock again, so CmsLock must allow the same thread
  // to enter it twice.
  if (!g_slots[slot].plane0) CmsBuildLut(slot);
  const bool ready = g_slots[slot].plane0 != nullptr;
  CmsUnlock();
  return ready;
}

void Describe(CmsBitmapDesc* desc, const uint8_t* first, int channels, Order order, int width,
              int rows, int stride) {
  uint8_t* pointers[6];
  auto* base = const_cast<uint8_t*>(first);
  // Three reversed channels get base + 2, base + 1 and base, which the engine sees as red, green,
  // blue. The array above has six places for the widest pixel, that of the six-ink rows.
  for (int i = 0; i < channels; ++i) pointers[i] = base + (order == REVERSED ? channels - 1 - i : i);
  CmsFillBitmapDesc(desc, width, rows, channels, stride, pointers);
}

// Converts rows through an engine transform, the calling thread attached around the call.
bool Run(CmsHandle transform, const uint8_t* src, int srcStride, int srcChannels, Order srcOrder,
         uint8_t* dst, int dstStride, int dstChannels, Order dstOrder, int width, int rows) {
  // An empty block counts as converted and does not reach the engine.
  if (width <= 0 || rows <= 0) return true;
  CmsBitmapDesc in, out;
  Describe(&in, src, srcChannels, srcOrder, width, rows, srcStride);
  Describe(&out, dst, dstChannels, dstOrder, width, rows, dstStride);
  const int attached = CmsEngineEnter();
  // The engine answers 0 for success. CmsEngineLeave takes the value that CmsEngineEnter returned,
  // so the two must stay paired around the call.
  const bool done = g_cmsEngine.convert(transform, &in, &out, 0, 0) == 0;
  CmsEngineLeave(attached);
  return done;
}

bool RunSlot(int slot, const uint8_t* src, int srcStride, int srcChannels, Order srcOrder,
             uint8_t* dst, int dstStride, int dstChannels, Order dstOrder, int width, int rows) {
  // SlotReady must come first, as the transform may not exist before it.
  return SlotReady(slot) && Run(CmsSlotTransform(slot), src, srcStride, srcChannels, srcOrder,
                                dst, dstStride, dstChannels, dstOrder, width, rows);
}

// The gamut mask of three-byte source rows, or null when it cannot be had: the conversion then
// goes on without the warning.
uint8_t* MaskOf(const uint8_t* src, int srcIsLab, int width, int rows, int stride) {
  // The mask has one byte a pixel in unpadded rows. It belongs to the caller, which hands it to
  // Warn or frees it when the conversion fails.
  auto* mask = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(width) * rows));
  if (mask && !CmsGamutMask(mask, src, srcIsLab, width, rows, stride)) {
    MemFree(mask);
    mask = nullptr;
  }
  return mask;
}

// Gives the masked pixels of three-byte rows the warning colour, and frees the mask.
void Warn(uint8_t* mask, uint8_t* dst, int dstStride, int width, int rows) {
  if (!mask) return;
  const uint8_t* color = CmsGamutColorBytes();
  for (int y = 0; y < rows; ++y) {
    uint8_t* row = dst + static_cast<intptr_t>(y) * dstStride;
    for (int x = 0; x < width; ++x) {
      // Mask rows are width bytes apart while the destination rows have their own stride, so the
      // two are indexed separately.
      if (mask[static_cast<intptr_t>(y) * width + x]) std::memcpy(row + 3 * x, color, 3);
    }
  }
  MemFree(mask);
}

// The slot whose RGB output the four-channel warning is computed from.
int RgbSlotOf(int slot) { return slot == 15 ? 14 : 7; }

// The four-channel source converted to RGB and masked, or null.
uint8_t* MaskOfCmyk(const uint8_t* src, int srcStride, int width, int rows, int slot,
                    bool throughLut) {
  const int stride = CmsRowStride3(width);
  auto* rgb = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(stride) * rows));
  if (!rgb) return nullptr;
  const int rgbSlot = RgbSlotOf(slot);
  const bool converted =
      throughLut ? CmsApplyLut4(rgb, stride, src, srcStride, width, rows, rgbSlot, 0) != 0
                 : CmsApplyTable4To3(rgb, stride, src, srcStride, 0, width, rows, rgbSlot, 0) != 0;
  uint8_t* mask = converted ? MaskOf(rgb, 0, width, rows, stride) : nullptr;
  MemFree(rgb);
  return mask;
}

bool GroupsForLut(int slot) {
  // With all three groups present there is nothing to tell apart. Below, a named slot asks for the
  // groups listed with it, and a slot not named passes.
  if (CmsDisplayAvailable() && CmsCompositeAvailable() && CmsPrinterTablesAvailable()) return true;
  switch (slot) {
    case 1: return CmsDisplayAvailable();
    case 5: case 7: case 8: case 12: case 14: case 15:
      return CmsPrinterTablesAvailable() && CmsDisplayAvailable();
    case 4: case 11: case 21:
      return CmsCompositeAvailable() && CmsPrinterTablesAvailable() && CmsDisplayAvailable();
  }
  return true;
}

// Splits converted three-byte results into the three planes.
void SplitPlanes(CmsSlot& s, const uint8_t* results, int entries) {
  for (int i = 0; i < entries; ++i) {
    // The results lie in blue, green, red order, so plane0 supplies the first byte of a
    // destination pixel.
    s.plane0[i] = results[3 * i];
    s.plane1[i] = results[3 * i + 1];
    s.plane2[i] = results[3 * i + 2];
  }
}

bool SetPlanes(CmsSlot& s, int entries) {
  // One block holds all three planes, so plane0 is the one pointer to free.
  s.plane0 = static_cast<uint8_t*>(MemAlloc(3 * static_cast<size_t>(entries)));
  if (!s.plane0) return false;
  s.plane1 = s.plane0 + entries;
  s.plane2 = s.plane1 + entries;
  return true;
}

void FreePlanes(CmsSlot& s) {
  MemFree(s.plane0);
  // plane0 also serves as the sign that the table exists, so it must be null again for LutReady to
  // rebuild it.
  s.plane0 = s.plane1 = s.plane2 = nullptr;
}

// The grid colours of the tables: entry i of the three-channel grid, bytes in memory order,
// and of the four-channel one.
void Grid3(uint8_t* c, int i) {
  // Five bits of i go to the top of each byte. Entry 3137 = 1 + 32 x 2 + 1024 x 3 gives the bytes
  // 8, 16, 24.
  c[0] = static_cast<uint8_t>((i << 3) & 255);
  c[1] = static_cast<uint8_t>((i >> 2) & 248);
  c[2] = static_cast<uint8_t>((i >> 7) & 248);
}
void Grid4(uint8_t* c, int i) {
  // Four bits for each ink: entry 17185 = 1 + 16 x 2 + 256 x 3 + 4096 x 4 gives 16, 32, 48, 64.
  c[0] = static_cast<uint8_t>((i << 4) & 255);
  c[1] = static_cast<uint8_t>(i & 240);
  c[2] = static_cast<uint8_t>((i >> 4) & 240);
  c[3] = static_cast<uint8_t>((i >> 8) & 240);
}

// Converts the grid of a table through the slot in one row and splits the results into the
// planes; false when a block cannot be had (*outOfMemory) or the engine fails.
bool FillLut(int slot, CmsSlot& s, int channels, bool* outOfMemory) {
  const int entries = channels == 3 ? LUT_PLANE3 : LUT_PLANE4;
  auto* grid = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(channels) * entries));
  auto* results = static_cast<uint8_t*>(MemAlloc(3 * static_cast<size_t>(entries)));
  bool done = false;
  // When the planes were had but another block was not, they stay set here and CmsBuildLut frees
  // them.
  if (!SetPlanes(s, entries) || !grid || !results) {
    *outOfMemory = true;
  } else {
    for (int i = 0; i < entries; ++i) (channels == 3 ? Grid3 : Grid4)(grid + channels * i, i);
    // The grid is read in the same channel order as real rows of that kind, so an index made from
    // the source bytes finds the matching entry. The whole grid is one row of `entries` pixels
    // without padding.
    done = Run(CmsSlotTransform(slot), grid, channels * entries, channels,
               channels == 3 ? REVERSED : MEMORY, results, 3 * entries, 3, REVERSED, entries, 1);
    if (done) SplitPlanes(s, results, entries);
  }
  MemFree(grid);
  MemFree(results);
  return done;
}

// Interpolates one output byte along its own input axis.
// (a x (8 - f) + b x f) >> 3, taken as a + ((b - a) x f >> 3) with one product.
inline uint8_t Along(const uint8_t* plane, int index, int value, int step) {
  const int a = plane[index];
  // Grid points lie 8 apart, and `step` leads to the next one on this axis. From 248 up there is
  // none, so b equals a and the index stays inside the plane.
  const int b = plane[index + (value < 248 ? step : 0)];
  // With a = 100, b = 108 and value 43 the remainder is 3, giving 100 + (24 >> 3) = 103. For a
  // falling pair such as 100 and 90 the shift rounds down: -30 >> 3 is -4, giving 96.
  return static_cast<uint8_t>(a + (((b - a) * (value & 7)) >> 3));
}

}  // namespace

const CmsSlot* CmsGetSlot(int slot) { return &g_slots[slot]; }

bool CmsSlotHasLut3(int slot) {
  return slot == 1 || slot == 4 || slot == 5 || slot == 11 || slot == 12;
}
bool CmsSlotHasLut4(int slot) { return slot == 7 || slot == 8 || slot == 14 || slot == 15; }

int CmsBuildSlot(int slot) { return CmsBuildSlotTransform(CmsSlotBuildCode(slot), slot) == 1; }

int CmsBuildLut(int slot) {
  CmsLoadEngine();
  if (!GroupsForLut(slot)) return 0;
  if (!SlotReady(slot)) return 0;
  CmsSlot& s = g_slots[slot];
  // A slot of neither kind has no table to fill; 1 then means that its transform is ready, while
  // its planes stay null.
  if (!CmsSlotHasLut3(slot) && !CmsSlotHasLut4(slot)) return 1;
  bool outOfMemory = false;
  const bool done = FillLut(slot, s, CmsSlotHasLut3(slot) ? 3 : 4, &outOfMemory);
  // Planes left from a failed fill would be taken for a finished table by LutReady.
  if (!done) FreePlanes(s);
  // Running out of memory is reported, while an engine failure shows just in the result.
  if (outOfMemory) ReportError(REPORT_CODE_GENERAL, __FILE__, __LINE__, CmsErrorText(), 1);
  return done;
}

// Clears the tables and both flags, so the next use builds each slot again, including those that
// had failed. The transforms are not freed here.
void CmsResetSlots() {
  CmsLock();
  for (CmsSlot& s : g_slots) {
    FreePlanes(s);
    s.built = 0;
    s.failed = 0;
  }
  CmsUnlock();
}

int CmsApplyTable3(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride, int srcIsLab,
                   int width, int rows, int slot, int warn) {
  if (!SlotReady(slot)) return 0;
  // The mask is taken before the conversion because dst may be the same memory as src, and it is
  // painted afterwards so that the conversion does not cover the warning colour.
  uint8_t* mask = warn ? MaskOf(src, srcIsLab, width, rows, srcStride) : nullptr;
  if (!Run(CmsSlotTransform(slot), src, srcStride, 3, srcIsLab ? MEMORY : REVERSED, dst,
           dstStride, 3, REVERSED, width, rows)) {
    MemFree(mask);
    return 0;
  }
  Warn(mask, dst, dstStride, width, rows);
  return 1;
}

int CmsApplyTable3Typed(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride,
                        int srcKind, int width, int rows, int slot, int warn) {
  if (!SlotReady(slot)) return 0;
  // Kinds 0 and 2 are read as RGB and other values as Lab.
  const bool rgb = srcKind == 0 || srcKind == 2;
  uint8_t* mask = warn ? MaskOf(src, !rgb, width, rows, srcStride) : nullptr;
  if (!Run(CmsSlotTransform(slot), src, srcStride, 3, rgb ? REVERSED : MEMORY, dst, dstStride, 3,
           MEMORY, width, rows)) {
    MemFree(mask);
    return 0;
  }
  Warn(mask, dst, dstStride, width, rows);
  return 1;
}

int CmsApplyTable3To4(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride,
                      int srcIsLab, int width, int rows, int slot) {
  return RunSlot(slot, src, srcStride, 3, srcIsLab ? MEMORY : REVERSED, dst, dstStride, 4, MEMORY,
                 width, rows);
}

int CmsApplyTable4To3(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride,
                      int dstIsLab, int width, int rows, int slot, int warn) {
  if (!SlotReady(slot)) return 0;
  // The final false computes the mask through the engine, as the conversion itself is;
  // CmsApplyLut4 passes true.
  uint8_t* mask = warn ? MaskOfCmyk(src, srcStride, width, rows, slot, false) : nullptr;
  if (!Run(CmsSlotTransform(slot), src, srcStride, 4, MEMORY, dst, dstStride, 3,
           dstIsLab ? MEMORY : REVERSED, width, rows)) {
    MemFree(mask);
    return 0;
  }
  Warn(mask, dst, dstStride, width, rows);
  return 1;
}

int CmsApplyLut3(uint8_t* dst, const uint8_t* src, int width, int rows, int stride, int slot,
                 int warn) {
  if (!LutReady(slot)) return 0;
  uint8_t* mask = warn ? MaskOf(src, 0, width, rows, stride) : nullptr;
  const CmsSlot& s = g_slots[slot];
  for (int y = 0; y < rows; ++y) {
    const uint8_t* in = src + static_cast<intptr_t>(y) * stride;
    uint8_t* out = dst + static_cast<intptr_t>(y) * stride;
    for (int x = 0; x < width; ++x, in += 3, out += 3) {
      // All three bytes are read before the first is written, so dst may be src.
      const int s0 = in[0], s1 = in[1], s2 = in[2];
      // Bytes 43, 20, 200 give 5 + 32 x 2 + 1024 x 25 = 25669. Each output byte is then
      // interpolated along its own input axis, while the other two inputs count in steps of 8.
      const int i = (s0 >> 3) + 32 * (s1 >> 3) + 1024 * (s2 >> 3);
      out[0] = Along(s.plane0, i, s0, 1);
      out[1] = Along(s.plane1, i, s1, 32);
      out[2] = Along(s.plane2, i, s2, 1024);
    }
  }
  Warn(mask, dst, stride, width, rows);
  return 1;
}

int CmsApplyLut4(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride, int width,
                 int rows, int slot, int warn) {
  if (!LutReady(slot)) return 0;
  uint8_t* mask = warn ? MaskOfCmyk(src, srcStride, width, rows, slot, true) : nullptr;
  const CmsSlot& s = g_slots[slot];
  for (int y = 0; y < rows; ++y) {
    const uint8_t* in = src + static_cast<intptr_t>(y) * srcStride;
    uint8_t* out = dst + static_cast<intptr_t>(y) * dstStride;
    for (int x = 0; x < width; ++x, in += 4, out += 3) {
      // Inverts Grid4: inks 16, 32, 48, 64 give 1 + 32 + 768 + 16384 = 17185. Nothing is
      // interpolated, so an ink of 255 uses the entry for 240.
      const int i = (in[0] >> 4) + (in[1] & 240) + 16 * (in[2] & 240) + 256 * (in[3] & 240);
      out[0] = s.plane0[i];
      out[1] = s.plane1[i];
      out[2] = s.plane2[i];
    }
  }
  Warn(mask, dst, dstStride, width, rows);
  return 1;
}

int CmsGamutMask(uint8_t* mask, const uint8_t* src, int srcIsLab, int width, int rows,
                 int stride) {
  // The mask is a one-channel destination with a stride of width, which is how Warn reads it.
  return RunSlot(srcIsLab ? SLOT_LAB_GAMUT : SLOT_RGB_GAMUT, src, stride, 3,
                 srcIsLab ? MEMORY : REVERSED, mask, width, 1, MEMORY, width, rows);
}

int CmsApplySixInk(CmsHandle transform, uint8_t* dst, int dstStride, const uint8_t* src,
                   int srcStride, int width, int rows) {
  // The caller supplies the transform, so no slot or SlotReady is involved.
  return Run(transform, src, srcStride, 3, REVERSED, dst, dstStride, 6, MEMORY, width, rows);
}

void CmsFillBitmapDesc(CmsBitmapDesc* desc, int width, int rows, int channels, int stride,
                       uint8_t* const* channelPointers) {
  *desc = CmsBitmapDesc{CMS_DESC_VERSION, width, rows, channels, stride, channels, {}};
  // The limit keeps a larger channel count from writing past the descriptor's pointer array.
  for (int i = 0; i < channels && i < CMS_DESC_MAX_CHANNELS; ++i) {
    desc->channel[i] = channelPointers[i];
  }
}

int CmsCopyRowBytes(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride,
                    int bytesPerRow, int rows) {
  // A negative byte count would become a huge size_t, so the loop does not start for it. memmove
  // allows a row to be copied onto itself.
  for (int y = 0; y < rows && bytesPerRow > 0; ++y) {
    std::memmove(dst + static_cast<intptr_t>(y) * dstStride,
                 src + static_cast<intptr_t>(y) * srcStride, static_cast<size_t>(bytesPerRow));
  }
  return 1;
}
