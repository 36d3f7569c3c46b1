// The shared UI state: start-up values, the object option from the settings file and back, the
// UI flags, the active record through the shell's hook and the one noise image, the same every
// time it is made.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/res_module.h"
#include "foundation/settings.h"
#include "platform/profile/profile.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/platform/user/script_module.h"
#include "ui/options/app_globals.h"
#include "ui/options/noise_image.h"

namespace {

// Gives each test a settings file of its own, with the process id in the name so that test
// processes running side by side don't share one.
class UiState : public ::testing::Test {
 protected:
  void SetUp() override {
    g_resModule = module_.handle();
    const char* tmp = std::getenv("TEST_TMPDIR");
    settings_ = std::string(tmp ? tmp : "/tmp/") + "ui-state-" + std::to_string(getpid()) + ".ini";
    // A file left by an earlier run would supply a stored option and hide the default that the
    // start-up test expects.
    std::remove(settings_.c_str());
    IniSetPathOverride(settings_.c_str(), 1);
  }
  void TearDown() override {
    IniSetPathOverride(settings_.c_str(), 0);
    std::remove(settings_.c_str());
    g_resModule = 0;
  }
  // The same section and key names with which the start-up test reads the file directly.
  ScriptModule module_{"strings {\n 2604 \"Preferences\"\n 4 \"ObjectOption\"\n}\n"};
  std::string settings_;
};

TEST_F(UiState, StartUpResetsAndReadsTheObjectOption) {
  // Values unlike the start-up ones, so the checks below fail if UiStateInit leaves them alone.
  g_uiFlags = 0xFF;
  g_uiViewIndexes[1] = 3;
  UiStateInit();
  EXPECT_EQ(g_uiFlags, 0u);
  EXPECT_EQ(g_paletteKindCommand, 33388u);
  for (const RectL& r : g_uiViewRects) {
    EXPECT_EQ(r.x0, -1);
    EXPECT_EQ(r.top, -1);
    EXPECT_EQ(r.x1, -1);
    EXPECT_EQ(r.bottom, -1);
  }
  EXPECT_EQ(g_uiViewIndexes[0], -1);
  EXPECT_EQ(g_uiViewIndexes[1], -1);
  EXPECT_EQ(g_objectOption, 1) << "the default";
  // Saves 0, which differs from the default 1, then puts 5 in memory: reading 0 afterwards proves
  // that the value came from the file.
  g_objectOption = 0;
  UiStateSave();
  g_objectOption = 5;
  UiStateInit();
  EXPECT_EQ(g_objectOption, 0);
  char value[16];
  GetPrivateProfileStringA("Preferences", "ObjectOption", "", value, sizeof value,
                           settings_.c_str());
  EXPECT_STREQ(value, "0");

  // Starting from 0, setting 2 | 8 gives 10, and clearing 8 leaves 2.
  UiSetFlags(2 | 8, 1);
  UiSetFlags(8, 0);
  EXPECT_EQ(g_uiFlags, 2u);
}

TEST_F(UiState, TheActiveRecordComesFromTheShell) {
  EXPECT_EQ(CurrentDocRecord(), nullptr);
  // Static, so the lambda can return it without a capture. The made-up address is only compared,
  // never dereferenced.
  static DocRecord* record = reinterpret_cast<DocRecord*>(0x1234);
  UiSetCurrentDocHook([] { return record; });
  EXPECT_EQ(CurrentDocRecord(), record);
  UiSetCurrentDocHook(nullptr);
  EXPECT_EQ(CurrentDocRecord(), nullptr);
}

std::vector<uint8_t> Pixels(ImageHeader* image) {
  // Rows are padded to a multiple of four bytes: a width of 50 takes 52, so 50 rows need 2600
  // bytes.
  std::vector<uint8_t> rows(size_t((image->width + 3) & ~3) * image->height);
  const ImgReadRequest read = {image, 0, 0, image->width, image->height, rows.data()};
  EXPECT_EQ(ImgReadRect(&read), 1);
  return rows;
}

TEST_F(UiState, TheNoiseImageIsTheSameEveryTime) {
  EXPECT_EQ(UiNoiseImage(), nullptr);
  UiNoiseImageInit();
  ImageHeader* image = UiNoiseImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->type, 5);
  EXPECT_EQ(image->width, 50);
  EXPECT_EQ(image->height, 50);
  // A copy of the pixels, so it can still be compared after the image is made again.
  const std::vector<uint8_t> first = Pixels(image);
  // Marks each byte value that occurs; the sum of the marks is the number of different values.
  int distinct[256] = {};
  for (uint8_t v : first) distinct[v] = 1;
  int values = 0;
  for (int d : distinct) values += d;
  EXPECT_GT(values, 200) << "noise, not a flat grey";
  EXPECT_EQ(UiNoiseImageMake(50, 50), UiNoiseImage());
  EXPECT_EQ(Pixels(UiNoiseImage()), first);
  UiNoiseImageFree();
  EXPECT_EQ(UiNoiseImage(), nullptr);
}

}  // namespace
