// Where the lines of one family of the forward grid cross the destination rows, followed from
// row to row without a division: for each line the first column whose oriented value is at
// least 0 and the value there. A row's pixels then find the last line at or before each of
// them by one pass over the lines, in place of a walk along the row. The family's arrays belong
// to the strip that made them, a band's crossings to that band; both are freed by their Free.
#pragma once
#include <cstdint>

// A family's lines, the value of line k at destination point (j, i) being
// alpha[k] j + beta[k] i + gamma[k] (each value over the destination below 2^58).
struct WarpFamily {
  int32_t count;  // lines
  bool level;     // every alpha is 0: each line keeps its value along a row
  bool rising;    // every alpha is above 0: each value grows along a row
  int64_t* alpha;
  int64_t* beta;
  int64_t* gamma;
  int64_t* quotient;  // rising: beta = quotient alpha + rest, 0 <= rest < alpha
  int64_t* rest;
};

// A band's crossings of a rising family on row `row`.
struct WarpCrossings {
  int64_t* at;      // the first column where the line's value is at least 0
  int64_t* value;   // the value there: 0 .. alpha - 1
  int32_t* lineOf;  // per pixel of the row's span, the last line at or before it
  int32_t row;      // the row held; none yet when `valid` is false
  bool valid;
};

// Sets `level` and `rising` from the family's alpha and, for a rising one, makes its steps;
// 0 when memory runs out. The arrays alpha, beta and gamma are the caller's, filled before.
int WarpFamilyBegin(WarpFamily* family);
void WarpFamilyFree(WarpFamily* family);

// Room for a band's crossings of the family over rows up to `width` pixels: 0 when memory runs
// out (the band then walks its rows the other way).
int WarpCrossingsMake(WarpCrossings* crossings, const WarpFamily* family, int32_t width);
void WarpCrossingsFree(WarpCrossings* crossings);

// Brings the crossings to row `row` and finds, for each pixel first .. first + count - 1, the
// last line whose value there is at least 0 (lineOf[j - first]). False when the lines do not
// pass the row's pixels in their order (a pixel past line k + 1 but not past line k) or a pixel
// lies before line 0: then the row is left to the walk along it.
bool WarpCrossingsRow(WarpCrossings* crossings, const WarpFamily* family, int32_t row,
                      int32_t first, int32_t count);

// The value of line k at column j of the row held.
inline int64_t WarpCrossingValue(const WarpCrossings* c, const WarpFamily* f, int32_t k,
                                 int64_t j) {
  return c->value[k] + (j - c->at[k]) * f->alpha[k];
}
