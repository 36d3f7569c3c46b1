// The folder chooser: the file dialog on its own template, whose answer is the folder the
// user was in when confirming; a cancel leaves the proposal as it was.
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
  }
};

TEST_F(FolderChooser, TheAnswerIsTheFolderWithoutTheNameTyped) {
  char path[MAX_PATH] = "";
  const std::string start = (folder_ / "Scans").string();
  Type("anything\r");
  ASSERT_EQ(BrowseForFolder(0, "Scans", start.c_str(), path, sizeof path), 1);
  EXPECT_EQ(std::string(path), start) << "the case of the path kept too";
  std::strcpy(path, "proposal");
  Type("\x1b");
  EXPECT_EQ(BrowseForFolder(0, "Scans", start.c_str(), path, sizeof path), 0);
  EXPECT_STREQ(path, "proposal");
}

}  // namespace
