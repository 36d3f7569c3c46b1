// The sample positions of one row of the sphere over both axes: plain code, and on x86
// processors with AVX2 four pixels at a time with the same operations in the same order, so
// that both give the same positions.
#pragma once
#include <cstdint>

// One row of `width` pixels from column px0 on row py. `X2` and `DX` hold each column's squared
// normalised x and offset from the centre, V2 and DY the row's; a pixel whose squared radius r2
// lies strictly between 0 and 1 moves to the centre plus its offset times factor[r2 x 100],
// others keep their place. Positions are held to the bounds; `sxy` takes the (x, y) pairs,
// `fxy` the fractions in hundredths as signed bytes, and `range` (min x, max x, min y, max y)
// grows to hold every position.
struct FxSphereRow {
  const double* X2;
  const double* DX;
  double V2, DY;
  const double* factor;
  int32_t cx, cy;
  int32_t px0, py, width;
  int32_t x0, x1, bottom, top;  // the bounds
};
void FxSpherePositions(const FxSphereRow* row, int32_t* sxy, uint8_t* fxy, int32_t range[4]);
