// Fill output of the PostScript stream: uniform colours, fountains with their stops and tile
// procedure bodies, written before the path that the shape writer paints with them.
#pragma once
#include <cstdint>

struct FillDesc;
struct FountainDesc;
struct PrintJob;
struct RectL;
struct TileSpec;

// The result of the last write; kinds with nothing to write answer `unchanged`.
int PsWriteFill(PrintJob* job, const FillDesc* fill, int unchanged = 1);
int PsWriteFountain(PrintJob* job, int steps, const FountainDesc* fountain);
// A texture of the definition file (kind 6); 0 when nothing was written.
int PsWriteTextureFill(PrintJob* job, const FillDesc* fill);
// 1 when a texture's text sets colours of its own.
int PsTextureUsesColour(const char* text);
// Open and close a tile procedure body; they alone change the procedure depth.
void PsBeginTileProc(PrintJob* job, const TileSpec* tile, const RectL* bounds);
void PsEndTileProc(PrintJob* job);
