#include "effects/dialogs/gamma_map.h"

#include <cmath>

int32_t GammaSliderToValue(int32_t s) { return s > 50 ? 18 * s - 800 : (18 * s + 5) / 10 + 10; }

int32_t GammaValueToSlider(int32_t g) { return g > 100 ? (g - 91) / 18 + 50 : (10 * g - 91) / 18; }

int32_t GammaFromField(double value) {
  // A field value of two decimals is a little off in binary: 2.505 x 100 is 250.49999...
  constexpr double SLACK = 1e-7;
  const double hundredths = std::floor(std::fabs(value) * 100.0 + 0.5 + SLACK);
  return int32_t(value < 0 ? -hundredths : hundredths);
}
