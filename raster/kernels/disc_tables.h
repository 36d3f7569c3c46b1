// The antialias disc tables: the coverage of a pixel by a dot, indexed by the distance of the
// pixel's centre from the dot's centre in 1/128 pixel (255 = inside). The radius r table has
// (r + 4) × 128 entries and its edge at r × 128. Owned by the engine; null until built.
#pragma once
#include <cstdint>

extern uint8_t* g_discTable1;  // radius 1: 640 entries
extern uint8_t* g_discTable2;  // radius 2: 768 entries

constexpr int DISC_TABLE1_BYTES = 5 * 128;
constexpr int DISC_TABLE2_BYTES = 6 * 128;

// Builds both tables unless g_discTable1 exists; on failure neither is kept and the result is 0.
int ImgBuildAntialiasTables();

// Allocates and fills the table of radius 1 or 2 and stores its address through `out`, also
// when filling then fails (result 0).
int ImgBuildDiscTable(uint8_t** out, int radius);

// The coverage, 0..1, of a pixel whose centre lies `distance` (1/128 pixel) outside an edge:
// 1/2 on the edge, falling to 0 one pixel out; 0 for a distance below 0 or from 256 on.
double ImgDiscCoverage(int distance);

// Frees both tables and clears the pointers.
void ImgFreeAntialiasTables();
