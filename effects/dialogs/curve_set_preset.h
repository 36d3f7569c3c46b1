// The channel curves' preset files: the shared frame, then five curve records, each the kind,
// the gamma in hundredths, the points from the left end and the 256-entry table. A Lab image
// keeps its lightness curve in the master's place and the master in the lightness's. Reading
// checks the whole file before a curve changes, so a refused file leaves every curve as it was.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct CurveRec;

inline constexpr UINT CURVE_SET_STR_SIGNATURE = 7884;
inline constexpr UINT CURVE_SET_STR_WRONG_KIND = 7892;
inline constexpr int CURVE_SET_COUNT = 5;  // four channel curves, then the master

// The five 256-entry curves and the description (at most 255 characters) written for an image
// of `type` (the channel dialogs' type: RGB, CMYK, grey or Lab); PRESET_NOT_WRITTEN, the old
// file kept, for a curve of more points than a byte counts.
int CurveSetWrite(LPCSTR path, LPCSTR description, CurveRec* const* curves, int32_t type);
// The file read into the curves the type uses (the others' records are skipped) and its
// description into `description` (PRESET_DESCRIPTION_BYTES). Every record is checked first:
// points from x 0 to 255 strictly rising, a kind 0..3 and a gamma of 0.10..10.00; on failure
// nothing changes.
int CurveSetRead(LPCSTR path, char* description, CurveRec** curves, int32_t type);
