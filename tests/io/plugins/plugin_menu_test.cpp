// The plug-in filters in a menu (the placeholder expanded into category pop-ups between
// separators and put back, at most 249 filter commands), their names and image types, the
// about box of a filter command, and the folders, patterns and option flag of the settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/res_module.h"
#include "foundation/settings.h"
#include "io/plugins/plugin_filters.h"
#include "io/plugins/plugin_menu.h"
#include "io/plugins/plugins.h"
#include "platform/user/menu.h"
#include "tests/platform/user/script_module.h"

namespace {

namespace fs = std::filesystem;

const char* const SCRIPT = R"(
strings {
  265  "Looking"
  281  "Plug-ins"
  4000 "Folder"
  4001 "PlugIns"
  4002 ";"
  4003 "*.8bf"
  4028 "NoPixelDisplay"
  4029 "Patterns"
}
)";

// The menu as text: items by id, separators as "-", pop-ups as title{...}; "|" between items.
std::string Dump(HMENU menu) {
  std::string text;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (i) text += " | ";
    char title[64] = {};
    GetMenuStringA(menu, UINT(i), title, sizeof title, MF_BYPOSITION);
    const UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
    if (state & MF_POPUP)
      text += std::string(title) + "{" + Dump(GetSubMenu(menu, i)) + "}";
    else if (state & MF_SEPARATOR)
      text += "-";
    else
      text += std::to_string(GetMenuItemID(menu, i)) + (*title ? " " + std::string(title) : "");
  }
  return text;
}

PlugInFilterEntry Filter(const char* category, const char* title, uint32_t modes = ~0u) {
  PlugInFilterEntry entry = {};
  std::snprintf(entry.category, sizeof entry.category, "%s", category);
  std::snprintf(entry.title, sizeof entry.title, "%s", title);
  entry.modes = modes;
  return entry;
}

HMENU g_mainMenu = 0;
HWND g_mainWindow = HWND(0x1234);
std::vector<std::pair<int, HWND>> g_abouts;  // the filter index and the window of each about

int AboutOnly(PlugInFilterRequest* request, const PlugInFilterEntry*, int selector) {
  if (selector == PLUGIN_ABOUT) g_abouts.push_back({request->filterIndex, request->parent});
  return 0;
}

class PlugInMenu : public testing::Test {
 protected:
  void SetUp() override {
    g_resModule = module_.handle();
    const char* tmp = std::getenv("TEST_TMPDIR");
    settings_ = (fs::path(tmp ? tmp : "/tmp") / ("plugins-" + std::to_string(getpid()) + ".ini"))
                    .string();
    fs::remove(settings_);
    IniSetPathOverride(settings_.c_str(), 1);
    PlugInSetShellHooks([] { return g_mainMenu; }, [] { return g_mainWindow; });
    g_abouts.clear();
  }
  void TearDown() override {
    PlugInSaveFolders();
    PlugInSetShellHooks(nullptr, nullptr);
    if (g_mainMenu) DestroyMenu(g_mainMenu);
    g_mainMenu = 0;
    IniSetPathOverride(settings_.c_str(), 0);
    fs::remove(settings_);
    g_resModule = 0;
  }
  // A menu bar whose pop-up "E" holds item 10, the placeholder and item 11.
  HMENU Effects() {
    g_mainMenu = CreateMenu();
    const HMENU effects = CreatePopupMenu();
    AppendMenuA(effects, MF_STRING, 10, "");
    AppendMenuA(effects, MF_STRING, UINT_PTR(PLUGIN_MENU_PLACEHOLDER), "");
    AppendMenuA(effects, MF_STRING, 11, "");
    AppendMenuA(g_mainMenu, MF_POPUP, UINT_PTR(effects), "E");
    return effects;
  }
  std::string Read(const char* key) {
    char value[64] = {};
    IniGetString("PlugIns", key, "<none>", value, sizeof value);
    return value;
  }

  ScriptModule module_{SCRIPT};
  std::string settings_;
};

TEST_F(PlugInMenu, CategoriesBecomePopUpsBetweenSeparatorsAndGoBackToThePlaceholder) {
  const HMENU effects = Effects();
  // Registered out of order: the list keeps them by category, then name.
  ASSERT_GE(PlugInRegisterFilter(Filter("B", "x")), 0);
  ASSERT_GE(PlugInRegisterFilter(Filter("A", "y")), 0);
  ASSERT_GE(PlugInRegisterFilter(Filter("A", "x")), 0);
  const std::string expanded = "10 | - | A{33501 x | 33502 y} | B{33503 x} | - | 11";
  const std::string collapsed = "10 | - | 33500 Plug-ins | - | 11";
  EXPECT_FALSE(PlugInExpandMenu(effects, 0)) << "not at the placeholder";
  ASSERT_TRUE(PlugInExpandMenu(effects, 1));
  EXPECT_EQ(Dump(effects), expanded);
  EXPECT_EQ(g_plugInFilters->menu, effects);
  EXPECT_EQ(PlugInFilter(1)->popup, GetSubMenu(effects, 2));
  EXPECT_FALSE(PlugInExpandMenu(effects, 2)) << "a second update";
  EXPECT_EQ(Dump(effects), expanded);

  // Taken out of the main menu: the placeholder where the first pop-up was, both separators
  // kept; expanded again, no separator is added.
  EXPECT_TRUE(PlugInUpdateMenu());
  EXPECT_EQ(Dump(effects), collapsed);
  EXPECT_FALSE(PlugInUpdateMenu());
  ASSERT_TRUE(PlugInExpandMenu(effects, 2));
  EXPECT_EQ(Dump(effects), expanded);

  // Without filters the placeholder stays, and comes back where another item took its place.
  EXPECT_TRUE(PlugInUpdateMenu());
  PlugInFreeFilters();
  EXPECT_FALSE(PlugInExpandMenu(effects, 2));
  EXPECT_EQ(Dump(effects), collapsed);
  RemoveMenu(effects, 2, MF_BYPOSITION);
  EXPECT_TRUE(PlugInExpandMenu(effects, 2));
  EXPECT_EQ(Dump(effects), collapsed);
  EXPECT_FALSE(PlugInExpandMenu(0, 0));
}

TEST_F(PlugInMenu, OnlyTheFirst249FiltersAreCommands) {
  const HMENU effects = Effects();
  for (int i = 0; i < 300; ++i) {
    char title[8];
    std::snprintf(title, sizeof title, "%03d", i);
    ASSERT_EQ(PlugInRegisterFilter(Filter("C", title)), i);
  }
  ASSERT_TRUE(PlugInExpandMenu(effects, 1));
  const HMENU popup = GetSubMenu(effects, 2);
  ASSERT_EQ(GetMenuItemCount(popup), 249);
  EXPECT_EQ(GetMenuItemID(popup, 248), UINT(PLUGIN_LAST_COMMAND));
  const struct {
    int id;
    bool command;
  } ids[] = {{33500, false}, {33501, true}, {33749, true}, {33750, false}, {33800, false}};
  for (const auto& c : ids) {
    EXPECT_EQ(PlugInIsFilterCommand(c.id), c.command) << c.id;
    EXPECT_EQ(PlugInFiltersAvailable(unsigned(c.id)), c.command) << c.id;
    EXPECT_EQ(PlugInCommandSupportsType(c.id, 1), c.command) << c.id;
    EXPECT_EQ(PlugInFilterName(c.id) != nullptr, c.command) << c.id;
  }
  EXPECT_STREQ(PlugInFilterName(33749), "248");
  EXPECT_TRUE(PlugInUpdateMenu());
  EXPECT_EQ(Dump(effects), "10 | - | 33500 Plug-ins | - | 11");
}

TEST_F(PlugInMenu, NamesAboutBoxesAndImageTypes) {
  // Filter n accepts mode n alone.
  for (int mode = 0; mode < 12; ++mode) {
    char title[8];
    std::snprintf(title, sizeof title, "m%02d", mode);
    PlugInFilterEntry entry = Filter("M", title, 1u << mode);
    entry.run = AboutOnly;
    if (mode == 1) std::snprintf(entry.alternative, sizeof entry.alternative, "Grey");
    ASSERT_EQ(PlugInRegisterFilter(entry), mode);
  }
  EXPECT_STREQ(PlugInFilterName(PLUGIN_FIRST_COMMAND), "m00");
  EXPECT_STREQ(PlugInFilterName(PLUGIN_FIRST_COMMAND + 1), "Grey") << "the alternative name";

  const struct {
    int type, mode;  // -1: no filter takes it
  } types[] = {{1, 3}, {3, 4}, {5, 1}, {6, 0}, {8, 2}, {9, 2}, {10, 2}, {11, 9},
               {2, -1}, {4, -1}, {7, -1}, {99, -1}};
  for (const auto& t : types)
    for (int mode = 0; mode < 12; ++mode)
      EXPECT_EQ(PlugInCommandSupportsType(PLUGIN_FIRST_COMMAND + mode, t.type), mode == t.mode)
          << "type " << t.type << ", the filter of mode " << mode;

  PlugInShowAbout(PLUGIN_FIRST_COMMAND + 2);
  PlugInShowAbout(PLUGIN_FIRST_COMMAND + 12);  // no such filter
  PlugInShowAbout(PLUGIN_MENU_PLACEHOLDER);
  ASSERT_EQ(g_abouts.size(), 1u);
  EXPECT_EQ(g_abouts[0], std::make_pair(2, g_mainWindow));
  EXPECT_EQ(PlugInAbout(12, 0), -30100);
}

TEST_F(PlugInMenu, FoldersAndPatternsAsTheSettingsHoldThem) {
  const std::string longPath = "/" + std::string(199, 'p');
  const struct {
    std::vector<std::string> keys;  // Folder1, Folder2, ...
    std::vector<std::string> folders;
  } cases[] = {
      {{"/p/a", "/p/a/"}, {"/p/a"}},
      {{"/p/a", "", "/p/c"}, {"/p/a"}},  // key 3 after an empty key 2 is never read
      {{longPath}, {longPath}},          // whole
      {{"/P/A", "/p/a", "/P/A/"}, {"/P/A", "/p/a"}},  // letter case counts
      {{"/"}, {"/"}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    fs::remove(settings_);
    for (size_t i = 0; i < c.keys.size(); ++i)
      IniSetString("PlugIns", ("Folder" + std::to_string(i + 1)).c_str(), c.keys[i].c_str());
    char** folders = nullptr;
    char** patterns = nullptr;
    EXPECT_EQ(PlugInReadFolders(&folders, &patterns), 1);
    std::vector<std::string> read;
    for (char** p = folders; p && *p; ++p) read.push_back(*p);
    EXPECT_EQ(read, c.folders) << (c.keys.empty() ? "no keys" : c.keys[0]);
    ASSERT_NE(patterns, nullptr);
    EXPECT_STREQ(patterns[0], "*.8bf");
    EXPECT_EQ(patterns[1], nullptr);
    StrListFree(folders);
    StrListFree(patterns);
  }
  EXPECT_EQ(Read("Patterns"), "*.8bf") << "a missing pattern key is written";

  // Patterns as the key lists them; the option flag read, and written back at exit.
  fs::remove(settings_);
  IniSetString("PlugIns", "Patterns", "*.8bf;*.flt;*.8bf");
  IniSetString("PlugIns", "NoPixelDisplay", "7");
  char** folders = nullptr;
  char** patterns = nullptr;
  PlugInReadFolders(&folders, &patterns);
  EXPECT_EQ(folders, nullptr);
  ASSERT_NE(patterns, nullptr);
  EXPECT_STREQ(patterns[0], "*.8bf");
  EXPECT_STREQ(patterns[1], "*.flt");
  EXPECT_EQ(patterns[2], nullptr);
  StrListFree(patterns);
  EXPECT_EQ(g_plugInNoPixelDisplay, 1);
  PlugInSaveFolders();
  EXPECT_EQ(Read("NoPixelDisplay"), "1");
}

TEST_F(PlugInMenu, ALoadNeedsAFolderAndLeavesTheMenuCollapsed) {
  const HMENU effects = Effects();
  g_plugInLastCommand = 33502;
  EXPECT_FALSE(PlugInLoadFilters()) << "no folder";
  EXPECT_NE(g_plugInIdleEvent, HANDLE(0));
  IniSetString("PlugIns", "Folder1", "/p/a");
  EXPECT_TRUE(PlugInLoadFilters());
  EXPECT_EQ(g_plugInLastCommand, 0);
  EXPECT_EQ(PlugInFilterCount(), 0) << "no module is loaded: the list stays unloaded";

  // A loaded list is loaded once; its items leave the menu at exit, with the list and the
  // event.
  ASSERT_GE(PlugInRegisterFilter(Filter("A", "x")), 0);
  EXPECT_FALSE(PlugInLoadFilters());
  ASSERT_TRUE(PlugInExpandMenu(effects, 1));
  g_plugInLastCommand = PLUGIN_FIRST_COMMAND;
  PlugInSaveFolders();
  EXPECT_EQ(Dump(effects), "10 | - | 33500 Plug-ins | - | 11");
  EXPECT_EQ(g_plugInFilters, nullptr);
  EXPECT_EQ(g_plugInLastCommand, 0);
  EXPECT_EQ(g_plugInIdleEvent, HANDLE(0));
}

}  // namespace
