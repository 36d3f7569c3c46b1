// The folder chooser: the file dialog on its own template, whose answer is the folder the
// user was in when confirming; a cancel leaves the proposal as it was. OK takes the folder
// shown whatever was proposed: nothing, a folder (the current setting) or a name.
#include <cstdio>
#include <cstring>

#include "tests/ui/shell/road/road_fixture.h"
#include "ui/shell/path_text.h"

namespace {

class FolderChooser : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    ASSERT_TRUE(Start());
    std::filesystem::create_directories(folder_ / "Scans");
    std::filesystem::create_directories(folder_ / "Old");
  }
};

TEST_F(FolderChooser, OkAnswersTheFolderShownWhateverWasProposed) {
  const std::string start = (folder_ / "Scans").string();
  const std::string old = (folder_ / "Old").string();
  struct Case {
    const char* what;
    std::string proposal, keys;
  };
  const Case cases[] = {
      {"nothing proposed, OK at once", "", "\r"},
      {"the old folder proposed, OK at once", old, "\r"},
      {"a name typed over the proposal", "", "anything\r"},
  };
  for (const Case& c : cases) {
    char path[MAX_PATH] = "";
    std::snprintf(path, sizeof path, "%s", c.proposal.c_str());
    Type(c.keys);
    ASSERT_EQ(BrowseForFolder(0, "Scans", start.c_str(), path, sizeof path), 1) << c.what;
    EXPECT_EQ(std::string(path), start) << c.what << ": the case of the path kept too";
  }
  char path[MAX_PATH] = "proposal";
  Type("\x1b");
  EXPECT_EQ(BrowseForFolder(0, "Scans", start.c_str(), path, sizeof path), 0);
  EXPECT_STREQ(path, "proposal");
}

// Going into another folder empties the name field; OK then takes the folder gone into (the
// Escape after it only ends a dialog that OK left open).
TEST_F(FolderChooser, OkTakesTheFolderGoneInto) {
  const std::string start = (folder_ / "Scans").string();
  char path[MAX_PATH] = "";
  Type((folder_ / "Old").string() + "\r\r\x1b");
  ASSERT_EQ(BrowseForFolder(0, "Scans", start.c_str(), path, sizeof path), 1);
  EXPECT_EQ(std::string(path), (folder_ / "Old").string());
}

}  // namespace
