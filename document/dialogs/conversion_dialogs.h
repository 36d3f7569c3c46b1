// The option dialogs of the conversions to a paletted and to a black-and-white image: the
// palette, its number of colours and the dithering (12022); the threshold, a dither or a
// halftone screen with its frequency, unit and angle (12023). Both fill the caller's record on
// OK only. GUI thread only.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct PaletteConvertOptions {
  int32_t ditherMode;    // 1, 2 (error diffusion) or 3
  int16_t paletteChoice; // the palette button, 100 to 104
  int32_t colorCount;    // 1 to 256, for choices 100 and 101
  int32_t paletteLocked; // set by the caller: only the dithering may be chosen
};

struct BitmapConvertOptions {
  int32_t ditherMode;   // the caller's starting value; 1 threshold, 2, 3, 4 and 5 patterns
  int32_t screenKind;   // 1 to 4, or 0 for none
  int32_t screenAngle;  // whole degrees
  int32_t screenCell;   // pixels, at least 1
  int32_t unused;
  int32_t threshold;    // 0 to 255
};

// The screen entries of 12023 (strings 6610 to 6615; the last two are dither patterns).
inline constexpr UINT BITMAP_SCREEN_FIRST = 6610;
inline constexpr UINT BITMAP_SCREEN_LAST = 6615;

// What 12023 remembers within a run: the first showing starts from frequency 60, angle 45, the
// first screen and threshold 128.
struct BitmapOptionsMemory {
  int32_t frequency;
  int32_t angle;
  UINT screenEntry;
  int32_t threshold;
};
extern BitmapOptionsMemory g_bitmapOptionsMemory;

// Dialog 12022 over the record, owned by the active window: 1 on OK, 0 on Cancel.
int RunPaletteOptionsDialog(PaletteConvertOptions* options);
// Dialog 12023 over the record, the cell taken at the vertical resolution (dots per 1000 m;
// 0 for the reference 72 dots per inch), the frequency's unit starting at the document's
// vertical unit (the first of the list when it offers none such): 1 on OK, 0 on Cancel.
int RunBitmapOptionsDialog(int32_t yResolution, int unitY, BitmapConvertOptions* options);

INT_PTR CALLBACK PaletteOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK BitmapOptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// 12023's helpers: the controls of a method button, the screen fields greyed for the two
// dither patterns, and the screen entry read into the record.
void BitmapOptionsShowMethod(HWND dialog, int methodId);
void BitmapOptionsEnableScreen(HWND dialog);
void BitmapOptionsReadScreen(HWND dialog, BitmapConvertOptions* options);
