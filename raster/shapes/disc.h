// The shape rasterisers' view of the antialias disc tables: the drawing qualities, private copies
// of the engine's tables (each rasteriser reads its own copy, which it may change), the scales
// that turn a distance from a line into a table index, and the lookup that answers 0 past a
// table's end. A copy belongs to whoever asked for it and is freed with MemFree.
#pragma once
#include <cstdint>

// Quality modes of a drawing context.
enum : int32_t {
  QUALITY_PLAIN = 0,      // no antialiasing
  QUALITY_ANTIALIAS = 1,  // edge coverage times the opacity, painted in the colour
  QUALITY_COVERAGE = 2,   // edge coverage at 1/256 pixel, painted as grey levels
};

// Table entries per pixel of distance from a line, for the tables as the engine builds them
// (128 entries per pixel of distance from a dot's edge, the edge at entry 128 of the radius-1
// table and at entry 256 of the radius-2 table).
// - Lines one pixel wide read the radius-1 table: its edge, where coverage is one half, lies half
//   a pixel from the line's centre, so a pixel of distance is 128 / 0.5 = 256 entries. A 45-degree
//   line's neighbour lies 1/sqrt(2) pixel away: 256 / sqrt(2) = 181.02, entry 181.
// - Polygon edges read the radius-2 table, whose 45-degree neighbour must read entry 294: the
//   scales that truncate 1/sqrt(2) times the scale to 294 are 294 sqrt(2) = 415.78 up to
//   295 sqrt(2) = 417.19; 416 (13 x 32) is taken, which puts the table's edge (entry 256) at
//   256 / 416 = 0.62 pixel from the edge line.
inline constexpr int DISC_LINE_SCALE = 256;
inline constexpr int DISC_EDGE_SCALE = 416;

// Stores a new block of radius x 128 + 512 bytes through `out` at once and copies the engine's
// table of that radius into it: 1, or 0 when memory runs out (null stored), when the radius is
// neither 1 nor 2 or when the engine's tables are not built (the block is stored all the same,
// for the caller to free).
int ImgDiscTableCopy(uint8_t** out, int radius);

// The table to read: `given`, or else a private copy of the engine's table of the radius, kept
// in *own for the caller to free; null, with nothing kept, when the copy fails.
const uint8_t* DiscTableOrCopy(const uint8_t* given, int radius, uint8_t** own);

// Bytes of the table of a radius.
constexpr int DiscTableBytes(int radius) { return radius * 128 + 512; }

// The first index from which every entry of the table is 0 (`bytes` when the last one is not).
int DiscZeroFrom(const uint8_t* table, int bytes);

// The entry at `index`, 0 at or past the end (and below 0).
inline uint8_t DiscAt(const uint8_t* table, int bytes, int64_t index) {
  return index >= 0 && index < bytes ? table[index] : 0;
}
