// The filter settings sheet over the probe module's formats: the list file's main section
// rewritten line by line (other sections kept, the file replaced whole or not at all), formats
// paired with their list lines by module and index, the format list page driven as its user
// does and the order it saves offered at the next start, and the file types page ticking the
// extensions the registry store gives the program and writing the store at OK.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/memory/memory.h"
#include "foundation/res_module.h"
#include "foundation/res_string.h"
#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "framework/doc/doc_template.h"
#include "framework/doc/document.h"
#include "framework/doc/mdi.h"
#include "framework/doc/view.h"
#include "io/dialogs/filter_settings.h"
#include "io/dialogs/filter_settings_formats.h"
#include "io/dialogs/filter_settings_list_file.h"
#include "io/dialogs/filter_settings_types.h"
#include "io/filter/filter_manager.h"
#include "platform/comctl/listview.h"
#include "platform/comctl/treeview.h"
#include "platform/controls/controls.h"
#include "platform/help/help.h"
#include "platform/user/msgbox.h"
#include "platform/registry/registry.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "tests/io/dialogs/options/dialog_steps.h"
#include "tests/io/filter/probe.h"
#include "tests/platform/controls/tree_items.h"
#include "tests/platform/user/golden.h"

namespace fs = std::filesystem;

namespace {

// Checks the filter settings from the bottom up: the list file editor on scratch files, then
// pairing and saving called directly, then the whole sheet worked through its window messages. The
// sheet tests start the filter layer with a list file made from Formats, queue a step, and run
// ShowFilterSettingsSheet, which returns once the step has pressed OK or Cancel; the step gathers
// texts and states in locals that are compared afterwards. The layer, the registry store and the
// user's list file outlive a single sheet, so the fixture removes that file after each of its
// tests.
std::vector<std::string> Lines(const ListFileEditor& editor) {
  return std::vector<std::string>(editor.lines.begin(), editor.lines.end());
}

TEST(ListFileEditor, TheMainSectionIsRewrittenAndEverythingElseKept) {
  struct Case {
    const char* what;
    std::string file;
    // What OpenSection returns: 1 if the section was there, 0 if it had to be appended.
    int found;
    std::vector<std::string> after;
  } cases[] = {
      {"a following section survives without a blank line before it",
       "[Limner]\r\nFilter1=A,a.so\r\nFilter2=B,b.so\r\n[A]\r\nIndex=0\r\n", 1,
       {"[Limner]", "New1=X", "[A]", "Index=0"}},
      {"a blank or comment line ends the section too",
       "; list\r\n[limner]\r\nFilter1=A,a.so\r\n\r\nKept=1\r\n;c\r\n", 1,
       {"; list", "[limner]", "New1=X", "", "Kept=1", ";c"}},
      {"a section running to the end is replaced to the end",
       "[Other]\nKey=1\n[Limner]\nFilter1=A\nFilter2=B", 1,
       {"[Other]", "Key=1", "[Limner]", "New1=X"}},
      {"a missing section is appended after an empty line", "[Other]\r\nKey=1\r\n", 0,
       {"[Other]", "Key=1", "", "[Limner]", "New1=X"}},
      {"a missing file gives the section alone", "", 0, {"[Limner]", "New1=X"}},
  };
  for (const Case& c : cases) {
    // An empty text stands for a file that is not there: the path names one that this test does
    // not write.
    const std::string path = c.file.empty() ? IoScratchFolder() + "none.lst"
                                            : IoWriteFile("editor.lst", c.file);
    ListFileEditor editor;
    editor.Load(path.c_str());
    // OpenSection drops the section's old lines and leaves the insertion point under its header.
    // In the first case Filter1 and Filter2 go and New1=X lands before [A]. The name is matched
    // without regard to case, and the header stays as written: "[limner]" is found by "Limner".
    EXPECT_EQ(editor.OpenSection("Limner"), c.found) << c.what;
    editor.InsertLine("New1=X");
    EXPECT_EQ(Lines(editor), c.after) << c.what;
  }
}

TEST(ListFileEditor, ASaveReplacesTheFileWholeOrLeavesItAsItWas) {
  const std::string path = IoWriteFile("saved.lst", "[Limner]\r\nFilter1=A,a.so\r\n");
  ListFileEditor editor;
  editor.Load(path.c_str());
  editor.OpenSection("Limner");
  editor.InsertLine("Filter1=B,b.so");
  EXPECT_EQ(editor.Save(path), 1);
  EXPECT_EQ(IoReadFile(path), "[Limner]\r\nFilter1=B,b.so\r\n");
  // A folder in the file's way: nothing written, nothing harmed.
  fs::create_directories(IoScratchFolder() + "taken.lst");
  // The target name is taken by a folder, so the save reports 0 and the folder must still stand.
  EXPECT_EQ(editor.Save(IoScratchFolder() + "taken.lst"), 0);
  EXPECT_TRUE(fs::is_directory(IoScratchFolder() + "taken.lst"));
  // A path that uses a plain file as a folder, under which nothing can be created.
  const std::string blocked = IoWriteFile("plain", "x") + "/list.lst";
  EXPECT_EQ(editor.Save(blocked), 0);
  EXPECT_EQ(IoReadFile(IoScratchFolder() + "plain"), "x");
}

// Formats of the probe module: A, B, C bitmaps, D a drawing, E of no category.
constexpr int32_t ID_A = 2101, ID_B = 2102, ID_C = 2103, ID_D = 2104, ID_E = 2105;

// The number after the module is the format's index inside it, which pairing relies on. FmtE comes
// out with category 0, so it shows in neither the tree nor the list of the page, yet a save has to
// keep its line.
std::vector<IoFormatLine> Formats() {
  return {{"FmtA", ProbeModule(), 0, ID_A, PROBE_FLAGS, "*.PRA"},
          {"FmtB", ProbeModule(), 1, ID_B, PROBE_FLAGS, "*.PRB;*.PRBB"},
          {"FmtC", ProbeModule(), 2, ID_C, PROBE_FLAGS, "*.PRC"},
          {"FmtD", ProbeModule(), 3, ID_D, 0x9000, "*.PRD"},
          {"FmtE", ProbeModule(), 4, ID_E, 0x3010, "*.PRE"}};
}

std::vector<std::string> Sections(const std::vector<FormatListItem>& items) {
  std::vector<std::string> out;
  for (const FormatListItem& item : items) out.push_back(item.section);
  return out;
}

class FilterSettings : public testing::Test {
 protected:
  void SetUp() override {
    IoLinkModule(LIMNER_PROBE_MODULE);
    AfxSetResourceHandle(g_resModule);
    ASSERT_TRUE(ControlsRegisterClasses());
    FilterListKeysLoad(&keys_);
  }
  // The next start would read the user's list file if it stayed. The error_code overload keeps a
  // missing file from throwing, as after a cancelled sheet.
  void TearDown() override {
    PendingKeySteps().clear();
    std::error_code ignored;
    fs::remove(FltUserListFilePath(), ignored);
  }
  int Start(const std::vector<IoFormatLine>& formats) { return IoRestartLayer(IoListLines(formats)); }
  // Reads the list file from disk again and pairs it with the formats of the running layer, so it
  // must follow Start. A caller that does not care for the count of missing formats may pass
  // nothing; a local then takes it.
  std::vector<FormatListItem> Pair(int* missing = nullptr) {
    ListFileText file;
    ListFileLoad(FltListFilePath().c_str(), &file);
    std::vector<FormatListItem> items;
    int none = 0;
    EXPECT_TRUE(FormatListPair(keys_, &file, "Limner", IoFilterFolder(), &items, missing ? missing : &none));
    return items;
  }
  // Gives 1 for a format offered, 0 for one hidden and -1 for an id the manager does not know.
  int32_t Listed(int32_t id) {
    FormatEntry e = {};
    return g_filterManager.GetFormatInfoAny(id, &e) ? e.listed : -1;
  }
  FilterListKeys keys_ = {};
};

TEST_F(FilterSettings, FormatsPairWithTheirListLinesByModuleAndIndex) {
  // Line 4 names a module that is not there: the table's fourth format pairs with line 5.
  std::vector<IoFormatLine> formats = Formats();
  // The extra line has the same index, 3, as FmtD but another module. Pairing by line number or by
  // index alone would give FmtD the wrong line.
  formats.insert(formats.begin() + 3, {"Gone", "missing.so", 3, 2199, PROBE_FLAGS, "*.PRG"});
  ASSERT_EQ(Start(formats), 1);
  EXPECT_EQ(Sections(Pair()), (std::vector<std::string>{"FmtA", "FmtB", "FmtC", "FmtD", "FmtE"}));

  // A format of another family stands in the second list, behind the own formats; it still
  // pairs with its own line, and the own formats with theirs.
  formats = Formats();
  // Moving FmtA to another family makes table order differ from line order: it is the first line
  // of the file but the last item paired.
  formats[0].family = "Other";
  ASSERT_EQ(Start(formats), 1);
  const std::vector<FormatListItem> items = Pair();
  EXPECT_EQ(Sections(items), (std::vector<std::string>{"FmtB", "FmtC", "FmtD", "FmtE", "FmtA"}));
  EXPECT_EQ(items[0].moduleFile, ProbeModule());
  // The index counts within the module, so FmtB keeps 1 although it is now the first item.
  EXPECT_EQ(items[0].index, 1);
  EXPECT_EQ(items[2].category, 0x8000u);
  EXPECT_EQ(items[3].category, 0u);
}

TEST_F(FilterSettings, AFailedSaveChangesNoListedFlag) {
  ASSERT_EQ(Start(Formats()), 1);
  const std::vector<FormatListItem> items = Pair();
  const std::string blocked = IoWriteFile("plain", "x") + "/filters.lst";
  // The save would offer B alone. Had the flags been changed before the file was written, A and C
  // would read 0 below.
  EXPECT_EQ(FormatListSave(keys_, items, {ID_B}, "Limner", FltListFilePath(), blocked), 0);
  for (int32_t id : {ID_A, ID_B, ID_C}) EXPECT_EQ(Listed(id), 1) << id;
  EXPECT_FALSE(fs::exists(FltUserListFilePath()));
}

// The sheet's page that is up.
HWND Page(HWND sheet) { return HWND(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }

std::vector<std::string> ListTexts(HWND page) {
  std::vector<std::string> out;
  const HWND list = GetDlgItem(page, ID_FORMAT_LIST);
  // LB_GETTEXT takes no buffer size, so the entries of these tests must stay under 64 characters
  // with the ending zero.
  for (int i = 0; i < int(SendMessageA(list, LB_GETCOUNT, 0, 0)); ++i) {
    char text[64] = {};
    SendMessageA(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
    out.push_back(text);
  }
  return out;
}

// The tree as "root: child child" lines.
std::vector<std::string> TreeTexts(HWND page) {
  std::vector<std::string> out;
  for (const TreeSection& section : TreeSections(GetDlgItem(page, ID_FORMAT_TREE))) {
    std::string line = section.first + ":";
    for (const std::string& kid : section.second) line += " " + kid;
    out.push_back(line);
  }
  return out;
}

// Selects exactly these entries of the multiple-selection list. LB_SETSEL sent by a program raises
// no notification, so LBN_SELCHANGE is sent by hand; without it the page would not refresh its
// information text and buttons.
void SelectEntries(HWND page, std::vector<int> entries) {
  const HWND list = GetDlgItem(page, ID_FORMAT_LIST);
  // An index of -1 addresses the whole list and so clears the old selection.
  SendMessageA(list, LB_SETSEL, FALSE, -1);
  for (int i : entries) SendMessageA(list, LB_SETSEL, TRUE, i);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(ID_FORMAT_LIST, LBN_SELCHANGE), LPARAM(list));
}

// Finds a root by its text and gives the root itself for a negative `child`, otherwise the child
// at that place counted from 0. Null means that there is no such root or child.
HTREEITEM TreeItem(HWND page, const std::string& rootText, int child) {
  const HWND tree = GetDlgItem(page, ID_FORMAT_TREE);
  for (HTREEITEM root = HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)); root;
       root = HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(root)))) {
    char buffer[64] = {};
    TVITEMA get = {};
    get.mask = TVIF_TEXT;
    get.hItem = root;
    get.pszText = buffer;
    get.cchTextMax = sizeof buffer;
    SendMessageA(tree, TVM_GETITEMA, 0, LPARAM(&get));
    if (rootText != buffer) continue;
    HTREEITEM item = child < 0 ? root : HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(root)));
    // For child 1 this steps once from the first child, from FmtA to FmtB, and it stops early if
    // the children run out.
    for (int i = 0; i < child && item; ++i)
      item = HTREEITEM(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(item)));
    return item;
  }
  return nullptr;
}

std::string Info(HWND page) {
  char text[256] = {};
  GetDlgItemTextA(page, ID_FORMAT_INFO, text, sizeof text);
  return text;
}

bool Enabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)); }

TEST_F(FilterSettings, TheFormatListPageSavesTheOrderChosenWhichTheNextStartOffers) {
  std::vector<std::string> lines = IoListLines(Formats());
  // The rewritten section does not keep this line, so finding it in the installation's file after
  // the save shows that another file was written.
  lines.insert(lines.begin() + 1, "Version=3");  // a line of the section that is not a list line
  // The blank line ends the main section; what follows it must come through the save unchanged.
  lines.insert(lines.end(), {"", "[Trailing]", "Key=kept"});
  ASSERT_EQ(IoRestartLayer(lines), 1);
  FltShowFormatPage(1);
  FltShowExtraPage(0);

  std::vector<std::string> tree, listBefore, listAfter, infos, golden;
  std::vector<bool> buttons;
  std::string caption;
  int openImage = -1;
  Steps({[&](HWND sheet) {
    char text[64] = {};
    GetWindowTextA(sheet, text, sizeof text);
    caption = text;
    const HWND page = Page(sheet);
    tree = TreeTexts(page);
    listBefore = ListTexts(page);
    // A category opened shows its open image; a format chosen in the tree tells of itself.
    infos.push_back(Info(page));
    const HWND formats = GetDlgItem(page, ID_FORMAT_TREE);
    const HTREEITEM bitmapsRoot = TreeItem(page, ResLoadString(FLT_STR_CATEGORY_FIRST), -1);
    SendMessageA(formats, TVM_EXPAND, TVE_EXPAND, LPARAM(bitmapsRoot));
    TVITEMA image = {};
    image.mask = TVIF_IMAGE;
    image.hItem = bitmapsRoot;
    SendMessageA(formats, TVM_GETITEMA, 0, LPARAM(&image));
    openImage = image.iImage;
    SendMessageA(formats, TVM_SELECTITEM, TVGN_CARET, LPARAM(TreeItem(page, ResLoadString(FLT_STR_CATEGORY_FIRST), 1)));
    infos.push_back(Info(page));
    SetWindowPos(sheet, 0, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);  // whole on the screen
    // Paints the frame and the child windows at once, before the screenshot is taken.
    RedrawWindow(sheet, nullptr, 0, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT r;
    GetWindowRect(sheet, &r);
    Surface screen;
    golden.push_back(HeadlessScreenshot(&screen)
                         ? CompareGolden(SurfaceCrop(screen, r), "io/dialogs", "filter_settings")
                         : "no screenshot");
    // The information follows the selection.
    SelectEntries(page, {1});
    infos.push_back(Info(page));
    // Two entries have no single description, so the text for several formats is expected.
    SelectEntries(page, {0, 1});
    infos.push_back(Info(page));
    // C removed by the Delete key, B moved up, then everything removed and added back.
    SelectEntries(page, {2});
    SendMessageA(GetDlgItem(page, ID_FORMAT_LIST), WM_KEYDOWN, VK_DELETE, 0);
    // The list is now A, B, D. Moving entry 1 up gives B, A, D, the first part of listAfter.
    SelectEntries(page, {1});
    Command(page, ID_FORMAT_UP);
    listAfter = ListTexts(page);
    SelectEntries(page, {0, 1, 2});
    Command(page, ID_FORMAT_REMOVE);
    // With the list empty nothing is selected, so none of the three buttons has anything to act
    // on.
    buttons = {Enabled(page, ID_FORMAT_REMOVE), Enabled(page, ID_FORMAT_UP), Enabled(page, ID_FORMAT_DOWN)};
    // A whole category: its formats in table order; then B again before A, by a double click.
    SendDlgItemMessageA(page, ID_FORMAT_TREE, TVM_SELECTITEM, TVGN_CARET,
                        LPARAM(TreeItem(page, ResLoadString(FLT_STR_CATEGORY_FIRST), -1)));
    Command(page, ID_FORMAT_ADD);
    // A bar keeps the successive states of the list apart in one vector.
    listAfter.push_back("|");
    for (const std::string& t : ListTexts(page)) listAfter.push_back(t);
    SelectEntries(page, {1, 2});  // B and C go
    Command(page, ID_FORMAT_REMOVE);
    // A format is added in front of the selected entry. With A selected, B therefore lands before
    // it.
    SelectEntries(page, {0});
    SendDlgItemMessageA(page, ID_FORMAT_TREE, TVM_SELECTITEM, TVGN_CARET,
                        LPARAM(TreeItem(page, ResLoadString(FLT_STR_CATEGORY_FIRST), 1)));
    // The double click is a notification built by hand, with window, control id and code as the
    // tree would send them. The page adds the item at the caret, which is FmtB.
    NMHDR dbl = {GetDlgItem(page, ID_FORMAT_TREE), UINT_PTR(ID_FORMAT_TREE), NM_DBLCLK};
    SendMessageA(page, WM_NOTIFY, ID_FORMAT_TREE, LPARAM(&dbl));
    // FmtB is in the list already, so a second add must leave B, A as they are.
    Command(page, ID_FORMAT_ADD);  // B once only
    listAfter.push_back("|");
    for (const std::string& t : ListTexts(page)) listAfter.push_back(t);
    Command(sheet, IDOK);
  }});
  // The checks below read what the step filled in, so they are pointless if the sheet did not end
  // with OK.
  ASSERT_EQ(ShowFilterSettingsSheet(0), IDOK);
  EXPECT_EQ(caption, ResLoadString(FLT_STR_SETTINGS_CAPTION));
  EXPECT_EQ(golden, (std::vector<std::string>{""}));
  const std::string bitmaps = ResLoadString(FLT_STR_CATEGORY_FIRST);
  const std::string drawings = ResLoadString(FLT_STR_CATEGORY_FIRST + 1);
  EXPECT_EQ(tree, (std::vector<std::string>{bitmaps + ": FmtA FmtB FmtC", drawings + ": FmtD"}));
  EXPECT_EQ(listBefore, (std::vector<std::string>{"FmtA", "FmtB", "FmtC", "FmtD"}));
  // In order: nothing chosen, FmtB in the tree, FmtB in the list, two entries in the list.
  EXPECT_EQ(infos, (std::vector<std::string>{ResLoadString(FLT_STR_INFO_NONE), " (*.PRB;*.PRBB)\n",
                                             " (*.PRB;*.PRBB)\n", ResLoadString(FLT_STR_INFO_SEVERAL)}));
  EXPECT_EQ(openImage, 1);
  EXPECT_EQ(listAfter, (std::vector<std::string>{"FmtB", "FmtA", "FmtD", "|", "FmtA", "FmtB", "FmtC",
                                                 "|", "FmtB", "FmtA"}));
  EXPECT_EQ(buttons, (std::vector<bool>{false, false, false}));

  // The user's copy: B, A offered, C and D hidden, E as it was; the other sections kept.
  const std::string stem = keys_.key[FLK_LIST_STEM];
  const std::string module = "," + ProbeModule();
  const std::string saved = IoReadFile(FltUserListFilePath());
  // The text up to the first blank line is the main section. Its lines are numbered anew from 1:
  // the offered formats in the chosen order, then FmtE, which the page cannot show, then the
  // hidden ones with "Off" before the stem.
  EXPECT_EQ(saved.substr(0, saved.find("\r\n\r\n")),
            "[Limner]\r\n" + stem + "1=FmtB" + module + "\r\n" + stem + "2=FmtA" + module + "\r\n" +
                stem + "3=FmtE" + module + "\r\nOff" + stem + "4=FmtC" + module + "\r\nOff" + stem +
                "5=FmtD" + module);
  EXPECT_NE(saved.find("\r\n[Trailing]\r\nKey=kept\r\n"), std::string::npos);
  EXPECT_NE(IoReadFile(IoInstallFolder() + "filters.lst").find("Version=3"), std::string::npos)
      << "the installation's list is never written";
  // The flags in the running layer follow the save at once, before the restart below.
  EXPECT_EQ((std::vector<int32_t>{Listed(ID_A), Listed(ID_B), Listed(ID_C), Listed(ID_D)}),
            (std::vector<int32_t>{1, 1, 0, 0}));

  // The next start reads the user's copy: B, then A, are offered.
  FltShutdown();
  // FltStartup is called directly because IoRestartLayer takes list lines of its own, while this
  // start has to find the list just saved.
  FilterStartRecord start{};
  start.size = sizeof start;
  start.startFlags = FLT_START_APPLICATION;
  start.applicationName = "Limner";
  ASSERT_EQ(FltStartup(&start), 1);
  std::vector<int32_t> offered(g_filterManager.openList.formatIds,
                               g_filterManager.openList.formatIds + g_filterManager.openList.filterCount);
  // Drops ids below 2101, which are not among the formats of this test, and leaves the order of
  // the rest alone.
  offered.erase(std::remove_if(offered.begin(), offered.end(), [](int32_t id) { return id < ID_A; }),
                offered.end());
  EXPECT_EQ(offered, (std::vector<int32_t>{ID_B, ID_A}));
}

// The first sheet loses an entry but is cancelled; the second is closed with OK without a change.
// Neither may create the user's file.
TEST_F(FilterSettings, CancelWritesNothingAndAnUnchangedListIsNotSaved) {
  ASSERT_EQ(Start(Formats()), 1);
  FltShowFormatPage(1);
  FltShowExtraPage(0);
  Steps({[](HWND sheet) {
    SelectEntries(Page(sheet), {0});
    Command(Page(sheet), ID_FORMAT_REMOVE);
    Command(sheet, IDCANCEL);
  }});
  EXPECT_EQ(ShowFilterSettingsSheet(0), IDCANCEL);
  Steps({[](HWND sheet) { Command(sheet, IDOK); }});
  EXPECT_EQ(ShowFilterSettingsSheet(0), IDOK);
  EXPECT_FALSE(fs::exists(FltUserListFilePath()));
  EXPECT_EQ(Listed(ID_A), 1);
}

// The program's document type, from its first template.
class AppWithTemplate {
 public:
  AppWithTemplate() : app_("Limner") {
    app_.AddDocTemplate(new CMultiDocTemplate(10101, RUNTIME_CLASS(CDocument),
                                              RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CView)));
  }

 private:
  // The application has to be alive while AppFileTypeId and the sheet look for its template, so a
  // test holds this object to its end.
  CWinApp app_;
};

TEST_F(FilterSettings, TheSheetsHelpButtonOpensTheFilterDialogsTopicOnEitherPage) {
  CWinApp app("Limner");
  app.m_pszHelpFilePath = strdup("/nowhere/limner.hlp");
  HelpRecorder help;
  // The recorder is a local that the help layer refers to, so it is taken out again before the
  // test ends.
  HelpSetRecorder(&help);
  ASSERT_EQ(Start(Formats()), 1);
  FltShowFormatPage(1);
  FltShowExtraPage(1);
  Steps({[](HWND sheet) {
    Command(sheet, IDHELP);
    // Turns to the second page, to show that the topic does not depend on the page that is up.
    SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
    Command(sheet, IDHELP);
    Command(sheet, IDCANCEL);
  }});
  EXPECT_EQ(ShowFilterSettingsSheet(0), IDCANCEL);
  HelpSetRecorder(nullptr);
  ASSERT_EQ(help.starts.size(), 2u);
  for (const std::vector<std::string>& start : help.starts)
    EXPECT_EQ(start.back(), HelpPagePath("/nowhere/limner.hlp", 36300, false));
}

std::string ExtensionType(const char* key) {
  char value[260] = {};
  LONG size = sizeof value;
  return RegQueryValueA(HKEY_CLASSES_ROOT, key, value, &size) == ERROR_SUCCESS ? value : "<none>";
}

TEST_F(FilterSettings, TheFileTypesPageTicksTheProgramsExtensionsAndWritesTheStoreAtOk) {
  AppWithTemplate app;
  const std::string own = AppFileTypeId();
  ASSERT_FALSE(own.empty());
  IoRestartLayer(IoListLines(Formats()));
  // The page needs the layer's settings file.
  FltShutdown();
  // The first start has left the list file in place; this second one reads it again and adds the
  // settings path.
  const std::string settings = IoScratchFolder() + "filter.ini";
  FilterStartRecord start{};
  start.size = sizeof start;
  start.startFlags = FLT_START_APPLICATION;
  start.applicationName = "Limner";
  start.settingsPath = settings.c_str();
  ASSERT_EQ(FltStartup(&start), 1);
  FltShowFormatPage(1);
  FltShowExtraPage(1);
  // Three starting states: .pra belongs to the program, .prc to another type, and .prbb has no
  // key.
  RegSetValueA(HKEY_CLASSES_ROOT, ".pra", REG_SZ, own.c_str(), DWORD(own.size()));
  RegSetValueA(HKEY_CLASSES_ROOT, ".prc", REG_SZ, "Other.Type", 10);
  RegDeleteKeyA(HKEY_CLASSES_ROOT, ".prbb");

  std::vector<std::string> items;
  std::vector<int> states;
  std::string appName;
  Steps({[&](HWND sheet) {
    // Page gives the page that is up, so the turn to the second one has to come first.
    SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
    const HWND page = Page(sheet), list = GetDlgItem(page, ID_TYPES_LIST);
    char text[64] = {};
    GetDlgItemTextA(page, ID_TYPES_APP, text, sizeof text);
    appName = text;
    for (int i = 0; i < int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); ++i) {
      LVITEMA get = {};
      get.pszText = text;
      get.cchTextMax = sizeof text;
      SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(i), LPARAM(&get));
      items.push_back(text);
      // The state image index sits in the bits from 12 up; for a list with check boxes 1 is an
      // empty box and 2 a ticked one.
      states.push_back(int(SendMessageA(list, LVM_GETITEMSTATE, WPARAM(i), LVIS_STATEIMAGEMASK) >> 12));
    }
    // A click on the box of .pra clears it, one on the box of .prbb ticks it; one on a label
    // changes nothing.
    auto click = [&](int index, int x) {
      // LVM_GETITEMRECT reads the wanted part from the left field before it fills in the
      // rectangle.
      RECT r = {LVIR_BOUNDS, 0, 0, 0};
      SendMessageA(list, LVM_GETITEMRECT, WPARAM(index), LPARAM(&r));
      SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, (r.top + r.bottom) / 2));
      SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(x, (r.top + r.bottom) / 2));
    };
    click(0, 4);
    click(2, 4);
    // x = 60 is beyond the box, on the label of .prc, whose type must stay "Other.Type".
    click(3, 60);
    Command(sheet, IDOK);
  }});
  ASSERT_EQ(ShowFilterSettingsSheet(0), IDOK);
  EXPECT_EQ(appName, "Limner");
  // FmtB gives two entries, one for each pattern of "*.PRB;*.PRBB". FmtE, without a category,
  // gives none.
  EXPECT_EQ(items, (std::vector<std::string>{"PRA (FmtA)", "PRB (FmtB)", "PRBB (FmtB)", "PRC (FmtC)",
                                             "PRD (FmtD)"}));
  EXPECT_EQ(states, (std::vector<int>{2, 1, 1, 1, 1}));
  EXPECT_EQ(ExtensionType(".pra"), "") << "no longer the program's";
  EXPECT_EQ(ExtensionType(".prbb"), own);
  EXPECT_EQ(ExtensionType(".prc"), "Other.Type");
  // Starts the layer anew without the settings file, so that later tests do not run with this
  // one's.
  FltShutdown();
  IoRestartLayer(IoListLines(Formats()));
}

}  // namespace
