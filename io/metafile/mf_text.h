// The text engine behind the metafile text records: a font of the font service for a logical
// font record, its ascent as the platform measures it, advance widths, the character positions
// of a run, and the Windows-1252 reading of 8-bit text.
#pragma once
#include <cstdint>

#include "io/metafile/mf_records.h"

struct FsFont;

struct MfTextEngine {
  FsFont* font;        // null when the face cannot be had: advances are then half the size
  int32_t fontId;      // the font service's face id
  uint32_t styleBits;  // FS_STYLE_*
  int32_t size;        // |height|, 333 for height 0
  int32_t ascent;      // the platform's, else the size
};

void MfTextEngineOpen(MfTextEngine* engine, const MfFontRec* font);
void MfTextEngineClose(MfTextEngine* engine);
int32_t MfTextAdvance(const MfTextEngine* engine, uint16_t code);

// The Unicode code of a Windows-1252 byte.
uint16_t MfCodeOf1252(uint8_t byte);

// Positions relative to the run's start, one per character: after a space or carriage return
// the previous position plus the extras, the width of a space and of that character (0 for a
// space), plus 1 while the breaks so far stay below the remainder; elsewhere the position after
// the last break plus the running width since it.
void MfTextPositions(const MfTextEngine* engine, const uint16_t* codes, int32_t count,
                     int32_t charExtra, int32_t breakExtra, int32_t breakRemainder,
                     int32_t* positions);
