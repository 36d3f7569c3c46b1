// Every test of the binary runs in the file layer's test installation.
#include <gtest/gtest.h>

#include "tests/io/io_fixture.h"

namespace {

class IoEnvironment : public testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(IoFixtureStart()); }
  void TearDown() override { IoFixtureStop(); }
};

const testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new IoEnvironment);

}  // namespace
