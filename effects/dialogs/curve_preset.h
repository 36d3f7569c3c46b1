// The curve shift's preset files: the shared frame, then the direction, the curve's kind, its
// points from the left end and its 256-entry table, one byte each. Reading checks the whole
// file before the curve changes, so a refused file leaves the curve as it was.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/types.h"

struct CurveRec;

inline constexpr UINT CURVE_PRESET_STR_SIGNATURE = 7866;
inline constexpr UINT CURVE_PRESET_STR_WRONG_KIND = 7867;

// The body bytes of a 256-entry curve and its direction (0 or 1); empty when the curve has more
// points than a byte counts.
std::vector<uint8_t> CurvePresetBody(const CurveRec& curve, int direction);
// The body checked and put into the curve: its points (at least the two ends, from x 0 to 255
// strictly rising), its table, the kind (0 smooth, 1 straight pieces, 2 drawn by hand) and the
// display flag, and the direction into `direction`. PRESET_DAMAGED, nothing changed, for a short
// body or a value out of range.
int CurvePresetApply(const std::vector<uint8_t>& body, CurveRec* curve, int32_t* direction);

// The curve's point list made `count` long (at least 2) and given the pairs (x, y) in order, x
// strictly rising from 0 to the last entry; false when memory ran out part way.
bool CurvePresetSetPoints(CurveRec* curve, const uint8_t (*points)[2], int count);

// Whole files: the description (at most 255 characters) and the curve. The reader leaves the
// description (PRESET_DESCRIPTION_BYTES), the curve and the direction as they were on failure.
int CurvePresetWrite(LPCSTR path, LPCSTR description, const CurveRec& curve, int direction);
int CurvePresetRead(LPCSTR path, char* description, CurveRec* curve, int32_t* direction);
