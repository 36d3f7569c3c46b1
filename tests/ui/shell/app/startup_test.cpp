// Start-up and shut-down of the application object: the order of the steps, a failing step
// and its unwinding, the tile cache settings, the command line and the start-up action, the
// main window's placement.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/ui/placement.h"
#include "framework/wnd/fw_ids.h"
#include "io/import/filter_layer.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "raster/cache/tile_cache.h"
#include "raster/cache/tile_settings.h"
#include "render/rp_engine.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "tools/mask_tool_base.h"
#include "ui/controls/rollup_access.h"
#include "ui/frame/rollups/app_rollup_manager.h"
#include "ui/frame/rollups/tree_rollup_panel.h"
#include "ui/menus/context_menus.h"
#include "ui/menus/ui_record.h"
#include "ui/shell/image_view.h"
#include "ui/shell/open_file.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Joined(const std::vector<std::string>& steps) {
  std::string text;
  for (const std::string& s : steps) text += s + "\n";
  return text;
}

// Start-up's steps and shut-down's, in order, against the golden log.
TEST_F(ShellTest, StartupAndShutdownRunTheirStepsInOrder) {
  ASSERT_TRUE(Start());
  g_steps.push_back("-- running");
  EXPECT_EQ(Stop(), 0);
  const std::string golden = std::string(LIMNER_TEST_DATA) + "/ui/shell/startup_steps.txt";
  if (std::getenv("LIMNER_UPDATE_GOLDEN")) std::ofstream(golden) << Joined(g_steps);
  EXPECT_EQ(Joined(g_steps), ReadFile(golden));
  EXPECT_EQ(FilterLayerUsers(), 0) << "every start of the filter layer has its stop";
  EXPECT_EQ(RpEngineUsers(), 0);
  EXPECT_FALSE(TileCacheIsStarted());
}

// A step that must succeed fails: report 5000, what started is undone in reverse order, the
// exit code is the failed step's, and no swap file is left.
TEST_F(ShellTest, AFailedStepReportsAndUnwindsInReverse) {
  g_failSteps = {"VfRegisterClass"};
  EXPECT_FALSE(Start());
  EXPECT_EQ(Stop(), 1);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("5000"), std::string::npos) << g_boxes[0];
  // The undos after the failure name what started before it, last first.
  const auto failed = std::find(g_steps.begin(), g_steps.end(), "VfRegisterClass");
  ASSERT_NE(failed, g_steps.end());
  std::vector<std::string> undone(failed + 1, g_steps.end());
  const std::vector<std::string> expected = {
      "undo UiStartup",      "undo ProgressListStartup", "undo StartSplash",
      "undo TileCacheStart", "undo UiNoiseImageInit",    "undo ImgEngineStart",
      "undo WaitCursorBegin", "undo LoadStdProfileSettings"};
  EXPECT_EQ(undone, expected);
  EXPECT_FALSE(TileCacheIsStarted());
  const TileCacheSettings tiles = TileCacheReadSettings();
  for (const std::string& folder : {tiles.swapFolder1, tiles.swapFolder2}) {
    if (folder.empty() || !fs::exists(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder))
      ADD_FAILURE() << "left behind: " << entry.path();
  }
}

struct PercentCase {
  const char* stored;  // null: no key
  int percent;
};

TEST_F(ShellTest, TileCacheMemoryPercentIsHeldToItsRange) {
  const PercentCase cases[] = {{"5", 20}, {"99", 95}, {nullptr, 60}, {"40", 40}};
  for (const PercentCase& c : cases) {
    fs::remove(Settings());
    if (c.stored) SetPreference("MemoryPercent", c.stored);
    EXPECT_EQ(TileCacheReadSettings().memoryPercent, c.percent) << (c.stored ? c.stored : "none");
  }
}

TEST_F(ShellTest, WithoutTheTileEngineStartUpRunsWithoutACache) {
  SetPreference("TileEngine", "0");
  ASSERT_TRUE(Start());
  EXPECT_FALSE(TileCacheIsStarted());
  EXPECT_EQ(IsVirtualMemoryOn(), 0);
  EXPECT_EQ(std::count(g_steps.begin(), g_steps.end(), "TileCacheStart"), 0);
}

struct LineCase {
  const char* line;
  std::vector<std::string> paths;
};

TEST(CommandLine, NamesItsFiles) {
  const std::set<std::string> files = {"a.png", "my photo.png", "b.png", "/tmp/c.png"};
  const auto exists = [&](const char* p) { return files.count(p) > 0; };
  const LineCase cases[] = {
      {"-x /y a.png", {"a.png"}},                   // switches skipped
      {"my photo.png", {"my photo.png"}},           // the whole rest names one file
      {"a.png missing.png", {"a.png", "missing.png"}},  // no single file: each word
      {"a.png\tb.png", {"a.png", "b.png"}},         // a tab separates
      {"/tmp/c.png", {"/tmp/c.png"}},                // an absolute path is no switch
      {"/tmp/gone.png a.png", {"/tmp/gone.png", "a.png"}},  // nor one of a missing file
      {"-x /tmp/c.png a.png", {"/tmp/c.png", "a.png"}},
      {"  -x  ", {}},
      {"", {}},
  };
  for (const LineCase& c : cases) EXPECT_EQ(CommandLinePaths(c.line, exists), c.paths) << c.line;
}

// Each word of the line is opened; a word that names no file gives message 2002, and no
// start-up action runs after a command line.
TEST_F(ShellTest, TheCommandLineOpensEachWordAndRunsNoStartupAction) {
  SetPreference("StartupAction", "5001");
  ASSERT_TRUE(Start("-x /y missing-one.png missing-two.png"));
  ASSERT_EQ(g_boxes.size(), 2u) << Joined(g_boxes);
  EXPECT_NE(g_boxes[0].find("missing-one.png"), std::string::npos) << g_boxes[0];
  EXPECT_NE(g_boxes[1].find("missing-two.png"), std::string::npos) << g_boxes[1];
  EXPECT_TRUE(app_->commands.empty());
}

std::vector<std::pair<std::string, int>> g_opened;
CDocument* NoteOpen(const char* path, int mode) {
  g_opened.emplace_back(path, mode);
  return nullptr;
}

// A found file goes to the open command by its full path, with open mode 0.
TEST_F(ShellTest, AFoundFileGoesToTheOpenCommand) {
  const fs::path folder = fs::path(Settings()).parent_path().parent_path() / "files";
  fs::create_directories(folder);
  std::ofstream(folder / "my picture.png") << "x";
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  g_opened.clear();
  const OpenFileCommandProc open = g_openFileCommand;
  g_openFileCommand = NoteOpen;
  const BOOL started = Start("-x my picture.png");
  g_openFileCommand = open;
  fs::current_path(before);
  ASSERT_TRUE(started);
  const std::vector<std::pair<std::string, int>> expected = {
      {(folder / "my picture.png").string(), 0}};
  EXPECT_EQ(g_opened, expected);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ShellTest, AnOverLongPathIsAMissingFile) {
  ASSERT_TRUE(Start(std::string(5000, 'x')));
  ASSERT_EQ(g_boxes.size(), 1u) << Joined(g_boxes);
}

struct ActionCase {
  const char* stored;
  int show;
  std::vector<UINT> commands;
};

TEST_F(ShellTest, TheStartupActionRunsOnAPlainShownStart) {
  const ActionCase cases[] = {
      {"5001", 1, {ID_FILE_NEW}}, {"5002", 1, {ID_FILE_OPEN}}, {"5003", 1, {34299}},
      {"5000", 1, {}},            {"5001", 0, {}},             {"5001", 2, {}},
      {"5001", 6, {}},            {"5001", 7, {}},             {"5001", 3, {ID_FILE_NEW}},
  };
  for (const ActionCase& c : cases) {
    SetPreference("StartupAction", c.stored);
    app_ = std::make_unique<TestImageApp>();
    ASSERT_TRUE(Start("", c.show));
    EXPECT_EQ(app_->commands, c.commands) << c.stored << " shown " << c.show;
    Stop();
  }
}

// The saved rectangle partly outside the work area comes back inside it; a saved maximised
// window shows maximised only with show commands 1 and 4.
TEST_F(ShellTest, TheMainWindowComesBackInsideTheWorkArea) {
  RECT work;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  MainPlacement saved = {work.right - 100, work.bottom - 50, 400, 300, 0, 0};
  ASSERT_TRUE(IniSaveMainPlacement(&saved));
  ASSERT_TRUE(Start());
  RECT r;
  GetWindowRect(app_->m_pMainWnd->m_hWnd, &r);
  EXPECT_LE(r.right, work.right);
  EXPECT_LE(r.bottom, work.bottom);
  EXPECT_GE(r.left, work.left);
  EXPECT_GE(r.top, work.top);
  EXPECT_EQ(r.right - r.left, 400);
  Stop();

  struct ShowCase {
    int show;
    bool maximised;
  };
  for (const ShowCase& c : {ShowCase{1, true}, ShowCase{4, true}, ShowCase{7, false}}) {
    MainPlacement max = {50, 40, 400, 300, 1, 0};
    ASSERT_TRUE(IniSaveMainPlacement(&max));
    app_ = std::make_unique<TestImageApp>();
    ASSERT_TRUE(Start("", c.show));
    EXPECT_EQ(IsZoomed(app_->m_pMainWnd->m_hWnd) != 0, c.maximised) << c.show;
    Stop();
  }
}

// Placement and preferences written at exit are there at the next start.
TEST_F(ShellTest, PlacementAndPreferencesPersistToTheNextStart) {
  ASSERT_TRUE(Start());
  app_->m_pMainWnd->SetWindowPos(nullptr, 70, 60, 500, 350, SWP_NOZORDER);
  app_->m_preferences->m_snapDistance = 17;
  Stop();
  app_ = std::make_unique<TestImageApp>();
  ASSERT_TRUE(Start());
  RECT r;
  GetWindowRect(app_->m_pMainWnd->m_hWnd, &r);
  EXPECT_EQ(r.left, 70);
  EXPECT_EQ(r.top, 60);
  EXPECT_EQ(r.right - r.left, 500);
  EXPECT_EQ(app_->m_preferences->m_snapDistance, 17);
}

// A roll-up open when the program is left is open again at the next start: the owner's
// destruction takes the windows down before the layout is written, and that must not count as
// the user closing them.
TEST_F(ShellTest, ARollupOpenAtExitIsOpenAtTheNextStart) {
  ASSERT_TRUE(Start());
  auto* manager = static_cast<CAppRollupManager*>(g_rollupHost);
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->OpenPanel(PANEL_COLOUR));
  Pump();
  ASSERT_NE(manager->FindRollUp(PANEL_COLOUR)->m_hWnd, HWND(0));
  app_->m_pMainWnd->SendMessage(WM_CLOSE);
  Stop();
  app_ = std::make_unique<TestImageApp>();
  ASSERT_TRUE(Start());
  Pump();
  manager = static_cast<CAppRollupManager*>(g_rollupHost);
  ASSERT_NE(manager, nullptr);
  const CTreeRollupPanel* page = manager->FindRollUp(PANEL_COLOUR);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->m_hWnd && IsWindowVisible(page->m_hWnd));
  // One never opened stays closed.
  EXPECT_EQ(manager->FindRollUp(PANEL_MACRO)->m_hWnd, HWND(0));
}

HMENU DropMenu() { return GetSubMenu(UiGetContextMenuSet()->GetMenuBar(), MASK_DROP_MENU); }

// The next case run by a process of the same id does not start on the menu layout this one
// saved: the drop menu it emptied has its items again.
TEST_F(ShellTest, ACaseStartsWithoutWhatAnEarlierProcessOfItsIdSaved) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(GetMenuItemID(DropMenu(), 0), ID_DROP_MOVE);
  while (GetMenuItemCount(DropMenu()) > 0) DeleteMenu(DropMenu(), 0, MF_BYPOSITION);
  Stop();
  TearDown();
  SetUp();
  ASSERT_TRUE(Start());
  EXPECT_EQ(GetMenuItemCount(DropMenu()), 4);
  EXPECT_EQ(GetMenuItemID(DropMenu(), 0), ID_DROP_MOVE);
}

}  // namespace
