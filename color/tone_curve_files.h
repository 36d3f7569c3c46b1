// The stored forms of a tone-curve set: the whole-set file, the single-curve file and the flat
// 8440-byte block that travels with a multi-ink image to the file layers, all little-endian.
// Readers check every point (x 0..255, y 0..100, x rising) and change nothing on failure; they
// leave the tables to the caller (ToneCurveBuildTable). Files are written beside the target and
// renamed over it.
#pragma once
#include <cstdint>

#include "color/tone_curves.h"

inline constexpr int TONE_OVERPRINT_BYTES = TONE_OVERPRINTS * 16;  // 176
inline constexpr int TONE_CHANNEL_HEAD_BYTES = 13;                 // colour record and count

// Offsets of the block.
inline constexpr uint32_t TONE_BLOCK_BYTES = 8440;
inline constexpr uint32_t TONE_BLOCK_CHANNEL_BYTES = 2064;  // channel i at 2064 x i
inline constexpr uint32_t TONE_BLOCK_POINTS_AT = 2;         // room for 256
inline constexpr uint32_t TONE_BLOCK_TABLE_AT = 1028;
inline constexpr uint32_t TONE_BLOCK_COLOR_AT = 2052;
inline constexpr uint32_t TONE_BLOCK_OVERPRINTS_AT = 8256;
inline constexpr uint32_t TONE_BLOCK_INK_COUNT_AT = 8432;
inline constexpr uint32_t TONE_BLOCK_USE_OVERPRINTS_AT = 8436;

// Whole-set file: the overprints, the ink count and four channel records. 1 on success, 0
// when the file cannot be opened, is short or holds a bad point; the set keeps its
// useOverprints and, on failure, everything. An ink count outside 1..4 fails too.
int ToneCurvesRead(ToneCurveSet* set, const char* path);
int ToneCurvesWrite(const ToneCurveSet* set, const char* path);
// Single-curve file: one channel record (colour, count n >= 2, n points).
int ToneCurveRead(ToneCurveChannel* channel, const char* path);
int ToneCurveWrite(const ToneCurveChannel* channel, const char* path);

// A new zero-filled block of TONE_BLOCK_BYTES (freed with MemFree), or null (reported,
// code 1000).
uint8_t* ToneCurvesToBlock(const ToneCurveSet* set);
// A new set from TONE_BLOCK_BYTES of block, or null for no block or one that fails a check
// (ink count 1..4, useOverprints 0 or 1, 2..255 points, table values 0..100, good points).
ToneCurveSet* ToneCurvesFromBlock(const uint8_t* block);
