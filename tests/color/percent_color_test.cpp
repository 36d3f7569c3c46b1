/*
 * Runs ColorRecFromPercent once per image type and checks that both records it fills hold the same
 * colour, and that the returned word has the model in its low half and the plain palette kind
 * above it.
 */
#include "color/percent_color.h"

#include <gtest/gtest.h>

#include "tests/color/color_test_util.h"

namespace {

TEST(ColorRecFromPercent, TheModelOfEachImageType) {
  struct Case {
    const char* what;
    int type, hueFlag, level, hue, saturation, brightness;
    ColorRec expected;
  };
  // Percentages become bytes rounded down: 50 gives 50 * 255 / 100 = 127 and 30 gives 76. A hue
  // becomes degrees, so 50 gives 180, stored as a word in the first two components.
  const Case cases[] = {
      {"CMYK", 3, 0, 50, 0, 0, 0, ClrPlain(CLR_CMYK, 127, 127, 127, 127)},
      {"grey", 5, 0, 10, 0, 0, 0, ClrPlain(CLR_GRAY, 25, 0, 0, 0)},
      {"grey ignores the hue flag", 5, 1, 10, 50, 50, 50, ClrPlain(CLR_GRAY, 25, 0, 0, 0)},
      {"1 bit below 100", 6, 0, 99, 0, 0, 0, ClrPlain(CLR_BW, 0, 0, 0, 0)},
      {"1 bit at 100", 6, 1, 100, 20, 0, 0, ClrPlain(CLR_BW, 1, 0, 0, 0)},
      {"Lab", 11, 0, 100, 0, 0, 0, ClrPlain(CLR_LAB_OFFSET, 255, 255, 255, 0)},
      {"RGB", 1, 0, 30, 0, 0, 0, ClrPlain(CLR_RGB, 76, 76, 76, 0)},
      {"hue", 1, 1, 0, 50, 100, 10, ClrPlain(CLR_HSB, 180, 0, 255, 25)},
  };
  for (const Case& c : cases) {
    ColorRec record, copy;
    const uint32_t head = ColorRecFromPercent(&record, &copy, c.type, c.hueFlag, c.level, c.hue,
                                              c.saturation, c.brightness);
    EXPECT_COLOR(record, c.expected) << c.what;
    EXPECT_COLOR(copy, c.expected) << c.what;
    EXPECT_EQ(head, uint32_t(c.expected.model) | uint32_t(CLR_KIND_PLAIN) << 16) << c.what;
  }
}

}  // namespace
