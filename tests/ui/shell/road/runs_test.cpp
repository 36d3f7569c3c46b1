// Runs on one settings folder: a second run finds the main window where the first left it,
// the four files opened last (newest first, the first of them reopened by its command) and the
// preferences; a second instance beside the first opens and saves the file the first has open,
// the first keeps its own pixels, and the settings hold the recent files of both.
#include <algorithm>
#include <string>
#include <vector>

#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/object_node.h"
#include "framework/doc/recent_files.h"
#include "framework/wnd/fw_ids.h"
#include "io/import/import_run.h"
#include "platform/profile/profile.h"
#include "platform/user/window.h"
#include "raster/image_rec.h"
#include "raster/transfer.h"
#include "tests/tool_run.h"
#include "tests/ui/shell/road/road_fixture.h"
#include "ui/shell/accessors.h"
#include "ui/shell/preferences.h"

namespace {

// The first row of the record's image, as it keeps it.
std::vector<uint8_t> FirstRow(DocRecord* record) {
  ImageHeader* image = record->objects->bitmap;
  std::vector<uint8_t> row(size_t(image->rowBytes) + 4);
  const ImgReadRequest read = {image, 0, 0, image->width, 1, row.data()};
  EXPECT_TRUE(ImgReadRect(&read));
  row.resize(size_t(image->width) * 3);
  return row;
}

std::vector<std::string> RecentFiles(const std::string& settings) {
  std::vector<std::string> files;
  for (int i = 1; i <= 4; ++i) {
    char value[512] = {};
    GetPrivateProfileStringA("Recent File List", ("File" + std::to_string(i)).c_str(), "", value,
                             sizeof value, settings.c_str());
    if (*value) files.emplace_back(value);
  }
  return files;
}

TEST_F(MainRoad, Persistence) {
  ASSERT_TRUE(Start());
  std::vector<std::string> paths;
  for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png"}) {
    paths.push_back(WriteImage(name));
    ASSERT_NE(Open(paths.back(), false), nullptr) << name;
  }
  CWnd* main = app_->m_pMainWnd;
  main->SetWindowPos(nullptr, 40, 30, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
  app_->m_preferences->m_snapDistance = 17;
  app_->m_preferences->m_gridStyle = 2;
  Restart();
  RECT r = {};
  GetWindowRect(app_->m_pMainWnd->m_hWnd, &r);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(r.right - r.left, 800);
  EXPECT_EQ(r.bottom - r.top, 600);
  const CRecentFileList& recent = *app_->m_pRecentFileList;
  ASSERT_EQ(recent.GetSize(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(std::string(recent[i]), paths[size_t(4 - i)]) << i;
  SendFrameCommand(ID_FILE_MRU_FILE1);
  CImageDocument* reopened = app_->GetActiveDocument();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(std::string(reopened->GetPathName()), paths[4]);
  EXPECT_EQ(app_->m_preferences->m_snapDistance, 17);
  EXPECT_EQ(app_->m_preferences->m_gridStyle, 2);
}

TEST_F(MainRoad, SecondInstance) {
  const std::string shared = WriteImage("shared.png"), mine = WriteImage("mine.png");
  const std::string theirs = WriteImage("theirs.png");
  ASSERT_TRUE(Start());
  ASSERT_NE(Open(mine, false), nullptr);
  CImageDocument* doc = Open(shared, false);
  ASSERT_NE(doc, nullptr);
  const std::vector<uint8_t> before = FirstRow(doc->record);
  Pump();
  // The second instance runs while this one has the file open, and saves over it.
  EXPECT_EQ(RunTool({"/proc/self/exe", "--second-instance", shared, theirs}), 0);
  DocRecord* onDisk = ImportFile(nullptr, shared.c_str(), IMPORT_PROGRESS_WAIT);
  ASSERT_NE(onDisk, nullptr);
  EXPECT_EQ(FirstRow(onDisk), std::vector<uint8_t>(before.size(), SECOND_INSTANCE_BYTE));
  DocFree(&onDisk);
  Pump();
  EXPECT_EQ(FirstRow(doc->record), before);
  EXPECT_EQ(doc->record->modified, 0);
  Stop();
  const std::vector<std::string> recent = RecentFiles(Settings());
  for (const std::string& path : {shared, mine, theirs})
    EXPECT_NE(std::find(recent.begin(), recent.end(), path), recent.end()) << path;
}

}  // namespace
