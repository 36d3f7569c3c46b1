/*
 * Registers an environment that starts the shared test installation before the first test and
 * stops it after the last.
 */
#include "tests/color/test_install.h"

#include <gtest/gtest.h>

namespace {

class InstallEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(InstallFixtureStart(COLOR_TEXTS_MODULE)); }
  void TearDown() override { InstallFixtureStop(); }
};

// Registered while statics are initialised, so before the tests run; the framework owns and
// deletes the object.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new InstallEnvironment);

}  // namespace
