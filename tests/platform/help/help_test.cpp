// The help engine: topic and contents pages opened through the browser (recorded, never
// started), and What's This texts of controls in a pop-up.
#include "platform/help/help.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/platform/user/script_module.h"
#include "tests/platform/user/user_fixture.h"

namespace {

namespace fs = std::filesystem;
using Argv = std::vector<std::string>;

// Gives each test a fresh recorder, which takes the place of starting programs and showing
// messages. The engine holds only its address, so it has to be detached before the fixture is
// destroyed.
class Help : public ::testing::Test {
 protected:
  void SetUp() override { HelpSetRecorder(&recorder); }
  void TearDown() override {
    // Closes a pop-up that the test left open, while the recorder is still attached, so that no
    // window carries over into the next test.
    WinHelpA(0, nullptr, HELP_QUIT, 0);
    HelpSetRecorder(nullptr);
  }
  HelpRecorder recorder;
};

TEST_F(Help, TopicsAndContentsOpenTheirPageAsOneArgumentOrSayWhyNot) {
  // Makes the engine look for the page on disk, which is why this test writes real pages.
  recorder.checkPages = true;
  // The process id keeps test runs that go on at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("limner_help_" + std::to_string(getpid()));
  fs::create_directories(folder / "limner");
  // The stream is a temporary that closes at the end of the statement, so each page is complete
  // before the engine looks for it.
  for (const char* page : {"5001.html", "index.html"}) std::ofstream(folder / "limner" / page) << "<p>";
  const std::string file = (folder / "limner.hlp").string(), pages = (folder / "limner").string();
  EXPECT_TRUE(WinHelpA(0, file.c_str(), HELP_CONTEXT, 5001));
  EXPECT_TRUE(WinHelpA(0, file.c_str(), HELP_FINDER, 0));
  // Whole argument lists are compared: the page path has to arrive as a single argument next to
  // the program name.
  const std::vector<Argv> expected = {{"xdg-open", pages + "/5001.html"},
                                      {"xdg-open", pages + "/index.html"}};
  EXPECT_EQ(recorder.starts, expected);
  EXPECT_TRUE(recorder.messages.empty());
  // The missing page adds a message but no start, so the count stays at 2.
  EXPECT_FALSE(WinHelpA(0, file.c_str(), HELP_CONTEXT, 7)) << "a page that is not there";
  EXPECT_EQ(recorder.starts.size(), 2u);
  recorder.startResult = FALSE;
  EXPECT_FALSE(WinHelpA(0, file.c_str(), HELP_CONTEXT, 5001)) << "a failed start";
  const std::vector<std::string> messages = {
      "The help page \"" + pages + "/7.html\" cannot be found.",
      "No browser could be started to show the help page \"" + pages + "/5001.html\"."};
  EXPECT_EQ(recorder.messages, messages);
  EXPECT_FALSE(WinHelpA(0, "", HELP_CONTEXT, 7)) << "no help file";
  EXPECT_FALSE(WinHelpA(0, "/x.hlp", 0x0008, 7)) << "a command the engine does not serve";
  // Neither of the last two calls reports anything to the user; they only return FALSE.
  EXPECT_EQ(recorder.messages.size(), 2u);
  fs::remove_all(folder);
}

TEST(HelpPages, FolderOfTheHelpFile) {
  struct Case {
    const char* file;
    const char* page;
  } cases[] = {
      {"/a/b.hlp", "/a/b/12.html"},
      {"/a/b", "/a/b/12.html"},          // no extension: the folder itself
      {"/a.d/b", "/a.d/b/12.html"},      // a dot in a folder is no extension
      {"/a/.hidden", "/a/.hidden/12.html"},
      {"-x.hlp", "./-x/12.html"},        // never taken for an option
  };
  // "/a/b.hlp" loses its extension and becomes the folder "/a/b", in which context 12 is
  // "12.html". Only a dot inside the last part of the path, not at its start, begins an extension,
  // so "/a/.hidden" stays whole.
  for (const Case& c : cases) EXPECT_EQ(HelpPagePath(c.file, 12, false), c.page) << c.file;
}

// Texts of contexts 5001 and 5002; the table of dialog 30 pairs control 100 with 5001 and
// control 101 with 5003, which has no text.
constexpr char TEXTS[] = R"(
data 4096 30 { u32 100 5001 101 5003 0 0 }
data 4097 5001 { "The name of the layer." }
data 4097 5002 { "Unused." }
)";

TEST_F(Help, ControlHelpShowsTheTextOfItsContext) {
  ScriptModule module(TEXTS);
  RegisterLoggingClass("HelpItem", 0, module.handle());
  WindowScope windows;
  const HWND dialog = windows.Add(CreateWindowExA(0, "HelpItem", "", WS_POPUP | WS_VISIBLE, 0, 0,
                                                  200, 100, 0, 0, module.handle(), nullptr));
  // For a child window the menu argument carries the control id, which is the key the help table
  // is searched by.
  const auto item = [&](int id) {
    return windows.Add(CreateWindowExA(0, "HelpItem", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                       dialog, (HMENU)(UINT_PTR)id, module.handle(), nullptr));
  };
  // One control for each outcome: 100 leads to a text, 101 to a context without one, and 102 is
  // not in the table, so its search runs to the closing pair of zeros.
  const HWND name = item(100), other = item(101), unlisted = item(102);
  const void* table = LockResource(LoadResource(module.handle(), FindResourceA(module.handle(), 30, 4096)));
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(WinHelpA(name, "/x.hlp", HELP_WM_HELP, (ULONG_PTR)table));
  ASSERT_NE(HelpPopupWindow(), 0u);
  char shown[64];
  GetWindowTextA(HelpPopupWindow(), shown, sizeof shown);
  EXPECT_STREQ(shown, "The name of the layer.");
  // A control without a text still counts as served: the call returns TRUE and the pop-up shows a
  // standard sentence.
  EXPECT_TRUE(WinHelpA(other, "/x.hlp", HELP_CONTEXTMENU, (ULONG_PTR)table));
  EXPECT_TRUE(WinHelpA(unlisted, "/x.hlp", HELP_CONTEXTMENU, (ULONG_PTR)table));
  const std::vector<std::string> expected = {"The name of the layer.",
                                             "No help topic is associated with this item.",
                                             "No help topic is associated with this item."};
  EXPECT_EQ(recorder.popups, expected);
  EXPECT_TRUE(recorder.starts.empty());
  // One pop-up at a time; a click closes it.
  const HWND popup = HelpPopupWindow();
  // The pop-up holds the mouse capture, so the next click reaches it wherever on the screen it
  // falls.
  EXPECT_EQ(GetCapture(), popup);
  HeadlessClick(150, 80);
  // The click is handled through messages, so the queue has to run before the window can be gone.
  PumpIdle();
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_EQ(HelpPopupWindow(), 0u);
}

TEST_F(Help, ATableWithoutItsEndIsReadNoFurtherThanItsResource) {
  ScriptModule texts(TEXTS);
  // The table is the module's last resource, so reading past it would leave the module's data.
  ScriptModule tables("data 4096 31 { u32 100 5001 101 5003 }\n");
  RegisterLoggingClass("HelpItem", 0, texts.handle());
  WindowScope windows;
  const HWND control = windows.Add(CreateWindowExA(0, "HelpItem", "", WS_POPUP, 0, 0, 10, 10, 0,
                                                   (HMENU)(UINT_PTR)0, texts.handle(), nullptr));
  // A pop-up window's menu argument is no control id, so the id is set afterwards. 102 matches
  // neither pair, which forces the search past the last entry.
  SetWindowLongPtrA(control, GWL_ID, 102);
  const void* table = LockResource(LoadResource(tables.handle(), FindResourceA(tables.handle(), 31, 4096)));
  // The table holds two pairs and no closing zeros, so only the resource's size can tell the
  // search where to stop.
  EXPECT_TRUE(WinHelpA(control, "/x.hlp", HELP_WM_HELP, (ULONG_PTR)table));
  ASSERT_EQ(recorder.popups.size(), 1u);
  EXPECT_EQ(recorder.popups[0], "No help topic is associated with this item.");
  WinHelpA(0, nullptr, HELP_QUIT, 0);
  EXPECT_EQ(HelpPopupWindow(), 0u) << "HELP_QUIT closes the pop-up";
}

}  // namespace
