// The menu layout across runs: which source the restore takes (the user's file, the built-in
// layout 201, the resource menus) and what it reports on the way, the save and the next run's
// restore of it, and the menus derived from the document menu for serving and containing.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/app_handles.h"
#include "platform/resource/resource.h"
#include "platform/user/menu.h"
#include "tests/ui/menus/menus_fixture.h"
#include "ui/frame/layout/layout_store.h"
#include "ui/menus/context_menus.h"
#include "ui/menus/menu_layout.h"
#include "ui/menus/menu_ops.h"
#include "ui/menus/menu_stream.h"
#include "ui/menus/ui_manager.h"

namespace {

namespace fs = std::filesystem;

// Collects the reports in order, each as "caption: text". The hook is a plain function, so the
// list is global, and it is emptied before what a test wants to check.
std::vector<std::string> g_reports;
void NoteReport(const char* text, const char* caption) {
  g_reports.push_back(std::string(caption) + ": " + text);
}

// The first 33 bytes of a layout: texts of 7, 14 and 6 bytes for "Limner" (length bytes included),
// a key of 4, and the version in the last 2.
Bytes Header(const std::string& application, uint16_t version) {
  return Cat({Text(application), Text("Limner layout"), Text("Menus"), U32(LAYOUT_KEY_MENUS), U16(version)});
}
// A layout whose document menu is one pop-up "&Mine" with one item.
Bytes Mine(uint16_t version) {
  // The first 13 closes the pop-up's own list, the second the document's list around it.
  return Cat({Header("Limner", version), Item("&Mine", 0), Item("Own", 120), U16(13), U16(13)});
}

std::string ItemText(HMENU menu, int position) {
  char text[300] = {};
  GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

// The titles of a menu bar, joined by spaces.
std::string Titles(HMENU menu) {
  std::string all;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    if (!all.empty()) all += ' ';
    all += GetSubMenu(menu, i) ? ItemText(menu, i) : GetMenuItemID(menu, i) == 0 ? "-" : ItemText(menu, i);
  }
  return all;
}

class MenuLayout : public MenusTest {
 protected:
  void SetUp() override {
    // The order counts: the base makes folder_ and sets the resource module, the variable then
    // sends the layout file into that folder, and UiManagerInit needs the module for menu 10221.
    MenusTest::SetUp();
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    fs::create_directories(LayoutFile().parent_path());
    before_ = LayoutSetReportHook(NoteReport);
    g_reports.clear();
    ui_.UiManagerInit(10221);
    ui_.UiCreateContextMenus(10221, 10131);
  }
  void TearDown() override {
    LayoutSetReportHook(before_);
    unsetenv("XDG_CONFIG_HOME");
    std::error_code ignored;
    // A test may have made the file read-only, so its rights come back before the base deletes the
    // folder. Where no file was written the call fails, and the error code keeps it from throwing.
    fs::permissions(LayoutFile(), fs::perms::owner_all, fs::perm_options::add, ignored);
    MenusTest::TearDown();
  }
  fs::path LayoutFile() const { return fs::path(folder_) / "limner/layouts/menus.lyt"; }
  // A document menu that tells the resource menus apart from what a layout gives.
  void ResourceMenus() {
    // The old bar goes with its pop-ups, so a handle taken from Document() before this call is
    // dead after it.
    DestroyMenu(ui_.roleMenus[UI_MENU_MAIN]);
    ui_.roleMenus[UI_MENU_MAIN] = CreateMenu();
    AppendMenuA(ui_.roleMenus[UI_MENU_MAIN], MF_POPUP, (UINT_PTR)CreatePopupMenu(), "Resource");
  }
  HMENU Document() const { return ui_.roleMenus[UI_MENU_MAIN]; }
  HMENU ContextBar() const { return ui_.contextMenus->GetMenuBar(); }

  CUIManager ui_;
  LayoutReportHook before_ = nullptr;
};

TEST_F(MenuLayout, TheRestoreTakesTheFirstSourceThatReadsWhole) {
  // Seventeen nested pop-ups, one more than the reader takes. At least the 18 end tags such a list
  // needs are there, so it is the depth that fails and not a missing end.
  Bytes deep = Header("Limner", 12);
  for (int i = 0; i < 17; ++i) deep = Cat({deep, Item("P", 0)});
  deep = Cat({deep, Item("x", 5)});
  for (int i = 0; i < 19; ++i) deep = Cat({deep, U16(13)});
  const Bytes tooLong = Cat({Header("Limner", 12), U16(11), {0xFF}, U16(300), Bytes(300, 'a'), U32(7), U16(13)});
  const Bytes mine = Mine(12);
  const std::string bad = "Loading: bad Menus; load";
  // A file that reads whole wins, even one of version 9 with no built-in layout of its version to
  // merge with. Version 25, above the current 12, is refused with a report of its own, and the
  // damaged files share another. Having no file is no error and reports nothing.
  struct Case {
    const char* what;
    Bytes file;      // empty: none
    bool builtIn;    // layout 201 registered for the current version
    const char* titles;
    std::vector<std::string> reports;
  } cases[] = {
      {"version 12", mine, true, "&Mine", {}},
      {"an older version, no built-in layout of it", Mine(9), true, "&Mine", {}},
      {"version 25", Mine(25), true, "&File &Edit", {"Loading: version Menus; load"}},
      {"no file", {}, true, "&File &Edit", {}},
      {"no file and no built-in layout", {}, false, "Resource", {}},
      {"another application", Cat({Header("Other", 12), Bytes(mine.begin() + 23, mine.end())}), true,
       "&File &Edit", {bad}},
      {"seventeen pop-ups deep", deep, true, "&File &Edit", {bad}},
      {"a text of 300", tooLong, true, "&File &Edit", {bad}},
      {"a body cut short", Bytes(mine.begin(), mine.end() - 3), true, "&File &Edit", {bad}},
  };
  for (const Case& c : cases) {
    fs::remove(LayoutFile());
    if (!c.file.empty()) WriteBytes(LayoutFile().string(), c.file);
    // Layer 3 still holds layout 201 from the case before. It is dropped and the lowest layer set
    // back to -1, or the case without a built-in layout would find one and never reach "Resource".
    ui_.layers[3].reset();
    ui_.lowestLayer = -1;
    if (c.builtIn) ui_.UiSetLayer(3, 0, 201, 0, nullptr, 0);
    ResourceMenus();
    g_reports.clear();
    EXPECT_EQ(MenuLayoutRestore(0, 1), 1);
    EXPECT_EQ(Titles(Document()), c.titles) << c.what;
    EXPECT_EQ(g_reports, c.reports) << c.what;
  }
  // The built-in layout carries the context menus along; a file without them leaves them.
  EXPECT_EQ(Titles(ContextBar()), "Zero One");
}

TEST_F(MenuLayout, AReadOnlyFileIsLoadedAndKeptAsItIs) {
  WriteBytes(LayoutFile().string(), Mine(12));
  fs::permissions(LayoutFile(), fs::perms::owner_read);
  const std::string path = LayoutFile().string();
  ResourceMenus();
  MenuLayoutRestore(0, 1);
  EXPECT_EQ(Titles(Document()), "&Mine");
  EXPECT_EQ(g_reports, std::vector<std::string>{"Loading: read-only file " + path + "; loaded"});
  g_reports.clear();
  // Saving over a read-only file gives 0 and a report, and the bytes compared at the end show that
  // the file was left alone.
  EXPECT_EQ(MenuLayoutSave(), 0);
  EXPECT_EQ(g_reports, std::vector<std::string>{"Saving: read-only file " + path + "; store"});
  EXPECT_EQ(ReadBytes(path), Mine(12));
}

TEST_F(MenuLayout, TheBuiltInLayoutRestoredAndSavedIsItsOwnBytesAndTheNextRunRestoresTheSave) {
  ui_.UiSetLayer(3, 0, 201, 0, nullptr, 0);
  ResourceMenus();
  MenuLayoutRestore(0, 0);
  // The framework fills in the other recent files; they are not written.
  AppendMenuA(GetSubMenu(Document(), 1), MF_STRING, 0xE111, "2 other.png");
  ASSERT_EQ(MenuLayoutSave(), 1);
  const HMODULE module = AppGetResourceModule();
  const HRSRC found = FindResourceA(module, 201, LAYOUT_RESOURCE_TYPE);
  ASSERT_NE(found, 0u);
  const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
  // The comparison takes in the header, the document menu and the context menus. It also holds the
  // save to one recent file: 0xE110 with its built-in text is written, the 0xE111 appended above
  // is not.
  EXPECT_EQ(ReadBytes(LayoutFile().string()), Bytes(bytes, bytes + SizeofResource(module, found)));

  // The next run: the user's file wins over the built-in layout.
  ModifyMenuA(Document(), 0, MF_BYPOSITION | MF_POPUP, (UINT_PTR)GetSubMenu(Document(), 0), "&Changed");
  ASSERT_EQ(MenuLayoutSave(), 1);
  // The bar in memory is thrown away, so "&Changed" can come back only from the saved file; the
  // built-in layout would give "&File".
  ResourceMenus();
  MenuLayoutRestore(0, 1);
  EXPECT_EQ(Titles(Document()), "&Changed &Edit");
  EXPECT_EQ(Titles(GetSubMenu(Document(), 0)), "&New &Open... - Save");
  EXPECT_TRUE(g_reports.empty());
}

TEST_F(MenuLayout, ServerAndContainerMenusAreMadeFromTheDocumentMenu) {
  for (UiMenuRole role : {UI_MENU_EMBEDDING, UI_MENU_IN_PLACE_SERVER, UI_MENU_CONTAINER})
    ui_.roleMenus[role] = CreateMenu();
  const auto popup = [](std::initializer_list<std::pair<UINT, const char*>> items) {
    HMENU menu = CreatePopupMenu();
    for (const auto& [id, text] : items) AppendMenuA(menu, id ? MF_STRING : MF_SEPARATOR, id, text);
    return menu;
  };
  // The container bar keeps File and Window around two separators, and the server bar gets the
  // other pop-ups. In the embedding menu's File pop-up "&Update" takes the place of Save (0xE103)
  // and "Save Copy &As..." that of Save As (0xE104). An entry with no place to take goes to the
  // end after a separator, as in "&Update - Save Copy &As..." when there is only Save.
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, HMENU>> document;
    const char* container;
    const char* server;
    const char* embeddingFile;  // the embedding menu's File pop-up
  } cases[] = {
      {"File, Edit and Window",
       {{"&File", popup({{100, "&New"}, {0xE103, "&Save\tCtrl+S"}, {0xE104, "Save &As..."}})},
        {"&Edit", popup({{110, "&Undo"}})},
        {"&Window", popup({{0xE130, "&New Window"}})}},
       "&File - - &Window", "&Edit - -", "&New &Update Save Copy &As..."},
      {"neither Save nor Save As",
       {{"&File", popup({{100, "&New"}})}, {"&Edit", popup({{110, "&Undo"}})}},
       "&File - -", "&Edit", "&New - &Update Save Copy &As..."},
      {"only Save", {{"&File", popup({{0xE103, "&Save"}})}}, "&File - -", "", "&Update - Save Copy &As..."},
      {"no File and no Window", {{"&Edit", popup({{110, "&Undo"}})}}, "&File - -", "&Edit", nullptr},
  };
  for (const Case& c : cases) {
    ResourceMenus();
    MenuClear(Document());
    for (const auto& [title, menu] : c.document) AppendMenuA(Document(), MF_POPUP, (UINT_PTR)menu, title);
    MenuBuildServerMenus(0);
    EXPECT_EQ(Titles(ui_.roleMenus[UI_MENU_CONTAINER]), c.container) << c.what;
    EXPECT_EQ(Titles(ui_.roleMenus[UI_MENU_IN_PLACE_SERVER]), c.server) << c.what;
    CString found;
    const HMENU file = MenuFindPopup(ui_.roleMenus[UI_MENU_EMBEDDING], "File", &found, 0);
    EXPECT_EQ(file ? Titles(file) : std::string("none"), c.embeddingFile ? c.embeddingFile : "none")
        << c.what;
  }
  // The default File pop-up of the built-in menu, when the document menu has none.
  EXPECT_EQ(Titles(GetSubMenu(ui_.roleMenus[UI_MENU_CONTAINER], 0)), "&New &Open... - Save");
}

TEST_F(MenuLayout, PopupsAreFoundByTheirCleanedTitles) {
  // All three titles clean to "Tools": the '&' is dropped wherever it stands and the text ends at
  // the tab. The title handed back is cut at the tab too but keeps its '&'.
  const HMENU bar = CreateMenu();
  const HMENU first = CreatePopupMenu(), second = CreatePopupMenu();
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)first, "&Tools\tT");
  AppendMenuA(bar, MF_STRING, 7, "T&ools");
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)second, "Too&ls");
  CString text;
  EXPECT_EQ(MenuFindPopup(bar, "Tools", &text, 0), first);
  EXPECT_STREQ(text, "&Tools");
  // With 1 the search passes over both the earlier pop-up and the command and gives the last
  // match.
  EXPECT_EQ(MenuFindPopup(bar, "Tools", &text, 1), second);
  EXPECT_STREQ(text, "Too&ls");
  EXPECT_EQ(MenuFindPopup(bar, "Window", &text, 0), (HMENU)0);
  EXPECT_STREQ(text, "");
  // Deleting the first item destroys its pop-up too and leaves the command "T&ools" as the first
  // match. The search stops there and gives no handle but still fills in the title, so an empty
  // title is what tells that nothing matched.
  DeleteMenu(bar, 0, MF_BYPOSITION);
  EXPECT_EQ(MenuFindPopup(bar, "Tools", &text, 0), (HMENU)0) << "the first match is no pop-up";
  EXPECT_STREQ(text, "T&ools");
  DestroyMenu(bar);
}

}  // namespace
