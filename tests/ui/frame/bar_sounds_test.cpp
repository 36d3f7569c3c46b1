// The bars' event sounds: registered under the current user's event labels and the program's
// scheme only while event sounds are on.
#include <filesystem>
#include <string>

#include "foundation/res_module.h"
#include "platform/kernel/modules.h"
#include "platform/registry/registry.h"
#include "tests/ui/frame/toolbar_fixture.h"
#include "ui/frame/toolbars/toolbar_sounds.h"

namespace {

namespace fs = std::filesystem;

// Supplies strings 10100 and 21967, which the test expects to find again in the registry as the
// program's name and the event's label; g_resModule is set only between SetUp and TearDown.
class BarSounds : public ToolbarTest {
 protected:
  BarSounds() : ToolbarTest("strings {\n  10100 \"Limner\"\n  21967 \"Toolbar Docks\"\n}\n") {}
  void SetUp() override {
    ToolbarTest::SetUp();
    g_resModule = HMODULE(AfxGetResourceHandle());
  }
  void TearDown() override {
    g_resModule = 0;
    ToolbarTest::TearDown();
  }
};

// Reads the unnamed value of a key under the current user; a failed query gives "?", so a missing
// key differs from an empty value.
std::string DefaultValue(const std::string& key) {
  char text[256] = "";
  LONG size = sizeof text;
  return RegQueryValueA(HKEY_CURRENT_USER, key.c_str(), text, &size) == ERROR_SUCCESS ? text : "?";
}

TEST_F(BarSounds, AreRegisteredOnlyWhileOn) {
  ASSERT_FALSE(g_eventSoundsOn) << "built in off";
  SoundRegisterEvent("LimnerTestOff", SOUND_BAR_DOCK);
  HKEY key = 0;
  EXPECT_NE(RegOpenKeyA(HKEY_CURRENT_USER, "AppEvents\\EventLabels\\LimnerTestOff", &key),
            ERROR_SUCCESS);

  g_eventSoundsOn = true;
  SoundRegisterEvent("LimnerTestOn", SOUND_BAR_DOCK);
  // The flag is global and the assertion at the top needs it off, so it is reset straight after
  // the call.
  g_eventSoundsOn = false;
  char path[MAX_PATH] = "";
  GetModuleFileNameA(0, path, sizeof path);
  // Module 0 is the running program, and its file name without folder or extension names the
  // scheme key: bars.exe gives Apps\bars.
  const std::string app = "AppEvents\\Schemes\\Apps\\" + fs::path(path).stem().string();
  EXPECT_EQ(DefaultValue("AppEvents\\EventLabels\\LimnerTestOn"), "Toolbar Docks");
  EXPECT_EQ(DefaultValue(app), "Limner");
  EXPECT_EQ(DefaultValue(app + "\\LimnerTestOn"), "Toolbar Docks");
}

}  // namespace
