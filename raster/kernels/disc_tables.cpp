#include "raster/kernels/disc_tables.h"

#include <cmath>

#include "foundation/memory/memory.h"

uint8_t* g_discTable1 = nullptr;
uint8_t* g_discTable2 = nullptr;

namespace {

// The part of a filter circle of radius 2 pixels beyond a line at distance d from its centre,
// under a Gaussian taper that brings it below a half byte step one pixel out.
constexpr double kRadiusSquared = 256.0 * 256.0;                // k1
constexpr double kChordScale = 1.0 / (3.14159265358979323846 * kRadiusSquared);  // k2
constexpr double kHalf = 0.5;                                   // k3
constexpr double kAngleScale = 1.0 / 256.0;                     // k4
constexpr double kAngleWeight = 1.0 / 3.14159265358979323846;  // k5
constexpr double kTaperSign = -1.0;                             // k6
constexpr double kTaperScale = 1.0 / 3072.0;                    // k7
constexpr double kThreshold = 1.0 / 512.0;                      // k8

}  // namespace

double ImgDiscCoverage(int distance) {
  if (distance < 0 || distance >= 256) return 0.0;
  double d = distance;
  double c = (kHalf - kChordScale * d * std::sqrt(kRadiusSquared - d * d) -
              kAngleWeight * std::asin(kAngleScale * d)) *
             std::exp(kTaperSign * kTaperScale * d * d);
  return c < kThreshold ? 0.0 : c;
}

int ImgBuildDiscTable(uint8_t** out, int radius) {
  const int n = (radius + 4) * 128;
  const int edge = radius * 128;
  auto* table = static_cast<uint8_t*>(MemAlloc(size_t(n)));
  *out = table;
  if (!table) return 0;
  for (int i = 0; i < n; ++i) {
    double v;
    if (i >= edge) {
      v = ImgDiscCoverage(i - edge);
    } else if (radius == 1) {
      // The small dot's far edge is taken off too.
      v = 1.0 - ImgDiscCoverage(edge + i) - ImgDiscCoverage(edge - i);
    } else {
      v = 1.0 - ImgDiscCoverage(edge - i);
    }
    if (v < 0.0 || v > 1.0) return 0;
    if (radius == 1 && i > 0) {
      table[i] = uint8_t((255 - table[0]) + v * 255.0);
    } else {
      table[i] = uint8_t(v * 255.0);
    }
  }
  if (radius == 1) table[0] = 255;
  return 1;
}

int ImgBuildAntialiasTables() {
  if (g_discTable1) return 1;
  uint8_t* one = nullptr;
  uint8_t* two = nullptr;
  if (!ImgBuildDiscTable(&one, 1) || !ImgBuildDiscTable(&two, 2)) {
    MemFree(one);
    MemFree(two);
    return 0;
  }
  g_discTable1 = one;
  g_discTable2 = two;
  return 1;
}

void ImgFreeAntialiasTables() {
  MemFree(g_discTable1);
  MemFree(g_discTable2);
  g_discTable1 = nullptr;
  g_discTable2 = nullptr;
}
