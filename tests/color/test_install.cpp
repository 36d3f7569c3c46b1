#include "tests/color/test_install.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> g_boxes;

int CatchBox(HWND, LPCSTR text, LPCSTR, UINT) {
  g_boxes.push_back(text ? text : "");
  return IDOK;
}

class InstallEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(InstallFixtureStart(COLOR_TEXTS_MODULE)); }
  void TearDown() override { InstallFixtureStop(); }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new InstallEnvironment);

}  // namespace

CaughtBoxes::CaughtBoxes() : previous_(ReportSetMessageBox(CatchBox)) { g_boxes.clear(); }
CaughtBoxes::~CaughtBoxes() { ReportSetMessageBox(previous_); }
const std::vector<std::string>& CaughtBoxes::texts() const { return g_boxes; }
