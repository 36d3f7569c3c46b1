// What the format-module tests share: their fixture, which has the tile cache running and the
// filter layer started over the shipped filter list, and the check that a damaged file is
// refused.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/io/formats/format_harness.h"

class FormatTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(IoStartTileCache());
    ASSERT_TRUE(StartShippedLayer());
  }
};

// Reads `bytes` as the scratch file `name` and expects no image and a code: `code` when given,
// else a module's code (or, with `layerCodes`, any code) and, for a module's code, its text.
inline void ExpectFileRefused(const std::string& name, const std::string& bytes,
                              const std::string& what, uint32_t code = 0,
                              bool layerCodes = false) {
  LoadedPage page = LoadFile(IoWriteFile(name, bytes));
  EXPECT_EQ(page.image, nullptr) << what;
  if (code) {
    EXPECT_EQ(page.code, code) << what;
  } else if (layerCodes) {
    EXPECT_NE(page.code, 0u) << what;
  } else {
    EXPECT_GE(page.code, FLT_ERR_MODULE_FIRST) << what;
  }
  if (page.code >= FLT_ERR_MODULE_FIRST) {
    EXPECT_FALSE(page.text.empty()) << what;
  }
}
