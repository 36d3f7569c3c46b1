/*
 * Provides whole-degree cosine, sine and arc cosine from one quarter-circle table, and a rounded
 * integer length. The table falls strictly, so DialArcCos gives back exactly the angle 0 to 180
 * that was put through DialCos.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "foundation/ui/dial.h"

namespace {

// cos 0 to cos 90 degrees, scaled by 10000.
constexpr int COS[91] = {
    10000, 9998, 9994, 9986, 9976, 9962, 9945, 9925, 9903, 9877, 9848, 9816, 9781,
    9744,  9703, 9659, 9613, 9563, 9511, 9455, 9397, 9336, 9272, 9205, 9135, 9063,
    8988,  8910, 8829, 8746, 8660, 8572, 8480, 8387, 8290, 8192, 8090, 7986, 7880,
    7771,  7660, 7547, 7431, 7314, 7193, 7071, 6947, 6820, 6691, 6561, 6428, 6293,
    6157,  6018, 5878, 5736, 5592, 5446, 5299, 5150, 5000, 4848, 4695, 4540, 4384,
    4226,  4067, 3907, 3746, 3584, 3420, 3256, 3090, 2924, 2756, 2588, 2419, 2250,
    2079,  1908, 1736, 1564, 1392, 1219, 1045, 872,  698,  523,  349,  175,  0};

}  // namespace

int DialCos(int degrees) {
  // The remainder of a negative number is negative in C++, hence the added turn: -7 becomes 353,
  // which reads COS[7].
  const int a = ((degrees % 360) + 360) % 360;
  if (a <= 90) return COS[a];
  if (a <= 180) return -COS[180 - a];
  if (a <= 270) return -COS[a - 180];
  return COS[360 - a];
}

int DialSin(int degrees) { return DialCos(90 - degrees); }

int DialArcCos(int cosine) {
  // The search runs on the magnitude, and the sign is applied at the end: -5000 finds 60 and
  // returns 120.
  const int v = std::min(std::abs(cosine), 10000);
  int best = 0;
  for (int a = 1; a <= 90; ++a)
    if (std::abs(COS[a] - v) < std::abs(COS[best] - v)) best = a;
  return cosine < 0 ? 180 - best : best;
}

int DialIsqrt(int x, int y) {
  const int64_t X = std::abs(int64_t{x}) * 100, Y = std::abs(int64_t{y}) * 100;
  const int64_t square = X * X + Y * Y;
  // The floating-point root is a first guess that the loops correct. For (1, 1) the square is
  // 20000 and r becomes 142; 141 is nearer (119 off against 164) and is returned.
  int64_t r = std::max<int64_t>(int64_t(std::sqrt(double(square))), std::max(X, Y));
  while (r * r < square) ++r;
  while (r > 0 && (r - 1) * (r - 1) >= square) --r;
  // r is the smallest with r * r >= square: take r - 1 when it is nearer.
  if (r > 0 && square - (r - 1) * (r - 1) < r * r - square) --r;
  return int(r);
}
