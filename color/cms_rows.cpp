/*
 * Chooses how each block of pixel rows is converted and falls back when the chosen way gives
 * nothing. A converter first tests the settings that govern it, lets CmsPairSlot pick one slot of
 * a pair from the profile table, and passes that slot to Run, which reads its mode and leaves
 * RunShape to call the matching routine of the slot layer. A result other than WRITTEN leads to a
 * fallback: another slot, a byte copy between three-byte rows, or the complement formulas where
 * CMYK is involved. Several converters are composed of others through a temporary buffer or in
 * place in the destination, so a change to one reaches the simulations and separations built on
 * it. No state is kept here between calls.
 */
#include "color/cms_rows.h"

#include <algorithm>
#include <cstring>

#include "color/cms_engine.h"
#include "color/cms_recipes.h"
#include "color/cms_slots.h"
#include "color/cms_state.h"
#include "color/cms_table.h"
#include "foundation/memory/memory.h"

namespace {

// CMYK 0..255 to blue, green, red: each ink and the black darken their complement.
void CmykToBgr(uint8_t* bgr, const uint8_t* cmyk) {
  // The sums are capped at 255 so that heavy ink plus black gives 0 and does not wrap. CMYK 200,
  // 50, 0, 100 gives red 255 - 255 = 0, green 255 - 150 = 105 and blue 255 - 100 = 155.
  const int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
  bgr[0] = static_cast<uint8_t>(255 - std::min(y + k, 255));
  bgr[1] = static_cast<uint8_t>(255 - std::min(m + k, 255));
  bgr[2] = static_cast<uint8_t>(255 - std::min(c + k, 255));
}

// Blue, green, red to CMYK with full black generation and full under-colour removal.
void BgrToCmyk(uint8_t* cmyk, const uint8_t* bgr) {
  // Red is the third byte, so cyan comes from bgr[2]. Blue 50, green 100, red 200 give c 55, m
  // 155, y 205 and k 55, stored as 0, 100, 150, 55. Adding k back restores each complement
  // exactly, so CmykToBgr returns the same 50, 100, 200.
  const int c = 255 - bgr[2], m = 255 - bgr[1], y = 255 - bgr[0];
  const int k = std::min({c, m, y});
  cmyk[0] = static_cast<uint8_t>(c - k);
  cmyk[1] = static_cast<uint8_t>(m - k);
  cmyk[2] = static_cast<uint8_t>(y - k);
  cmyk[3] = static_cast<uint8_t>(k);
}

// Runs a per-pixel formula over the rows; each pixel is read whole before it is written.
template <int SrcBytes, int DstBytes, typename Pixel>
int ConvertRows(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride, int width, int rows,
                Pixel pixel) {
  // Rows are addressed from the start by stride, so padding bytes are neither read nor written.
  // Widening y before the product keeps the offset out of int range trouble on large images.
  for (int y = 0; y < rows; ++y) {
    const uint8_t* s = src + static_cast<intptr_t>(y) * srcStride;
    uint8_t* d = dst + static_cast<intptr_t>(y) * dstStride;
    for (int x = 0; x < width; ++x) {
      // The copy lets a row be converted in place when the destination pixel is no wider than the
      // source pixel: from four bytes to three, pixel x writes up to byte 3x + 2, before the
      // unread source at 4x + 4. From three to four, pixel 0 would already overwrite the first
      // byte of pixel 1, so that direction needs separate buffers.
      uint8_t in[SrcBytes];
      std::memcpy(in, s + SrcBytes * x, SrcBytes);
      pixel(d + DstBytes * x, in);
    }
  }
  // The formulas cannot fail, so their callers return this 1 directly as their own success.
  return 1;
}

int CmykFormula(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride, int width,
                int rows) {
  return ConvertRows<4, 3>(dst, dstStride, src, srcStride, width, rows, CmykToBgr);
}

int RgbFormula(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride, int width,
               int rows) {
  return ConvertRows<3, 4>(dst, dstStride, src, srcStride, width, rows, BgrToCmyk);
}

// Just the 3 x width pixel bytes are copied; the padding at the end of each destination row keeps
// what it held.
int Copy3(uint8_t* dst, int dstStride, const uint8_t* src, int srcStride, int width, int rows) {
  return CmsCopyRowBytes(dst, dstStride, src, srcStride, 3 * width, rows);
}

// Both sides have the padded stride. CmsCopyRowBytes moves rows with memmove, so this also works
// when dst and src are the same buffer, as in the in-place steps of CmsCmykToDisplayRows.
int Copy3(uint8_t* dst, const uint8_t* src, int width, int rows) {
  const int stride = CmsRowStride3(width);
  return Copy3(dst, stride, src, stride, width, rows);
}

// A temporary row buffer, freed when it goes.
struct Buffer {
  // data is null when the allocation fails, so users test it before converting into it.
  explicit Buffer(size_t bytes) : data(static_cast<uint8_t*>(MemAlloc(bytes))) {}
  ~Buffer() { MemFree(data); }
  // A copy would free the same block a second time.
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  uint8_t* data;
};

// The stride includes the padding: 5 pixels take 16 bytes, so 10 rows take 160. The product is
// made in size_t so that large images do not overflow an int.
size_t Bytes3(int width, int rows) { return static_cast<size_t>(CmsRowStride3(width)) * rows; }
size_t Bytes4(int width, int rows) { return static_cast<size_t>(4) * width * rows; }

// What running a slot in the table's mode gave: written (also for a mode outside 0..2, which
// leaves the destination as it was), the mode is off, or the slot failed.
enum Path { WRITTEN, MODE_OFF, FAILED };

// The shape of a slot's rows: what the source and the destination hold.
enum Shape {
  RGB_TO_RGB,  // three bytes blue, green, red on both sides
  LAB_TO_RGB,
  RGB_TO_LAB,
  LAB_TO_LAB,
  RGB_TO_CMYK,
  LAB_TO_CMYK,
  CMYK_TO_RGB,
  CMYK_TO_LAB,
};

// The slot routines take a 0 or 1 after the source stride that marks Lab: on the source side for
// three-byte sources, on the destination side for CMYK sources. The Typed routine is the one that
// writes its three bytes in memory order, which Lab needs, where CmsApplyTable3 writes blue,
// green, red.
bool RunShape(int slot, int mode, Shape shape, uint8_t* dst, int dstStride, const uint8_t* src,
              int srcStride, int width, int rows, int warn) {
  const bool fast = mode == CMS_MODE_FAST;
  switch (shape) {
    case RGB_TO_RGB:
      // The table routine knows a single stride for both sides, so rows with different strides go
      // through the engine even in fast mode, as do slots that have no table.
      if (fast && CmsSlotHasLut3(slot) && dstStride == srcStride) {
        return CmsApplyLut3(dst, src, width, rows, srcStride, slot, warn);
      }
      return CmsApplyTable3(dst, dstStride, src, srcStride, 0, width, rows, slot, warn);
    case LAB_TO_RGB: return CmsApplyTable3(dst, dstStride, src, srcStride, 1, width, rows, slot, warn);
    case RGB_TO_LAB: return CmsApplyTable3Typed(dst, dstStride, src, srcStride, 0, width, rows, slot, warn);
    case LAB_TO_LAB: return CmsApplyTable3Typed(dst, dstStride, src, srcStride, 1, width, rows, slot, warn);
    // The conversions to CMYK take no warning, because the warning colour is three bytes wide;
    // warn has no effect on these two shapes.
    case RGB_TO_CMYK: return CmsApplyTable3To4(dst, dstStride, src, srcStride, 0, width, rows, slot);
    case LAB_TO_CMYK: return CmsApplyTable3To4(dst, dstStride, src, srcStride, 1, width, rows, slot);
    case CMYK_TO_RGB:
      // The four-channel table routine takes both strides, so having a table is the one condition
      // besides the mode.
      if (fast && CmsSlotHasLut4(slot)) {
        return CmsApplyLut4(dst, dstStride, src, srcStride, width, rows, slot, warn);
      }
      return CmsApplyTable4To3(dst, dstStride, src, srcStride, 0, width, rows, slot, warn);
    case CMYK_TO_LAB:
      return CmsApplyTable4To3(dst, dstStride, src, srcStride, 1, width, rows, slot, warn);
  }
  // Reached just for a value outside the enumeration, since each shape returns above.
  return false;
}

// Runs the slot in the table's mode (exact without a table). With `offConverts` mode 0 goes
// through the engine as well.
Path Run(const CmsProfileTable* table, int slot, Shape shape, uint8_t* dst, int dstStride,
         const uint8_t* src, int srcStride, int width, int rows, int warn,
         bool offConverts = false) {
  // MODE_OFF and FAILED are kept apart because CmsLabPrinterRows tries another slot for the first
  // but not for the second.
  int mode = CmsSlotMode(table, slot);
  if (mode == CMS_MODE_OFF) {
    if (!offConverts) return MODE_OFF;
    mode = CMS_MODE_EXACT;
  }
  // Answering WRITTEN for an unknown mode also keeps the callers from running their copy or
  // formula over the destination.
  if (mode != CMS_MODE_EXACT && mode != CMS_MODE_FAST) return WRITTEN;
  return RunShape(slot, mode, shape, dst, dstStride, src, srcStride, width, rows, warn) ? WRITTEN
                                                                                     : FAILED;
}

// The same for padded three-byte rows on both sides.
Path Run3(const CmsProfileTable* table, int slot, Shape shape, uint8_t* dst, const uint8_t* src,
          int width, int rows, int warn, bool offConverts = false) {
  const int stride = CmsRowStride3(width);
  return Run(table, slot, shape, dst, stride, src, stride, width, rows, warn, offConverts);
}

// RGB or Lab through the printer's CMYK into a temporary, then CMYK to the display, or back by
// the formula for a CMYK composite printer.
int ThroughCmyk(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                int rows, bool lab, bool byFormula) {
  // The temporary has unpadded rows of 4 x width bytes, the layout that the fixed-stride CMYK
  // converters assume on both sides of it.
  Buffer cmyk(Bytes4(width, rows));
  if (!cmyk.data) return 0;
  if (lab) {
    CmsLabToCmykRows(table, cmyk.data, src, width, rows);
  } else {
    CmsRgbToCmykRows(table, cmyk.data, src, width, rows);
  }
  // The formula brings the ink values straight back to blue, green, red, with no display profile
  // or correction applied.
  if (byFormula) return CmykFormula(dst, CmsRowStride3(width), cmyk.data, 4 * width, width, rows);
  return CmsCmykToDisplayRows(table, dst, cmyk.data, width, rows);
}

int GamutMap(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int srcIsLab,
             int width, int rows, bool printer) {
  // Without the group's tables the slot is not even asked for, so no build is attempted.
  if (CmsGroupAvailable(printer)) {
    // The RGB pairs interleave, 17 with 19 and 18 with 20, while the Lab pairs are neighbours, 39
    // with 40 and 41 with 42. A second slot can therefore not be derived from the first by a fixed
    // step.
    const int slot = srcIsLab ? (printer ? CmsPairSlot(table, 41, 42) : CmsPairSlot(table, 39, 40))
                              : (printer ? CmsPairSlot(table, 18, 20) : CmsPairSlot(table, 17, 19));
    if (Run3(table, slot, srcIsLab ? LAB_TO_LAB : RGB_TO_RGB, dst, src, width, rows, 0) == WRITTEN) {
      return 1;
    }
  }
  // Colours that could not be mapped are passed on unchanged and the result is still 1, so a
  // caller cannot tell a mapped block from a copied one.
  return Copy3(dst, src, width, rows);
}

}  // namespace

// The settings and the mode are tested before Run3, so slot 0 is not built for nothing. Testing
// for the exact mode also turns an unknown mode into a copy, where Run would report WRITTEN with
// the destination untouched.
int CmsCorrectRgbRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                      int rows) {
  // Only the exact mode corrects; the monitor correction has no table.
  if (CmsCorrectionAvailable() && CmsEnabled() && CmsSlotMode(table, 0) == CMS_MODE_EXACT &&
      Run3(table, 0, RGB_TO_RGB, dst, src, width, rows, 0) == WRITTEN) {
    return 1;
  }
  return Copy3(dst, src, width, rows);
}

// CmsCmykToDisplayRows calls this with dst equal to src, so the copy at the end must accept the
// same buffer on both sides.
int CmsCorrectRgbRowsDisplay(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src,
                             int width, int rows) {
  if (CmsDisplayEnabled() && Run3(table, 1, RGB_TO_RGB, dst, src, width, rows, 0) == WRITTEN) {
    return 1;
  }
  return Copy3(dst, src, width, rows);
}

int CmsLabToMonitorRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src,
                        int width, int rows) {
  // Slot 26 is taken when the display is enabled and the table does not switch it off; otherwise
  // slot 23 turns Lab into plain monitor RGB. Slot 23 still obeys its own mode, and if that is off
  // the Lab bytes are copied as they are.
  const int slot = CmsDisplayEnabled() && CmsSlotMode(table, 26) != CMS_MODE_OFF ? 26 : 23;
  if (Run3(table, slot, LAB_TO_RGB, dst, src, width, rows, 0) == WRITTEN) return 1;
  return Copy3(dst, src, width, rows);
}

int CmsCompositeRgbRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src,
                        int width, int rows) {
  if (CmsCompositeEnabled()) {
    // The destination holds three bytes a pixel even for a CMYK printer, so the rows are separated
    // and then recombined by the formula to show the effect of the inks.
    if (CmsCompositeIsCmyk()) return ThroughCmyk(table, dst, src, width, rows, false, true);
    if (Run3(table, CmsPairSlot(table, 2, 9), RGB_TO_RGB, dst, src, width, rows, 0) == WRITTEN) {
      return 1;
    }
  }
  return Copy3(dst, src, width, rows);
}

int CmsCompositeLabRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src,
                        int width, int rows) {
  if (CmsCompositeIsCmyk()) return ThroughCmyk(table, dst, src, width, rows, true, true);
  int slot = CmsPairSlot(table, 27, 33);
  // A missing composite group or a slot that is off selects slot 23, so that Lab is still
  // converted to RGB and not handed on as raw bytes.
  if (!CmsCompositeAvailable() || CmsSlotMode(table, slot) == CMS_MODE_OFF) slot = 23;
  if (Run3(table, slot, LAB_TO_RGB, dst, src, width, rows, 0) == WRITTEN) return 1;
  return Copy3(dst, src, width, rows);
}

int CmsPrinterRgbRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                      int rows) {
  if (CmsEnabled()) {
    // Showing a print needs both groups. Without the display group the result is what the
    // composite printer is sent, and without the composite group it is the plain display
    // conversion. When both are missing the composite route is taken, as it is tested first.
    if (!CmsDisplayAvailable()) return CmsCompositeRgbRows(table, dst, src, width, rows);
    if (!CmsCompositeAvailable()) return CmsCorrectRgbRowsDisplay(table, dst, src, width, rows);
    // The gamut warning is passed on here alone; the two shorter routes above do not mark any
    // pixels.
    if (Run3(table, CmsPairSlot(table, 4, 11), RGB_TO_RGB, dst, src, width, rows,
             CmsGamutWarningOn()) == WRITTEN) {
      return 1;
    }
  }
  return Copy3(dst, src, width, rows);
}

int CmsLabPrinterRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                      int rows) {
  if (!CmsDisplayAvailable()) return CmsCompositeLabRows(table, dst, src, width, rows);
  if (!CmsCompositeAvailable()) return CmsLabToMonitorRows(table, dst, src, width, rows);
  const int slot = CmsPairSlot(table, 29, 35);
  // A slot switched off leads to slot 23 without the warning, so the Lab rows still become RGB. A
  // slot that failed goes on to the copy without a second attempt.
  Path path = Run3(table, slot, LAB_TO_RGB, dst, src, width, rows, CmsGamutWarningOn());
  if (path == MODE_OFF) path = Run3(table, 23, LAB_TO_RGB, dst, src, width, rows, 0);
  if (path == WRITTEN) return 1;
  return Copy3(dst, src, width, rows);
}

int CmsCmykToDisplayRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src,
                         int width, int rows) {
  // Without simulation the rows become RGB in the destination and are then corrected for the
  // display in place. This works because both steps use the same padded stride.
  if (!CmsSimulationEnabled()) {
    CmsCmykToRgbRows(table, dst, src, width, rows);
    return CmsCorrectRgbRowsDisplay(table, dst, dst, width, rows);
  }
  const bool throughCmyk = CmsSimulateThroughCmyk();
  // An RGB composite printer that is not simulated through CMYK is shown by the RGB print path,
  // again in place in dst.
  if (!CmsCompositeIsCmyk() && !throughCmyk) {
    CmsCmykToRgbRows(table, dst, src, width, rows);
    return CmsPrinterRgbRows(table, dst, dst, width, rows);
  }
  // The simulation flag takes precedence over the kind of composite printer. Of these four slots 8
  // and 15 have lookup tables, so 21 and 22 use the engine even in fast mode.
  const int slot = throughCmyk ? CmsPairSlot(table, 8, 15) : CmsPairSlot(table, 21, 22);
  const int stride = CmsRowStride3(width);
  if (Run(table, slot, CMYK_TO_RGB, dst, stride, src, 4 * width, width, rows, 0) == WRITTEN) {
    return 1;
  }
  return CmykFormula(dst, stride, src, 4 * width, width, rows);
}

int CmsCmykRoundTripRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src,
                         int width, int rows) {
  // With simulation off, CmsCmykToDisplayRows ends in the display correction, so the route through
  // ThroughCmyk does not lead back here.
  if (!CmsSimulationEnabled()) return ThroughCmyk(table, dst, src, width, rows, false, false);
  if (Run3(table, CmsPairSlot(table, 5, 12), RGB_TO_RGB, dst, src, width, rows,
           CmsGamutWarningOn()) == WRITTEN) {
    return 1;
  }
  return Copy3(dst, src, width, rows);
}

int CmsLabToDisplayRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src,
                        int width, int rows) {
  if (!CmsSimulationEnabled()) return ThroughCmyk(table, dst, src, width, rows, true, false);
  // The last argument makes a slot whose mode is off convert through the engine, so the Lab bytes
  // are copied just when the slot fails.
  if (Run3(table, CmsPairSlot(table, 30, 36), LAB_TO_RGB, dst, src, width, rows,
           CmsGamutWarningOn(), true) == WRITTEN) {
    return 1;
  }
  return Copy3(dst, src, width, rows);
}

// The profile table is ignored: slot 23 is run through the engine whatever its mode. The offset
// rows go into a buffer so that the caller's source stays as it was, and if the slot fails the
// signed source bytes are what is copied.
int CmsSignedLabToMonitorRows(const CmsProfileTable*, uint8_t* dst, const uint8_t* src,
                              int width, int rows) {
  const int stride = CmsRowStride3(width);
  Buffer offset(Bytes3(width, rows));
  if (!offset.data) return 0;
  ConvertRows<3, 3>(offset.data, stride, src, stride, width, rows, [](uint8_t* out, const uint8_t* in) {
    out[0] = in[0];
    // Flipping the top bit adds 128 to a signed byte: -10 is 0xF6 and becomes 0x76, which is 118.
    // L has no sign and is kept.
    out[1] = in[1] ^ 0x80;
    out[2] = in[2] ^ 0x80;
  });
  if (CmsApplyTable3(dst, stride, offset.data, stride, 1, width, rows, 23, 0)) return 1;
  return Copy3(dst, src, width, rows);
}

int CmsCmykToRgbRowsEx(const CmsProfileTable* table, uint8_t* dst, int dstStride,
                       const uint8_t* src, int srcStride, int width, int rows) {
  // The enabling test comes first, so a switched-off conversion does not build a slot. Both the
  // slot and the formula honour the caller's strides, and the formula makes success certain.
  if (CmsCmykToRgbEnabled() &&
      Run(table, CmsPairSlot(table, 7, 14), CMYK_TO_RGB, dst, dstStride, src, srcStride, width,
          rows, 0) == WRITTEN) {
    return 1;
  }
  return CmykFormula(dst, dstStride, src, srcStride, width, rows);
}

int CmsCmykToRgbRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                     int rows) {
  return CmsCmykToRgbRowsEx(table, dst, CmsRowStride3(width), src, 4 * width, width, rows);
}

int CmsRgbToCmykRowsEx(const CmsProfileTable* table, uint8_t* dst, int dstStride,
                       const uint8_t* src, int srcStride, int width, int rows) {
  // Both tests must hold before the pair is tried; otherwise the formula separates the rows with
  // full black generation, for which no profile is needed.
  if (CmsPrinterTablesAvailable() && CmsProfileEnabled() &&
      Run(table, CmsPairSlot(table, 3, 10), RGB_TO_CMYK, dst, dstStride, src, srcStride, width,
          rows, 0) == WRITTEN) {
    return 1;
  }
  return RgbFormula(dst, dstStride, src, srcStride, width, rows);
}

int CmsRgbToCmykRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                     int rows) {
  return CmsRgbToCmykRowsEx(table, dst, 4 * width, src, CmsRowStride3(width), width, rows);
}

// Without the printer's tables CMYK and Lab meet in the formula's RGB, which goes on as RGB
// rows go: through the engine's Lab when it runs, else as its bytes (Lab bytes then being taken
// as blue, green, red everywhere).
int CmsCmykToLabRowsEx(const CmsProfileTable* table, uint8_t* dst, int dstStride,
                       const uint8_t* src, int srcStride, int width, int rows) {
  // Mode off still goes through the engine here, so the detour below is taken when the conversion
  // is disabled or the slot fails.
  if (CmsCmykToRgbEnabled() &&
      Run(table, CmsPairSlot(table, 32, 38), CMYK_TO_LAB, dst, dstStride, src, srcStride, width,
          rows, 0, true) == WRITTEN) {
    return 1;
  }
  // The temporary has a padded stride of its own, since the caller's strides describe CMYK rows
  // and Lab rows.
  const int stride = CmsRowStride3(width);
  Buffer rgb(Bytes3(width, rows));
  if (!rgb.data) return 0;
  CmykFormula(rgb.data, stride, src, srcStride, width, rows);
  return CmsRgbToLabRowsEx(table, dst, dstStride, rgb.data, stride, width, rows);
}

int CmsCmykToLabRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                     int rows) {
  return CmsCmykToLabRowsEx(table, dst, CmsRowStride3(width), src, 4 * width, width, rows);
}

int CmsLabToCmykRowsEx(const CmsProfileTable* table, uint8_t* dst, int dstStride,
                       const uint8_t* src, int srcStride, int width, int rows) {
  // As in the opposite direction, a mode of off does not stop the slot; missing printer tables or
  // a failing slot do.
  if (CmsPrinterTablesAvailable() &&
      Run(table, CmsPairSlot(table, 28, 34), LAB_TO_CMYK, dst, dstStride, src, srcStride, width,
          rows, 0, true) == WRITTEN) {
    return 1;
  }
  const int stride = CmsRowStride3(width);
  Buffer rgb(Bytes3(width, rows));
  if (!rgb.data) return 0;
  // This step converts through slot 23, or copies the Lab bytes when that fails, so the formula
  // receives three-byte rows in either case.
  CmsLabToRgbRowsEx(table, rgb.data, stride, src, srcStride, width, rows);
  return RgbFormula(dst, dstStride, rgb.data, stride, width, rows);
}

int CmsLabToCmykRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                     int rows) {
  return CmsLabToCmykRowsEx(table, dst, 4 * width, src, CmsRowStride3(width), width, rows);
}

// Without the engine Lab and RGB rows pass through as their bytes.
int CmsLabToRgbRowsEx(const CmsProfileTable*, uint8_t* dst, int dstStride, const uint8_t* src,
                      int srcStride, int width, int rows) {
  // Slot 23 is called directly, not through Run, so the modes of the profile table have no say in
  // this conversion.
  if (CmsApplyTable3(dst, dstStride, src, srcStride, 1, width, rows, 23, 0)) return 1;
  return Copy3(dst, dstStride, src, srcStride, width, rows);
}

int CmsLabToRgbRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                    int rows) {
  const int stride = CmsRowStride3(width);
  return CmsLabToRgbRowsEx(table, dst, stride, src, stride, width, rows);
}

int CmsRgbToLabRowsEx(const CmsProfileTable*, uint8_t* dst, int dstStride, const uint8_t* src,
                      int srcStride, int width, int rows) {
  // The Typed form is needed because the destination is Lab, written in the order L, a, b; the 0
  // marks the source as RGB. Slot 24 is fixed, whatever the table says.
  if (CmsApplyTable3Typed(dst, dstStride, src, srcStride, 0, width, rows, 24, 0)) return 1;
  return Copy3(dst, dstStride, src, srcStride, width, rows);
}

int CmsRgbToLabRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int width,
                    int rows) {
  const int stride = CmsRowStride3(width);
  return CmsRgbToLabRowsEx(table, dst, stride, src, stride, width, rows);
}

int CmsRgbToSeparationRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src,
                           int width, int rows) {
  const int stride = CmsRowStride3(width);
  // The pair 2/9 yields four channels when the composite printer is CMYK, and is therefore run as
  // RGB_TO_CMYK here but as RGB_TO_RGB in CmsCompositeRgbRows.
  if (CmsCompositeIsCmyk()) {
    if (CmsCompositeAvailable() && CmsProfileEnabled() &&
        Run(table, CmsPairSlot(table, 2, 9), RGB_TO_CMYK, dst, 4 * width, src, stride, width,
            rows, 0) == WRITTEN) {
      return 1;
    }
    return RgbFormula(dst, 4 * width, src, stride, width, rows);
  }
  Buffer printed(Bytes3(width, rows));
  if (!printed.data) return 0;
  // For an RGB printer its colours are worked out first and the formula then separates those, so
  // the separation reflects the printer's conversion and not the raw source.
  CmsCompositeRgbRows(table, printed.data, src, width, rows);
  return RgbFormula(dst, 4 * width, printed.data, stride, width, rows);
}

int CmsRgbToSixInkRows(const CmsProfileTable*, uint8_t* dst, const uint8_t* src, int width,
                       int rows) {
  // The engine is tested first because asking for the transform may read and build it.
  const CmsHandle device = CmsEngineRunning() ? CmsSixInkTransform() : nullptr;
  if (device && CmsApplySixInk(device, dst, 6 * width, src, CmsRowStride3(width), width, rows)) {
    return 1;
  }
  return ConvertRows<3, 6>(dst, 6 * width, src, CmsRowStride3(width), width, rows,
                           [](uint8_t* ink, const uint8_t* bgr) {
                             uint8_t cmyk[4];
                             BgrToCmyk(cmyk, bgr);
                             // Reorders C, M, Y, K into the device's ink order. Blue 50, green
                             // 100, red 200 separate to 0, 100, 150, 55 and are stored as 150, 0,
                             // 100, 0, 0, 55.
                             ink[0] = cmyk[2];
                             ink[1] = 0;
                             ink[2] = cmyk[1];
                             ink[3] = cmyk[0];
                             ink[4] = 0;
                             ink[5] = cmyk[3];
                           });
}

int CmsGamutMapRows(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src, int srcIsLab,
                    int width, int rows, int printer) {
  return GamutMap(table, dst, src, srcIsLab, width, rows, printer != 0);
}

int CmsGamutMapRowsComposite(const CmsProfileTable* table, uint8_t* dst, const uint8_t* src,
                             int srcIsLab, int width, int rows) {
  return GamutMap(table, dst, src, srcIsLab, width, rows, false);
}

int CmsNoConversion(const CmsProfileTable*, uint8_t*, const uint8_t*, int, int) { return 0; }
