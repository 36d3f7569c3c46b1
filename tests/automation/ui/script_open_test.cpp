// Choosing a script to play: the open dialog hands back the file's name, folder and path, or
// nothing when cancelled, and the script chosen plays on the active document, also as the
// start-up script.
#include <filesystem>
#include <fstream>
#include <string>

#include "automation/command_history.h"
#include "automation/ui/automation_ui.h"
#include "automation/ui/script_open.h"
#include "document/docclass/image_document.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "platform/backend/headless/headless.h"
#include "platform/backend/keys.h"
#include "platform/user/input.h"
#include "tests/ui/shell/road/road_fixture.h"

namespace {

class ScriptOpen : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    ASSERT_TRUE(Start());
  }
  // Escape for the dialog that opens next.
  void Cancel() {
    SetForegroundWindow(app_->m_pMainWnd->m_hWnd);
    HeadlessPress(VK_ESCAPE);
  }
};

TEST_F(ScriptOpen, TheChosenScriptIsNamedAndPlayed) {
  CImageDocument* doc = Open(WriteImage("a.png", 24, 16), false);
  ASSERT_NE(doc, nullptr);
  const std::string folder = folder_.string() + "/";
  std::ofstream(folder_ / "flip.lsc")
      << "' Flips the image\nScript \"Limner Commands\"\n\t.FlipHorizontal \nEnd Script Text\n";
  std::string name, chosenFolder, path;
  Type("flip.lsc\r");
  ASSERT_EQ(ScriptChooseFile(&name, &chosenFolder, &path, folder.c_str(), nullptr), 0);
  EXPECT_EQ(name, "flip.lsc");
  EXPECT_EQ(chosenFolder, folder);
  EXPECT_EQ(path, folder + "flip.lsc");
  Cancel();
  EXPECT_EQ(ScriptChooseFile(&name, &chosenFolder, &path, folder.c_str(), nullptr), 1);

  const INT_PTR before = doc->history->GetCount();
  Type("flip.lsc\r");
  EXPECT_EQ(ScriptPlayChosen(folder.c_str()), 0);
  EXPECT_EQ(doc->history->GetCount(), before + 1);
  Cancel();
  EXPECT_EQ(ScriptPlayChosen(folder.c_str()), 0) << "nothing chosen";
  EXPECT_EQ(doc->history->GetCount(), before + 1);

  // The start-up script, where the settings remember the script folder, opens the dialog there.
  AutomationUiInstall();
  ASSERT_TRUE(IniSetString(ResLoadString(38), ResLoadString(2584), folder.c_str()));
  Type("flip.lsc\r");
  EXPECT_EQ(app_->RunStartupScript(), 0);
  EXPECT_EQ(doc->history->GetCount(), before + 2);
}

}  // namespace
