// The text records of the Windows metafile interpreter: the run's start, positions, background,
// alignment and matrix, handed to the draw-text output function.
#pragma once
#include <cstdint>

#include "io/metafile/wmf_play.h"

struct WmfTextRecord {
  int32_t x, y;
  int32_t count;
  const uint8_t* bytes;   // count bytes of Windows-1252 text
  const uint8_t* widths;  // one 16-bit width per character, or null
  uint32_t options;
  int32_t hasRect;
  struct {
    int32_t left, top, right, bottom;
  } rect;
  int32_t extended;  // EXTTEXTOUT
};

// 0, 2 when memory runs out, or the failing output function's result; the mapping is valid.
int32_t WmfDrawText(WmfPlayState* state, const WmfTextRecord* text);
