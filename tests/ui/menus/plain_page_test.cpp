// The plain page: a hook that sees every message (after the framework at initialisation), the
// query through it, the page's own context help in a sheet, and the page run from its template
// as a modeless dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/help/help.h"
#include "platform/user/position.h"
#include "tests/framework/framework_fixture.h"
#include "tests/platform/help/help_started.h"
#include "ui/menus/plain_page.h"

namespace {

constexpr UINT PAGE = 30993, POPUP_PAGE = 30994;
constexpr int ID_NAME = 110;
// A message of the case's own. The page class answers it with 7 and the hook with 42, so the
// answer tells which of them gave it.
constexpr UINT WM_ASKED = WM_USER + 7;

// Styles by value: WS_CHILD | DS_CONTROL, WS_POPUP | WS_CAPTION, and for the fields WS_CHILD |
// WS_VISIBLE | WS_TABSTOP.
constexpr char SCRIPT[] = R"(
dialog 30993 {
  rect 0 0 160 80
  style 0x40000400
  caption "Plain"
  font 8 "DejaVu Sans"
  control 110 "Edit" "" rect 10 10 60 12 style 0x50010000
}
dialog 30994 {
  rect 0 0 160 80
  style 0x80C00000
  caption "Alone"
  font 8 "DejaVu Sans"
  control 110 "Edit" "" rect 10 10 60 12 style 0x50010000
}
data 4096 30993 { u32 110 7001 0 0 }
data 4097 7001 { "The name." }
)";

// What the hooks saw: the messages with their window, and the answers they give.
struct Seen {
  // The two lists grow together: entry i of both comes from the same call of the hook.
  std::vector<UINT> messages;
  std::vector<HWND> windows;
  LRESULT initAnswer = 0;
};
// Global because the hook is a plain function with no object to reach. SetUp clears it, so nothing
// carries over from one case to the next.
Seen g_seen;

LRESULT SilentHook(HWND window, UINT message, WPARAM, LPARAM lParam) {
  g_seen.messages.push_back(message);
  g_seen.windows.push_back(window);
  // The answer to the query travels through the pointer in lParam and not through the return
  // value, which is 0 here like that of most messages.
  if (message == PLAIN_PAGE_QUERY) *reinterpret_cast<LRESULT*>(lParam) = 31;
  if (message == WM_INITDIALOG) return g_seen.initAnswer;
  return message == WM_ASKED ? 42 : 0;
}

class CountedPage : public CPlainPage {
 public:
  CountedPage() : CPlainPage(PAGE, 0) {}
  BOOL OnInitDialog() override {
    ++inits;
    return CPlainPage::OnInitDialog();
  }
  // The last stop of the framework's own handling. The 7 comes back only if no hook has given a
  // non-zero answer.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ASKED) return 7;  // the framework's own answer
    return CPlainPage::DefWindowProc(message, wParam, lParam);
  }
  int inits = 0;
};

class PlainPages : public FrameworkTest {
 protected:
  PlainPages() : FrameworkTest(SCRIPT) {}
  void SetUp() override {
    FrameworkTest::SetUp();
    // The path is a heap string held by the application. The old one is freed before it is
    // replaced, and the new one comes from strdup so that it can be freed in the same way.
    std::free(const_cast<char*>(app_->m_pszHelpFilePath));
    app_->m_pszHelpFilePath = strdup("/nowhere/limner.hlp");
    HelpSetRecorder(&help_);
    g_seen = {};
  }
  void TearDown() override {
    // Help is told to quit while the recorder is still in place. The recorder is then detached,
    // because it is a member of this fixture and goes away with it.
    WinHelpA(0, nullptr, HELP_QUIT, 0);
    HelpSetRecorder(nullptr);
    FrameworkTest::TearDown();
  }
  std::string Started() const { return HelpStartedArgs(help_); }

  HelpRecorder help_;
};

TEST_F(PlainPages, AHookSeesEveryMessageAndOnlyItsNonZeroAnswersCount) {
  struct Case {
    const char* what;
    bool hooked;
    LRESULT initAnswer;
    LRESULT asked;        // the page's answer to WM_ASKED
    LRESULT initialised;  // and to WM_INITDIALOG
  };
  // The second case shows both rules at once: the hook's 42 replaces the framework's 7 for
  // WM_ASKED, while its 0 for WM_INITDIALOG leaves the framework's TRUE. In the third, its 5
  // replaces that TRUE.
  const Case cases[] = {
      {"no hook: the framework's answer", false, 0, 7, TRUE},
      {"a hook answering 0 leaves the framework's", true, 0, 42, TRUE},
      {"a hook's answer to initialisation wins over the framework's", true, 5, 42, 5},
  };
  for (const Case& c : cases) {
    g_seen = {};
    // Set after the clearing, which would wipe it, and before the sheet is created, since
    // WM_INITDIALOG arrives during the creation.
    g_seen.initAnswer = c.initAnswer;
    // The page is declared before the sheet, which refers to it, so it is destroyed after the
    // sheet. The hook is set before Create so that it sees the first messages too.
    CountedPage page;
    if (c.hooked) page.m_hook = SilentHook;
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create()) << c.what;
    ASSERT_NE(page.m_hWnd, 0u) << c.what;
    EXPECT_EQ(page.inits, 1) << c.what << ": initialised once";
    EXPECT_TRUE(page.GetExStyle() & WS_EX_CONTEXTHELP) << c.what;
    EXPECT_EQ(page.SendMessage(WM_ASKED), c.asked) << c.what;
    if (c.hooked) {
      size_t inits = 0;
      for (size_t i = 0; i < g_seen.messages.size(); ++i) {
        EXPECT_EQ(g_seen.windows[i], page.m_hWnd) << c.what;
        // The comparison adds 1 for each WM_INITDIALOG, so a message handed to the hook twice
        // would make the count 2.
        inits += g_seen.messages[i] == WM_INITDIALOG;
      }
      EXPECT_EQ(inits, 1u) << c.what;
    }
    // Sent by hand to read the answer, which Create does not give back. It initialises the page a
    // second time, so it has to come after the checks that count once.
    EXPECT_EQ(page.SendMessage(WM_INITDIALOG), c.initialised) << c.what;
    sheet.DestroyWindow();
  }
}

TEST_F(PlainPages, TheQueryAsksTheHookWithNoWindowAndWithoutOneIsZero) {
  // This page is never created, so it has no window, and the hook is called with the window 0.
  CPlainPage page(PAGE, 0);
  EXPECT_EQ(page.Query(), 0);
  EXPECT_TRUE(g_seen.messages.empty());
  page.m_hook = SilentHook;
  EXPECT_EQ(page.Query(), 31);
  EXPECT_EQ(g_seen.messages, std::vector<UINT>{PLAIN_PAGE_QUERY});
  EXPECT_EQ(g_seen.windows, std::vector<HWND>{0});
}

TEST_F(PlainPages, ControlsGetWhatsThisTheBackgroundNothingAndOtherHelpThePagesTopic) {
  CPlainPage page(PAGE, 0);
  CPropertySheet sheet("Sheet");
  sheet.AddPage(&page);
  ASSERT_TRUE(sheet.Create());
  sheet.ShowWindow(SW_SHOW);
  HWND name = GetDlgItem(page, ID_NAME);
  RECT r;
  GetWindowRect(name, &r);
  // The point is in screen coordinates, as WM_CONTEXTMENU expects. Both clicks use it, so only the
  // window in wParam tells the page from the field.
  const LPARAM centre = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  // A right click on the page itself, then on the field.
  page.SendMessage(WM_CONTEXTMENU, (WPARAM)page.m_hWnd, centre);
  EXPECT_TRUE(help_.popups.empty()) << "the background offers no help";
  page.SendMessage(WM_CONTEXTMENU, (WPARAM)name, centre);
  // The text is found in two steps through the script: data 4096 of page 30993 pairs control 110
  // with 7001, and data 4097 of 7001 holds the words.
  EXPECT_EQ(help_.popups, std::vector<std::string>{"The name."});
  // F1 on the field, then help asked for a menu.
  HELPINFO info = {sizeof info, HELPINFO_WINDOW, ID_NAME, name, 0, {0, 0}};
  EXPECT_EQ(page.SendMessage(WM_HELP, 0, (LPARAM)&info), 1);
  // The list still holds the right click's pop-up, so F1 makes it two. No help file is started for
  // a field.
  EXPECT_EQ(help_.popups.size(), 2u);
  EXPECT_TRUE(help_.starts.empty());
  // 2 is HELPINFO_MENUITEM. The record still names the field, yet the page now opens its own
  // topic, named after its template's number 30993.
  info.iContextType = 2;
  EXPECT_EQ(page.SendMessage(WM_HELP, 0, (LPARAM)&info), 1);
  ASSERT_EQ(help_.starts.size(), 1u);
  EXPECT_NE(Started().find("30993.html"), std::string::npos) << Started();
  sheet.DestroyWindow();
}

TEST_F(PlainPages, ItRunsAloneFromItsTemplateMadeOnce) {
  CPlainPage page(POPUP_PAGE, 0);
  // This template has the pop-up style and not the child one, so it can stand without a parent or
  // a sheet.
  ASSERT_TRUE(page.EnsureCreated(nullptr));
  const HWND made = page.m_hWnd;
  ASSERT_NE(made, 0u);
  char caption[32] = "";
  GetWindowTextA(made, caption, sizeof caption);
  EXPECT_STREQ(caption, "Alone");
  EXPECT_NE(GetDlgItem(made, ID_NAME), 0u);
  EXPECT_TRUE(page.EnsureCreated(nullptr));
  EXPECT_EQ(page.m_hWnd, made) << "not made again";
  // No sheet owns this window, so the case closes it itself before the page object goes.
  page.DestroyWindow();
}

}  // namespace
