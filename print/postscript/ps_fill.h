// Fill output of the PostScript stream: uniform colours, fountains with their stops and tile
// procedure bodies, written before the path that the shape writer paints with them.
#pragma once
#include <cstddef>
#include <cstdint>

struct FillDesc;
struct FountainDesc;
struct PrintJob;
struct RectL;
struct TileSpec;

// The result of the last write; kinds with nothing to write answer `unchanged`.
int PsWriteFill(PrintJob* job, const FillDesc* fill, int unchanged = 1);
int PsWriteFountain(PrintJob* job, int steps, const FountainDesc* fountain);
// The block of a two-colour pattern (kinds 7 and 8): width and height (u16 each), then rows of
// bits padded to 16 bits, the first pixel in the high bit. A block that does not hold its rows
// paints the background colour alone. Answers 0.
inline constexpr size_t PS_PATTERN_HEADER = 4;
int PsWritePatternFill(PrintJob* job, const FillDesc* fill);
// A texture of the definition file (kind 6); 0 when nothing was written.
int PsWriteTextureFill(PrintJob* job, const FillDesc* fill);
// 1 when a texture's text sets colours of its own.
int PsTextureUsesColour(const char* text);
// Open and close a tile procedure body; they alone change the procedure depth.
void PsBeginTileProc(PrintJob* job, const TileSpec* tile, const RectL* bounds);
void PsEndTileProc(PrintJob* job);
