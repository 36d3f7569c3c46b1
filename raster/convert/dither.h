// Dither converters: a record that fixes a dither mode for one target (no palette, a palette, or
// the screen's true-colour depths) and carries the table its rows read, and the ordered-dither
// matrices those tables come from. Whoever creates a converter frees it with ImgDitherFree.
//
// Dither modes: 1 nearest colour (a per-entry threshold for 1 bit), 2 error diffusion, 3 ordered
// dither fitted to the target, 4 and 5 ordered dither with their own matrices, 6 ordered dither
// with the standard matrix (for palettes, the sixteen-colour rule).
#pragma once
#include <cstdint>

struct PaletteRec;

// Targets of ImgDitherCreate.
enum : int32_t {
  DITHER_KIND_BITS = 0,     // no palette: 1-bit output and plain thresholds
  DITHER_KIND_PALETTE = 1,  // the palette given
  DITHER_KIND_TRUE = 2,     // the screen's 15- and 16-bit depths
};

// An ordered-dither matrix: size x size thresholds 0 .. levels - 1, row by row; size is a power
// of two.
struct DitherMatrix {
  int32_t size;
  int32_t levels;
  const uint8_t* values;
};

// The standard 8 x 8 matrix: the Bayer index matrix of thresholds 0..63 (M1 = [[0, 2], [3, 1]],
// M2k = [[4Mk, 4Mk + 2], [4Mk + 3, 4Mk + 1]]), stored row by row; its first row reads
// 0 32 8 40 2 34 10 42. The 16 KB tables, the sixteen-colour rule and the halftone screens'
// cell offsets all read it.
extern const uint8_t g_ditherStandard8[64];

// The matrix of the alternate-entry rows: the standard one transposed.
extern const uint8_t g_ditherAlternate8[64];

// The matrices of modes 4 (the 4 x 4 Bayer matrix, 16 levels), 5 (an 8 x 8 clustered dot that
// grows from two centres half a cell apart, 64 levels) and 6 (the standard matrix, 64 levels).
extern const DitherMatrix g_ditherMatrix4;
extern const DitherMatrix g_ditherMatrix5;
extern const DitherMatrix g_ditherMatrix6;

// Byte sizes of the inline tables.
inline constexpr int32_t DITHER_CUBE_BYTES = 1024;      // cube levels and greys of the 236
inline constexpr int32_t DITHER_LEVEL_BYTES = 16384;    // 6 or 32 levels by position and value
inline constexpr int32_t DITHER_ALTERNATE_BYTES = 256;  // each entry's nearest other entry

// The record and its inline table, in one block. `table` points at the inline table, which for
// the matrix modes (3 to 6 without a palette, 6 with one) holds a pointer to the matrix.
struct DitherRec {
  int32_t mode;
  int32_t kind;  // the target it was made for
  uint8_t* table;
};

// A converter for the mode and target, its table filled:
// - modes 1 and 2: for the standard 236-colour palette the cube tables (byte v = 36 (v / 43),
//   256 + v = 6 (v / 43), 512 + v = v / 43, 768 + v the palette's nearest grey); else no table;
// - mode 3: without a palette the mode-6 matrix; for the standard 236-colour palette the six-level
//   table; for any other palette with a kind the alternate-entry table; for the true-colour
//   depths the thirty-two-level table;
// - modes 4 and 5: their matrix, without a palette only;
// - mode 6: the mode-6 matrix, without a palette or with one.
// Null for any other combination (a palette target of mode 3 needs a palette of a kind 1..6) or
// when memory runs out.
DitherRec* ImgDitherCreate(int32_t mode, PaletteRec* palette, int32_t kind);

// Frees the block; null accepted.
void ImgDitherFree(DitherRec* dither);

// The mode, 0 for null.
int32_t ImgDitherMode(const DitherRec* dither);

// The matrix of a matrix-mode converter, else null.
const DitherMatrix* ImgDitherMatrix(const DitherRec* dither);
